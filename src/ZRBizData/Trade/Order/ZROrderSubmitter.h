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

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class IZROrderGateway;
class QTimer;

// Turns the order panel's requests into checked, written orders and follows
// the open orders while somebody watches them.
//
// submit, modify and cancel run the local checks (capability, trade session,
// parameter rules), the preparation, the funds stage and the write, and end
// in exactly one call of their callback: inside the call for a local refusal,
// later from the gateway's reply otherwise. When the submitter is destroyed
// while a gateway request is outstanding, that callback never comes. A
// submission whose preparation or funds answer comes after releaseAllTracking
// (logout) writes nothing and ends as Failed.
// A cancellation of an order keeps its request id until it got a verdict,
// so that cancelling again after an unknown result is not a second request.
// An accepted write or cancellation is posted as message 513 with p2 = 2. One
// without a readable verdict (ResultUnknown) is posted with p2 = 3, the open
// orders are read again at once (the tracked poll while tracking), and its
// callback comes once that read answered, either way (or tracking stopped).
//
// Tracking: the first owner starts a repeating poll of the open orders (an
// immediate one first), the last owner to leave stops it; each difference
// between two answers is posted as message 513 (p1 the event, p2 1 for the
// first comparison after a start, else 0) and handed to the order-changed
// callback. Every open-order list read (tracked polls and the reads after an
// unknown result) is handed whole to the open-orders callback first. Answers of polls sent before a start or stop are dropped. A poll
// asked for while one is in flight follows that one's answer.
//
// Main thread only.
class ZRBIZDATA_EXPORT ZROrderSubmitter : public QObject
{
    Q_OBJECT
public:
    using ResultCallback = std::function<void(const ZROrderSubmitResult &result)>;
    using PrepareCallback = std::function<void(const ZROrderPrepareResult &result)>;
    using OrderChangedCallback =
        std::function<void(EnZROrderEvent event, const ZROrder &order, EnZROrderStatus previousStatus)>;
    using SnapshotCallback = std::function<void(bool ok, const ZROrder &order)>;
    using ReceiptCallback = std::function<void(bool ok, const ZROrderReceipt &receipt)>;
    using OpenOrdersCallback = std::function<void(const std::vector<ZROrder> &orders)>;
    // Sends one order write and hands its receipt callback on.
    using Writer = std::function<void(ReceiptCallback onReceipt)>;

    static constexpr int kDefaultTrackingIntervalMs = 10000;
    // Message 513's p2 of an accepted write or cancellation, and of one whose result is unknown.
    static constexpr uint64_t kOrderUpdateWriteAccepted = 2;
    static constexpr uint64_t kOrderUpdateResultUnknown = 3;

    // Writes through its own ZRTradeOrderRepository.
    explicit ZROrderSubmitter(QObject *parent = nullptr);
    // Writes through `gateway`, which it does not own and which must outlive it.
    explicit ZROrderSubmitter(IZROrderGateway *gateway, QObject *parent = nullptr);
    ~ZROrderSubmitter() override;

    // --- Entry operations ---
    void submit(const ZROrderRequest &request, const ZROrderMarketContext &market, bool acceptWarnings,
                ResultCallback onResult);
    void modify(const ZROrder &order, const ZROrderRequest &request, const ZROrderMarketContext &market,
                bool acceptWarnings, ResultCallback onResult);
    void cancel(const ZROrder &order, ResultCallback onResult);
    // The local checks and, for an order that needs it, the gateway's preparation.
    void prepare(const ZROrderRequest &request, const ZROrderMarketContext &market, PrepareCallback onPrepared);
    // Capability, parameter and funds rules, without any server call.
    ZROrderCheckReport validate(const ZROrderRequest &request, const ZROrderMarketContext &market,
                                const ZROrderFundsContext &funds) const;
    // The capacity the panel shows; read by every later submission's funds stage.
    void setFundsHint(const ZROrderFundsContext &funds);

    // Preconditions every list enables its row actions with: none on an order
    // being cancelled or modified, nor on a final one, whatever its flags.
    static bool canCancelOrder(const ZROrder &order);
    static bool canModifyStatus(const ZROrder &order);
    static bool canModifyOrder(const ZROrder &order);

