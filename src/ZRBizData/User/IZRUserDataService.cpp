#include "ZRBizData/User/IZRUserDataService.h"

namespace {
IZRUserDataService *g_userDataService = nullptr;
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
    return g_userDataService;
}

void IZRUserDataService::setInstance(IZRUserDataService *service)
{
    g_userDataService = service;
}
