/*
 * Answers the trade and portfolio requests of a client over HTTP: it checks the session and
 * signature, opens the encrypted JSON-RPC body, lets the brokerage do the work and seals the
 * answer. A request runs from attach's routes through handle to answer, while failures, delays and
 * changed results can be queued beforehand to disturb it. Orders that may trade pass on to
 * scheduleFill, which fills them at once, after a delay or when their market's session comes.
 * Writes are kept in a journal, from which a resent write gets its first answer again. One mutex
 * guards the brokerage and the queues, and the timers work under it too.
 */
#include "platform/Trade/ZRTestTradeGateway.h"

#include "platform/Crypto/ZRTestAuthServerCrypto.h"
#include "platform/Crypto/ZRTestRequestSigner.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/Trade/ZRTestOrderRules.h"
#include "platform/UserCentre/ZRTestUserCentre.h"
#include "platform/ZRTestHttpServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QObject>
#include <QTimer>
#include <QJsonDocument>

namespace {

// Each path serves twice: as the route, and as the method name the JSON-RPC body must carry. A
// path added here also has to go into paths() to be routed.
const QByteArray kOpenOrder = "/trade/v5/OpenOrder";
const QByteArray kOrderList = "/trade/v5/OrderList";
const QByteArray kOrderDetail = "/trade/v4/OrderDetail";
const QByteArray kTradeStartDate = "/trade/v4/TradeStartDate";
// Funds, fill preview, trading points, coupons and the order writes.
const QByteArray kBidAskInfo = "/trade/v6/BidAskInfo";
const QByteArray kOrderFillPreview = "/trade/v5/OrderFillPreview";
const QByteArray kTradingPoint = "/trade/v5/TradingPoint";
const QByteArray kNoloadCoupon = "/trade/v5/NoloadCoupon";
const QByteArray kOrderCreate = "/trade/v4/OrderCreate";
const QByteArray kOrderModify = "/trade/v4/OrderModify";
const QByteArray kOrderCancel = "/trade/v4/OrderCancel";
const QByteArray kBatchOrderCancel = "/trade/v4/BatchOrderCancel";

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Parts left at their defaults are omitted, not sent empty: rpcError(100008, "session invalid")
// has a message and a code but no data member.
QJsonObject rpcError(qint64 code, const QByteArray &message, const QByteArray &tips = {}, int tipsType = 0)
{
    QJsonObject error{{"message", QString::fromUtf8(message)}};
    if (code != 0)
        error.insert("code", code);
    QJsonObject data;
    if (!tips.isEmpty())
        data.insert("tips", QString::fromUtf8(tips));
    if (tipsType != 0)
        data.insert("tipsType", tipsType);
    if (!data.isEmpty())
        error.insert("data", data);
    return error;
}

// A path listed here needs a trade session, has its body encrypted with the trade key, goes into
// the journal and is answered from it when resent.
bool isWrite(const QByteArray &path)
{
    return path == kOrderCreate || path == kOrderModify || path == kOrderCancel || path == kBatchOrderCancel;
}

// A missing, malformed or impossible date gives no value, which OrderList turns into an error.
std::optional<QDate> dateParam(const QJsonObject &params, const char *key)
{
    const QDate d = QDate::fromString(params.value(QLatin1String(key)).toString(), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

QList<QByteArray> marketsParam(const QJsonObject &params)
{
    QList<QByteArray> out;
    for (const QJsonValue &m : params.value("market").toArray())
        out.append(m.toString().toLower().toUtf8());
    return out;
}

// The count in the answer is the number of rows given, not the number asked for: start 5 and count
// 10 of 12 rows give 7 rows and total 12. A start past the end, or no count, gives an empty list
// with the true total.
QJsonObject page(const QList<QJsonObject> &rows, const QJsonObject &params)
{
    const int total = int(rows.size());
    const int start = std::max(0, params.value("start").toInt());
    const int count = std::max(0, params.value("count").toInt());
    QJsonArray list;
    for (int i = start; i < total && i < start + count; ++i)
        list.append(rows.at(i));
    return {{"start", start}, {"count", int(list.size())}, {"total", total}, {"list", list}};
}

// How often a waiting order looks for its market's session.
constexpr int kSessionLookMs = 1000;

} // namespace

// The context object owns the timers and is the receiver of their callbacks, so once it is
// destroyed no callback can reach the gateway. It must be declared before m_sessionTimer, since
// members are initialised in declaration order and the timer takes it as its parent.
ZRTestTradeGateway::ZRTestTradeGateway(ZRTestUserCentre &userCentre)
    : m_userCentre(userCentre)
    , m_fillContext(std::make_unique<QObject>())
    , m_sessionTimer(new QTimer(m_fillContext.get()))
{
    QObject::connect(m_sessionTimer, &QTimer::timeout, m_fillContext.get(), [this] { lookAtMarkets(); });
}

ZRTestTradeGateway::~ZRTestTradeGateway() = default;

// Below 0 scheduleFill plans no fills, 0 fills within the write itself, and more waits that many
// milliseconds. The value is read when an order is scheduled, so timers already running keep their
// old delay.
void ZRTestTradeGateway::setFillDelay(int ms)
{
    std::lock_guard lock(m_mutex);
    m_fillDelayMs = ms;
}

// The listener hears of the order only if the brokerage accepted the fill.
bool ZRTestTradeGateway::fillOrder(qint64 uin, const QByteArray &orderId, qint64 quantity)
{
    std::lock_guard lock(m_mutex);
    if (!m_brokerage.fillOrder(uin, orderId, quantity))
        return false;
    announce(uin, orderId);
    return true;
}

// Handles the timer directly, so it has to be called on the gateway's thread: Qt timers may be
// started and stopped only on their own. Calling it again restarts the timer with the new
// interval.
void ZRTestTradeGateway::setPartialFillInterval(int ms)
{
    if (!m_partialFillTimer) {
        m_partialFillTimer = new QTimer(m_fillContext.get());
        QObject::connect(m_partialFillTimer, &QTimer::timeout, m_fillContext.get(),
                         [this] { fillPartOfWorkingOrders(); });
    }
    // Without this an interval of 0 would fire on every pass of the event loop.
    if (ms <= 0) {
        m_partialFillTimer->stop();
        return;
    }
    m_partialFillTimer->start(ms);
}

// Gives each user at most one fill a tick: the loop over a user's orders ends at the first fill
// the brokerage accepts and moves on to the next order otherwise.
void ZRTestTradeGateway::fillPartOfWorkingOrders()
{
    std::lock_guard lock(m_mutex);
    ZRTestBrokerage::OrderFilter open;
    open.openOnly = true;
    for (const qint64 uin : m_brokerage.users()) {
        // The newest working order that can take a fill.
        for (const QJsonObject &order : m_brokerage.orders(uin, open)) {
            // A quantity with a fraction such as "1.5" fails this conversion, and the order is
            // passed over.
            bool whole = false;
            const qint64 quantity = order.value("quantity").toVariant().toString().toLongLong(&whole);
            const qint64 left = quantity - order.value("filledQuantity").toVariant().toString().toLongLong();
            const QByteArray id = order.value("orderId").toVariant().toString().toLatin1();
            // Half the board lots left, rounded up; what is less than a lot at once.
            const qint64 lot = std::max(1, ZRTestTickGrid::lotSize(order.value("marketCode").toString().toLower()
                                                                  + order.value("stockCode").toString()));
            // With 1000 left in lots of 200 that is 5 lots, so 3 are filled (600); the next ticks
            // fill 200 and 200. With 50 left in lots of 100, the 50 go at once.
            const qint64 part = left < lot ? left : (left / lot + 1) / 2 * lot;
            // The fill comes last in the condition because it changes the order; the checks before
            // it only look.
            if (whole && left > 0 && !m_brokerage.waitsForSession(uin, id) && m_brokerage.fillOrder(uin, id, part)) {
                // Withdraws a delayed fill of the same order, which would otherwise fill all the
                // rest when its timer fires.
                m_pendingFills.remove(id);
                announce(uin, id);
                break;
            }
        }
    }
}

// Decides how an order that was just made or changed gets filled; the callers hold the lock. Any
// earlier plan for the order is dropped first, so calling it again replaces the plan and does not
// add a second one.
void ZRTestTradeGateway::scheduleFill(qint64 uin, const QByteArray &orderId)
{
    // An empty id is what a refused write leaves behind.
    if (orderId.isEmpty())
        return;
    m_pendingFills.remove(orderId);
    m_waitingOrders.remove(orderId);
    if (m_fillDelayMs < 0)
        return;
    if (m_brokerage.waitsForSession(uin, orderId)) {
        // An at-auction order waits for its auction; one that has none left never fills.
        const std::optional<QJsonObject> order = m_brokerage.order(uin, orderId);
        // With no auction left there is nothing to look for, and keeping the order would hold the
        // session timer running for it.
        if (order && ZRTestOrderRules::isAtAuction(order->value("orderType").toInt()) && !m_brokerage.auctionOf(uin, orderId))
            return;
        m_waitingOrders.insert(orderId, uin);
        startLookingAtMarkets();
        return;
    }
    // An order that cannot trade at the current price gets no plan. A later change brings it here
    // again, and fillOrder or a partial fill can still reach it.
    if (!m_brokerage.isMarketable(uin, orderId))
        return;
    // The fill happens inside the write's own request, so the listener hears of it before the
    // client has its answer.
    if (m_fillDelayMs == 0) {
        if (m_brokerage.fillOrder(uin, orderId))
            announce(uin, orderId);
        return;
    }
    // Tells this timer apart from earlier ones for the same order. A missing entry reads as 0 in
    // fillIfCurrent, so the counter has to start above 0.
    const quint64 ticket = m_nextFillTicket++;
    m_pendingFills.insert(orderId, ticket);
    QTimer::singleShot(m_fillDelayMs, m_fillContext.get(),
                       [this, uin, orderId, ticket] { fillIfCurrent(uin, orderId, ticket); });
}

// Runs when a delayed fill is due. If an order was planned with ticket 7 and a change planned it
// again with 8, the first timer finds 8 and does nothing, and the second one fills.
void ZRTestTradeGateway::fillIfCurrent(qint64 uin, const QByteArray &orderId, quint64 ticket)
{
    std::lock_guard lock(m_mutex);
    // A later modify or fill took the order over.
    if (m_pendingFills.value(orderId) != ticket)
        return;
    m_pendingFills.remove(orderId);
    if (m_brokerage.fillOrder(uin, orderId))
        announce(uin, orderId);
}

// On the gateway's own thread the call runs at once, from another it is queued. It takes no lock,
// so callers may hold the mutex.
void ZRTestTradeGateway::startLookingAtMarkets()
{
    // The timer lives on the gateway's thread; a write may come on another.
    QMetaObject::invokeMethod(m_fillContext.get(), [this] {
        // Restarting an active timer would begin its second anew, and a steady run of writes could
        // then put off the look again and again.
        if (!m_sessionTimer->isActive())
            m_sessionTimer->start(kSessionLookMs);
    });
}

// One tick of the session timer: it settles the pending requests first, then goes through the
// waiting orders, and stops itself when neither is left. startLookingAtMarkets wakes it again.
void ZRTestTradeGateway::lookAtMarkets()
{
    std::lock_guard lock(m_mutex);
    // A change or cancel being answered is answered in seconds, whether or not its market trades.
    for (const auto &[uin, orderId] : m_brokerage.answerPendingRequests()) {
        announce(uin, orderId);
        // The answered request may have changed the order's price or quantity, so its fill is
        // planned afresh.
        scheduleFill(uin, orderId);
    }
    // A copy, because the loop removes entries from m_waitingOrders, also by way of scheduleFill.
    const QMap<QByteArray, qint64> waiting = m_waitingOrders;
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
        if (m_brokerage.auctionOf(it.value(), it.key())) {
            if (m_brokerage.matchAtAuction(it.value(), it.key()))
                announce(it.value(), it.key());
            // Asked again after the match: the order leaves the list once no auction remains for
            // it, whether or not it matched, and otherwise stays for the next one.
            if (!m_brokerage.auctionOf(it.value(), it.key()))
                m_waitingOrders.remove(it.key());
        } else if (!m_brokerage.waitsForSession(it.value(), it.key())) {
            // The session has begun. scheduleFill takes the order off the waiting list and treats
            // it like a new one, with the same delay.
            scheduleFill(it.value(), it.key());
        }
    }
    if (m_waitingOrders.isEmpty() && !m_brokerage.hasPendingRequests())
        m_sessionTimer->stop();
}

// Built on the first call and shared afterwards, so the returned reference stays valid.
const QList<QByteArray> &ZRTestTradeGateway::paths()
{
    static const QList<QByteArray> all =
        QList<QByteArray>{kOpenOrder,   kOrderList,    kOrderDetail, kTradeStartDate,  kBidAskInfo,
                          kOrderFillPreview, kTradingPoint, kNoloadCoupon, kOrderCreate, kOrderModify,
                          kOrderCancel, kBatchOrderCancel}
        + ZRTestPortfolio::paths();
    return all;
}

void ZRTestTradeGateway::attach(ZRTestHttpServer &server)
{
    // The handlers keep a pointer to the gateway, which must therefore outlive the server's use of
    // them. The path is captured by value because the loop's reference ends with the loop.
    for (const QByteArray &path : paths())
        server.route("POST", path, [this, path](const ZRTestHttpRequest &r) { return handle(path, r); });
}

// The change runs with the lock held, so requests and timers wait until it returns. It may leave
// requests unanswered in the brokerage, and the session timer is what settles them.
void ZRTestTradeGateway::withBrokerage(const std::function<void(ZRTestBrokerage &)> &change)
{
    std::lock_guard lock(m_mutex);
    change(m_brokerage);
    if (m_brokerage.hasPendingRequests())
        startLookingAtMarkets();
}

// The passes are queued as empty entries ahead of the failures: times 2 and passing 1 let one
// request through and fail the next two. A second call queues behind the first.
void ZRTestTradeGateway::failNext(const QByteArray &path, const Failure &failure, int times, int passing)
{
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < passing; ++i)
        m_failures[path].push_back(std::nullopt);
    for (int i = 0; i < times; ++i)
        m_failures[path].push_back(failure);
}

