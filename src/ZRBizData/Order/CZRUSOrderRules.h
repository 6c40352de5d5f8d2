#pragma once

// Rules only US orders have: the trading period an order starts with, the
// latest price of the extended sessions, fractional quantities, and the two
// groups of checks around the agreement step (overnight trading and
// fractional shares). Pure functions; texts are UTF-8.

#include "ZRBizData/Order/EnZROrderType.h"
#include "ZRBizData/Order/ZROrderCheckResult.h"
#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZRTradeSession.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <string>

struct ZRGroupQuote;
struct ZRQuoteTick;
struct ZROrderRequest;

class ZRBIZDATA_EXPORT CZRUSOrderRules
{
public:
    CZRUSOrderRules() = delete;

    static constexpr int32_t kQuantityDigits = 5;         // decimals of a fractional quantity
    static constexpr int32_t kQuantityIntegerDigits = 8;  // integer digits of a US quantity

    // `upstream` is the user's US channel ("AL", "BT" or anything else).
    static ZROrderMarketContext marketContext(const ZRGroupQuote &quote, const std::string &upstream);
    // The session's price of a US quote (pre/post or overnight block when it
    // has one), the plain price elsewhere; "" when there is no usable price.
    static std::string latestPrice(const ZRQuoteTick &tick, int32_t session);
    static int32_t defaultTradingPeriod(int32_t orderType, int32_t session, bool overnightSupported);
    // Reads back a saved period; states before version 2 stored overnight as 1.
    static int32_t restoreTradingPeriod(int32_t stateVersion, const std::string &market, int32_t orderType,
                                        int32_t savedTimeInForce);

    // A US limit or market order.
    static bool allowsFractionalInput(const ZROrderRequest &request);
    static bool isFractional(const std::string &quantity);
    static bool fractionalMode(const ZROrderRequest &request, const ZROrderMarketContext &context);
    // At most `decimals` decimals (truncated), trailing zeros dropped.
    static std::string formatQuantity(const std::string &quantity, int32_t decimals);
    static std::string amount(const std::string &price, const std::string &quantity, int32_t decimals);

    static ZROrderCheckResult instrumentSupport(const ZROrderRequest &request, const ZROrderMarketContext &context);
    static ZROrderCheckResult beforeAgreement(const ZROrderRequest &request, const ZROrderMarketContext &context);
    static ZROrderCheckResult afterAgreement(const ZROrderRequest &request, const ZROrderMarketContext &context,
                                             const ZROrderFundsContext &funds);
};
