#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

namespace {

ZRCurrencyAmounts amounts(const QJsonObject &o, const char *key)
{
    return zrReadCurrencyAmounts(zrJsonObject(o, key));
}

} // namespace

ZRCashCurrencyItem zrReadCashCurrencyItem(const QJsonObject &o)
{
    return {zrReadText(o, "currency"), zrReadDecimal(o, "totalCash"), zrReadDecimal(o, "availableWithdraw"),
            zrReadDecimal(o, "cashPurchasingPower")};
}

ZRAssetsDetailSummary zrReadAssetsDetailSummary(const QJsonObject &o)
{
    ZRAssetsDetailSummary r;
    r.totalAssets = amounts(o, "totalAssets");
    r.stockMarketValue = amounts(o, "stockMarketValue");
    r.holdingProfitLoss = amounts(o, "holdingProfitLoss");
    r.todayProfitLoss = amounts(o, "todayProfitLoss");
    r.cashPurchasingPower = amounts(o, "cashPurchasingPower");
    r.maxPurchasingPower = amounts(o, "maxPurchasingPower");
    r.riskStatus = zrJsonInt(o, "riskStatus");
    r.availableBalance = amounts(o, "availableBalance");
    r.frozenBalance = amounts(o, "frozenBalance");
    r.excessLiquidity = amounts(o, "excessLiquidity");
    r.lastProfitLoss = amounts(o, "lastProfitLoss");
    r.accumulatedProfitLoss = amounts(o, "accumulatedProfitLoss");
    r.sellOnWayBalance = amounts(o, "sellOnWayBalance");
    r.buyOnWayBalance = amounts(o, "buyOnWayBalance");
    r.bondInterest = amounts(o, "bondInterest");
    r.accumTicketInterest = amounts(o, "accumTicketInterest");
    r.todayInterest = amounts(o, "todayInterest");
    r.accumInterest = amounts(o, "accumInterest");
    r.inProgressTransferIn = amounts(o, "inProgressTransferIn");
    r.inProgressTransferOut = amounts(o, "inProgressTransferOut");
    r.hasCompleteRecord = zrJsonBool(o, "hasCompleteRecord");
    r.hasRefuseRecord = zrJsonBool(o, "hasRefuseRecord");
    r.cashCurrencyList = zrJsonRows<ZRCashCurrencyItem>(o, "cashCurrencyList", &zrReadCashCurrencyItem);
    return r;
}

ZRAssetsMarketGroup zrReadAssetsMarketGroup(const QJsonObject &o)
{
    ZRAssetsMarketGroup r;
    r.totalAssets = amounts(o, "totalAssets");
    r.marketValue = zrReadDecimal(o, "marketValue");
    r.todayProfitLoss = zrReadDecimal(o, "todayProfitLoss");
    r.todayProfitLossPercentage = zrReadDecimal(o, "todayProfitLossPercentage");
    r.holdingProfitLoss = zrReadDecimal(o, "holdingProfitLoss");
    r.holdingCount = zrJsonInt(o, "holdingCount");
    r.positionRatio = zrReadDecimal(o, "positionRatio");
    r.currency = zrReadText(o, "currency");
    r.todayFilledOrderCount = zrJsonInt64(o, "todayFilledOrderCount");
    r.todayFilledAmount = zrReadDecimal(o, "todayFilledAmount");
    r.holdings = zrJsonRows<ZRHoldPosition>(o, "holdings", &zrReadHoldPosition);
    return r;
}

ZRAssetsPositions zrReadAssetsPositions(const QJsonObject &o)
{
    ZRAssetsPositions r;
    r.groupA = zrReadAssetsMarketGroup(zrJsonObject(o, "A"));
    r.groupHK = zrReadAssetsMarketGroup(zrJsonObject(o, "HK"));
    r.groupUS = zrReadAssetsMarketGroup(zrJsonObject(o, "US"));
    r.groupUSPro = zrReadAssetsMarketGroup(zrJsonObject(o, "USPro"));
    r.groupVirtual = zrReadAssetsMarketGroup(zrJsonObject(o, "Virtual"));
    return r;
}

ZRAssetsDetail zrReadAssetsDetail(const QJsonObject &result)
{
    ZRAssetsDetail r;
    r.accountType = zrJsonInt(result, "accountType");
    r.subAccountId = zrReadText(result, "subAccountId");
    r.viewTotalAssets = amounts(zrJsonObject(result, "assetsView"), "totalAssets");
    r.summary = zrReadAssetsDetailSummary(zrJsonObject(result, "assetsSummary"));
    if (r.summary.riskStatus == 0)
        r.summary.riskStatus = zrJsonInt(zrJsonObject(result, "assetDetail"), "riskStatus");
    r.positions = zrReadAssetsPositions(zrJsonObject(result, "positions"));
    return r;
}

ZRCurrencyItem zrReadCurrencyItem(const QJsonObject &o)
{
    return {zrReadText(o, "currency"), zrReadLocalizedText(zrJsonObject(o, "desc"))};
}
