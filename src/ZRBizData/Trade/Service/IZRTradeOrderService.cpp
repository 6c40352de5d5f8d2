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

bool IZRTradeOrderService::isOpenOrder(const ZROrder &order)
{
    return ZROrderStatusMachine::isOpen(order);
}

bool IZRTradeOrderService::matchesSecurityOrderFilter(const ZROrder &order, EnZRSecurityOrderFilter filter)
{
    return ZROrderStatusMachine::matchesSecurityOrderFilter(order, filter);
}

EnZRSecurityOrderStatusCategory IZRTradeOrderService::securityOrderStatusCategory(const ZROrder &order)
{
    return ZROrderStatusMachine::securityOrderStatusCategory(order);
}
