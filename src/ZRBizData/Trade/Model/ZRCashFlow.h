#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <string>
#include <vector>

// One money movement; amounts and balances are decimal texts.
struct ZRBIZDATA_EXPORT ZRCashFlowItem
{
    int64_t flowId = 0;
    std::string counterNo;
    std::string referenceId;
    std::string subAccountId;
    std::string currency;
    std::string amount;
    std::string tradeDate;
    std::string remark;
    int32_t flowType = 1; // the reader sets it from the reply, 0 when missing
    std::string openBalance;
    std::string businessType;
    std::string cashBalance;
    std::string stockCode;
    std::string marketCode;
    std::string stockName;
    std::string symbol;
    int32_t productType = 0;
};

// One day's movements.
struct ZRBIZDATA_EXPORT ZRCashFlowRecord
{
    std::string date;
    std::string accumCashIn;
    std::string accumCashOut;
    std::string currency;
    std::vector<ZRCashFlowItem> list;
};

struct ZRBIZDATA_EXPORT ZRCashFlowResult
{
    std::vector<ZRCashFlowRecord> records;
};

// A flow type of the cash-flow filter with its sub-types, to any depth.
struct ZRBIZDATA_EXPORT ZRCashFlowTypeItem
{
    int32_t flowTypeId = 0;
    std::string flowTypeNameCn;
    std::string flowTypeNameTc;
    std::vector<ZRCashFlowTypeItem> subFlowTypeList;
};

struct ZRBIZDATA_EXPORT ZRCashFlowTypeListResult
{
    std::vector<ZRCashFlowTypeItem> flowTypeList;
    std::vector<std::string> multiCurrencyList; // a non-string element reads as ""
};

// Deposit and withdrawal statistics of a sub-account.
struct ZRBIZDATA_EXPORT ZRCashStatistics
{
    std::string subAccountId;
    std::string aeCode;
    std::string channelCode;
    std::string firstCashDepositTime;
    std::string firstCashDepositCurrency;
    std::string firstCashDepositAmount;
    std::string firstCashDepositAmountHKD;
    int64_t firstCashDepositAmountTimes = 0;
    std::string firstCashDepositAmountTotalHKD;
    int64_t totalCashDepositTimes = 0;
    std::string totalCashDepositAmountHKD;
    int64_t totalCashDepositTimes3m = 0;
    std::string totalCashDepositAmountHKD3m;
    int64_t totalCashWithdrawTimes = 0;
    std::string totalCashWithdrawAmountHKD;
    int64_t totalCashWithdrawTimes3m = 0;
    std::string totalCashWithdrawAmountHKD3m;
    std::string totalCashNetDepositAmountHKD;
};

ZRBIZDATA_EXPORT ZRCashFlowItem zrReadCashFlowItem(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRCashFlowRecord zrReadCashFlowRecord(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRCashFlowResult zrReadCashFlowResult(const QJsonObject &result);
ZRBIZDATA_EXPORT ZRCashFlowTypeItem zrReadCashFlowTypeItem(const QJsonObject &object);
ZRBIZDATA_EXPORT ZRCashFlowTypeListResult zrReadCashFlowTypeListResult(const QJsonObject &result);
ZRBIZDATA_EXPORT ZRCashStatistics zrReadCashStatistics(const QJsonObject &result);
