#include "ZRBizData/Search/IZRSecuritySearchService.h"

#include <atomic>

namespace {
std::atomic<IZRSecuritySearchService *> g_instance{nullptr};
}

IZRSecuritySearchService *IZRSecuritySearchService::instance()
{
    return g_instance.load();
}

void IZRSecuritySearchService::setInstance(IZRSecuritySearchService *service)
{
    g_instance.store(service);
}
