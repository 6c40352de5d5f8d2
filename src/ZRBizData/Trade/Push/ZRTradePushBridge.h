#pragma once

#include "ZRBizData/Trade/Push/ZRPendingOrderConfirms.h"
#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRCore/Message/ZRMessageBody.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Turns the raw trade pushes (message 515) into what the client listens to:
// funds changed (514, with the push's data), holdings changed (516, no body),
// order changed (513, the order id in decimal) plus an immediate open-order
// poll, and a status notice (519) for a terminal status or status 60. Each
// pushed order that is not yet final is queried again on a fixed schedule
// (ZRPendingOrderConfirms) and a change found that way is announced as a push
// would be. Every call to the order service goes through the protected
// virtuals. Main thread only.
class ZRBIZDATA_EXPORT ZRTradePushBridge : public QObject
{
    Q_OBJECT
public:
    explicit ZRTradePushBridge(QObject *parent = nullptr);
    ~ZRTradePushBridge() override;

    // Logout or a lost session: no pending order is confirmed any more.
    void cancelPendingConfirms();
    // The 515 handler; a null body or one without p1 is ignored.
    void onTradePush(const std::shared_ptr<ZRMessageBody> &body);

    uint64_t handledPushes() const { return m_handledPushes; }
    const ZRPendingOrderConfirms &pendingConfirms() const { return m_pending; }

protected:
    using StatusCallback = std::function<void(bool ok, int32_t status, const std::string &symbol)>;

    // The security code order tracking keeps for the order; empty when unknown.
    virtual std::string trackedOrderText(uint64_t orderId);
    // Arms the next status query of one order (a single-shot timer). `token`
    // is the registration the query belongs to; it is handed back to
    // onStatusConfirmDue.
    virtual void scheduleConfirm(uint64_t orderId, uint64_t token, int32_t delayMs);
    // Queries one order's current status and its symbol.
    virtual void requestOrderStatus(uint64_t orderId, StatusCallback callback);

    // Both do nothing unless `token` is still the order's registration: a
    // timer or an answer of an order dropped since (logout, eviction) must not
    // drive a later registration of the same order.
    void onStatusConfirmDue(uint64_t orderId, uint64_t token);
    void onStatusConfirmResult(uint64_t orderId, uint64_t token, bool ok, int32_t status, const std::string &symbol);
    void broadcastStatusNotify(uint64_t orderId, int32_t status, const std::string &symbol, const char *origin);

private:
    // The order's registration when `token` is still it; else null.
    const ZRPendingOrderConfirms::Entry *currentConfirm(uint64_t orderId, uint64_t token) const;
    void postOrderUpdate(uint64_t orderId);
    static bool isNoticeStatus(int32_t status);

    uint64_t m_handledPushes = 0;
    ZRPendingOrderConfirms m_pending;
};
