/*
 * Serves the market-data paths by turning each request into one set of parameters, whichever
 * method carried it, and building a JSON answer from the generated data. handle() is the way in
 * for every route: it records the call, finds the user, then takes a scripted reply if the path
 * has one queued, and otherwise writes the day's minutes itself or asks answer() for the rest. One
 * mutex guards the recorded calls, the scripted replies and the watch lists, and handle() holds it
 * while the answer is built. Watch lists are the part that requests themselves change, through an
 * upload checked against the stored version.
 */
#include "platform/Market/ZRTestMarketService.h"

#include "platform/Market/ZRTestBriefData.h"
#include "platform/Market/ZRTestMarketPhase.h"

#include "platform/ZRTestHttpReply.h"
#include "platform/ZRTestHttpRequest.h"
#include "platform/ZRTestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

// Paths answered with an echo of their parameters: the generic path requests.
const char *const kEchoPaths[] = {
    "/info/v1/short/ratio", "/info/v1/short/cost", "/info/v1/short/position", "/info/v1/brokerHold/topTrade",
    "/market/v1/cap/dist", "/market/v1/cap/flow", "/info/v1/secu/companyActionReminder",
    "/info/v1/secu/actionDot", "/info/v1/group/brief/secu", "/info/v1/group/brief/fund", "/info/v1/warrant/basic",
    "/market/v1/history_min", "/market/v1/sc/quota", "/market/v1/sc/turnover", "/market/v2/sc/capflow",
    "/market/v1/sc/acc_flow", "/market/v1/holiday",
    "/market/v1/tradestats/items", "/market/v1/marginRank", "/market/v1/posCostDist", "/market/v1/tradeCountRank",
    "/optmarket/v1/overview",
};

// Paths that share one answer: a slice of the rank rows, cut by "start" and "count".
const char *const kListPaths[] = {
    "/market/v1/rank", "/optmarket/v1/stock_rank", "/optmarket/v1/opt_rank", "/optmarket/v1/expiry_rank",
    "/optmarket/v1/tick/anomaly", "/market/v1/warrant/filter", "/market/v1/secu/relatedQuote",
    "/market/v1/secu/sparkline",
};

// Paths with an answer of their own: a branch in answer(), or for the day's minutes one in
// handle(). A path added here without a branch would get the echo at the end of answer().
const char *const kOwnPaths[] = {
    "/market/v1/secu/quote", "/optmarket/v1/secu/quote", "/market/v2/group/quote", "/market/v1/secu/realTime",
    "/market/v2/secu/status", "/market/v2/exchange/status", "/market/v1/kline", "/market/v1/day_min",
    "/market/v1/secu/tick", "/market/v2/secu/orderbook", "/market/v1/secu/deeporderbook", "/market/v2/secu/broker",
    "/market/v1/broker/name", "/optmarket/v1/opt_chain", "/optmarket/v1/exchange/status", "/market/v1/secu/updown",
    "/mystock/v1/watchlist", "/mystock/v1/watchlist/upd", "/market/v1/quote/spread", "/market/v1/forexPrice",
    "/market/v1/tradestats",
};

QJsonObject ok(const QJsonValue &result)
{
    return QJsonObject{{QStringLiteral("result"), result}};
}

// Takes the place of "result" at the top level. The HTTP status stays 200, so a client sees the
// failure only in the body.
QJsonObject rpcError(int code, const QString &message)
{
    return QJsonObject{{QStringLiteral("error"),
                        QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}}};
}

// A parameter as text or number, whichever way it came (GET gives texts).
QString text(const QJsonObject &p, const char *key)
{
    const QJsonValue v = p.value(QLatin1String(key));
    return v.isDouble() ? QString::number(v.toInteger()) : v.toString();
}

// The fallback stands in for a missing member and for text that is not a whole number: "20" gives
// 20, while "" and "abc" give the fallback.
qint64 number(const QJsonObject &p, const char *key, qint64 fallback = 0)
{
    const QJsonValue v = p.value(QLatin1String(key));
    if (v.isDouble())
        return v.toInteger();
    bool good = false;
    const qint64 n = v.toString().toLongLong(&good);
    return good ? n : fallback;
}

// Takes a JSON array or one comma-separated text, so "hk00700,usAAPL" gives two codes. Empty text
// is tested first because splitting it would give a list with one empty code instead of no codes.
QStringList codeList(const QJsonObject &p)
{
    QStringList codes;
    const QJsonValue v = p.value(QLatin1String("codes"));
    if (v.isArray()) {
        for (const QJsonValue &c : v.toArray())
            codes << c.toString();
    } else if (!v.toString().isEmpty()) {
        codes = v.toString().split(QLatin1Char(','));
    }
    return codes;
}

} // namespace

