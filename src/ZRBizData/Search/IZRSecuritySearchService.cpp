#include "ZRBizData/Search/IZRSecuritySearchService.h"

#include <atomic>

namespace {
std::atomic<IZRSecuritySearchService *> g_searchService{nullptr};
}

IZRSecuritySearchService *IZRSecuritySearchService::instance()
{
    return g_searchService.load();
}

void IZRSecuritySearchService::setInstance(IZRSecuritySearchService *service)
{
    g_searchService.store(service);
}
