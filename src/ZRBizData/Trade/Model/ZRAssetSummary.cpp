#include "ZRBizData/Trade/Model/ZRAssetSummary.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

namespace {

ZRCurrencyAmounts amounts(const QJsonObject &o, const char *key)
{
    return zrReadCurrencyAmounts(zrJsonObject(o, key));
}

// The first member of `keys` that holds a non-empty object.
QJsonObject firstFilled(const QJsonObject &o, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        if (QJsonObject found = zrJsonObject(o, key); !found.isEmpty())
            return found;
    return {};
}

} // namespace

ZRAssetsBreakdownItem zrReadAssetsBreakdownItem(const QJsonObject &o)
{
    ZRAssetsBreakdownItem r;
    r.totalAssets = amounts(o, "totalAssets");
    r.todayProfitLoss = amounts(o, "todayProfitLoss");
    r.todayProfitLossPercentage = zrReadDecimal(o, "todayProfitLossPercentage");
    r.totalProfitLoss = amounts(o, "totalProfitLoss");
    r.totalProfitLossPercentage = zrReadDecimal(o, "totalProfitLossPercentage");
    r.todayFilledAmount = amounts(o, "todayFilledAmount");
    r.marginCallAmount = amounts(o, "marginCallAmount");
    return r;
}

ZRAssetsBreakdown zrReadAssetsBreakdown(const QJsonObject &o)
{
    ZRAssetsBreakdown r;
    r.universal = zrReadAssetsBreakdownItem(zrJsonObject(o, "universal"));
    r.option = zrReadAssetsBreakdownItem(zrJsonObject(o, "option"));
    r.virtualAssets = zrReadAssetsBreakdownItem(zrJsonObject(o, "virtual"));
    r.discretionary = zrReadAssetsBreakdownItem(zrJsonObject(o, "discretionary"));
    return r;
}

ZRAssetSummaryOption zrReadAssetSummaryOption(const QJsonObject &o)
{
    ZRAssetSummaryOption r;
    r.stockMarketValue = amounts(o, "stockMarketValue");
    r.holdingProfitLoss = amounts(o, "holdingProfitLoss");
    r.riskStatus = zrJsonInt(o, "riskStatus");
    return r;
}

ZRAssetSummary zrReadAssetSummary(const QJsonObject &result)
{
    QJsonObject source = firstFilled(result, {"assetsSummary", "summary"});
    if (source.isEmpty())
        source = result;
    ZRAssetSummary r;
    r.totalAssets = amounts(source, "totalAssets");
    r.stockMarketValue = amounts(source, "stockMarketValue");
    r.holdingProfitLoss = amounts(source, "holdingProfitLoss");
    r.riskStatus = zrJsonInt(source, "riskStatus");
    r.accountType = zrJsonInt(result, "accountType");
    r.option = zrReadAssetSummaryOption(zrJsonObject(source, "option"));
    const QJsonObject breakdown = zrJsonObject(result, "assetsBreakdown");
    r.breakdown = zrReadAssetsBreakdown(breakdown);

    const QJsonObject primary = firstFilled(breakdown, {"universal", "option"});
    if (!primary.isEmpty()) {
        const ZRAssetsBreakdownItem item = zrReadAssetsBreakdownItem(primary);
        r.todayProfitLoss = item.todayProfitLoss;
        r.todayProfitLossPercentage = item.todayProfitLossPercentage;
        r.totalProfitLoss = item.totalProfitLoss;
        r.totalProfitLossPercentage = item.totalProfitLossPercentage;
        r.todayFilledAmount = item.todayFilledAmount;
        r.marginCallAmount = item.marginCallAmount;
    }
    if (r.todayProfitLoss.isEmpty())
        r.todayProfitLoss = amounts(source, "todayProfitLoss");
    if (r.totalProfitLoss.isEmpty())
        r.totalProfitLoss = amounts(source, "totalProfitLoss");
    r.cashPurchasingPower = amounts(source, "cashPurchasingPower");
    r.availableBalance = amounts(source, "availableBalance");
    r.frozenBalance = amounts(source, "frozenBalance");
    return r;
}

ZRTotalAssets zrReadTotalAssets(const QJsonObject &result)
{
    return {amounts(result, "totalAssets")};
}