ZRTestMarketService::ZRTestMarketService() = default;

QList<QByteArray> ZRTestMarketService::paths()
{
    QList<QByteArray> out;
    for (const char *p : kOwnPaths)
        out << p;
    for (const char *p : kListPaths)
        out << p;
    for (const char *p : kEchoPaths)
        out << p;
    return out;
}

// The handlers capture this object by pointer, so it must outlive their use by the server.
void ZRTestMarketService::attach(ZRTestHttpServer &server)
{
    for (const QByteArray &path : paths()) {
        for (const QByteArray method : {QByteArray("GET"), QByteArray("POST")})
            server.route(method, path, [this](const ZRTestHttpRequest &r) { return handle(r); });
    }
}

void ZRTestMarketService::setStatusForm(StatusForm form)
{
    std::lock_guard lock(m_mutex);
    m_statusForm = form;
}

// Queues the same reply `times` times behind whatever the path already has waiting; 0 queues
// nothing. Code and message are used by RpcError alone.
void ZRTestMarketService::failNext(const QByteArray &path, Failure failure, int code, const QString &message, int times)
{
    Scripted s;
    switch (failure) {
    case Failure::RpcError:
        s.body = QJsonDocument(rpcError(code, message)).toJson(QJsonDocument::Compact);
        break;
    case Failure::HttpStatus:
        s.status = 500;
        s.body = "internal error";
        break;
    // Status stays at its default of 200, so handle() labels this body as JSON and the client
    // fails in parsing, not on the status.
    case Failure::NotJson:
        s.body = "<html>not json</html>";
        break;
    case Failure::Drop:
        s.drop = true;
        break;
    }
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < times; ++i)
        m_scripted[path].append(s);
}

// Joins the same queue as failNext(), so replies leave in the order they were scripted: two
// failures and then an answer make the third call succeed.
void ZRTestMarketService::answerNext(const QByteArray &path, const QByteArray &body)
{
    std::lock_guard lock(m_mutex);
    m_scripted[path].append(Scripted{body, 200, false});
}

// Replaces the shared list only; lists held per user stay as they are. An empty text still counts
// as an existing list here.
void ZRTestMarketService::setWatchList(qint64 version, const QString &groupsText)
{
    std::lock_guard lock(m_mutex);
    m_sharedWatchList = WatchList{true, version, groupsText};
}

void ZRTestMarketService::clearWatchList()
{
    std::lock_guard lock(m_mutex);
    m_sharedWatchList = WatchList{};
}

qint64 ZRTestMarketService::watchListVersion() const
{
    std::lock_guard lock(m_mutex);
    return m_sharedWatchList.version;
}

QString ZRTestMarketService::watchListGroups() const
{
    std::lock_guard lock(m_mutex);
    return m_sharedWatchList.groups;
}

void ZRTestMarketService::setUserWatchLists(std::function<qint64(const QByteArray &)> sessionUin,
                                            std::function<QString(qint64)> firstList)
{
    std::lock_guard lock(m_mutex);
    m_sessionUin = std::move(sessionUin);
    m_firstWatchList = std::move(firstList);
    // Drops the lists made so far, so each user's next call starts again from the new firstList.
    m_userWatchLists.clear();
}

// The caller must hold m_mutex. firstList runs under that lock, which is not recursive, so it must
// not call this service's locking methods. The reference points into the hash and is to be used
// before another user's list is inserted.
ZRTestMarketService::WatchList &ZRTestMarketService::watchListOf(qint64 uin)
{
    if (uin == 0 || !m_firstWatchList)
        return m_sharedWatchList;
    auto it = m_userWatchLists.find(uin);
    if (it == m_userWatchLists.end()) {
        // A user's first list has been saved once: version 1.
        const QString first = m_firstWatchList(uin);
        // Kept even when the first text is empty (no list, version 0), so firstList is asked once
        // per user until setUserWatchLists() runs again.
        it = m_userWatchLists.insert(uin, WatchList{!first.isEmpty(), first.isEmpty() ? 0 : 1, first});
    }
    return *it;
}

QList<ZRTestMarketService::Call> ZRTestMarketService::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

QList<ZRTestMarketService::Call> ZRTestMarketService::callsTo(const QByteArray &path) const
{
    QList<Call> out;
    // calls() takes the lock and returns a copy. Locking here as well would deadlock, as the mutex
    // is not recursive.
    for (const Call &c : calls()) {
        if (c.path == path)
            out << c;
    }
    return out;
}

void ZRTestMarketService::clearCalls()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

