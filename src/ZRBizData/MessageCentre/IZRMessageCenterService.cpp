#include "ZRBizData/MessageCentre/IZRMessageCenterService.h"

namespace {
IZRMessageCenterService *g_instance = nullptr;
}

IZRMessageCenterService::~IZRMessageCenterService() = default;

IZRMessageCenterService *IZRMessageCenterService::instance()
{
    return g_instance;
}

void IZRMessageCenterService::setInstance(IZRMessageCenterService *service)
{
    g_instance = service;
}
