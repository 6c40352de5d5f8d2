#pragma once

// An in-process IZRTradeOrderService for widget tests with scripted outcomes.
// While alive it is the service IZRTradeOrderService::instance() returns.
// validate answers the report set for it (none: passes) at once; prepare,
// submit, modify and cancel are recorded with their request and answered
// through requests() ("prepare", "submit", "modify", "cancel"), at once or
// when released: prepare with the set preparation (none: clean), the writes
// with the next scripted result (none left: written). Submit and modify keep
// their writes of unknown outcome as the real service does, for the user
// signed in when each was sent. Main thread only.
#include "ZRUIKit/Support/ZRFakeRequests.h"

#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"

#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <set>
#include <string>

class ZRFakeTradeOrderService final : public IZRTradeOrderService
{
public:
    struct Call
    {
        QString op; // "validate", "setFundsHint", "prepare", "submit", "modify", "cancel"
        ZROrderRequest request;
        ZROrderFundsContext funds;
        ZROrder order;
        bool acceptWarnings = false;
        quint64 requestId = 0;
    };

    ZRFakeTradeOrderService();
    ~ZRFakeTradeOrderService() override;
    ZRFakeTradeOrderService(const ZRFakeTradeOrderService &) = delete;
    ZRFakeTradeOrderService &operator=(const ZRFakeTradeOrderService &) = delete;

    void setValidateReport(const ZROrderCheckReport &report) { m_validate = report; }
    void setPrepareResult(const ZROrderPrepareResult &result) { m_prepare = result; }
    // Queued: each write takes the first.
    void queueWriteResult(const ZROrderSubmitResult &result) { m_writes.append(result); }
    static ZROrderSubmitResult written(const std::string &orderId = "1001");

    const QList<Call> &calls() const { return m_calls; }
    QList<Call> callsOf(const QString &op) const;
    void clearCalls() { m_calls.clear(); }
    ZRFakeRequests &requests() { return m_requests; }
    // What a test lists as read orders goes through it.
    ZRUnknownOrderWrites &writes() { return m_unknownWrites; }

    // Every order may be modified and cancelled unless its id is listed here.
    void setNotModifiable(const std::set<std::string> &ids) { m_notModifiable = ids; }
    void setNotCancellable(const std::set<std::string> &ids) { m_notCancellable = ids; }
    bool isTrackedBy(void *owner) const { return m_trackers.contains(owner); }
    bool hasOrderChangedCallback(void *owner) const { return m_orderChanged.count(owner) > 0; }
    // Tells every registered owner, as the open-order tracking would.
    void emitOrderChanged(EnZROrderEvent event, const ZROrder &order,
                          EnZROrderStatus previous = EnZROrderStatus(0));

    ZROrderCheckReport validate(const ZROrderRequest &request, const ZROrderMarketContext &market,
                                const ZROrderFundsContext &funds) override;
    void setFundsHint(const ZROrderFundsContext &funds) override;
    void prepare(const ZROrderRequest &request, const ZROrderMarketContext &market,
                 PrepareCallback onPrepared) override;
    void submit(const ZROrderRequest &request, const ZROrderMarketContext &market, bool acceptWarnings,
                ResultCallback onResult) override;
    void modify(const ZROrder &order, const ZROrderRequest &request, const ZROrderMarketContext &market,
                bool acceptWarnings, ResultCallback onResult) override;
    void cancel(const ZROrder &order, ResultCallback onResult) override;
    bool canModifyOrder(const ZROrder &) override { return true; }
    bool canModifyStatus(const ZROrder &order) override { return !m_notModifiable.contains(order.orderId); }
    bool canCancelOrder(const ZROrder &order) override { return !m_notCancellable.contains(order.orderId); }
    void setOrderChangedCallback(void *owner, OrderChangedCallback callback) override;
    void acquireTracking(void *owner) override { m_trackers.insert(owner); }
    void releaseTracking(void *owner) override { m_trackers.remove(owner); }
    void releaseAllTracking() override { m_trackers.clear(); }
    bool isTracking() override { return !m_trackers.isEmpty(); }
    void pollNow() override {}
    void queryOrderSnapshot(const std::string &, SnapshotCallback callback) override;
    std::string trackedOrderText(const std::string &) override { return {}; }
    void setTrackingIntervalMs(int) override {}
    const ZRUnknownOrderWrites &unknownWrites() override { return m_unknownWrites; }

private:
    void write(Call call, ResultCallback onResult);

    ZROrderCheckReport m_validate;
    ZROrderPrepareResult m_prepare;
    QList<ZROrderSubmitResult> m_writes;
    QList<Call> m_calls;
    ZRFakeRequests m_requests;
    std::set<std::string> m_notModifiable;
    std::set<std::string> m_notCancellable;
    QSet<void *> m_trackers;
    std::map<void *, OrderChangedCallback> m_orderChanged;
    ZRUnknownOrderWrites m_unknownWrites;
};
