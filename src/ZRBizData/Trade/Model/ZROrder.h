#pragma once

#include "ZRBizData/Trade/Model/ZRNoloadCouponItem.h"
#include "ZRBizData/Trade/Model/ZROrderFeeDetail.h"
#include "ZRBizData/Trade/Model/ZROrderTransaction.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <string>
#include <vector>

// One order as the trade gateway sends it: a row of the open orders, of an
// order-list page or an order's detail. Prices, amounts and quantities stay
// decimal texts; every field defaults to empty, 0 or false.
struct ZRBIZDATA_EXPORT ZROrder
{
    std::string orderId;
    std::string orderNumber;
    std::string counterOrderId;
    std::string requestId;
    int32_t orderType = 0;
    int32_t direction = 0;
    std::string marketCode;
    std::string stockCode;
    std::string name;
    std::string currency;
    std::string price;
    std::string quantity;
    std::string quantityOnway;
    std::string filledQuantity;
    std::string filledPrice;
    std::string filledTime;
    std::string filledAmount;
    std::string orderAmount;
    std::string averageCost;
    std::string lastPrice;
    int32_t orderStatus = 0;
    int64_t submittedTimeMs = 0;
    std::string submittedTime;
    std::string subAccountId;
    int64_t clientId = 0;
    int64_t accountId = 0;
    int32_t expType = 0;
    int32_t timeInForce = 0;
    int32_t productType = 0;
    int32_t canCancel = 0;
    int32_t canModify = 0;
    bool hasCanCancel = false; // the gateway sent "canCancel" at all
    bool hasCanModify = false; // the gateway sent "canModify" at all
    int32_t isOpenOrder = 0;
    int32_t source = 0;
    int32_t spreadCode = 0;
    int32_t power = 0;
    std::string timeZone;
    std::string expiry;
    std::string strike;
    std::string right;
    std::string combosType;
    std::vector<ZROrderTransaction> transactionList;
    std::string combosName;
    ZROrderFeeDetail feeDetail;
    int32_t feeStatus = 0;
    bool hasRefundedFeeDetail = false;
    std::string refundedTotal;
    std::string refundedCommission;
    std::string refundedPlatformFee;
    bool hasNoloadCoupon = false;
    ZRNoloadCouponItem noloadCoupon;
};

// Never fails: a missing or unusable key leaves its field at the default.
// Money and price fields (the average cost, last price and strike included)
// are read with the decimal rule, ids exactly.
ZRBIZDATA_EXPORT ZROrder zrReadOrder(const QJsonObject &object);
