#include "ZRBizData/Trade/Model/ZRHoldPosition.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

namespace {

std::string trimmedDecimal(const QJsonObject &o, const char *key)
{
    return zrUtf8(zrJsonDecimalText(o, key).trimmed());
}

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
    r.stockCode = zrReadText(o, "stockCode");
    r.symbol = zrReadText(o, "symbol");
    r.name = zrReadText(o, "name");
    r.marketCode = zrReadText(o, "marketCode");
    r.currency = zrReadText(o, "currency");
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
    r.maintenanceMargin = trimmedDecimal(o, "maintenanceMargin");
    r.marginValue = zrReadDecimal(o, "marginValue");
    r.positionRatio = trimmedDecimal(o, "positionRatio");
    r.subAccountId = zrReadText(o, "subAccountId");
    r.expiry = zrReadText(o, "expiry");
    r.strike = zrReadDecimal(o, "strike");
    r.right = zrReadText(o, "right");
    r.multiplier = zrJsonInt(o, "multiplier");
    r.buyAble = zrJsonBool(o, "buyAble");
    r.sellAble = zrJsonBool(o, "sellAble");
    r.delay = zrJsonBool(o, "delay");
    r.sellableAmount = zrReadDecimal(o, "sellableAmount");
    r.isEcash = zrJsonBool(o, "isEcash");
    r.isinCode = zrReadText(o, "isinCode");
    r.updateTime = zrReadText(o, "updateTime");
    r.type = zrJsonInt(o, "type");
    return r;
}

ZRComboHold zrReadComboHold(const QJsonObject &o)
{
    ZRComboHold r;
    r.name = zrReadText(o, "name");
    r.marketCode = zrReadText(o, "marketCode");
    r.stockCode = zrReadText(o, "stockCode");
    r.symbol = zrReadText(o, "symbol");
    r.marketValue = zrReadDecimal(o, "marketValue");
    r.quantity = zrReadQuantity(o, "quantity");
    r.quantityAvail = zrReadQuantity(o, "quantityAvail");
    r.price = zrReadDecimal(o, "price");
    r.closePrice = zrReadDecimal(o, "closePrice");
    r.cost = zrReadDecimal(o, "cost");
    r.currency = zrReadText(o, "currency");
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
    r.subAccountId = zrReadText(o, "subAccountId");
    r.isinCode = zrReadText(o, "isinCode");
    r.productType = zrJsonInt(o, "productType");
    r.isEcash = zrJsonBool(o, "isEcash");
    r.expiry = zrReadText(o, "expiry");
    r.strike = zrReadDecimal(o, "strike");
    r.right = zrReadText(o, "right");
    r.maintenanceMargin = zrReadDecimal(o, "maintenanceMargin");
    r.contractName = zrReadText(o, "contractName");
    r.combosType = zrReadText(o, "combosType");
    r.combosName = zrReadText(o, "combosName");
    r.direction = zrReadText(o, "direction");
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
    r.name = zrReadText(o, "name");
    r.stockCode = zrReadText(o, "stockCode");
    r.marketCode = zrReadText(o, "marketCode");
    r.quantity = zrReadQuantity(o, "quantity");
    r.productType = zrJsonInt(o, "productType");
    r.subAccountId = zrReadText(o, "subAccountId");
    r.expiry = zrReadText(o, "expiry");
    r.strike = zrReadDecimal(o, "strike");
    r.right = zrReadText(o, "right");
    r.underlyingSymbol = zrReadText(o, "underlyingSymbol");
    return r;
}

ZRRecentStock zrReadRecentStock(const QJsonObject &o)
{
    return {zrReadText(o, "marketCode"), zrReadText(o, "stockCode"), zrReadText(o, "name")};
}
