#include "ZRBizData/Trade/Model/ZRHoldPosition.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

namespace {

std::string holdingPercentage(const QJsonObject &o)
{
    for (const char *key : {"holdingPlPercentage", "unrealizedPlPercentage", "profitLossPercentage"}) {
        const QString cleaned = zrJsonDecimalText(o, key).trimmed().remove(QLatin1Char(','));
        bool ok = false;
        if (!cleaned.isEmpty() && (cleaned.toDouble(&ok), ok))
            return zrUtf8(cleaned);
    }
    return {};
}

} // namespace

ZRHoldPosition zrReadHoldPosition(const QJsonObject &o)
{
    ZRHoldPosition r;
    r.stockCode = zrReadUtf8Text(o, "stockCode");
    r.symbol = zrReadUtf8Text(o, "symbol");
    r.name = zrReadUtf8Text(o, "name");
    r.marketCode = zrReadUtf8Text(o, "marketCode");
    r.currency = zrReadUtf8Text(o, "currency");
    r.productType = zrJsonInt(o, "productType");
    r.quantity = zrReadQuantity(o, "quantity");
    r.quantityAvail = zrReadQuantity(o, "quantityAvail");
    r.quantityOnway = zrReadQuantity(o, "quantityOnway");
    r.cost = zrReadDecimal(o, "cost");
    r.price = zrReadDecimal(o, "price");
    r.closePrice = zrReadDecimal(o, "closePrice");
    r.marketValue = zrReadDecimal(o, "marketValue");
    r.holdingProfitLoss = zrReadDecimal(o, "holdingProfitLoss");
    r.holdingPlPercentage = holdingPercentage(o);
    r.todayProfitLoss = zrReadDecimal(o, "todayProfitLoss");
    r.todayProfitLossPercentage = zrReadDecimal(o, "todayProfitLossPercentage");
    r.realizedProfitLoss = zrReadDecimal(o, "realizedProfitLoss");
    r.unrealizedProfitLoss = zrReadDecimal(o, "unrealizedProfitLoss");
    r.unrealizedPlPercentage = zrReadDecimal(o, "unrealizedPlPercentage");
    r.accumulatedProfitLoss = zrReadDecimal(o, "accumulatedProfitLoss");
    r.lastProfitLoss = zrReadDecimal(o, "lastProfitLoss");
    r.maintenanceMargin = zrReadTrimmedDecimal(o, "maintenanceMargin");
    r.marginValue = zrReadDecimal(o, "marginValue");
    r.positionRatio = zrReadTrimmedDecimal(o, "positionRatio");
    r.subAccountId = zrReadUtf8Text(o, "subAccountId");
    r.expiry = zrReadUtf8Text(o, "expiry");
    r.strike = zrReadDecimal(o, "strike");
    r.right = zrReadUtf8Text(o, "right");
    r.multiplier = zrJsonInt(o, "multiplier");
    r.buyAble = zrJsonBool(o, "buyAble");
    r.sellAble = zrJsonBool(o, "sellAble");
    r.delay = zrJsonBool(o, "delay");
    r.sellableAmount = zrReadDecimal(o, "sellableAmount");
    r.isEcash = zrJsonBool(o, "isEcash");
    r.isinCode = zrReadUtf8Text(o, "isinCode");
    r.updateTime = zrReadUtf8Text(o, "updateTime");
    r.type = zrJsonInt(o, "type");
    return r;
}

ZRComboHold zrReadComboHold(const QJsonObject &o)
{
    ZRComboHold r;
    r.name = zrReadUtf8Text(o, "name");
    r.marketCode = zrReadUtf8Text(o, "marketCode");
    r.stockCode = zrReadUtf8Text(o, "stockCode");
    r.symbol = zrReadUtf8Text(o, "symbol");
    r.marketValue = zrReadDecimal(o, "marketValue");
    r.quantity = zrReadQuantity(o, "quantity");
    r.quantityAvail = zrReadQuantity(o, "quantityAvail");
    r.price = zrReadDecimal(o, "price");
    r.closePrice = zrReadDecimal(o, "closePrice");
    r.cost = zrReadDecimal(o, "cost");
    r.currency = zrReadUtf8Text(o, "currency");
    r.profitLoss = zrReadDecimal(o, "profitLoss");
    r.profitLossPercentage = zrReadDecimal(o, "profitLossPercentage");
    r.holdingPlPercentage = zrReadDecimal(o, "holdingPlPercentage");
    r.todayProfitLoss = zrReadDecimal(o, "todayProfitLoss");
    r.todayProfitLossPercentage = zrReadDecimal(o, "todayProfitLossPercentage");
    r.positionRatio = zrReadDecimal(o, "positionRatio");
    r.marginValue = zrReadDecimal(o, "marginValue");
    r.unrealizedProfitLoss = zrReadDecimal(o, "unrealizedProfitLoss");
    r.unrealizedPlPercentage = zrReadDecimal(o, "unrealizedPlPercentage");
    r.realizedProfitLoss = zrReadDecimal(o, "realizedProfitLoss");
    r.holdingProfitLoss = zrReadDecimal(o, "holdingProfitLoss");
    r.lastProfitLoss = zrReadDecimal(o, "lastProfitLoss");
    r.subAccountId = zrReadUtf8Text(o, "subAccountId");
    r.isinCode = zrReadUtf8Text(o, "isinCode");
    r.productType = zrJsonInt(o, "productType");
    r.isEcash = zrJsonBool(o, "isEcash");
    r.expiry = zrReadUtf8Text(o, "expiry");
    r.strike = zrReadDecimal(o, "strike");
    r.right = zrReadUtf8Text(o, "right");
    r.maintenanceMargin = zrReadDecimal(o, "maintenanceMargin");
    r.contractName = zrReadUtf8Text(o, "contractName");
    r.combosType = zrReadUtf8Text(o, "combosType");
    r.combosName = zrReadUtf8Text(o, "combosName");
    r.direction = zrReadUtf8Text(o, "direction");
    r.count = zrJsonInt(o, "count");
    r.size = zrJsonInt(o, "size");
    r.ratio = zrJsonInt(o, "ratio");
    r.subList = zrJsonRows<ZRComboHold>(o, "subList", &zrReadComboHold);
    r.positions = zrJsonRows<ZRComboHold>(o, "positions", &zrReadComboHold);
    return r;
}

ZRSimpleHolding zrReadSimpleHolding(const QJsonObject &o)
{
    ZRSimpleHolding r;
    r.name = zrReadUtf8Text(o, "name");
    r.stockCode = zrReadUtf8Text(o, "stockCode");
    r.marketCode = zrReadUtf8Text(o, "marketCode");
    r.quantity = zrReadQuantity(o, "quantity");
    r.productType = zrJsonInt(o, "productType");
    r.subAccountId = zrReadUtf8Text(o, "subAccountId");
    r.expiry = zrReadUtf8Text(o, "expiry");
    r.strike = zrReadDecimal(o, "strike");
    r.right = zrReadUtf8Text(o, "right");
    r.underlyingSymbol = zrReadUtf8Text(o, "underlyingSymbol");
    return r;
}

ZRRecentStock zrReadRecentStock(const QJsonObject &o)
{
    return {zrReadUtf8Text(o, "marketCode"), zrReadUtf8Text(o, "stockCode"), zrReadUtf8Text(o, "name")};
}