// Drops the queued passes along with the failures.
void ZRTestTradeGateway::clearFailures(const QByteArray &path)
{
    std::lock_guard lock(m_mutex);
    m_failures.remove(path);
}

// One delay is held for each path, so a second call replaces the first. It is used up by the next
// request that gets past the signature check.
void ZRTestTradeGateway::delayNext(const QByteArray &path, int ms)
{
    std::lock_guard lock(m_mutex);
    m_delays.insert(path, ms);
}

// Queued, one change for each successful result. A request that ends in an error or a replay
// leaves the queue as it is.
void ZRTestTradeGateway::tamperNext(const QByteArray &path, std::function<void(QJsonObject &)> change)
{
    std::lock_guard lock(m_mutex);
    m_tampers[path].push_back(std::move(change));
}

// The listener is called with the lock held, from whichever thread made the change.
void ZRTestTradeGateway::setOrderListener(OrderListener listener)
{
    std::lock_guard lock(m_mutex);
    m_orderListener = std::move(listener);
}

// An order without one of these keys gives an event without it, since inserting an undefined value
// into a QJsonObject leaves the key out.
QJsonObject ZRTestTradeGateway::orderPushPayload(const QJsonObject &order, qint64 timestampMs)
{
    QJsonObject event{{"updateType", 3}, {"updateTimestamp", double(timestampMs)}};
    for (const char *key : {"orderId", "orderStatus", "stockCode", "currency"})
        event.insert(QLatin1String(key), order.value(QLatin1String(key)));
    return {{"data", event}};
}

