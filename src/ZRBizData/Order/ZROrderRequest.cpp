/*
 * Reads an order request from JSON and decides from its market, direction, order id, timeInForce
 * and quantity which US checks it has to go through. An empty orderId marks a new order, a filled
 * one a modification.
 */
#include "ZRBizData/Order/ZROrderRequest.h"

#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/ZROrderText.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/Trade/Transport/ZRTradeHttpManager.h"

#include <QVariant>

// True for US buys only; a US sell gives false.
bool ZROrderRequest::isUsStock() const
{
    return zrorder::isUs(marketCode) && direction == 1;
}

// The user is tested before the tag, so 5 wins over 3 when both are missing. Tags 0 and 1 give 1
// and 2, other tags give 4.
int32_t ZROrderRequest::usQuantityMode(bool hasUser, std::optional<int32_t> quotationTag) const
{
    if (!isUsStock())
        return 0;
    if (!hasUser)
        return 5;
    if (!quotationTag)
        return 3;
    switch (*quotationTag) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 4;
    }
}

// timeInForce 4 counts for new orders only, while the fractional test also covers modifications.
bool ZROrderRequest::needsUsAgreement(bool isModify) const
{
    if (!zrorder::isUs(marketCode))
        return false;
    return (!isModify && timeInForce == 4)
           || (CZRUSOrderRules::allowsFractionalInput(*this) && CZRUSOrderRules::isFractional(quantity));
}

bool ZROrderRequest::needsNewOrderAgreement() const
{
    return orderId.empty() && needsUsAgreement(false);
}

// A US buy needs the gate in any case, a US sell only when it needs an agreement.
bool ZROrderRequest::needsUsGate() const
{
    return isUsStock() || needsUsAgreement(!orderId.empty());
}

std::string zrNewClientOrderId()
{
    return ZRTradeHttpManager::nextRequestId().toStdString();
}

ZROrderRequest zrOrderRequestFromJson(const QJsonObject &o)
{
    const auto text = [&o](const char *key) { return zrReadText(o, key).toStdString(); };
    // A number becomes its text, a string stays as sent.
    const auto variantText = [&o](const char *key) {
        return o.value(QLatin1StringView(key)).toVariant().toString().toStdString();
    };
    ZROrderRequest r;
    r.stockCode = text("stockCode");
    r.orderId = text("orderId");
    r.marketCode = zrorder::lower(text("marketCode"));
    r.currency = text("currency");
    r.applyAccountId = text("applyAccountId");
    r.orderType = zrReadInteger(o, "orderType");
    r.direction = zrReadInteger(o, "direction");
    r.price = variantText("price");
    r.quantity = variantText("quantity");
    r.expType = zrReadInteger(o, "expType", 1);
    r.timeInForce = zrReadInteger(o, "timeInForce");
    return r;
}