    // --- Open-order tracking ---
    // An empty callback clears it.
    void setOrderChangedCallback(OrderChangedCallback callback);
    void setOpenOrdersReadCallback(OpenOrdersCallback callback);
    // Owners are compared by address; a null owner is ignored.
    void acquireTracking(void *owner);
    void releaseTracking(void *owner);
    // Logout or a lost session: every owner leaves at once, and submissions
    // still waiting for their preparation or funds answer are abandoned.
    void releaseAllTracking();
    bool isTracking() const;
    // An immediate poll while tracking (after a push); the next timed poll
    // comes a full interval later.
    void pollNow();
    // The gateway's current detail of one order; the tracked list is not touched.
    void queryOrderSnapshot(const std::string &orderId, SnapshotCallback callback);
    // The security code of a tracked open order; empty when not tracked.
    std::string trackedOrderText(const std::string &orderId) const;
    // The gateway it writes through (the one reads of its own go through); null without one.
    IZROrderGateway *orderGateway() const { return gateway; }
    // 0 or less is ignored; a running poll keeps running at the new interval.
    void setTrackingIntervalMs(int intervalMs);
    int trackingIntervalMs() const;

private:
    ZROrderCheckResult preflight() const;
    // The rest of prepare once its checks have given `report`.
    void prepareChecked(const ZROrderRequest &request, ZROrderCheckReport report, PrepareCallback onPrepared);
    // `modified`: the order a modification changes; none for a new order.
    void prepareThenRun(const ZROrderRequest &request, const ZROrderMarketContext &market,
                        const ZROrderCheckReport &paramReport, bool acceptWarnings,
                        const std::optional<ZROrder> &modified, ResultCallback onResult);
    void runPipeline(const ZROrderRequest &request, const ZROrderMarketContext &market, bool acceptWarnings,
                     const ZROrderCheckReport &paramReport, ResultCallback onResult, Writer writer);
    void onFunds(bool ok, const ZROrderFundsContext &live, const ZROrderRequest &request,
                 const ZROrderMarketContext &market, bool acceptWarnings, const ZROrderCheckReport &paramReport,
                 const ZROrderFundsContext &hint, const ResultCallback &onResult, const Writer &writer);
    bool finishChecks(const ZROrderCheckReport &report, bool acceptWarnings, ZROrderSubmitResult &result) const;
    static ZROrderFundsContext mergeFundsHint(const ZROrderFundsContext &live, const ZROrderFundsContext &hint);
    void broadcastOrderChanged(const std::string &orderId);
    Writer createWriter(const ZROrderRequest &request);
    Writer modifyWriter(const ZROrderRequest &request, const ZROrder &order);
    // The result of a write's receipt, or of a cancellation's, whose order
    // `cancelledId` names the result when the receipt names none.
    ReceiptCallback writeContinuation(ResultCallback onResult, std::optional<std::string> cancelledId = std::nullopt);
    void refreshAfterWrite(const char *what);
    // Reads the open orders again, then hands `result` over.
    void refreshThenReport(const char *what, const ZROrderSubmitResult &result, const ResultCallback &onResult);
    // Reports the waiters whose poll has answered: those that came before
    // poll number `answeredPoll` was sent.
    void serveRefreshWaiters(uint64_t answeredPoll);

    void pollOrders();
    void pollSoon();
    void diffAndNotify(const std::vector<ZROrder> &orders);
    void startTracking();
    void stopTracking();

    IZROrderGateway *gateway = nullptr;
    std::unique_ptr<IZROrderGateway> ownedGateway;
    QTimer *pollTimer = nullptr;
    ZROrderFundsContext fundsHint;
    OrderChangedCallback orderChangedCallback;
    OpenOrdersCallback openOrdersReadCallback;
    std::vector<ZROrder> snapshot;
    bool primed = false;
    int32_t epoch = 0;
    bool inFlight = false;
    bool repollWanted = false;
    uint64_t pollsSent = 0;
    // Results held until a poll sent after number `after` answers.
    struct RefreshWaiter
    {
        uint64_t after = 0;
        std::function<void()> report;
    };
    std::vector<RefreshWaiter> refreshWaiters;
    // Advanced at logout: continuations of submissions stamped earlier are dropped.
    uint64_t sessionGeneration = 0;
    // The request id of each cancellation sent without a verdict yet, by
    // order id: a cancellation sent again keeps it, so the gateway answers
    // it once. Forgotten at a verdict and at logout; the oldest go past
    // kMaxPendingCancels.
    static constexpr size_t kMaxPendingCancels = 256;
    std::vector<std::pair<std::string, std::string>> pendingCancelIds;
    std::string cancelRequestId(const std::string &orderId);
    void forgetCancelRequestId(const std::string &orderId);
    std::set<void *> owners;
};
