/*
 * Keeps the one registered service in a plain pointer that owns nothing: setInstance replaces it
 * without deleting the previous object.
 */
#include "ZRBizData/MessageCentre/IZRMessageCenterService.h"

namespace {
IZRMessageCenterService *g_messageCenterService = nullptr;
}

IZRMessageCenterService::~IZRMessageCenterService() = default;

IZRMessageCenterService *IZRMessageCenterService::instance()
{
    return g_messageCenterService;
}

void IZRMessageCenterService::setInstance(IZRMessageCenterService *service)
{
    g_messageCenterService = service;
}
