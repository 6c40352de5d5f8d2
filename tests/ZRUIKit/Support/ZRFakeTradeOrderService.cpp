/*
 * Stands in for the order service by logging calls and replaying scripted outcomes. Prepare and
 * the three writes log a call with a fresh request id, then hand a closure to the request queue,
 * which decides when it runs. Validation, funds hints and snapshot queries bypass that queue, and
 * the first two are logged with request id 0. Scripted answers are read when a closure runs, so a
 * test can still change them while a request is held.
 */
#include "ZRUIKit/Support/ZRFakeTradeOrderService.h"

#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserInfo.h"

namespace {

quint64 signedInUser()
{
    // Yields 0 when no user service is installed.
    const IZRUserDataService *users = IZRUserDataService::instance();
    return users ? users->userInfo().uin : 0;
}

} // namespace

ZRFakeTradeOrderService::ZRFakeTradeOrderService()
{
    setInstance(this);
}

ZRFakeTradeOrderService::~ZRFakeTradeOrderService()
{
    // A service installed later may have replaced this one, and it must stay registered.
    if (instance() == this)
        setInstance(nullptr);
}

ZROrderSubmitResult ZRFakeTradeOrderService::written(const std::string &orderId)
{
    ZROrderSubmitResult result;
    result.status = EnZROrderSubmitStatus::Submitted;
    result.orderId = orderId;
    result.receipt.ok = true;
    result.receipt.orderId = orderId;
    return result;
}

QList<ZRFakeTradeOrderService::Call> ZRFakeTradeOrderService::callsOf(const QString &op) const
{
    QList<Call> out;
    for (const Call &call : m_calls) {
        if (call.op == op)
            out.append(call);
    }
    return out;
}

ZROrderCheckReport ZRFakeTradeOrderService::validate(const ZROrderRequest &request, const ZROrderMarketContext &,
                                                     const ZROrderFundsContext &funds)
{
    m_calls.append({QStringLiteral("validate"), request, funds, {}, false, 0});
    return m_validate;
}

void ZRFakeTradeOrderService::setFundsHint(const ZROrderFundsContext &funds)
{
    m_calls.append({QStringLiteral("setFundsHint"), {}, funds, {}, false, 0});
}

void ZRFakeTradeOrderService::prepare(const ZROrderRequest &request, const ZROrderMarketContext &,
                                      PrepareCallback onPrepared)
{
    // The market context is not kept in the log.
    Call call{QStringLiteral("prepare"), request, {}, {}, false, m_requests.newId()};
    m_calls.append(call);
    // The outcome flag is ignored: a request released as failed still delivers the set
    // preparation.
    m_requests.submit(call.requestId, call.op, [this, onPrepared = std::move(onPrepared)](bool) {
        if (onPrepared)
            onPrepared(m_prepare);
    });
}

void ZRFakeTradeOrderService::write(Call call, ResultCallback onResult)
{
    call.requestId = m_requests.newId();
    // Logged before submitting, because the answer may come at once and its callback may read the
    // log. The id is set first so the logged copy carries it.
    m_calls.append(call);
    m_requests.submit(call.requestId, call.op, [this, onResult = std::move(onResult)](bool ok) {
        // Taken on answer, not on send: if writes A and B are held and B is released first, B gets
        // the first queued result.
        ZROrderSubmitResult result = m_writes.isEmpty() ? written() : m_writes.takeFirst();
        if (!ok && m_writes.isEmpty())
            result.status = EnZROrderSubmitStatus::Failed;
        if (onResult)
            onResult(result);
    });
}

void ZRFakeTradeOrderService::submit(const ZROrderRequest &request, const ZROrderMarketContext &,
                                     bool acceptWarnings, ResultCallback onResult)
{
    // The user is read here, before the request can be held, so a later change of user does not
    // affect this write.
    write({QStringLiteral("submit"), request, {}, {}, acceptWarnings, 0},
          m_unknownWrites.track(signedInUser(), request, std::move(onResult)));
}

void ZRFakeTradeOrderService::modify(const ZROrder &order, const ZROrderRequest &request,
                                     const ZROrderMarketContext &, bool acceptWarnings, ResultCallback onResult)
{
    write({QStringLiteral("modify"), request, {}, order, acceptWarnings, 0},
          m_unknownWrites.track(signedInUser(), request, std::move(onResult)));
}

void ZRFakeTradeOrderService::cancel(const ZROrder &order, ResultCallback onResult)
{
    // Unlike submit and modify, the callback is passed on without unknown-write tracking.
    write({QStringLiteral("cancel"), {}, {}, order, false, 0}, std::move(onResult));
}

void ZRFakeTradeOrderService::setOrderChangedCallback(void *owner, OrderChangedCallback callback)
{
    // One callback per owner: a new one replaces the old, an empty one unregisters.
    if (callback)
        m_orderChanged[owner] = std::move(callback);
    else
        m_orderChanged.erase(owner);
}

void ZRFakeTradeOrderService::emitOrderChanged(EnZROrderEvent event, const ZROrder &order, EnZROrderStatus previous)
{
    // Iterates over a copy so callbacks may register or unregister owners. The lookup skips owners
    // removed meanwhile, and owners added during the loop wait for the next event.
    const auto callbacks = m_orderChanged;
    for (const auto &entry : callbacks)
        if (m_orderChanged.count(entry.first))
            entry.second(event, order, previous);
}

void ZRFakeTradeOrderService::queryOrderSnapshot(const std::string &, SnapshotCallback callback)
{
    // Answers failure before returning, and leaves no log entry.
    if (callback)
        callback(false, ZROrder());
}
