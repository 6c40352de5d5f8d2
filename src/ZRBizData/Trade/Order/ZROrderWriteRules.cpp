/*
 * Compares order amounts by value and judges whether the outcome of a write is settled, either
 * from its submit result or from the order as read back. Both comparisons go through sameAmount,
 * so figures typed with different trailing zeros match. Nothing here keeps state.
 */
#include "ZRBizData/Trade/Order/ZROrderWriteRules.h"

#include "ZRBizData/Order/EnZROrderType.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Trade/Model/ZROrder.h"

namespace {

// Two typed amounts name the same figure: equal decimals, else equal texts.
bool sameAmount(const std::string &a, const std::string &b)
{
    const ZRDecimal x = ZRDecimal::parse(a);
    const ZRDecimal y = ZRDecimal::parse(b);
    // One text that does not parse is enough to fall back to comparing the texts themselves.
    if (!x.valid || !y.valid)
        return a == b;
    // A comparison without a result counts as different, not as equal.
    const std::optional<int> order = ZRDecimal::compare(x, y);
    return order && *order == 0;
}

} // namespace

bool zrSameOrderRequest(const ZROrderRequest &a, const ZROrderRequest &b)
{
    return a.stockCode == b.stockCode && a.marketCode == b.marketCode && a.applyAccountId == b.applyAccountId
           && a.currency == b.currency && a.orderType == b.orderType && a.direction == b.direction
           && sameAmount(a.price, b.price) && sameAmount(a.quantity, b.quantity) && a.expType == b.expType
           && a.timeInForce == b.timeInForce && a.orderId == b.orderId;
}

bool zrWriteOutcomeKnown(const ZROrderSubmitResult &result)
{
    if (result.status == EnZROrderSubmitStatus::Submitted)
        return true;
    // With rawCode 0, a failure settles the outcome only under the NoServerCode action;
    // resultUnknown overrules both.
    return result.status == EnZROrderSubmitStatus::Failed && !result.receipt.resultUnknown
           && (result.receipt.rawCode != 0 || result.receipt.action == int32_t(EnZRReceiptAction::NoServerCode));
}

bool zrOrderShowsModify(const ZROrder &order, const ZROrderRequest &modify)
{
    return order.orderId == modify.orderId
           && (zrOrderTypeHasNoPrice(modify.orderType) || sameAmount(order.price, modify.price))
           && sameAmount(order.quantity, modify.quantity);
}
