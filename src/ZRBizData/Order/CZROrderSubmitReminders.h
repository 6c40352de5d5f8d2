#pragma once

// What the user must see and accept before an order is submitted: the market
// order and margin financing reminders, the financed quantity, and which
// warnings of a check report the request has already accepted. Static only.

#include "ZRBizData/Order/ZROrderCheckReport.h"
#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Trade/Model/ZRBidAskInfo.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ZRBIZDATA_EXPORT CZROrderSubmitReminders
{
public:
    enum Reminder : int32_t { MarketOrder = 0, MarginFinancing = 1 };

    struct Plan
    {
        int32_t status = 0; // 0 usable; 1 the report blocks; 2 financed quantity unknown
        std::vector<int32_t> reminders;
        std::string financingQuantity; // "0" none; empty when unknown
    };

    CZROrderSubmitReminders() = delete;

    // The base context with the live capacity figures of `bidAsk` merged in.
    static ZROrderFundsContext fundsContext(const ZROrderRequest &request, const ZRBidAskInfo &bidAsk,
                                            const ZROrderFundsContext &base);
    // Only Hong Kong orders get reminders; callers pass the context's totalQuantity.
    static Plan build(const ZROrderRequest &request, const ZROrderCheckReport &report,
                      const ZROrderFundsContext &funds, const std::string &totalQuantity);
    // Whole shares bought with borrowed money; none unless the quantity is a
    // positive whole number and the cash-only quantity parses.
    static std::optional<std::string> financingQuantity(const std::string &quantity, const std::string &cashQuantity);
    // Identifies the financing the user would accept: "0" when there is none.
    static std::optional<std::string> financingKey(const ZROrderRequest &request, const ZROrderFundsContext &funds);
    // The report without the warnings the request has accepted (a blocking report unchanged).
    static ZROrderCheckReport pendingWarnings(const ZROrderRequest &request, const ZROrderCheckReport &report,
                                              const ZROrderFundsContext &funds);
    // Records every warning of a non-blocking report as accepted on the request.
    static void acknowledgeWarnings(ZROrderRequest &request, const ZROrderCheckReport &report,
                                    const ZROrderFundsContext &funds);
    // Currencies compared lower-cased; "cny", "rmb" and "cnh" are one currency.
    static bool sameCurrency(const std::string &a, const std::string &b);
};
