/*
 * Holds the results of the account statistics queries as plain values that own their data,
 * together with the functions that read them from JSON. The trend contains its points and the
 * day's movement; the day's statistics and the withdrawal balance stand alone. Two forms of money
 * occur: currency amounts for figures given per currency, and decimal texts for figures in a
 * single currency.
 */
#pragma once

#include "ZRBizData/Trade/Model/ZRCurrencyAmounts.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <string>
#include <vector>

// One point of the profit-and-loss trend.
struct ZRBIZDATA_EXPORT ZRProfitLossPoint
{
    // Date and time stay the texts of the reply; they are neither parsed nor converted to another
    // time zone.
    std::string date;
    std::string time;
    ZRCurrencyAmounts totalAssets;
    ZRCurrencyAmounts profitLoss;
    ZRCurrencyAmounts thatTimeProfitLoss;
    // The rate is held per currency like the amounts, not as one decimal text.
    ZRCurrencyAmounts profitLossRate;
};

// The day's asset movement.
struct ZRBIZDATA_EXPORT ZRTodayProfitDetail
{
    // The reader fills this struct by position, so these members may only be reordered together
    // with its list.
    ZRCurrencyAmounts closeAssets;
    ZRCurrencyAmounts openAssets;
    ZRCurrencyAmounts netInflow;
    ZRCurrencyAmounts cashIn;
    ZRCurrencyAmounts cashOut;
    ZRCurrencyAmounts stockIn;
    ZRCurrencyAmounts stockOut;
    ZRCurrencyAmounts otherFlow;
    ZRCurrencyAmounts accumPL;
};

// The points keep the reply's order; `total` and `selectedIndex` are the
// server's, not checked against the points.
struct ZRBIZDATA_EXPORT ZRProfitLossTrend
{
    int32_t total = 0;
    int32_t selectedIndex = 0;
    std::vector<ZRProfitLossPoint> records;
    ZRTodayProfitDetail todayProfitDetail;
};

// The day's figures in the one currency named by `currency`; amounts and the percentage are
// decimal texts, not numbers.
struct ZRBIZDATA_EXPORT ZRTodayStatistics
{
    std::string date;
    std::string timeZone;
    std::string currency;
    std::string openBalance;
    std::string openMarketValue;
    std::string todayFilledAmount;
    int64_t todayFilledOrderCount = 0;
    std::string todayProfitLoss;
    std::string todayProfitLossPercentage;
};

// What one currency allows to withdraw and spend; amounts as decimal texts.
struct ZRBIZDATA_EXPORT ZRWithdrawalBalance
{
    std::string currency;
    std::string summaryWithdrawBalance;
    std::string singleWithdrawBalance;
    std::string exchangeBalance;
    std::string summaryAvailableBalance;
    std::string singleAvailableBalance;
    std::string purchasingPower;
    std::string creditLimit;
    std::string marginValue;
};

// The point and detail readers take the nested objects, while the other three take the whole
// result of their query.
ZRBIZDATA_EXPORT ZRProfitLossPoint zrReadProfitLossPoint(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRTodayProfitDetail zrReadTodayProfitDetail(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRProfitLossTrend zrReadProfitLossTrend(const QJsonObject &result);
ZRBIZDATA_EXPORT ZRTodayStatistics zrReadTodayStatistics(const QJsonObject &result);
ZRBIZDATA_EXPORT ZRWithdrawalBalance zrReadWithdrawalBalance(const QJsonObject &result);
