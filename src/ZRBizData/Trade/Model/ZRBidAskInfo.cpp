#include "ZRBizData/Trade/Model/ZRBidAskInfo.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

ZRBidAskInfo zrReadBidAskInfo(const QJsonObject &o)
{
    const auto amount = [&o](const char *key) { return zrUtf8(zrJsonDecimalText(o, key)); };
    const auto quantity = [&o](const char *key) { return zrUtf8(zrJsonQuantityText(o, key)); };
    ZRBidAskInfo v;
    v.maxPurchasePower = amount("maxPurchasePower");
    v.cashPurchasingPower = amount("cashPurchasingPower");
    v.availableWithdrawBalance = amount("availableWithdrawBalance");
    v.singleWithdrawBalance = amount("singleWithdrawBalance");
    v.currency = zrUtf8(zrJsonText(o, "currency"));
    v.lotSize = zrJsonInt(o, "lotSize");
    v.totalQuantity = quantity("totalQuantity");
    v.cashQuantityBuy = quantity("cashQuantityBuy");
    v.maxQuantityBuy = quantity("maxQuantityBuy");
    v.singleCcyQuantityBuy = quantity("singleCcyQuantityBuy");
    v.singleCashPurchasingPower = amount("singleCashPurchasingPower");
    v.baseQuantitySell = quantity("baseQuantitySell");
    v.maxQuantitySell = quantity("maxQuantitySell");
    v.financingQty = amount("financingQty");
    v.originMaxQuantitySell = quantity("originMaxQuantitySell");
    v.initialMargin = amount("initialMargin");
    v.maintenanceMargin = amount("maintenanceMargin");
    v.marginShortfall = amount("marginShortfall");
    return v;
}
