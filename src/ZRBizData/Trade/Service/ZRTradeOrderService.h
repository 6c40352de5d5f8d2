#pragma once

#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"

#include <QObject>

#include <map>
#include <memory>

class ZROrderSubmitter;

// The published order service: owns the one order submitter and forwards to
// it, and keeps the writes of submit and modify whose outcome is not known
// (for the user signed in when each was sent; the open orders the submitter
// reads are the current user's). The open-order poll interval comes from the setting "trade" /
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

    ZRUnknownOrderWrites m_unknownWrites;
    std::unique_ptr<ZROrderSubmitter> m_submitter;
    // By owner; the submitter's one callback fans out to these.
    std::map<void *, OrderChangedCallback> m_orderChanged;
};
