/*
 * Answers questions about an order's status from fixed code lists. For cancel and modify, a flag
 * delivered with the order decides, and the local lists only stand in when there is none. Openness
 * combines the flag with the status, while the list filter follows the flag alone and the category
 * follows the status alone. Nothing is kept between calls.
 */
#include "ZRBizData/Trade/Order/ZROrderStatusMachine.h"

#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <algorithm>
#include <initializer_list>

namespace {

using Codes = std::initializer_list<int32_t>;

constexpr Codes kOpen = {10, 20, 21, 22, 23, 40, 60};
constexpr Codes kTerminal = {50, 70, 71, 80, 90, 91, 92, 100, 101};
constexpr Codes kLocalCancel = {10, 20, 21, 40, 60};
constexpr Codes kLocalModify = {10, 20, 21, 40};

bool in(Codes codes, int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

struct Transitions
{
    int32_t from;
    Codes to;
};

// Codes reachable from each code that is not final. A code without a row may only stay as it is.
// The lists are one-way: 40 may become 60, but canTransition(60, 40) is false.
constexpr Transitions kTransitions[] = {
    {10, {20, 40, 60, 50, 70, 90, 30, 11}},
    {11, {10, 20, 40, 60, 50, 70, 90, 100}},
    {30, {10, 20, 40, 60, 50, 70, 90, 100}},
    {20, {10, 40, 60, 50, 70, 80, 90, 30, 11, 22, 23}},
    {21, {10, 20, 40, 91, 71, 101, 70, 30}},
    {22, {23, 40, 90, 70, 92, 30}},
    {23, {40, 90, 70, 92, 30}},
    {40, {60, 50, 70, 80, 90, 30}},
    {60, {50, 80, 70, 30}},
};

} // namespace

bool ZROrderStatusMachine::canCancel(const ZROrder &order)
{
    // A delivered flag wins in both directions: status 22 with canCancel 1 is allowed, status 10
    // with canCancel 0 is refused.
    if (order.hasCanCancel) {
        const bool allowed = order.canCancel == 1;
        if (!allowed)
            ZRLOG_DEBUG(Trade, "[order-status] cannot cancel (server flag): id={}, canCancel={}, status={}",
                        order.orderId, order.canCancel, order.orderStatus);
        return allowed;
    }
    const bool allowed = in(kLocalCancel, order.orderStatus);
    if (!allowed)
        ZRLOG_DEBUG(Trade, "[order-status] cannot cancel (local rule): id={}, status={}", order.orderId,
                    order.orderStatus);
    return allowed;
}

bool ZROrderStatusMachine::canModify(const ZROrder &order)
{
    if (order.hasCanModify)
        return order.canModify == 1;
    return in(kLocalModify, order.orderStatus);
}

bool ZROrderStatusMachine::canTransition(int32_t from, int32_t to)
{
    if (from == to)
        return true;
    if (in(kTerminal, from)) {
        ZRLOG_DEBUG(Trade, "[order-status] transition rejected: terminal {} -> {}", from, to);
        return false;
    }
    // From 0 or 999 any target is accepted, so an order first seen with such a code raises no
    // alarm later.
    if (from == 0 || from == 999)
        return true;
    for (const Transitions &t : kTransitions)
        if (t.from == from)
            return in(t.to, to);
    return false;
}

bool ZROrderStatusMachine::isOpen(const ZROrder &order)
{
    const bool local = in(kOpen, order.orderStatus);
    const bool server = order.isOpenOrder == 1;
    const bool open = local || server;
    if (local != server)
        ZRLOG_DEBUG(Trade, "[order-status] isOpen mismatch: id={}, isOpenOrder={}, status={} -> open={}",
                    order.orderId, order.isOpenOrder, order.orderStatus, open);
    return open;
}

bool ZROrderStatusMachine::isTerminal(int32_t status)
{
    return in(kTerminal, status);
}

bool ZROrderStatusMachine::matchesSecurityOrderFilter(const ZROrder &order, EnZRSecurityOrderFilter filter)
{
    switch (filter) {
    case EnZRSecurityOrderFilter::All:
        return true;
    case EnZRSecurityOrderFilter::Open:
        // Unlike isOpen, the status has no say here: an order with status 10 and isOpenOrder 0
        // counts as open there, yet is listed under NotOpen.
        return order.isOpenOrder == 1;
    case EnZRSecurityOrderFilter::NotOpen:
        return order.isOpenOrder != 1;
    }
    // Reached only by a number cast to the enum that names none of its values.
    return false;
}

EnZRSecurityOrderStatusCategory ZROrderStatusMachine::securityOrderStatusCategory(const ZROrder &order)
{
    using C = EnZRSecurityOrderStatusCategory;
    const int32_t s = order.orderStatus;
    if (in({20, 21, 22, 23}, s))
        return C::Category1;
    if (in({10, 40}, s))
        return C::Category2;
    if (s == 60)
        return C::Category3;
    if (s == 50)
        return C::Category4;
    if (s == 80)
        return C::Category5;
    if (in({70, 71}, s))
        return C::Category6;
    if (in({100, 101}, s))
        return C::Category8;
    if (in({90, 91, 11, 30, 92}, s))
        return C::Category7;
    return C::None;
}
