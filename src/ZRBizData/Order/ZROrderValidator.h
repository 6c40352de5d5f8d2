#pragma once

// The parameter checks of an order before anything is sent: security,
// market, currency, order type, direction, quantity, price and tick, the US
// trading period and whether the market trades now. Fourteen rules always run
// in this order; the run stops after the first block, warnings never stop it.
// Stateless; reads only the request and the market context.

#include "ZRBizData/Order/ZROrderCheckReport.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <string>

class ZRBIZDATA_EXPORT ZROrderValidator
{
public:
    ZROrderValidator() = delete;

    using Context = ZROrderMarketContext;

    static ZROrderCheckReport validate(const ZROrderRequest &request, const Context &context);
    // The tick the price must be a multiple of; "" when there is none to check.
    static std::string priceStepFor(const ZROrderRequest &request, const Context &context);

    static ZROrderCheckResult ruleStockCode(const ZROrderRequest &request, const Context &context);
    static ZROrderCheckResult ruleMarket(const ZROrderRequest &request, const Context &context);
    static ZROrderCheckResult ruleCurrency(const ZROrderRequest &request, const Context &context);
    static ZROrderCheckResult ruleOrderType(const ZROrderRequest &request, const Context &context);
    static ZROrderCheckResult ruleDirection(const ZROrderRequest &request, const Context &context);
    static ZROrderCheckResult ruleQuantityPresent(const ZROrderRequest &request, const Context &context);
    static ZROrderCheckResult ruleQuantityValid(const ZROrderRequest &request, const Context &context);
    static ZROrderCheckResult ruleQuantityIntegral(const ZROrderRequest &request, const Context &context);
    static ZROrderCheckResult ruleQuantityLotMultiple(const ZROrderRequest &request, const Context &context);
    static ZROrderCheckResult rulePricePresent(const ZROrderRequest &request, const Context &context);
    static ZROrderCheckResult rulePriceValid(const ZROrderRequest &request, const Context &context);
    static ZROrderCheckResult rulePriceStepMultiple(const ZROrderRequest &request, const Context &context);
    static ZROrderCheckResult ruleTimeInForce(const ZROrderRequest &request, const Context &context);
    static ZROrderCheckResult ruleTradableNow(const ZROrderRequest &request, const Context &context);
};
