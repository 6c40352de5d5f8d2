#pragma once

#include "ZRBizData/Order/ZROrderCheckReport.h"
#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZROrderPrepareResult.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Order/EnZROrderEvent.h"
#include "ZRBizData/Trade/Order/ZROrderStatusMachine.h"
#include "ZRBizData/Trade/Order/ZROrderSubmitResult.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <functional>
#include <string>

class ZRUnknownOrderWrites;

// The order pipeline as the order widgets and the trade-push bridge see it:
// checks, writes and open-order tracking of the one order submitter, plus the
// classification the order lists filter by. Callers find the service through
// instance() and accept null. Main thread only.
class ZRBIZDATA_EXPORT IZRTradeOrderService
{
public:
    using ResultCallback = std::function<void(const ZROrderSubmitResult &result)>;
    using PrepareCallback = std::function<void(const ZROrderPrepareResult &result)>;
    using OrderChangedCallback =
        std::function<void(EnZROrderEvent event, const ZROrder &order, EnZROrderStatus previousStatus)>;
    using SnapshotCallback = std::function<void(bool ok, const ZROrder &order)>;

    virtual ~IZRTradeOrderService();

    virtual ZROrderCheckReport validate(const ZROrderRequest &request, const ZROrderMarketContext &market,
                                        const ZROrderFundsContext &funds) = 0;
    virtual void setFundsHint(const ZROrderFundsContext &funds) = 0;
    virtual void prepare(const ZROrderRequest &request, const ZROrderMarketContext &market,
                         PrepareCallback onPrepared) = 0;
    virtual void submit(const ZROrderRequest &request, const ZROrderMarketContext &market, bool acceptWarnings,
                        ResultCallback onResult) = 0;
    virtual void modify(const ZROrder &order, const ZROrderRequest &request, const ZROrderMarketContext &market,
                        bool acceptWarnings, ResultCallback onResult) = 0;
    // Answers once; without an order submitter at once with Failed.
    virtual void cancel(const ZROrder &order, ResultCallback onResult) = 0;
    virtual bool canModifyOrder(const ZROrder &order) = 0;
    virtual bool canModifyStatus(const ZROrder &order) = 0;
    virtual bool canCancelOrder(const ZROrder &order) = 0;
    // One callback per owner; an empty one removes the owner's only.
    virtual void setOrderChangedCallback(void *owner, OrderChangedCallback callback) = 0;
    virtual void acquireTracking(void *owner) = 0;
    virtual void releaseTracking(void *owner) = 0;
    virtual void releaseAllTracking() = 0;
    virtual bool isTracking() = 0;
    // An immediate open-order poll (nothing while tracking is off), and a read
    // of the day's orders while the user's writes of unknown outcome wait for one.
    virtual void pollNow() = 0;
    // The order's current detail from the gateway.
    virtual void queryOrderSnapshot(const std::string &orderId, SnapshotCallback callback) = 0;
    // The security code tracking keeps for an open order; empty when not tracked.
    virtual std::string trackedOrderText(const std::string &orderId) = 0;
    virtual void setTrackingIntervalMs(int intervalMs) = 0;
    // The writes of submit and modify whose outcome is not known yet: the
    // ticket asks it for the client order id of the order it sends.
    virtual const ZRUnknownOrderWrites &unknownWrites() = 0;

    static IZRTradeOrderService *instance();
    // Replaces the published pointer (null allowed); creates and destroys nothing.
    static void setInstance(IZRTradeOrderService *service);

    // Open by the gateway's flag or by the status; a disagreement is logged.
    static bool isOpenOrder(const ZROrder &order);
    // By the gateway's open flag only; an unknown filter matches nothing.
    static bool matchesSecurityOrderFilter(const ZROrder &order, EnZRSecurityOrderFilter filter);
    static EnZRSecurityOrderStatusCategory securityOrderStatusCategory(const ZROrder &order);
};