// Reads the order back from the brokerage, so the listener gets it as it stands after the change.
// Unknown and empty ids are passed over.
void ZRTestTradeGateway::announce(qint64 uin, const QByteArray &orderId)
{
    if (orderId.isEmpty() || !m_orderListener)
        return;
    if (const std::optional<QJsonObject> order = m_brokerage.order(uin, orderId))
        m_orderListener(uin, *order);
}

QList<ZRTestTradeGateway::Call> ZRTestTradeGateway::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

QList<ZRTestTradeGateway::Call> ZRTestTradeGateway::calls(const QByteArray &path) const
{
    std::lock_guard lock(m_mutex);
    QList<Call> out;
    for (const Call &c : m_calls)
        if (c.path == path)
            out.append(c);
    return out;
}

void ZRTestTradeGateway::clearCalls()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

QJsonArray ZRTestTradeGateway::journal() const
{
    std::lock_guard lock(m_mutex);
    return m_journal;
}

// Both halves are read under one lock, so the journal matches the changes saved beside it.
QJsonObject ZRTestTradeGateway::state() const
{
    std::lock_guard lock(m_mutex);
    return {{"brokerage", m_brokerage.changesState()}, {"journal", m_journal}};
}

// The saved entries are added behind the journal already there. With them back, a write sent
// before the state was saved can still be answered as a replay.
void ZRTestTradeGateway::restoreState(const QJsonObject &state)
{
    std::lock_guard lock(m_mutex);
    m_brokerage.restoreChanges(state.value("brokerage").toObject());
    for (const QJsonValue &entry : state.value("journal").toArray())
        if (entry.isObject())
            m_journal.append(entry);
}

