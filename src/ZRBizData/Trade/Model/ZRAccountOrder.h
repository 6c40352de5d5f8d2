#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <string>
#include <vector>

// A wealth-order query; each field fills the request key of its name.
struct ZRAccountOrderQuery
{
    std::vector<int32_t> productTypes; // sent only when not empty
    std::string fromDate;              // sent only when not empty
    std::string toDate;                // sent only when not empty
    int32_t within24Hours = -1;        // sent as a boolean only when 0 or more
    std::vector<int32_t> orderStatus;  // sent only when not empty
    int32_t start = 0;
    int32_t count = 50;
};

// One wealth (fund) order. Amounts and prices are decimal texts, quantities
// by the quantity rule.
struct ZRBIZDATA_EXPORT ZRAccountOrder
{
    std::string orderId;
    std::string orderNumber;
    int32_t productType = 0;
    std::string productSymbol;
    std::string productCode;
    std::string productName;
    std::string productClass;
    std::string productParentSymbol;
    std::string productParentCode;
    std::string currency;
    int32_t orderDirection = 0;
    int32_t orderStatus = 0;
    std::string applyAmount;
    std::string applyQuantity;
    std::string applyPrice;
    std::string applyNetAmount;
    std::string applyGrossAmount;
    std::string applyFeeAmount;
    std::string filledGrossAmount;
    std::string feeRate;
    std::string submitTime;
    int32_t sourceType = 0;
    std::string filledQuantity;
    std::string preSettleCurrency;
    std::string preSettleAmount;
    std::string preSettleFeeAmount;
    std::string filledCurrency;
    std::string applyCurrency;
    std::string filledFeeAmountCurrency;
    int32_t isCrypto = 0;
    std::string vaCurrency;
    std::string filledNetAmount;
    std::string filledFeeAmount;
    std::string account;
    int32_t accountType = 0;
    std::string cancelBeforeTime;
};

// One page of wealth orders.
struct ZRBIZDATA_EXPORT ZRAccountOrderResult
{
    int32_t start = 0;
    int32_t count = 0;
    int32_t total = 0;
    std::vector<ZRAccountOrder> list;
};

struct ZRBIZDATA_EXPORT ZRAccountOrderStatusCount
{
    int32_t status = 0;
    int32_t count = 0;
};

struct ZRBIZDATA_EXPORT ZRAccountOrderCount
{
    int32_t total = 0;
    std::vector<ZRAccountOrderStatusCount> statusCounts;
};

ZRBIZDATA_EXPORT ZRAccountOrder zrReadAccountOrder(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRAccountOrderResult zrReadAccountOrderResult(const QJsonObject &result);
ZRBIZDATA_EXPORT ZRAccountOrderCount zrReadAccountOrderCount(const QJsonObject &result);
