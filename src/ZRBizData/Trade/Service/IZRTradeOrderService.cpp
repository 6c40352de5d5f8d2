#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"

namespace {
IZRTradeOrderService *g_instance = nullptr;
}

IZRTradeOrderService::~IZRTradeOrderService() = default;

IZRTradeOrderService *IZRTradeOrderService::instance()
{
    return g_instance;
}

void IZRTradeOrderService::setInstance(IZRTradeOrderService *service)
{
    g_instance = service;
}
