/*
 * Maps wealth-order JSON onto plain structs: a single order, a page of orders and the order counts
 * per status. The page reader hands the order reader to the row helper, which applies it to the
 * rows of "list". Nothing is calculated or cross-checked here, so totals and counts are the
 * reply's own figures.
 */
#include "ZRBizData/Trade/Model/ZRAccountOrder.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

// Each field is read on its own from the key of the same name, so the order of the lines does not
// matter. The choice of reader does: it decides whether a value is kept as plain text, decimal
// text, quantity text or integer.
ZRAccountOrder zrReadAccountOrder(const QJsonObject &o)
{
    ZRAccountOrder r;
    r.orderId = zrReadUtf8Text(o, "orderId");
    r.orderNumber = zrReadUtf8Text(o, "orderNumber");
    r.productType = zrJsonInt(o, "productType");
    r.productSymbol = zrReadUtf8Text(o, "productSymbol");
    r.productCode = zrReadUtf8Text(o, "productCode");
    r.productName = zrReadUtf8Text(o, "productName");
    r.productClass = zrReadUtf8Text(o, "productClass");
    r.productParentSymbol = zrReadUtf8Text(o, "productParentSymbol");
    r.productParentCode = zrReadUtf8Text(o, "productParentCode");
    r.currency = zrReadUtf8Text(o, "currency");
    r.orderDirection = zrJsonInt(o, "orderDirection");
    r.orderStatus = zrJsonInt(o, "orderStatus");
    r.applyAmount = zrReadDecimal(o, "applyAmount");
    // Quantities go through their own reader instead of the decimal one used for amounts and
    // prices; a new quantity field should do the same.
    r.applyQuantity = zrReadQuantity(o, "applyQuantity");
    r.applyPrice = zrReadDecimal(o, "applyPrice");
    r.applyNetAmount = zrReadDecimal(o, "applyNetAmount");
    r.applyGrossAmount = zrReadDecimal(o, "applyGrossAmount");
    r.applyFeeAmount = zrReadDecimal(o, "applyFeeAmount");
    r.filledGrossAmount = zrReadDecimal(o, "filledGrossAmount");
    r.feeRate = zrReadDecimal(o, "feeRate");
    r.submitTime = zrReadUtf8Text(o, "submitTime");
    r.sourceType = zrJsonInt(o, "sourceType");
    r.filledQuantity = zrReadQuantity(o, "filledQuantity");
    r.preSettleCurrency = zrReadUtf8Text(o, "preSettleCurrency");
    r.preSettleAmount = zrReadDecimal(o, "preSettleAmount");
    r.preSettleFeeAmount = zrReadDecimal(o, "preSettleFeeAmount");
    r.filledCurrency = zrReadUtf8Text(o, "filledCurrency");
    r.applyCurrency = zrReadUtf8Text(o, "applyCurrency");
    r.filledFeeAmountCurrency = zrReadUtf8Text(o, "filledFeeAmountCurrency");
    // Kept as the integer read, not reduced to a boolean.
    r.isCrypto = zrJsonInt(o, "isCrypto");
    r.vaCurrency = zrReadUtf8Text(o, "vaCurrency");
    r.filledNetAmount = zrReadDecimal(o, "filledNetAmount");
    r.filledFeeAmount = zrReadDecimal(o, "filledFeeAmount");
    r.account = zrReadUtf8Text(o, "account");
    r.accountType = zrJsonInt(o, "accountType");
    r.cancelBeforeTime = zrReadUtf8Text(o, "cancelBeforeTime");
    return r;
}

ZRAccountOrderResult zrReadAccountOrderResult(const QJsonObject &result)
{
    // The values are matched to the struct's members by position. The first three are all
    // integers, so swapping two of them, or reordering the members in the header, would still
    // compile and silently mix up the paging figures.
    return {zrJsonInt(result, "start"), zrJsonInt(result, "count"), zrJsonInt(result, "total"),
            zrJsonRows<ZRAccountOrder>(result, "list", &zrReadAccountOrder)};
}

ZRAccountOrderCount zrReadAccountOrderCount(const QJsonObject &result)
{
    // `total` is read from its own key and not summed from the rows, so the two can differ.
    return {zrJsonInt(result, "total"),
            zrJsonRows<ZRAccountOrderStatusCount>(result, "statusCounts", [](const QJsonObject &o) {
                // Positional as well: status first, then count. A row of status 3 and count 7
                // becomes {3, 7}.
                return ZRAccountOrderStatusCount{zrJsonInt(o, "status"), zrJsonInt(o, "count")};
            })};
}