// The order of the steps matters: session, trade session for writes, signature and body, queued
// failures, envelope, replay, and only then the work. A request refused early uses up no queued
// failure or delay and changes nothing in the brokerage.
ZRTestHttpReply ZRTestTradeGateway::handle(const QByteArray &path, const ZRTestHttpRequest &request)
{
    std::lock_guard lock(m_mutex);
    Call call;
    call.path = path;
    call.requestId = request.header("X-request-id");
    const QByteArray token = ZRTestUserCentre::sessionMember(request.header("X-Session"), "session");
    call.uin = token.isEmpty() ? 0 : m_userCentre.sessionUin(token);
    // The signature is checked with the session's key even for writes; only the key for the body
    // is exchanged below.
    const QByteArray signKey = call.uin == 0 ? QByteArray() : m_userCentre.sessionKeyOf(token);
    QByteArray key = signKey;
    // The order a write created or named, and the answer it was given, for the journal.
    QByteArray writtenOrderId;
    QJsonObject writtenReply;
    // Holds references, so it notes what is known at the moment it is called: the written reply
    // has to be set before it. Each way through handle calls it once.
    const auto record = [this, &call, &writtenOrderId, &writtenReply](const QByteArray &answer) {
        call.answer = answer;
        m_calls.append(call);
        if (isWrite(call.path) && call.signValid && call.bodyEncrypted && answer != "replay") {
            // A refused change or cancel has no id of its own to give, so the one it named is
            // noted.
            const QByteArray orderId =
                writtenOrderId.isEmpty() ? call.params.value("orderId").toString().toUtf8() : writtenOrderId;
            QJsonObject entry{{"path", QString::fromLatin1(call.path)},
                              {"requestId", QString::fromLatin1(call.requestId)},
                              {"uin", call.uin},
                              {"answer", QString::fromLatin1(answer)},
                              {"orderId", QString::fromLatin1(orderId)},
                              {"params", call.params},
                              {"atMs", QDateTime::currentMSecsSinceEpoch()}};
            // Entries without a reply, such as those of queued failures, are skipped by
            // answeredWrite. A write that met a queued HTTP error is therefore carried out when it
            // is sent again.
            if (!writtenReply.isEmpty())
                entry.insert("reply", writtenReply);
            m_journal.append(entry);
        }
    };
    // Without a session there is no key to seal with, so the error goes out as plain JSON, its
    // code repeated in a header.
    if (call.uin == 0) {
        record("denied");
        return ZRTestHttpReply::text(200, compact({{"jsonrpc", "2.0"}, {"error", rpcError(100008, "session invalid")}}),
                                     "application/json")
            .withHeader("x-retcode", "100008");
    }
    if (isWrite(path)) {
        call.session2 = ZRTestUserCentre::sessionMember(request.header("X-Session"), "session2");
        const std::optional<ZRTestUserCentre::TradeSession> trade =
            call.session2.isEmpty() ? std::nullopt : m_userCentre.tradeSession(call.session2);
        // The trade session must belong to the same user as the session, or one user could write
        // with another's.
        if (!trade || trade->uin != call.uin) {
            record("trade denied");
            return ZRTestHttpReply::text(
                       200, compact({{"jsonrpc", "2.0"}, {"error", rpcError(100030, "trade session invalid")}}),
                       "application/json")
                .withHeader("x-retcode", "100030");
        }
        // From here on both the body and the answer of a write use the trade key.
        key = trade->tradeKey;
    }
    call.signValid = ZRTestRequestSigner::verify(request, signKey);
    const std::optional<QByteArray> plain = ZRTestAuthServerCrypto::openEnvelope(key, request.body);
    call.bodyEncrypted = plain.has_value();
    // A body that does not open is read as it came, so the recorded call can still show its
    // parameters if it was plain JSON. The request is refused all the same.
    call.envelope = QJsonDocument::fromJson(plain.value_or(request.body)).object();
    call.params = call.envelope.value("params").toObject();
    if (!call.signValid || !call.bodyEncrypted) {
        record("denied");
        return ZRTestHttpReply::text(401, R"({"error":{"code":100401,"message":"bad signature or body"}})",
                                     "application/json");
    }

    const QJsonValue id = call.envelope.value("id");
    const auto sealed = [&key, &id](const QJsonObject &member, const char *name) {
        const QJsonObject body{{"jsonrpc", "2.0"}, {"id", id}, {QLatin1String(name), member}};
        return ZRTestHttpReply::text(200, ZRTestAuthServerCrypto::sealEnvelope(key, compact(body)), "text/enc;ver=1");
    };
    ZRTestHttpReply reply;
    // Taking the delay also removes it, and with none set it is 0.
    const int delay = m_delays.take(path);
    std::optional<Failure> scripted;
    // An empty entry at the front is a planned pass: it is used up and the request goes on as
    // normal.
    if (auto failures = m_failures.find(path); failures != m_failures.end() && !failures->empty()) {
        scripted = failures->front();
        failures->pop_front();
    }
    // Carried out as usual; only the answer is lost.
    const bool dropAfterWrite = scripted && scripted->kind == Failure::DropAfterWrite;
    if (scripted && !dropAfterWrite) {
        const Failure f = *scripted;
        switch (f.kind) {
        case Failure::RpcError:
            record("error");
            reply = sealed(rpcError(f.code, f.message, f.tips, f.tipsType), "error");
            break;
        case Failure::HttpStatus:
            record("http " + QByteArray::number(f.status));
            reply = ZRTestHttpReply::text(f.status, "gateway failure");
            break;
        case Failure::NotJson:
            record("not json");
            // The envelope itself is sound, so the client decrypts it and fails only at parsing
            // the JSON.
            reply = ZRTestHttpReply::text(200, ZRTestAuthServerCrypto::sealEnvelope(key, "<html>busy</html>"),
                                          "text/enc;ver=1");
            break;
        case Failure::Drop:
            record("drop");
            reply.dropBeforeReply = true;
            break;
        case Failure::DropAfterWrite:
            break;
        }
        reply.delayMs = delay;
        return reply;
    }

    const QByteArray method = call.envelope.value("method").toString().toUtf8();
    // The method may come with or without its leading slash: "trade/v4/OrderCreate" and
    // "/trade/v4/OrderCreate" are the same.
    const QByteArray methodPath = method.startsWith('/') ? method : "/" + method;
    const QByteArray dropped = dropAfterWrite ? " dropped" : "";
    // Looked up before the work starts, so that a resent create does not make a second order.
    const std::optional<QJsonObject> original =
        isWrite(path) ? answeredWrite(call.uin, path, call.requestId) : std::nullopt;
    // The body's id must be a string equal to the X-request-id header, because the journal finds a
    // resent write by that header.
    if (call.envelope.value("jsonrpc").toString() != QLatin1String("2.0") || methodPath != path || !id.isString()
        || id.toString().toUtf8() != call.requestId) {
        record("error" + dropped);
        reply = sealed(rpcError(-32600, "invalid request"), "error");
    } else if (original) {
        // A write sent again with its request id: its first answer, nothing done twice.
        record("replay");
        const QString member = original->contains("error") ? QStringLiteral("error") : QStringLiteral("result");
        reply = sealed(original->value(member).toObject(), member.toLatin1().constData());
    } else {
        QByteArray error;
        // The order a create makes keeps the write's request id, as a gateway
        // that answers a resend with its first outcome does, and lists it.
        QJsonObject params = call.params;
        if (path == kOrderCreate)
            params.insert("requestId", QString::fromLatin1(call.requestId));
        QJsonObject result = answer(path, call.uin, params, QString::fromLatin1(request.header("X-lang")), error);
        if (!error.isEmpty()) {
            // A refusal is remembered like a result: the same request id gets the same error
            // again, even if the order would be accepted by now.
            writtenReply = {{"error", rpcError(300400, error, error)}};
            record("error" + dropped);
            reply = sealed(rpcError(300400, error, error), "error");
        } else {
            if (auto t = m_tampers.find(path); t != m_tampers.end() && !t->empty()) {
                // The work is done by now, so this changes only what the client is told. It comes
                // before the reply is noted, so a replay repeats the changed result.
                t->front()(result);
                t->pop_front();
            }
            writtenOrderId = result.value("orderId").toString().toUtf8();
            writtenReply = {{"result", result}};
            record("result" + dropped);
            reply = sealed(result, "result");
        }
    }
    // The journal already holds the true answer. A create dropped here is recorded as "result
    // dropped", and sending it again with the same id replays the order it made.
    if (dropAfterWrite) {
        reply = ZRTestHttpReply();
        reply.dropBeforeReply = true;
    }
    reply.delayMs = delay;
    return reply;
}

