#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <string>
#include <vector>

// One position of the account. Money, prices, margins, percentages and ratios
// are decimal texts as the gateway sent them; quantities by the quantity rule.
struct ZRBIZDATA_EXPORT ZRHoldPosition
{
    std::string stockCode;
    std::string symbol;
    std::string name;
    std::string marketCode;
    std::string currency;
    int32_t productType = 0;
    std::string quantity;
    std::string quantityAvail;
    std::string quantityOnway;
    std::string cost;
    std::string price;
    std::string closePrice;
    std::string marketValue;
    std::string holdingProfitLoss;
    // The first of "holdingPlPercentage", "unrealizedPlPercentage" and
    // "profitLossPercentage" that reads as a number once blanks and thousands
    // separators are removed; empty when none does.
    std::string holdingPlPercentage;
    std::string todayProfitLoss;
    std::string todayProfitLossPercentage;
    std::string realizedProfitLoss;
    std::string unrealizedProfitLoss;
    std::string unrealizedPlPercentage;
    std::string accumulatedProfitLoss;
    std::string lastProfitLoss;
    std::string maintenanceMargin; // blanks trimmed
    std::string marginValue;
    std::string positionRatio; // blanks trimmed
    std::string subAccountId;
    std::string expiry;
    std::string strike;
    std::string right;
    int32_t multiplier = 0;
    bool buyAble = false;
    bool sellAble = false;
    bool delay = false;
    std::string sellableAmount;
    bool isEcash = false;
    std::string isinCode;
    std::string updateTime;
    int32_t type = 0;
};

// One row of the combinations view; legs and grouped positions are rows of
// the same kind, to any depth the reply has.
struct ZRBIZDATA_EXPORT ZRComboHold
{
    std::string name;
    std::string marketCode;
    std::string stockCode;
    std::string symbol;
    std::string marketValue;
    std::string quantity;
    std::string quantityAvail;
    std::string price;
    std::string closePrice;
    std::string cost;
    std::string currency;
    std::string profitLoss;
    std::string profitLossPercentage;
    std::string holdingPlPercentage;
    std::string todayProfitLoss;
    std::string todayProfitLossPercentage;
    std::string positionRatio;
    std::string marginValue;
    std::string unrealizedProfitLoss;
    std::string unrealizedPlPercentage;
    std::string realizedProfitLoss;
    std::string holdingProfitLoss;
    std::string lastProfitLoss;
    std::string subAccountId;
    std::string isinCode;
    int32_t productType = 0;
    bool isEcash = false;
    std::string expiry;
    std::string strike;
    std::string right;
    std::string maintenanceMargin;
    std::string contractName;
    std::string combosType;
    std::string combosName;
    std::string direction;
    int32_t count = 0;
    int32_t size = 0;
    int32_t ratio = 0;
    std::vector<ZRComboHold> subList;
    std::vector<ZRComboHold> positions;
};

struct ZRBIZDATA_EXPORT ZRSimpleHolding
{
    std::string name;
    std::string stockCode;
    std::string marketCode;
    std::string quantity;
    int32_t productType = 0;
    std::string subAccountId;
    std::string expiry;
    std::string strike;
    std::string right;
    std::string underlyingSymbol;
};

struct ZRBIZDATA_EXPORT ZRRecentStock
{
    std::string marketCode;
    std::string stockCode;
    std::string name;
};

ZRBIZDATA_EXPORT ZRHoldPosition zrReadHoldPosition(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRComboHold zrReadComboHold(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRSimpleHolding zrReadSimpleHolding(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRRecentStock zrReadRecentStock(const QJsonObject &object);
