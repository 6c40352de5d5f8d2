/*
 * Describes an account's assets in detail as nested value types, with one JSON reader for most
 * levels. The top type holds a summary and a fixed set of market groups, and each group owns its
 * list of holdings. Summary figures are kept per currency, whereas groups and cash rows name one
 * currency and hold decimal texts in it. The currency item is independent of this tree.
 */
#pragma once

#include "ZRBizData/Trade/Model/ZRCurrencyAmounts.h"
#include "ZRBizData/Trade/Model/ZRHoldPosition.h"
#include "ZRBizData/Trade/Model/ZRLocalizedText.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <string>
#include <vector>

// Cash in a single currency; the three amounts are decimal texts in `currency`. The reader fills
// the members in this order.
struct ZRBIZDATA_EXPORT ZRCashCurrencyItem
{
    std::string currency;
    std::string totalCash;
    std::string availableWithdraw;
    std::string cashPurchasingPower;
};

// The account-wide figures, each amount held per currency, so no single currency code accompanies
// them.
struct ZRBIZDATA_EXPORT ZRAssetsDetailSummary
{
    ZRCurrencyAmounts totalAssets;
    ZRCurrencyAmounts stockMarketValue;
    ZRCurrencyAmounts holdingProfitLoss;
    ZRCurrencyAmounts todayProfitLoss;
    ZRCurrencyAmounts cashPurchasingPower;
    ZRCurrencyAmounts maxPurchasingPower;
    // Zero doubles as "not given": the detail reader then looks for a status elsewhere in the
    // reply.
    int32_t riskStatus = 0;
    ZRCurrencyAmounts availableBalance;
    ZRCurrencyAmounts frozenBalance;
    ZRCurrencyAmounts excessLiquidity;
    ZRCurrencyAmounts lastProfitLoss;
    ZRCurrencyAmounts accumulatedProfitLoss;
    ZRCurrencyAmounts sellOnWayBalance;
    ZRCurrencyAmounts buyOnWayBalance;
    ZRCurrencyAmounts bondInterest;
    ZRCurrencyAmounts accumTicketInterest;
    ZRCurrencyAmounts todayInterest;
    ZRCurrencyAmounts accumInterest;
    ZRCurrencyAmounts inProgressTransferIn;
    ZRCurrencyAmounts inProgressTransferOut;
    bool hasCompleteRecord = false;
    bool hasRefuseRecord = false;
    std::vector<ZRCashCurrencyItem> cashCurrencyList;
};

// One market's positions; the money figures besides `totalAssets` are single
// decimal texts in the group's currency.
struct ZRBIZDATA_EXPORT ZRAssetsMarketGroup
{
    ZRCurrencyAmounts totalAssets;
    std::string marketValue;
    std::string todayProfitLoss;
    std::string todayProfitLossPercentage;
    std::string holdingProfitLoss;
    // The count stated by the reply; use the size of `holdings` for the number of rows actually
    // read.
    int32_t holdingCount = 0;
    std::string positionRatio;
    std::string currency;
    // 64 bits wide, unlike `holdingCount`, and read with the matching 64-bit reader.
    int64_t todayFilledOrderCount = 0;
    std::string todayFilledAmount;
    std::vector<ZRHoldPosition> holdings;
};

// A fixed set of groups, each with its own key in the reply. A further market needs a member here
// and a line in the reader, as unknown keys are not collected.
struct ZRBIZDATA_EXPORT ZRAssetsPositions
{
    ZRAssetsMarketGroup groupA;
    ZRAssetsMarketGroup groupHK;
    ZRAssetsMarketGroup groupUS;
    ZRAssetsMarketGroup groupUSPro;
    ZRAssetsMarketGroup groupVirtual;
};

// The whole result of the detail query; the parts are held by value, so a copy also copies the
// lists inside.
struct ZRBIZDATA_EXPORT ZRAssetsDetail
{
    int32_t accountType = 0;
    std::string subAccountId;
    // From the "assetsView" object, while `summary.totalAssets` comes from "assetsSummary"; the
    // two are not compared.
    ZRCurrencyAmounts viewTotalAssets;
    ZRAssetsDetailSummary summary;
    ZRAssetsPositions positions;
};

// A currency the account uses, with its name in the client languages.
struct ZRBIZDATA_EXPORT ZRCurrencyItem
{
    std::string currency;
    ZRLocalizedText desc;
};

// The readers up to the positions each expect the nested object of their part, not the whole
// result.
ZRBIZDATA_EXPORT ZRCashCurrencyItem zrReadCashCurrencyItem(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRAssetsDetailSummary zrReadAssetsDetailSummary(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRAssetsMarketGroup zrReadAssetsMarketGroup(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRAssetsPositions zrReadAssetsPositions(const QJsonObject &object);
// A summary without a risk status takes the one of "assetDetail".
ZRBIZDATA_EXPORT ZRAssetsDetail zrReadAssetsDetail(const QJsonObject &result);
// Takes one currency entry, not a list, so a caller with several entries applies it to each.
ZRBIZDATA_EXPORT ZRCurrencyItem zrReadCurrencyItem(const QJsonObject &object);
