#include "ZRBizData/Trade/Model/ZRAccountOrder.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

ZRAccountOrder zrReadAccountOrder(const QJsonObject &o)
{
    ZRAccountOrder r;
    r.orderId = zrReadText(o, "orderId");
    r.orderNumber = zrReadText(o, "orderNumber");
    r.productType = zrJsonInt(o, "productType");
    r.productSymbol = zrReadText(o, "productSymbol");
    r.productCode = zrReadText(o, "productCode");
    r.productName = zrReadText(o, "productName");
    r.productClass = zrReadText(o, "productClass");
    r.productParentSymbol = zrReadText(o, "productParentSymbol");
    r.productParentCode = zrReadText(o, "productParentCode");
    r.currency = zrReadText(o, "currency");
    r.orderDirection = zrJsonInt(o, "orderDirection");
    r.orderStatus = zrJsonInt(o, "orderStatus");
    r.applyAmount = zrReadDecimal(o, "applyAmount");
    r.applyQuantity = zrReadQuantity(o, "applyQuantity");
    r.applyPrice = zrReadDecimal(o, "applyPrice");
    r.applyNetAmount = zrReadDecimal(o, "applyNetAmount");
    r.applyGrossAmount = zrReadDecimal(o, "applyGrossAmount");
    r.applyFeeAmount = zrReadDecimal(o, "applyFeeAmount");
    r.filledGrossAmount = zrReadDecimal(o, "filledGrossAmount");
    r.feeRate = zrReadDecimal(o, "feeRate");
    r.submitTime = zrReadText(o, "submitTime");
    r.sourceType = zrJsonInt(o, "sourceType");
    r.filledQuantity = zrReadQuantity(o, "filledQuantity");
    r.preSettleCurrency = zrReadText(o, "preSettleCurrency");
    r.preSettleAmount = zrReadDecimal(o, "preSettleAmount");
    r.preSettleFeeAmount = zrReadDecimal(o, "preSettleFeeAmount");
    r.filledCurrency = zrReadText(o, "filledCurrency");
    r.applyCurrency = zrReadText(o, "applyCurrency");
    r.filledFeeAmountCurrency = zrReadText(o, "filledFeeAmountCurrency");
    r.isCrypto = zrJsonInt(o, "isCrypto");
    r.vaCurrency = zrReadText(o, "vaCurrency");
    r.filledNetAmount = zrReadDecimal(o, "filledNetAmount");
    r.filledFeeAmount = zrReadDecimal(o, "filledFeeAmount");
    r.account = zrReadText(o, "account");
    r.accountType = zrJsonInt(o, "accountType");
    r.cancelBeforeTime = zrReadText(o, "cancelBeforeTime");
    return r;
}

ZRAccountOrderResult zrReadAccountOrderResult(const QJsonObject &result)
{
    return {zrJsonInt(result, "start"), zrJsonInt(result, "count"), zrJsonInt(result, "total"),
            zrJsonRows<ZRAccountOrder>(result, "list", &zrReadAccountOrder)};
}

ZRAccountOrderCount zrReadAccountOrderCount(const QJsonObject &result)
{
    return {zrJsonInt(result, "total"),
            zrJsonRows<ZRAccountOrderStatusCount>(result, "statusCounts", [](const QJsonObject &o) {
                return ZRAccountOrderStatusCount{zrJsonInt(o, "status"), zrJsonInt(o, "count")};
            })};
}