ZRTestHttpReply ZRTestMarketService::handle(const ZRTestHttpRequest &request)
{
    Call call;
    call.method = request.method;
    call.path = request.path;
    call.query = request.query;
    for (const auto &h : request.headers)
        call.headers.insert(h.first, h.second);
    // A body that is not a JSON object leaves the parameters empty, and the call is still
    // answered, with the defaults. Query entries arrive as texts, which is why answer() reads them
    // through text() and number(); of a repeated name the last one stays.
    if (request.method == "POST") {
        call.envelope = QJsonDocument::fromJson(request.body).object();
        call.params = call.envelope.value(QLatin1String("params")).toObject();
    } else {
        const QUrlQuery query(QString::fromUtf8(request.query));
        for (const auto &item : query.queryItems(QUrl::FullyDecoded))
            call.params.insert(item.first, item.second);
    }

    // The user centre answers under its own lock.
    std::function<qint64(const QByteArray &)> sessionUin;
    {
        // Only the copy is made under the lock; the function itself is called after release, so
        // this mutex is not held while the other lock is taken.
        std::lock_guard lock(m_mutex);
        sessionUin = m_sessionUin;
    }
    qint64 uin = 0;
    if (sessionUin) {
        // "X-Session" is "session=...;session2=...;session3=...".
        for (const QByteArray &part : request.header("X-Session").split(';')) {
            // The "=" belongs to the prefix, so "session2=" does not match. mid(8) skips the eight
            // characters of "session=", and "session=abc" passes on "abc".
            if (part.trimmed().startsWith("session=")) {
                uin = sessionUin(part.trimmed().mid(8));
                break;
            }
        }
    }

    // Held to the end of the call. The call is recorded before the scripted replies are looked at,
    // so failed and dropped calls show up in calls() too.
    std::lock_guard lock(m_mutex);
    m_calls << call;
    auto scripted = m_scripted.find(request.path);
    // A queue used up stays in the map as an empty list, hence the second test. GET and POST draw
    // from the same queue of a path.
    if (scripted != m_scripted.end() && !scripted->isEmpty()) {
        const Scripted s = scripted->takeFirst();
        if (s.drop) {
            ZRTestHttpReply reply;
            reply.dropBeforeReply = true;
            return reply;
        }
        return ZRTestHttpReply::text(s.status, s.body, s.status == 200 ? "application/json" : "text/plain");
    }
    // The day's minutes, the longest answer, come as text with the days
    // already written; {"result": X} written compact is X inside.
    const QJsonObject &p = call.params;
    const QByteArray body =
        request.path == "/market/v1/day_min"
            ? "{\"result\":" + m_data.dayMinutesText(text(p, "code"), int(number(p, "num", 1)), text(p, "ts")) + "}"
            : QJsonDocument(answer(request.path, p, uin, QString::fromLatin1(request.header("X-lang"))))
                  .toJson(QJsonDocument::Compact);
    ZRTestHttpReply http = ZRTestHttpReply::text(200, body, "application/json");
    // A cursor of 0 or more asks for an older page; the newest page has none, reads as -1 and is
    // not delayed. The delay is only noted on the reply, so nothing sleeps here with the lock
    // held.
    if (request.path == "/market/v1/secu/tick" && number(call.params, "id", -1) >= 0)
        http.delayMs = m_olderTickPageDelayMs;
    return http;
}

