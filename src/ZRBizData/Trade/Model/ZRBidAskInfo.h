#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <string>

// What the account can do with one security in one order shape: purchasing
// power, withdrawable balances, buyable and sellable quantities, lot size and
// margin figures. Amounts and quantities stay decimal texts.
struct ZRBIZDATA_EXPORT ZRBidAskInfo
{
    std::string maxPurchasePower;
    std::string cashPurchasingPower;
    std::string availableWithdrawBalance;
    std::string singleWithdrawBalance;
    std::string currency;
    int32_t lotSize = 0;
    std::string totalQuantity;
    std::string cashQuantityBuy;
    std::string maxQuantityBuy;
    std::string singleCcyQuantityBuy;
    std::string singleCashPurchasingPower;
    std::string baseQuantitySell;
    std::string maxQuantitySell;
    std::string financingQty;
    std::string originMaxQuantitySell;
    std::string initialMargin;
    std::string maintenanceMargin;
    std::string marginShortfall;

    bool operator==(const ZRBidAskInfo &) const = default;
};

// Never fails: a missing or unusable value keeps its default. Amounts are
// read with the decimal rule, quantities with the quantity rule.
ZRBIZDATA_EXPORT ZRBidAskInfo zrReadBidAskInfo(const QJsonObject &object);
