#pragma once

#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/ZRTestHttpReply.h"
#include "platform/ZRTestHttpRequest.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QObject;
class ZRTestHttpServer;
class ZRTestUserCentre;

// The trade gateway of the local platform: JSON-RPC 2.0 over POST at the trade
// base URL for the order queries ("/trade/v5/OpenOrder", "/trade/v5/OrderList",
// "/trade/v4/OrderDetail"), "/trade/v4/TradeStartDate" and the account calls of
// ZRTestPortfolio ("/portfolio/...", "/wealth/v2/..."); funds
// ("/trade/v6/BidAskInfo"), fill preview, trading points and coupons; and the
// order writes (create, modify, cancel, batch cancel). Every call passes
// the user centre's checks first: a live session token, a valid "X-Sign" and
// a body sealed under the session key; then the envelope ("jsonrpc" 2.0,
// "method" naming the path, "id" a text equal to "X-request-id"), the "uin"
// of the session (none for the cash-flow option lists) and account ids that
// belong to it. Replies are sealed under the session key. The order writes
// also need the trade session the user centre's "TradeLogin" issued
// ("session2" in "X-Session", else "x-retcode" 100030); their bodies and
// replies are sealed under its trade key, and they change the brokerage. Answers from an in-memory brokerage, with scripted
// failures, delays and changes, and records every call.
class QTimer;

class ZRTestTradeGateway
{
public:
    struct Call
    {
        QByteArray path;
        QByteArray requestId;  // "X-request-id"
        bool signValid = false;
        bool bodyEncrypted = false;
        QJsonObject envelope;  // the opened body
        QJsonObject params;
        qint64 uin = 0;        // of the session
        QByteArray answer;     // "result", "error", "http 500", "not json", "drop", "denied", "trade denied",
                               // "result dropped" / "error dropped" (DropAfterWrite), "replay"
        QByteArray session2;   // the trade session a write named
    };

    struct Failure
    {
        // Drop: the connection closes, nothing carried out. DropAfterWrite: the
        // call is carried out (a write changes the brokerage and is journaled),
        // then the connection closes without its answer.
        enum Kind { RpcError, HttpStatus, NotJson, Drop, DropAfterWrite };
        Kind kind = RpcError;
        qint64 code = 0;       // RpcError; 0 leaves "code" out
        QByteArray message;
        QByteArray tips;       // RpcError: "data"."tips" when not empty
        int tipsType = 0;      // RpcError: "data"."tipsType" when not 0
        int status = 500;      // HttpStatus
    };

    explicit ZRTestTradeGateway(ZRTestUserCentre &userCentre);
    ~ZRTestTradeGateway();

    void attach(ZRTestHttpServer &server);

    // The brokerage under the gateway's lock.
    void withBrokerage(const std::function<void(ZRTestBrokerage &)> &change);

    // The next `times` calls of that path (e.g. "/trade/v5/OrderList") answer
    // so, after `passing` calls of it answered as usual.
    void failNext(const QByteArray &path, const Failure &failure, int times = 1, int passing = 0);
    // Calls of that path are answered as usual again.
    void clearFailures(const QByteArray &path);
    // The next call of that path is answered after `ms`.
    void delayNext(const QByteArray &path, int ms);
    // The next successful answer of that path is changed before it is sealed.
    void tamperNext(const QByteArray &path, std::function<void(QJsonObject &result)> change);

    // A created or modified order that meets the generated quote then
    // (ZRTestBrokerage::isMarketable) is filled after `ms` on the thread that
    // made the gateway, unless cancelled or modified off the quote first; 0
    // fills it at once, a negative value (the default) never. One placed
    // while its market does not trade it waits as a working order: once a
    // second, on that thread, each waiting order whose market trades again is
    // taken as if placed then, and an at-auction order is matched once its
    // auction has (ZRTestBrokerage::matchAtAuction). The fill is announced
    // as any other change. Changes and cancels being answered
    // (ZRTestBrokerage::answerPendingRequests) are answered on that timer
    // too, whatever the delay, and announced.
    void setFillDelay(int ms);
    // Fills part of an open order now (ZRTestBrokerage::fillOrder) and
    // announces it; false when the brokerage refused.
    bool fillOrder(qint64 uin, const QByteArray &orderId, qint64 quantity);
    // Every `ms` a working order of whole units of each user whose market
    // trades it gets half of what is left of it filled (at least 1), so a
    // list sees it part-filled and then filled; 0 or less (the default) stops it.
    void setPartialFillInterval(int ms);

