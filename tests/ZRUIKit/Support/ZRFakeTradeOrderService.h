#pragma once

#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"

#include <QSet>

// A trade order service that only keeps who holds open-order tracking.
// Published while alive; every order operation answers nothing and refuses.
class ZRFakeTradeOrderService final : public IZRTradeOrderService
{
public:
    ZRFakeTradeOrderService();
    ~ZRFakeTradeOrderService() override;
    ZRFakeTradeOrderService(const ZRFakeTradeOrderService &) = delete;
    ZRFakeTradeOrderService &operator=(const ZRFakeTradeOrderService &) = delete;

    bool holdsTracking(const void *owner) const { return m_owners.contains(owner); }

    ZROrderCheckReport validate(const ZROrderRequest &, const ZROrderMarketContext &,
                                const ZROrderFundsContext &) override
    {
        return {};
    }
    void setFundsHint(const ZROrderFundsContext &) override {}
    void prepare(const ZROrderRequest &, const ZROrderMarketContext &, PrepareCallback) override {}
    void submit(const ZROrderRequest &, const ZROrderMarketContext &, bool, ResultCallback) override {}
    void modify(const ZROrder &, const ZROrderRequest &, const ZROrderMarketContext &, bool, ResultCallback) override
    {
    }
    void cancel(const ZROrder &, ResultCallback) override {}
    bool canModifyOrder(const ZROrder &) override { return false; }
    bool canModifyStatus(const ZROrder &) override { return false; }
    bool canCancelOrder(const ZROrder &) override { return false; }
    void setOrderChangedCallback(OrderChangedCallback) override {}
    void acquireTracking(void *owner) override { m_owners.insert(owner); }
    void releaseTracking(void *owner) override { m_owners.remove(owner); }
    void releaseAllTracking() override { m_owners.clear(); }
    bool isTracking() override { return !m_owners.isEmpty(); }
    void pollNow() override {}
    void queryOrderSnapshot(const std::string &, SnapshotCallback) override {}
    std::string trackedOrderText(const std::string &) override { return {}; }
    void setTrackingIntervalMs(int) override {}

private:
    QSet<const void *> m_owners;
};
