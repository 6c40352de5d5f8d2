#pragma once

#include "ZRBizData/Trade/Model/ZRCurrencyAmounts.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <string>

// One part of the asset breakdown ("universal", "option", "virtual",
// "discretionary"). Percentages are decimal texts like the amounts.
struct ZRBIZDATA_EXPORT ZRAssetsBreakdownItem
{
    ZRCurrencyAmounts totalAssets;
    ZRCurrencyAmounts todayProfitLoss;
    std::string todayProfitLossPercentage;
    ZRCurrencyAmounts totalProfitLoss;
    std::string totalProfitLossPercentage;
    ZRCurrencyAmounts todayFilledAmount;
    ZRCurrencyAmounts marginCallAmount;
};

struct ZRBIZDATA_EXPORT ZRAssetsBreakdown
{
    ZRAssetsBreakdownItem universal;
    ZRAssetsBreakdownItem option;
    ZRAssetsBreakdownItem virtualAssets;
    ZRAssetsBreakdownItem discretionary;
};

struct ZRBIZDATA_EXPORT ZRAssetSummaryOption
{
    ZRCurrencyAmounts stockMarketValue;
    ZRCurrencyAmounts holdingProfitLoss;
    int32_t riskStatus = 0;
};

// The account overview's figures per currency.
struct ZRBIZDATA_EXPORT ZRAssetSummary
{
    ZRCurrencyAmounts totalAssets;
    ZRCurrencyAmounts totalProfitLoss;
    std::string totalProfitLossPercentage;
    ZRCurrencyAmounts todayProfitLoss;
    std::string todayProfitLossPercentage;
    ZRCurrencyAmounts stockMarketValue;
    ZRCurrencyAmounts holdingProfitLoss;
    ZRCurrencyAmounts cashPurchasingPower;
    ZRCurrencyAmounts availableBalance;
    ZRCurrencyAmounts frozenBalance;
    ZRCurrencyAmounts todayFilledAmount;
    ZRCurrencyAmounts marginCallAmount;
    int32_t riskStatus = 0;
    int32_t accountType = 0;
    ZRAssetSummaryOption option;
    ZRAssetsBreakdown breakdown;
};

struct ZRBIZDATA_EXPORT ZRTotalAssets
{
    ZRCurrencyAmounts totalAssets;
};

ZRBIZDATA_EXPORT ZRAssetsBreakdownItem zrReadAssetsBreakdownItem(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRAssetsBreakdown zrReadAssetsBreakdown(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRAssetSummaryOption zrReadAssetSummaryOption(const QJsonObject &object);
// The figures come from "assetsSummary" when it is a non-empty object, else
// from "summary" when that is one, else from the result itself; the day's and
// total profit and loss and their percentages, the filled amount and the
// margin call from the breakdown's "universal" entry (its "option" entry when
// "universal" is empty), the two profit-and-loss amounts falling back to the
// figures' own when the entry has none. "accountType" and "assetsBreakdown"
// are always read from the result itself.
ZRBIZDATA_EXPORT ZRAssetSummary zrReadAssetSummary(const QJsonObject &result);
ZRBIZDATA_EXPORT ZRTotalAssets zrReadTotalAssets(const QJsonObject &result);
