#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <optional>
#include <string>

// One securities account of the logged-in user.
struct ZRBIZDATA_EXPORT ZRUserAccount
{
    int64_t acctId = 0;
    int64_t cltId = 0;
    std::string subAcctId;
    int32_t cltType = 0;
    int32_t type = 0;       // the trade side picks accounts of type 1 or 2
    int32_t acctStatus = 0; // 1 marks the current account
    std::string chineseName;
    std::string englishName;
    int32_t openFundTrade = 0;
    int32_t openDerivative = 0;
    std::string optionSubAcctId;
    std::string cryptoSubAcctId;
    std::optional<bool> noNeedW8Sign;                  // true: no W-8BEN form needed
    std::optional<int32_t> usNightStockContract;       // 1: US overnight trading contract signed
    std::optional<int32_t> usFractionalTradingContract; // 1: US fractional trading contract signed
};
