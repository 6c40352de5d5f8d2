#pragma once

// The account rules of an order whose parameters are valid: buy and sell
// capacity, margin financing, cross-currency and the account's risk level.
// Missing or unparsable figures never block.

#include "ZRBizData/Order/ZROrderCheckReport.h"
#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/ZRBizDataGlobal.h"

class ZRBIZDATA_EXPORT ZROrderFundsRiskChecker
{
public:
    ZROrderFundsRiskChecker() = delete;

    // Rules in order 600, 601, 604, 603, 602; stops after the first block.
    static ZROrderCheckReport check(const ZROrderRequest &request, const ZROrderMarketContext &market,
                                    const ZROrderFundsContext &funds);
    // True unless `quantity` is definitely above a non-empty `limit`.
    static bool withinLimit(const std::string &quantity, const std::string &limit);
};
