#pragma once

// The order being entered, as every step of the order pipeline sees it.
// Prices and quantities stay decimal texts. Copying copies the accepted
// warnings and clones the `stillWanted` predicate.

#include "ZRBizData/Order/ZROrderCheckResult.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ZRBIZDATA_EXPORT ZROrderRequest
{
    std::string stockCode;
    std::string marketCode; // compared lower-cased ("hk", "us", "sh", "sz", "cn", "a")
    std::string currency;
    std::string applyAccountId;
    int32_t orderType = 0; // EnZROrderType
    int32_t direction = 0; // 1 buy, 2 sell
    std::string price;     // unused for the types without a price
    std::string quantity;
    int32_t expType = 1;
    int32_t timeInForce = 0; // US trading period: 0, 2, 4 or 5
    std::string orderId;     // empty for a new order
    std::vector<ZROrderCheckResult> acceptedWarnings;
    std::string acceptedFinancingKey;
    // Asked before the order goes out; false stops it.
    std::function<bool()> stillWanted;
    uint64_t requestId = 0;
    // The write's request id at the gateway, kept while the order is
    // unchanged so that a resend is answered with the first write's outcome;
    // empty: a new id for each write.
    std::string clientOrderId;

    // A US buy.
    bool isUsStock() const;
    // 0 not a US buy; 5 profile not loaded; else by the quotation tag:
    // 3 absent, 1 for 0 (US agreement not signed), 2 for 1, 4 any other value.
    int32_t usQuantityMode(bool hasUser, std::optional<int32_t> quotationTag) const;

    // A US order with the overnight period (new orders only) or a fractional quantity.
    bool needsUsAgreement(bool isModify) const;
    bool needsNewOrderAgreement() const;
    // Every US buy, and every US order that needs the agreement.
    bool needsUsGate() const;
};

// A new client order id: the next request id of the trade channel.
ZRBIZDATA_EXPORT std::string zrNewClientOrderId();

// Order parameters as the panel sends them: "price" and "quantity" may be
// JSON numbers or strings; "marketCode" is stored lower-cased.
ZRBIZDATA_EXPORT ZROrderRequest zrOrderRequestFromJson(const QJsonObject &o);
