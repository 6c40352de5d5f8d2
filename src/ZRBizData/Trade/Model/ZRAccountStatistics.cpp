/*
 * Reads the account's profit-and-loss trend, its figures for the day and its withdrawal limits
 * from JSON. The trend reader is the composite one: it builds its points and the day's asset
 * movement through the two smaller readers. Values given per currency become currency amounts,
 * while those in one currency stay decimal texts next to a currency code.
 */
#include "ZRBizData/Trade/Model/ZRAccountStatistics.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

namespace {

// Looks up the nested object under `key` first and then reads it as a set of currency amounts,
// which keeps the positional lists below short.
ZRCurrencyAmounts amounts(const QJsonObject &o, const char *key)
{
    return zrReadCurrencyAmounts(zrJsonObject(o, key));
}

} // namespace

ZRProfitLossPoint zrReadProfitLossPoint(const QJsonObject &o)
{
    // Filled by position: two texts, then four currency amounts of one type. The order must follow
    // the members in the header, because the compiler cannot notice a swap.
    return {zrReadUtf8Text(o, "date"),           zrReadUtf8Text(o, "time"),
            amounts(o, "totalAssets"),       amounts(o, "profitLoss"),
            amounts(o, "thatTimeProfitLoss"), amounts(o, "profitLossRate")};
}

ZRTodayProfitDetail zrReadTodayProfitDetail(const QJsonObject &o)
{
    // All nine values share one type, so an exchange such as cash in for cash out would compile
    // unnoticed.
    return {amounts(o, "closeAssets"), amounts(o, "openAssets"), amounts(o, "netInflow"),
            amounts(o, "cashIn"),      amounts(o, "cashOut"),    amounts(o, "stockIn"),
            amounts(o, "stockOut"),    amounts(o, "otherFlow"),  amounts(o, "accumPL")};
}

ZRProfitLossTrend zrReadProfitLossTrend(const QJsonObject &r)
{
    // The points come from the key "record", in the singular, although the member is called
    // `records`.
    return {zrJsonInt(r, "total"), zrJsonInt(r, "selectedIndex"),
            zrJsonRows<ZRProfitLossPoint>(r, "record", &zrReadProfitLossPoint),
            zrReadTodayProfitDetail(zrJsonObject(r, "todayProfitDetail"))};
}

ZRTodayStatistics zrReadTodayStatistics(const QJsonObject &r)
{
    ZRTodayStatistics s;
    s.date = zrReadUtf8Text(r, "date");
    s.timeZone = zrReadUtf8Text(r, "timeZone");
    s.currency = zrReadUtf8Text(r, "currency");
    s.openBalance = zrReadDecimal(r, "openBalance");
    s.openMarketValue = zrReadDecimal(r, "openMarketValue");
    s.todayFilledAmount = zrReadDecimal(r, "todayFilledAmount");
    // Read as a 64-bit integer to match the member, unlike the 32-bit counts of the trend.
    s.todayFilledOrderCount = zrJsonInt64(r, "todayFilledOrderCount");
    s.todayProfitLoss = zrReadDecimal(r, "todayProfitLoss");
    s.todayProfitLossPercentage = zrReadDecimal(r, "todayProfitLossPercentage");
    return s;
}

ZRWithdrawalBalance zrReadWithdrawalBalance(const QJsonObject &r)
{
    // Every amount here belongs to the one currency named in the same object, so the texts mean
    // little without `currency`.
    ZRWithdrawalBalance w;
    w.currency = zrReadUtf8Text(r, "currency");
    w.summaryWithdrawBalance = zrReadDecimal(r, "summaryWithdrawBalance");
    w.singleWithdrawBalance = zrReadDecimal(r, "singleWithdrawBalance");
    w.exchangeBalance = zrReadDecimal(r, "exchangeBalance");
    w.summaryAvailableBalance = zrReadDecimal(r, "summaryAvailableBalance");
    w.singleAvailableBalance = zrReadDecimal(r, "singleAvailableBalance");
    w.purchasingPower = zrReadDecimal(r, "purchasingPower");
    w.creditLimit = zrReadDecimal(r, "creditLimit");
    w.marginValue = zrReadDecimal(r, "marginValue");
    return w;
}
