#pragma once

#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"

#include <QObject>

#include <map>
#include <memory>

class QTimer;
class ZROrderSubmitter;

// The published order service: owns the one order submitter and forwards to
// it, and keeps the writes of submit and modify whose outcome is not known
// (for the user signed in when each was sent; the open orders the submitter
// reads are the current user's), each user's sealed in the data home across
// restarts and joining at the user's sign-in (kZRMsg_LoginReady, and
// at construction). The day's orders of every status decide them: read before
// an unknown result is handed over, then every kDecideIntervalMs until they
// are decided (at most kDecideReads times), at a sign-in with writes kept and
// at a trade push (pollNow). A read answered after a logout, another user's
// sign-in or the service's end changes nothing. A resend answered with an
// earlier write's order is handed over with that order's time, read from its
// detail. The open-order poll interval comes from the setting "trade" /
// "order_query_interval_ms" (10 000 ms when missing or not above 0; the
// constructor writes the value it used back). A changed setting takes effect
// when tracking next starts from no owner, never during a tracking run.
// Main thread only.
class ZRBIZDATA_EXPORT ZRTradeOrderService : public QObject, public IZRTradeOrderService
{
    Q_OBJECT

public:
    // Creates its submitter and publishes itself.
    explicit ZRTradeOrderService(QObject *parent = nullptr);
    // Takes `submitter`, which may be null: every operation then degrades.
    ZRTradeOrderService(std::unique_ptr<ZROrderSubmitter> submitter, QObject *parent);
    // Destroys the submitter and withdraws the published instance.
    ~ZRTradeOrderService() override;

    static constexpr int kDecideIntervalMs = 2000;
    static constexpr int kDecideReads = 4;

    // The stored interval when above 0, else 10 000 ms; `writeBack` stores it.
    static int readTrackingIntervalMs(bool writeBack);

    ZROrderCheckReport validate(const ZROrderRequest &request, const ZROrderMarketContext &market,
                                const ZROrderFundsContext &funds) override;
    void setFundsHint(const ZROrderFundsContext &funds) override;
    void prepare(const ZROrderRequest &request, const ZROrderMarketContext &market, PrepareCallback callback) override;
    void submit(const ZROrderRequest &request, const ZROrderMarketContext &market, bool acceptWarnings,
                ResultCallback callback) override;
    void modify(const ZROrder &order, const ZROrderRequest &request, const ZROrderMarketContext &market,
                bool acceptWarnings, ResultCallback callback) override;
    void cancel(const ZROrder &order, ResultCallback callback) override;
    bool canModifyOrder(const ZROrder &order) override;
    bool canModifyStatus(const ZROrder &order) override;
    bool canCancelOrder(const ZROrder &order) override;
    void setOrderChangedCallback(void *owner, OrderChangedCallback callback) override;
    void acquireTracking(void *owner) override;
    void releaseTracking(void *owner) override;
    void releaseAllTracking() override;
    bool isTracking() override;
    void pollNow() override;
    void queryOrderSnapshot(const std::string &orderId, SnapshotCallback callback) override;
    std::string trackedOrderText(const std::string &orderId) override;
    void setTrackingIntervalMs(int intervalMs) override;
    const ZRUnknownOrderWrites &unknownWrites() override;

private:
    void dispatchOrderChanged(EnZROrderEvent event, const ZROrder &order, EnZROrderStatus previous);
    // The signed-in user's kept writes join and are read for; another user ends the reads of the one before.
    void syncSignedInUser();
    // Keeps the write of `request` and hands its result to `done`: an
    // unknown one after a read of the day's orders, a resend's earlier
    // order with its time.
    ResultCallback keepWrite(const ZROrderRequest &request, ResultCallback done);
    ResultCallback withPlacedTime(ResultCallback done);
    // Reads of the day's orders until the user's kept writes are decided: at
    // least `reads` more, the first after `delayMs`.
    void decideSoon(int reads, int delayMs);
    void readToDecide();
    // One read for `userId`; `then` runs once it answered, whatever came meanwhile.
    void readDayOrders(quint64 userId, std::function<void()> then);

    ZRUnknownOrderWrites m_unknownWrites;
    QTimer *m_decideTimer = nullptr;
    int m_decideReadsLeft = 0;
    bool m_decideReadOut = false;
    // Raised at a logout and at another user's sign-in: reads sent before decide nothing.
    uint64_t m_userGeneration = 0;
    quint64 m_signedInUser = 0;
    std::unique_ptr<ZROrderSubmitter> m_submitter;
    // By owner; the submitter's one callback fans out to these.
    std::map<void *, OrderChangedCallback> m_orderChanged;
};
