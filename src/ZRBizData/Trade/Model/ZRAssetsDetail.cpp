/*
 * Reads the detailed asset view of an account: a summary, the cash per currency and the holdings
 * grouped by market. The top reader picks the nested objects of the result and passes each to the
 * reader for that part, which in turn reads its rows through the row helper. One value crosses
 * these parts, the risk status, which can be taken from another object once the summary has been
 * read. A small separate reader handles the currencies with their localized names.
 */
#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

ZRCashCurrencyItem zrReadCashCurrencyItem(const QJsonObject &o)
{
    // Four texts matched by position; the order must stay that of the struct, as a swap of two
    // amounts would compile.
    return {zrReadUtf8Text(o, "currency"), zrReadDecimal(o, "totalCash"), zrReadDecimal(o, "availableWithdraw"),
            zrReadDecimal(o, "cashPurchasingPower")};
}

// The money figures here are read per currency, even where a market group has a field of the same
// name as a single decimal text.
ZRAssetsDetailSummary zrReadAssetsDetailSummary(const QJsonObject &o)
{
    ZRAssetsDetailSummary r;
    r.totalAssets = zrReadCurrencyAmounts(o, "totalAssets");
    r.stockMarketValue = zrReadCurrencyAmounts(o, "stockMarketValue");
    r.holdingProfitLoss = zrReadCurrencyAmounts(o, "holdingProfitLoss");
    r.todayProfitLoss = zrReadCurrencyAmounts(o, "todayProfitLoss");
    r.cashPurchasingPower = zrReadCurrencyAmounts(o, "cashPurchasingPower");
    r.maxPurchasingPower = zrReadCurrencyAmounts(o, "maxPurchasingPower");
    r.riskStatus = zrJsonInt(o, "riskStatus");
    r.availableBalance = zrReadCurrencyAmounts(o, "availableBalance");
    r.frozenBalance = zrReadCurrencyAmounts(o, "frozenBalance");
    r.excessLiquidity = zrReadCurrencyAmounts(o, "excessLiquidity");
    r.lastProfitLoss = zrReadCurrencyAmounts(o, "lastProfitLoss");
    r.accumulatedProfitLoss = zrReadCurrencyAmounts(o, "accumulatedProfitLoss");
    r.sellOnWayBalance = zrReadCurrencyAmounts(o, "sellOnWayBalance");
    r.buyOnWayBalance = zrReadCurrencyAmounts(o, "buyOnWayBalance");
    r.bondInterest = zrReadCurrencyAmounts(o, "bondInterest");
    r.accumTicketInterest = zrReadCurrencyAmounts(o, "accumTicketInterest");
    r.todayInterest = zrReadCurrencyAmounts(o, "todayInterest");
    r.accumInterest = zrReadCurrencyAmounts(o, "accumInterest");
    r.inProgressTransferIn = zrReadCurrencyAmounts(o, "inProgressTransferIn");
    r.inProgressTransferOut = zrReadCurrencyAmounts(o, "inProgressTransferOut");
    r.hasCompleteRecord = zrJsonBool(o, "hasCompleteRecord");
    r.hasRefuseRecord = zrJsonBool(o, "hasRefuseRecord");
    // The cash rows complement the per-currency figures above: each row names its currency and
    // carries its own three amounts.
    r.cashCurrencyList = zrJsonRows<ZRCashCurrencyItem>(o, "cashCurrencyList", &zrReadCashCurrencyItem);
    return r;
}

// Mixes two shapes: only "totalAssets" is read per currency, the other amounts are single decimal
// texts. Using the wrong reader for a key would miss its value.
ZRAssetsMarketGroup zrReadAssetsMarketGroup(const QJsonObject &o)
{
    ZRAssetsMarketGroup r;
    r.totalAssets = zrReadCurrencyAmounts(o, "totalAssets");
    r.marketValue = zrReadDecimal(o, "marketValue");
    r.todayProfitLoss = zrReadDecimal(o, "todayProfitLoss");
    r.todayProfitLossPercentage = zrReadDecimal(o, "todayProfitLossPercentage");
    r.holdingProfitLoss = zrReadDecimal(o, "holdingProfitLoss");
    // Taken from the reply and not derived from the rows in "holdings", so it need not equal their
    // number.
    r.holdingCount = zrJsonInt(o, "holdingCount");
    r.positionRatio = zrReadDecimal(o, "positionRatio");
    r.currency = zrReadUtf8Text(o, "currency");
    r.todayFilledOrderCount = zrJsonInt64(o, "todayFilledOrderCount");
    r.todayFilledAmount = zrReadDecimal(o, "todayFilledAmount");
    r.holdings = zrJsonRows<ZRHoldPosition>(o, "holdings", &zrReadHoldPosition);
    return r;
}

ZRAssetsPositions zrReadAssetsPositions(const QJsonObject &o)
{
    ZRAssetsPositions r;
    // The keys are case-sensitive and differ in style: "HK" is all capitals, "USPro" and "Virtual"
    // are not.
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
    r.subAccountId = zrReadUtf8Text(result, "subAccountId");
    // The view's total lives in "assetsView" and is kept apart from the summary's own total, so
    // both remain available.
    r.viewTotalAssets = zrReadCurrencyAmounts(zrJsonObject(result, "assetsView"), "totalAssets");
    r.summary = zrReadAssetsDetailSummary(zrJsonObject(result, "assetsSummary"));
    // Zero is treated as not given, whether the key was missing or held 0. A summary status of 2
    // stays 2 even if "assetDetail" says 3; a status of 0 becomes 3. This must follow the summary
    // assignment, which would otherwise overwrite the result.
    if (r.summary.riskStatus == 0)
        r.summary.riskStatus = zrJsonInt(zrJsonObject(result, "assetDetail"), "riskStatus");
    r.positions = zrReadAssetsPositions(zrJsonObject(result, "positions"));
    return r;
}

ZRCurrencyItem zrReadCurrencyItem(const QJsonObject &o)
{
    // The names sit in a nested "desc" object, which is unwrapped before the localized text is
    // read.
    return {zrReadUtf8Text(o, "currency"), zrReadLocalizedText(zrJsonObject(o, "desc"))};
}