std::optional<QJsonObject> ZRTestTradeGateway::answeredWrite(qint64 uin, const QByteArray &path,
                                                             const QByteArray &requestId) const
{
    // Searched from the newest entry back. User, path and request id must all agree, so two users
    // may use the same id.
    for (qsizetype i = m_journal.size() - 1; i >= 0; --i) {
        const QJsonObject entry = m_journal.at(i).toObject();
        if (entry.value("uin").toInteger() == uin && entry.value("path").toString().toLatin1() == path
            && entry.value("requestId").toString().toLatin1() == requestId && entry.value("reply").isObject())
            return entry.value("reply").toObject();
    }
    return std::nullopt;
}

// Expects the lock to be held and the session checked. A refusal is told through errorOut; an
// empty result alone is not an error.
QJsonObject ZRTestTradeGateway::answer(const QByteArray &path, qint64 uin, const QJsonObject &params,
                                       const QString &language, QByteArray &errorOut)
{
    // The cash-flow option lists name the account only; every other call the user.
    const bool accountOnly = path == "/portfolio/v6/CashFlowTypeList";
    // For the account-only path it is an error to name a user at all.
    if (accountOnly ? params.contains("uin") : params.value("uin").toInteger() != uin) {
        errorOut = "uin does not match the session";
        return {};
    }
    const bool namesAccount =
        params.contains("clientId") || params.contains("accountId") || params.contains("subAccountId");
    // Naming any one of the three ids means that all three are compared, and they must belong to
    // one account of the user.
    if (namesAccount) {
        bool found = false;
        for (const ZRTestBrokerage::Account &a : m_brokerage.accounts(uin))
            found = found
                    || (params.value("clientId").toInteger() == a.cltId
                        && params.value("accountId").toInteger() == a.acctId
                        && params.value("subAccountId").toString().toUtf8() == a.subAcctId);
        if (!found) {
            errorOut = "account not found";
            return {};
        }
    }

    if (path == kBidAskInfo)
        return m_brokerage.bidAskInfo(uin, params);
    if (path == kOrderFillPreview)
        return m_brokerage.fillPreview(uin, params);
    if (path == kTradingPoint)
        return m_brokerage.tradingPoints(uin, params);
    if (path == kNoloadCoupon)
        return m_brokerage.coupons(uin);
    if (path == kOrderCreate || path == kOrderModify || path == kOrderCancel) {
        const QByteArray id =
            path == kOrderCreate   ? m_brokerage.createOrder(uin, params, errorOut, language)
            : path == kOrderModify ? m_brokerage.modifyOrder(uin, params, errorOut, language)
                                   : m_brokerage.cancelOrder(uin, params.value("orderId").toString().toUtf8(), errorOut,
                                                             language);
        // Announced before the fill is planned, so with a fill delay of 0 the listener hears of
        // the accepted order first and of its fill second. After a refusal the id is empty and
        // both calls do nothing.
        announce(uin, id);
        if (path == kOrderCancel) {
            // Without this a timer already running would still try to fill the cancelled order.
            m_pendingFills.remove(id);
            m_waitingOrders.remove(id);
        } else {
            scheduleFill(uin, id);
        }
        return id.isEmpty() ? QJsonObject() : QJsonObject{{"orderId", QString::fromLatin1(id)}};
    }
    if (path == kBatchOrderCancel) {
        QJsonArray done, failed;
        // Each order is cancelled on its own, so one refusal does not stop the rest. The reasons
        // are dropped, and the caller sees just which ids failed.
        for (const QJsonValue &id : params.value("orderList").toArray()) {
            QByteArray ignored;
            const QByteArray text = id.toString().toUtf8();
            const QByteArray cancelled = m_brokerage.cancelOrder(uin, text, ignored);
            announce(uin, cancelled);
            m_pendingFills.remove(cancelled);
            m_waitingOrders.remove(cancelled);
            (cancelled.isEmpty() ? failed : done).append(id.toString());
        }
        return {{"successList", done}, {"failList", failed}};
    }

    if (ZRTestPortfolio::paths().contains(path)) {
        const std::optional<ZRTestBrokerage::Account> fallback = m_brokerage.defaultAccount(uin);
        // The account named in the request comes first, then the user's default one; with neither,
        // the portfolio gets an empty text.
        const QString subAccount = namesAccount ? params.value("subAccountId").toString()
                                   : fallback  ? QString::fromUtf8(fallback->subAcctId)
                                               : QString();
        return m_brokerage.portfolio(uin).answer(path, params, subAccount, errorOut, language);
    }

    // Shared by the two order lists. A missing direction reads as 0 and a missing market as an
    // empty list.
    ZRTestBrokerage::OrderFilter filter;
    filter.markets = marketsParam(params);
    filter.direction = params.value("direction").toInt();
    if (path == kOpenOrder) {
        filter.openOnly = true;
        return page(m_brokerage.orders(uin, filter), params);
    }
    if (path == kOrderList) {
        filter.fromDate = dateParam(params, "fromDate");
        filter.toDate = dateParam(params, "toDate");
        // Both dates have to be readable before the brokerage is asked, so a mistyped one is
        // reported and not taken as an open range.
        if (!filter.fromDate || !filter.toDate) {
            errorOut = "fromDate and toDate are required";
            return {};
        }
        for (const QJsonValue &s : params.value("statusArr").toArray())
            filter.statuses.append(s.toInt());
        return page(m_brokerage.orders(uin, filter), params);
    }
    if (path == kOrderDetail) {
        const std::optional<QJsonObject> order =
            m_brokerage.order(uin, params.value("orderId").toString().toUtf8());
        if (!order) {
            errorOut = "order not found";
            return {};
        }
        return *order;
    }
    // TradeStartDate is the one path of paths() not handled above, so it needs no test. A new path
    // without a branch of its own would end up here too.
    return {{"startDate", m_brokerage.tradeStartDate(uin).toString(QStringLiteral("yyyy-MM-dd"))}};
}