// Runs with m_mutex held by handle(). Paths are compared in turn: those with their own branch,
// then the list paths, and whatever remains is echoed.
QJsonObject ZRTestMarketService::answer(const QByteArray &path, const QJsonObject &p, qint64 uin,
                                        const QString &language)
{
    const QString code = text(p, "code");
    if (path == "/market/v1/secu/quote" || path == "/optmarket/v1/secu/quote") {
        QJsonArray list;
        for (const QString &c : codeList(p)) {
            // Unknown codes are left out without an error, so the list can be shorter than the
            // request; the rest keep the order asked for.
            if (m_data.hasCode(c))
                list.append(m_data.quote(c, language));
        }
        return ok(list);
    }
    if (path == "/market/v2/group/quote")
        return ok(m_data.groupQuote(code, language));
    if (path == "/market/v1/secu/realTime") {
        // The security's clock: the date and time of its last trade, in the
        // extended session a US code trades in while that one runs.
        const QJsonObject q = m_data.quote(code);
        const ZRTestMarketPhase::Kind phase = ZRTestMarketPhase::kindOfStatus(q.value(QStringLiteral("mktStatus")).toString());
        QJsonObject stamp = q;
        // Without the extended quote in the object, the stamp stays that of the regular quote.
        // Hong Kong's "HK_PRE_OPEN" reads as OpeningAuction and so keeps the regular stamp too.
        if ((phase == ZRTestMarketPhase::PreMarket || phase == ZRTestMarketPhase::AfterHours) && q.contains(QStringLiteral("prepost")))
            stamp = q.value(QStringLiteral("prepost")).toObject();
        else if (phase == ZRTestMarketPhase::Night && q.contains(QStringLiteral("nightQuote")))
            stamp = q.value(QStringLiteral("nightQuote")).toObject();
        return ok(QJsonObject{{QStringLiteral("qtDate"), stamp.value(QStringLiteral("qtDate"))},
                              {QStringLiteral("realTime"), stamp.value(QStringLiteral("qtTime"))}});
    }
    if (path == "/market/v2/secu/status") {
        QJsonObject s = m_data.marketStatus(ZRTestMarketData::marketOf(code), language);
        // A security's own text replaces the description only; status and type remain the
        // market's.
        if (const QString own = ZRTestBriefData::securityStatusText(code); !own.isEmpty())
            s.insert(QStringLiteral("desc"), own);
        return ok(s);
    }
    if (path == "/market/v1/forexPrice") {
        const qint64 date = m_data.quote(QStringLiteral("hk00700")).value(QStringLiteral("qtDate")).toInteger();
        return ok(ZRTestBriefData::forexRates(codeList(p), date));
    }
    if (path == "/market/v2/exchange/status") {
        // The single form reads "mkt" from the request; the other form ignores it and reports all
        // three markets.
        if (m_statusForm == StatusForm::Single)
            return ok(m_data.marketStatus(text(p, "mkt"), language));
        QJsonObject all;
        for (const QString &m : {QStringLiteral("hk"), QStringLiteral("us"), QStringLiteral("cn")})
            all.insert(m, m_data.marketStatus(m, language));
        return ok(all);
    }
    if (path == "/market/v1/kline")
        return ok(m_data.kline(code, text(p, "ktype"), int(number(p, "num", 100)), number(p, "time"), text(p, "right")));
    // A count of -50 gives 50 ticks and -5000 is cut to 1000. A positive or missing count gives 0.
    // Without "id" the cursor is -1, the newest ticks.
    if (path == "/market/v1/secu/tick") {
        // The count comes negated: that many ticks older than the cursor.
        return ok(m_data.ticks(code, number(p, "id", -1), int(qBound(qint64(0), -number(p, "count"), qint64(1000))),
                               text(p, "ts")));
    }
    if (path == "/market/v1/tradestats")
        return ok(m_data.tradestats(code));
    if (path == "/market/v2/secu/orderbook")
        return ok(m_data.quoteBook(code));
    if (path == "/market/v1/secu/deeporderbook")
        return ok(m_data.orderbook(code, int(number(p, "count", 10))));
    if (path == "/market/v2/secu/broker")
        return ok(m_data.brokerQueue(code));
    if (path == "/market/v1/broker/name")
        return ok(QJsonObject{{QStringLiteral("list"), m_data.brokerNames()}});
    if (path == "/optmarket/v1/opt_chain")
        return ok(m_data.optionChain(text(p, "targetCode")));
    if (path == "/optmarket/v1/exchange/status")
        return ok(m_data.optionMarketStatus());
    if (path == "/market/v1/quote/spread")
        return ok(m_data.spreadTables());
    if (path == "/market/v1/secu/updown")
        return ok(QJsonObject{{QStringLiteral("raiseCnt"), 1200}, {QStringLiteral("fallCnt"), 800}, {QStringLiteral("equalCnt"), 150}});
    if (path == "/mystock/v1/watchlist") {
        const WatchList &list = watchListOf(uin);
        if (!list.exists)
            return rpcError(302000, QStringLiteral("watchlist not found"));
        return ok(QJsonObject{{QStringLiteral("version"), list.version},
                              {QStringLiteral("uin"), uin != 0 ? QString::number(uin) : QStringLiteral("100009999")},
                              {QStringLiteral("groups"), list.groups}});
    }
    if (path == "/mystock/v1/watchlist/upd") {
        // Must be a reference, since the upload changes the stored list. With the list at version
        // 4, an upload naming 4 is saved as 5, and a second one naming 4 gets error 303002. A list
        // that does not exist yet accepts any version and goes from 0 to 1.
        WatchList &list = watchListOf(uin);
        // The upload must name the version it was based on.
        if (list.exists && number(p, "version", -1) != list.version)
            return rpcError(303002, QStringLiteral("version conflict"));
        list.exists = true;
        list.groups = text(p, "groups");
        ++list.version;
        return ok(QJsonObject{{QStringLiteral("version"), list.version}});
    }
    for (const char *list : kListPaths) {
        if (path == list)
            return ok(QJsonObject{
                {QStringLiteral("list"), m_data.rank(int(number(p, "start")), int(number(p, "count", 20)), language)}});
    }
    // Returns the parameters as they were read, so GET values come back as texts while POST values
    // keep their JSON types.
    return ok(QJsonObject{{QStringLiteral("path"), QString::fromUtf8(path)}, {QStringLiteral("params"), p}});
}
