/*
 * Builds the account overview from a reply whose figures may sit in different places. A general
 * summary object is chosen first, then the breakdown supplies the profit, filled and margin
 * figures, and the summary fills two gaps. The order counts: the gap filling tests what the
 * breakdown left empty, so it must run after it. The smaller readers map one object each and know
 * nothing of these choices.
 */
#include "ZRBizData/Trade/Model/ZRAssetSummary.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

namespace {

// The first member of `keys` that holds a non-empty object.
QJsonObject firstFilled(const QJsonObject &o, std::initializer_list<const char *> keys)
{
    // The order of `keys` is the order of preference. An empty object counts as absent: with
    // {"assetsSummary": {}, "summary": {"riskStatus": 2}} the second key wins.
    for (const char *key : keys)
        if (QJsonObject found = zrJsonObject(o, key); !found.isEmpty())
            return found;
    // The empty object tells the caller that no key was filled.
    return {};
}

} // namespace

// Serves the four breakdown parts and also the overview, which reads its preferred part through it
// a second time.
ZRAssetsBreakdownItem zrReadAssetsBreakdownItem(const QJsonObject &o)
{
    ZRAssetsBreakdownItem r;
    r.totalAssets = zrReadCurrencyAmounts(o, "totalAssets");
    r.todayProfitLoss = zrReadCurrencyAmounts(o, "todayProfitLoss");
    r.todayProfitLossPercentage = zrReadDecimal(o, "todayProfitLossPercentage");
    r.totalProfitLoss = zrReadCurrencyAmounts(o, "totalProfitLoss");
    r.totalProfitLossPercentage = zrReadDecimal(o, "totalProfitLossPercentage");
    r.todayFilledAmount = zrReadCurrencyAmounts(o, "todayFilledAmount");
    r.marginCallAmount = zrReadCurrencyAmounts(o, "marginCallAmount");
    return r;
}

ZRAssetsBreakdown zrReadAssetsBreakdown(const QJsonObject &o)
{
    ZRAssetsBreakdown r;
    r.universal = zrReadAssetsBreakdownItem(zrJsonObject(o, "universal"));
    r.option = zrReadAssetsBreakdownItem(zrJsonObject(o, "option"));
    // The member is named differently from its key because `virtual` is a reserved word in C++.
    r.virtualAssets = zrReadAssetsBreakdownItem(zrJsonObject(o, "virtual"));
    r.discretionary = zrReadAssetsBreakdownItem(zrJsonObject(o, "discretionary"));
    return r;
}

ZRAssetSummaryOption zrReadAssetSummaryOption(const QJsonObject &o)
{
    ZRAssetSummaryOption r;
    r.stockMarketValue = zrReadCurrencyAmounts(o, "stockMarketValue");
    r.holdingProfitLoss = zrReadCurrencyAmounts(o, "holdingProfitLoss");
    r.riskStatus = zrJsonInt(o, "riskStatus");
    return r;
}

ZRAssetSummary zrReadAssetSummary(const QJsonObject &result)
{
    QJsonObject source = firstFilled(result, {"assetsSummary", "summary"});
    // Without a filled wrapper the figures are expected directly in the result.
    if (source.isEmpty())
        source = result;
    ZRAssetSummary r;
    r.totalAssets = zrReadCurrencyAmounts(source, "totalAssets");
    r.stockMarketValue = zrReadCurrencyAmounts(source, "stockMarketValue");
    r.holdingProfitLoss = zrReadCurrencyAmounts(source, "holdingProfitLoss");
    r.riskStatus = zrJsonInt(source, "riskStatus");
    r.accountType = zrJsonInt(result, "accountType");
    // This "option" is the one inside the chosen summary; the breakdown has an entry of the same
    // name with other fields, read separately below.
    r.option = zrReadAssetSummaryOption(zrJsonObject(source, "option"));
    const QJsonObject breakdown = zrJsonObject(result, "assetsBreakdown");
    r.breakdown = zrReadAssetsBreakdown(breakdown);

    const QJsonObject primary = firstFilled(breakdown, {"universal", "option"});
    // When neither entry is filled, these six fields keep their defaults, and only the two amounts
    // below get another source.
    if (!primary.isEmpty()) {
        const ZRAssetsBreakdownItem item = zrReadAssetsBreakdownItem(primary);
        r.todayProfitLoss = item.todayProfitLoss;
        r.todayProfitLossPercentage = item.todayProfitLossPercentage;
        r.totalProfitLoss = item.totalProfitLoss;
        r.totalProfitLossPercentage = item.totalProfitLossPercentage;
        r.todayFilledAmount = item.todayFilledAmount;
        r.marginCallAmount = item.marginCallAmount;
    }
    // The two amounts are tested separately, so one may come from the breakdown and the other from
    // the summary. The percentages have no such fallback: an amount taken from here can stand
    // beside an empty percentage.
    if (r.todayProfitLoss.isEmpty())
        r.todayProfitLoss = zrReadCurrencyAmounts(source, "todayProfitLoss");
    if (r.totalProfitLoss.isEmpty())
        r.totalProfitLoss = zrReadCurrencyAmounts(source, "totalProfitLoss");
    r.cashPurchasingPower = zrReadCurrencyAmounts(source, "cashPurchasingPower");
    r.availableBalance = zrReadCurrencyAmounts(source, "availableBalance");
    r.frozenBalance = zrReadCurrencyAmounts(source, "frozenBalance");
    return r;
}

ZRTotalAssets zrReadTotalAssets(const QJsonObject &result)
{
    return {zrReadCurrencyAmounts(result, "totalAssets")};
}