    // Told of every order a write created or changed, as the queries now
    // answer it; called under the gateway's lock (must not call back into it).
    using OrderListener = std::function<void(qint64 uin, const QJsonObject &order)>;
    void setOrderListener(OrderListener listener);
    // The trade-topic push payload that announces such an order's change:
    // {"data": {"updateType": 3, "updateTimestamp", "orderId", "orderStatus", "stockCode", "currency"}}.
    static QJsonObject orderPushPayload(const QJsonObject &order, qint64 timestampMs);

    QList<Call> calls() const;
    QList<Call> calls(const QByteArray &path) const;
    void clearCalls();

    // The order journal: every order write that passed the session checks, in
    // arrival order, as {"path", "requestId", "uin", "answer", "orderId",
    // "params", "atMs"} and, once carried out, "reply" ({"result": ...} or
    // {"error": ...}); "orderId" is the order created or named. A write that
    // comes again with a request id already answered ("X-request-id", as a
    // network stack's resend keeps it) gets that reply and no entry: nothing
    // is carried out twice; the order a create made carries its request id
    // as "requestId". Kept across a restart with the state below.
    QJsonArray journal() const;
    // What a restart of the program must keep: {"brokerage": the brokerage's
    // changes, "journal": the journal}.
    QJsonObject state() const;
    // Applies such a state to a gateway set up as the first one was.
    void restoreState(const QJsonObject &state);

    static const QList<QByteArray> &paths();

private:
    ZRTestHttpReply handle(const QByteArray &path, const ZRTestHttpRequest &request);
    // `language` is the request's "X-lang": refusals and names come in it.
    QJsonObject answer(const QByteArray &path, qint64 uin, const QJsonObject &params, const QString &language,
                       QByteArray &errorOut);
    // Tells the order listener of a changed order (none for an empty id).
    void announce(qint64 uin, const QByteArray &orderId);
    // After a create or modify: schedules the order's fill when it is
    // marketable, else drops a fill scheduled before.
    void scheduleFill(qint64 uin, const QByteArray &orderId);
    void fillIfCurrent(qint64 uin, const QByteArray &orderId, quint64 ticket);
    // Once a second while there is something to look at: answers the
    // requests due, takes each waiting order whose market trades it now as if
    // placed now and matches the at-auction orders whose auction has.
    void lookAtMarkets();
    void startLookingAtMarkets();
    void fillPartOfWorkingOrders();
    // The reply journaled for that write of that user's request id; none when it is new.
    std::optional<QJsonObject> answeredWrite(qint64 uin, const QByteArray &path, const QByteArray &requestId) const;

    ZRTestUserCentre &m_userCentre;
    mutable std::mutex m_mutex;
    ZRTestBrokerage m_brokerage;
    QMap<QByteArray, std::deque<std::optional<Failure>>> m_failures; // none: answer as usual
    QMap<QByteArray, int> m_delays;
    QMap<QByteArray, std::deque<std::function<void(QJsonObject &)>>> m_tampers;
    QList<Call> m_calls;
    QJsonArray m_journal;
    OrderListener m_orderListener;
    int m_fillDelayMs = -1;
    quint64 m_nextFillTicket = 1;
    QMap<QByteArray, quint64> m_pendingFills; // order id -> the ticket its timer carries
    QMap<QByteArray, qint64> m_waitingOrders; // order id -> uin: placed while its market did not trade it, or for an auction
    std::unique_ptr<QObject> m_fillContext;   // ends pending fill timers with the gateway
    QTimer *m_partialFillTimer = nullptr;     // owned by m_fillContext
    QTimer *m_sessionTimer = nullptr;         // owned by m_fillContext: runs lookAtMarkets()
};
