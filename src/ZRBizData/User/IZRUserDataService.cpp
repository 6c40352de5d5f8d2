#include "ZRBizData/User/IZRUserDataService.h"

namespace {
IZRUserDataService *g_instance = nullptr;
}

void IZRUserDataService::updateCostType(int32_t, ZRUserCallback callback)
{
    if (callback)
        callback(false, "unsupported");
}

void IZRUserDataService::updateUsSessionPrice(ZRClientSettingRules::EnUsSessionPrice, bool, ZRUserCallback callback)
{
    if (callback)
        callback(false, "unsupported");
}

IZRUserDataService *IZRUserDataService::instance()
{
    return g_instance;
}

void IZRUserDataService::setInstance(IZRUserDataService *service)
{
    g_instance = service;
}
