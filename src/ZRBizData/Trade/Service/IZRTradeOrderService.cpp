/*
 * Holds the process-wide pointer that instance() hands out and forwards the static order
 * classifications to ZROrderStatusMachine, so callers of this interface get exactly that class's
 * verdicts.
 */
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"

namespace {
// Borrowed, not owned; null until setInstance() is first called with a service.
IZRTradeOrderService *g_tradeOrderService = nullptr;
}

IZRTradeOrderService::~IZRTradeOrderService() = default;

IZRTradeOrderService *IZRTradeOrderService::instance()
{
    return g_tradeOrderService;
}

void IZRTradeOrderService::setInstance(IZRTradeOrderService *service)
{
    g_tradeOrderService = service;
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
