/*
 * Sends the market API's requests and turns their JSON replies into typed results, which some
 * fetches store in the cache before the caller's callback gets them. The fetch methods choose
 * parameters and parse replies. doGet and doPost build the URL and a sharing key, send joins a
 * read already sent in this turn or sends a new one, and answer passes one reply to its waiting
 * callers. A session number taken at sending decides whether a reply still counts. Single-market
 * status reads go to the network layer directly. A callback can run before its fetch returns, for
 * instance when no URL can be built.
 */
#include "ZRBizData/Quote/Http/ZRQuoteHttpManager.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Http/ZRQuoteUrl.h"
#include "ZRBizData/Quote/Kline/ZRKlineTypeNames.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/Quote/ZRSessionType.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogRateLimit.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Network/ZRNetwork.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

// Limits only what the log lines show; replies are parsed from their full bytes.
constexpr qsizetype kLogCut = 4096;

// The milliseconds since the epoch as text, so the id is not empty. send relies on that: join
// reports a joined read by returning a request id, and an empty one means that nothing was joined.
QString newRequestId()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

// Asked from the configuration for each request, so that a changed base URL counts from the next
// call on. Since the share key of a read holds the whole URL, reads for two bases do not join each
// other.
QString marketApiBase()
{
    return QString::fromStdString(ZRServerConfig::instance().marketApiBaseUrl());
}

// The start of a body or parameter text as log lines show it, ids masked.
QByteArray cut(const QByteArray &bytes)
{
    return QByteArray::fromStdString(zr::maskedLogJson(bytes, kLogCut));
}

QJsonArray toJsonArray(const QStringList &codes)
{
    return QJsonArray::fromStringList(codes);
}

// The code a reply element names: "symbol", else "rawSymbol", prefixed with
// its "mkt" in lower case unless it already starts with it.
QString elementCode(const QJsonObject &o)
{
    QString code = zrReadText(o, "symbol");
    if (code.isEmpty())
        code = zrReadText(o, "rawSymbol");
    // The market alone names no security, so the prefix step must not run on an empty symbol;
    // callers test for the empty result.
    if (code.isEmpty())
        return code;
    const QString mkt = zrReadText(o, "mkt").toLower();
    // A symbol "01234" with mkt "HK" gives "hk01234", while "hk01234" comes back as it is. The
    // comparison ignores case, but a prefix added here is in lower case, which is the form
    // minuteMarket looks for.
    if (!mkt.isEmpty() && !code.startsWith(mkt, Qt::CaseInsensitive))
        code = mkt + code;
    return code;
}

// Looks only at the first two letters, in lower case: "hk01234" gives hk, and "sh600001" gives cn,
// as does a code with neither prefix, even an empty one.
QString minuteMarket(const QString &code)
{
    if (code.startsWith(QLatin1String("hk")))
        return QStringLiteral("hk");
    if (code.startsWith(QLatin1String("us")))
        return QStringLiteral("us");
    return QStringLiteral("cn");
}

// These names go to the server as the tick request's ts parameter, so they must stay as they are.
// The switch has no default, which lets a compiler warn when a period is added without a name.
QString periodName(ZRMinutePeriod period)
{
    switch (period) {
    case ZRMinutePeriod::Intraday:
        return QStringLiteral("intraday");
    case ZRMinutePeriod::Pre:
        return QStringLiteral("pre");
    case ZRMinutePeriod::Post:
        return QStringLiteral("post");
    case ZRMinutePeriod::Night:
        return QStringLiteral("nt");
    case ZRMinutePeriod::AllDay:
        return QStringLiteral("24H");
    }
    // Reached only with a value outside the cases above; the ts parameter is then empty.
    return {};
}

// The three minute fetches build their query here. Equal arguments therefore give them the same
// URL and the same share key, so in one turn of the event loop they can wait for one reply, which
// each of them parses in its own way.
QMap<QString, QString> dayMinuteQuery(const QString &code, int num, const QString &ts)
{
    QMap<QString, QString> q{{QStringLiteral("code"), code},
                             {QStringLiteral("num"), QString::number(num)},
                             {QStringLiteral("market"), minuteMarket(code)}};
    // An empty ts leaves the parameter out of the URL instead of sending it without a value.
    if (!ts.isEmpty())
        q.insert(QStringLiteral("ts"), ts);
    return q;
}

// Gives one tick per element in the order of the reply, with no filter. The code is the element's
// rawSymbol alone; the mkt prefix that elementCode adds for fetchQuote is not applied here.
QList<ZRQuoteTick> quoteTicks(const QJsonArray &array)
{
    QList<ZRQuoteTick> out;
    out.reserve(array.size());
    for (const QJsonValue &v : array) {
        const QJsonObject o = v.toObject();
        out << ZRQuoteTick::fromJson(zrReadText(o, "rawSymbol"), o);
    }
    return out;
}

// Fields that are absent become 0, false or empty text. An object without a status still gives an
// entry, whose session is whatever zrSessionTypeFromStatus makes of an empty text.
ZRMarketStatus statusFromObject(const QJsonObject &o)
{
    ZRMarketStatus s;
    s.market = zrReadText(o, "market");
    s.statusType = o.value(QLatin1String("statusType")).toInt();
    s.newSession = zrSessionTypeFromStatus(o.value(QLatin1String("status")).toString());
    s.desc = o.value(QLatin1String("desc")).toString();
    s.delay = o.value(QLatin1String("delay")).toBool();
    return s;
}

} // namespace

// Accepts three shapes and takes the first that fits: a bare array, then an array under "list",
// then one under "data". With both keys present "list" wins. Null, a number or an object with
// neither key gives an empty array, so callers see an empty list and not a failure.
QJsonArray zrExtractJsonList(const QJsonValue &value)
{
    if (value.isArray())
        return value.toArray();
    const QJsonObject o = value.toObject();
    if (o.value(QLatin1String("list")).isArray())
        return o.value(QLatin1String("list")).toArray();
    if (o.value(QLatin1String("data")).isArray())
        return o.value(QLatin1String("data")).toArray();
    return {};
}

// The cache is only pointed to and is not deleted here. Reply handlers use it without a null
// check, so it must be a real object and must live as long as replies can arrive.
ZRQuoteHttpManager::ZRQuoteHttpManager(ZRQuoteCache *cache, QObject *parent)
    : QObject(parent)
    , m_cache(cache)
{
}

ZRQuoteHttpManager::~ZRQuoteHttpManager() = default;

// m_session stays as it is, so replies to requests already on their way are still delivered; only
// clearRequestHeaders ends a session.
void ZRQuoteHttpManager::setRequestHeaders(const QMap<QString, QString> &headers)
{
    m_headers = headers;
    // A read sent with the old headers answers nobody who asks from now on.
    m_reads.clear();
}

// Ends the login. Raising m_session makes isStale reject replies to requests sent before this
// call, and clearing the table keeps a read asked for after it from joining a batch sent with the
// old headers. One without the other would let data of the ended login reach a new one.
void ZRQuoteHttpManager::clearRequestHeaders()
{
    m_headers.clear();
    ++m_session;
    m_reads.clear();
}

// Does more than test: for an ended session it also overwrites the last error, so that the failure
// callback that follows reads "session changed" and not the error of an older reply. The session
// passed in must be the value of m_session when the request was sent.
bool ZRQuoteHttpManager::isStale(quint64 session, const QString &requestId)
{
    if (session == m_session)
        return false;
    m_lastErrorText = QStringLiteral("session changed");
    m_lastErrorCode = 0;
    ZRLOG_WARN(Quote, "[HTTP - err] id={} reply of an ended login dropped", requestId);
    return true;
}

QString ZRQuoteHttpManager::lastErrorText() const
{
    return m_lastErrorText;
}

int ZRQuoteHttpManager::lastErrorCode() const
{
    return m_lastErrorCode;
}

// The API's method name is the URL path itself. The id is made anew for each call and so differs
// between two otherwise equal bodies; replies are not matched by it, since each handler already
// holds its own batch.
QJsonObject ZRQuoteHttpManager::buildEnvelope(const QString &method, const QJsonObject &params)
{
    return QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                       {QStringLiteral("method"), method},
                       {QStringLiteral("params"), params},
                       {QStringLiteral("id"), QString::number(QDateTime::currentMSecsSinceEpoch())}};
}

// Works on a copy, so the stored headers keep both names. They are removed because send sets them
// per request: a stored X-request-id would otherwise replace the id that the log lines show, and a
// stored Content-Type would also go out with GET requests. The names are compared with case.
QMap<QString, QString> ZRQuoteHttpManager::commonHeaders() const
{
    QMap<QString, QString> headers = m_headers;
    headers.remove(QStringLiteral("Content-Type"));
    headers.remove(QStringLiteral("X-request-id"));
    return headers;
}

// On failure the reason is in the last error with code 0, and *url is untouched. The caller still
// has to run its callback with false, as doGet and doPost do.
bool ZRQuoteHttpManager::buildUrl(const QString &path, const QMap<QString, QString> &query, QString *url)
{
    QString error;
    const std::optional<QString> built = ZRQuoteUrl::build(marketApiBase(), path, query, &error);
    if (!built) {
        m_lastErrorText = error;
        m_lastErrorCode = 0;
        ZRLOG_ERROR(Quote, "[HTTP - err] {}", error);
        return false;
    }
    *url = *built;
    return true;
}

// For a URL that cannot be built, the callback runs here, before doGet returns; in the other case
// it runs when the reply comes. Callers must be ready for both.
void ZRQuoteHttpManager::doGet(const QString &requestId, const QString &path, const QMap<QString, QString> &params,
                               ReplyCallback cb, int timeoutMs)
{
    QString url;
    if (!buildUrl(path, params, &url)) {
        cb(false, QJsonValue());
        return;
    }
    // The URL already holds the query, so it tells reads apart without the parameters. It is
    // filled in last for a reason: it may contain escapes such as %20, and a further arg call
    // would take those for place markers and replace them. The timeout is part of the key because
    // joined callers wait under the first one's timeout.
    const QString shareKey = QStringLiteral("GET %1 %2").arg(timeoutMs).arg(url);
    send(requestId, path, QStringLiteral("GET"), url, {}, QLatin1Char('{') + ZRQuoteUrl::joinQuery(params) + QLatin1Char('}'),
         shareKey, std::move(cb), timeoutMs);
}

// The sharing mode decides who may join. kSendAlone gives an empty key, which ZRInFlightReads
// neither finds nor stores, so each call becomes a request of its own; writes need this, as two
// equal writes are two changes. kShareAsBrief marks the key, so that its reads form batches apart
// from other posts to the same path.
void ZRQuoteHttpManager::doPost(const QString &requestId, const QString &path, const QJsonObject &params,
                                ReplyCallback cb, int timeoutMs, EnSharing sharing)
{
    QString url;
    if (!buildUrl(path, {}, &url)) {
        cb(false, QJsonValue());
        return;
    }
    const QByteArray body = QJsonDocument(buildEnvelope(path, params)).toJson(QJsonDocument::Compact);
    // QJsonObject keeps its keys sorted, so callers that set the same parameters in another order
    // get the same text here and thus the same key.
    const QByteArray paramsJson = QJsonDocument(params).toJson(QJsonDocument::Compact);
    const QString logParams = QString::fromUtf8(cut(paramsJson));
    // The envelope's id differs per call; the parameters decide.
    const QString shareKey =
        sharing == EnSharing::kSendAlone
            ? QString()
            : QStringLiteral("POST%1 %2 %3 ")
                      .arg(sharing == EnSharing::kShareAsBrief ? QStringLiteral("/brief") : QString())
                      .arg(timeoutMs)
                      .arg(url)
                  + QString::fromUtf8(paramsJson);
    // With a timeout of 8000, a brief read has the key "POST/brief 8000 <url> {...}" and an
    // ordinary shared one "POST 8000 <url> {...}". The parameter text is added with + and not
    // through arg, because a "%1" inside it would otherwise be replaced.
    send(requestId, path, QStringLiteral("POST"), url, body, logParams, shareKey, std::move(cb), timeoutMs);
}

void ZRQuoteHttpManager::send(const QString &requestId, const QString &path, const QString &verb, const QString &url,
                              const QByteArray &body, const QString &logParams, const QString &shareKey,
                              ReplyCallback cb, int timeoutMs)
{
    // A read asked again and again (the brief card's and the chart's at every
    // push) logs once a second, then with its count.
    const QString logCause = verb + QLatin1Char(' ') + path + QLatin1Char(' ') + logParams;
    // std::move only offers the callback here: join takes it when it finds a batch and leaves it
    // whole when it does not, which is why it can be moved a second time into open below. After a
    // join nothing is sent, and the reply to the earlier request answers this caller too.
    if (const QString answering = m_reads.join(shareKey, std::move(cb)); !answering.isEmpty()) {
        ZRLOG_INFO_LIMITED(Quote, logCause, "[HTTP - req] {} {} id={} params={} answered by id={} in flight", verb,
                           path, requestId, logParams, answering);
        return;
    }
    // The batch must be open before the request goes out, since the reply handler keeps it. With
    // an empty key it is reachable through that handler alone.
    const ZRInFlightReads::BatchPtr batch = m_reads.open(shareKey, requestId, std::move(cb));
    // One queued call per turn is enough. The flag stops further reads of the same turn from
    // queueing more, and a turn in which nothing entered the table queues none.
    // Qt::QueuedConnection runs endSharingTurn when control is back in the event loop, after the
    // code that is asking now.
    if (!m_reads.isEmpty() && !m_turnEndQueued) {
        m_turnEndQueued = true;
        QMetaObject::invokeMethod(this, &ZRQuoteHttpManager::endSharingTurn, Qt::QueuedConnection);
    }
    const bool post = verb == QLatin1String("POST");
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    ZRHttpRequest request;
    request.url = url.toStdString();
    request.method = verb.toStdString();
    request.body = body.toStdString();
    request.timeoutMs = timeoutMs;
    if (post)
        request.headers["Content-Type"] = "application/json";
    request.headers["X-request-id"] = requestId.toStdString();
    // Added after the request's own headers. This is harmless to them because commonHeaders has
    // taken out the two names set above.
    const QMap<QString, QString> headers = commonHeaders();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.headers[it.key().toStdString()] = it.value().toStdString();

    ZRLOG_INFO_LIMITED(Quote, logCause, "[HTTP - req] {} {} id={} params={}", verb, path, requestId, logParams);

    // The network call can outlive this object, so the handler holds a QPointer, which turns null
    // on destruction, and keeps everything else it needs by value.
    QPointer<ZRQuoteHttpManager> self(this);
    ZRNetwork::requestRaw(request, [self, session = m_session, path, verb, post, batch, requestId, start,
                                    logCause](ZRHttpResponse r) {
        // With the manager gone the callbacks are dropped without being called; the batch is freed
        // together with this handler. A caller must not count on an answer after destroying the
        // manager.
        if (!self)
            return;
        // Checked before anything else, so that a reply of an ended login can neither set its own
        // error text nor reach the cache through a callback.
        if (self->isStale(session, requestId)) {
            self->answer(batch, false, QJsonValue());
            return;
        }
        const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - start;
        // The network layer itself reports a failure, so the body is not looked at. Code 0 marks
        // errors that did not come from the server's error object.
        if (!r.ok) {
            const QString error = QString::fromStdString(r.error);
            self->m_lastErrorText = (post ? QStringLiteral("网络错误: %1") : QStringLiteral("error: %1")).arg(error);
            self->m_lastErrorCode = 0;
            ZRLOG_ERROR_LIMITED(Quote, logCause, "[HTTP - err] {} {} id={} FAILED err={} time={}ms", verb, path,
                                requestId, error, elapsed);
            self->answer(batch, false, QJsonValue());
            return;
        }
        const QByteArray bytes = QByteArray::fromStdString(r.body);
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            // The failure must describe this reply, not an older one.
            self->m_lastErrorText = QStringLiteral("JSON parse error: %1").arg(parseError.errorString());
            self->m_lastErrorCode = 0;
            ZRLOG_ERROR_LIMITED(Quote, logCause, "[HTTP - err] {} {} id={} JSON parse error: {} time={}ms", verb,
                                path, requestId, parseError.errorString(), elapsed);
            self->answer(batch, false, QJsonValue());
            return;
        }
        // object() is empty when the reply is a JSON array. Such a reply has no "result" either
        // and takes the error branch below, with code 0.
        const QJsonObject top = doc.object();
        const auto result = top.constFind(QLatin1String("result"));
        // The presence of "result" alone decides on success. A result of null therefore counts as
        // ok, and the callbacks get a null value, from which toObject and toArray make empty
        // containers. The HTTP status is only logged.
        if (result == top.constEnd()) {
            const QJsonObject error = top.value(QLatin1String("error")).toObject();
            const int code = error.value(QLatin1String("code")).toInt();
            // An error object {"code": 17, "message": "busy"} leaves code 17 and the text "code=17
            // busy". fetchWatchList compares this code, so it has to be set before answer runs the
            // callbacks.
            self->m_lastErrorCode = code;
            self->m_lastErrorText =
                QStringLiteral("code=%1 %2").arg(code).arg(error.value(QLatin1String("message")).toString());
            ZRLOG_ERROR_LIMITED(Quote, logCause, "[HTTP - err] {} {} id={} rpc error: {} time={}ms", verb, path,
                                requestId, QString::fromUtf8(cut(QJsonDocument(error).toJson(QJsonDocument::Compact))),
                                elapsed);
            self->answer(batch, false, QJsonValue());
            return;
        }
        // Logged before the callbacks run, so the time is that of the request and leaves out what
        // the callers do with the data.
        ZRLOG_INFO_LIMITED(Quote, logCause, "[HTTP - rsp] {} {} id={} status={} time={}ms", verb, path, requestId,
                           r.status, elapsed);
        ZRLOG_DEBUG_LIMITED(Quote, logCause, "[HTTP - rsp] {} {} id={} body:{}", verb, path, requestId,
                            QString::fromUtf8(cut(bytes)));
        // top has to stay alive until answer returns, as the iterator points into it; answer runs
        // the callbacks within this call, so it does.
        self->answer(batch, true, result.value());
    });
}

// Runs once the turn that sent the reads is over. Clearing the table closes the batches to
// newcomers only: their reply handlers hold them by shared pointer and still answer the callers
// that joined. The flag goes down so that the next read can queue this call again.
void ZRQuoteHttpManager::endSharingTurn()
{
    m_turnEndQueued = false;
    m_reads.clear();
}

// Runs the batch's callbacks one after another, in the order in which they joined. Each may do
// anything, such as start new reads, end the login or destroy the manager, so the state is taken
// before the loop and checked again in each round.
void ZRQuoteHttpManager::answer(const ZRInFlightReads::BatchPtr &batch, bool ok, const QJsonValue &value)
{
    // Copied at the start because a callback can fail a read of its own at once, for instance
    // through buildUrl, and so overwrite the members.
    const QString errorText = m_lastErrorText;
    const int errorCode = m_lastErrorCode;
    const quint64 session = m_session;
    QPointer<ZRQuoteHttpManager> self(this);
    // close empties the batch and returns the callbacks by value, so the loop runs over a list of
    // its own. A callback that asks for the same read again opens a new batch and does not
    // lengthen this one; a second answer for this batch would find nobody.
    for (const ReplyCallback &cb : m_reads.close(batch)) {
        // The fetch methods capture a bare this in their callbacks. That works because of this
        // test, which runs before each callback and also catches a manager destroyed by the one
        // before.
        if (!self)
            return;
        // An earlier caller may have ended the login: the later ones get no data of it.
        if (ok && isStale(session, batch->requestId())) {
            // Of three callers where the first clears the headers, the first has had its data,
            // while the second and third get false with "session changed" as the error.
            cb(false, QJsonValue());
            continue;
        }
        // A failure's callback reads this reply's error, whatever an earlier callback did meanwhile.
        if (!ok) {
            m_lastErrorText = errorText;
            m_lastErrorCode = errorCode;
        }
        // Nothing but the loop's own test of self may follow, since the callback can have
        // destroyed this object.
        cb(ok, value);
    }
}

// ---- quotes and status -------------------------------------------------------

void ZRQuoteHttpManager::fetchQuote(const QStringList &codes, QuotesCallback cb)
{
    // Asks for all codes in one post and passes on only quotes for codes that were asked for. The
    // result can be shorter than the list of codes and follows the order of the reply, so callers
    // have to match by code and not by index.
    doPost(newRequestId(), QStringLiteral("/market/v1/secu/quote"), {{QStringLiteral("codes"), toJsonArray(codes)}},
           [this, codes, cb = std::move(cb)](bool ok, const QJsonValue &value) {
               if (!ok) {
                   cb(false, {});
                   return;
               }
               const QJsonArray array = value.toArray();
               // A set, because each element of the reply is looked up in it; a code asked for
               // twice is no problem. The comparison is exact, case included.
               const QSet<QString> requested(codes.cbegin(), codes.cend());
               QList<ZRQuoteTick> quotes;
               for (qsizetype i = 0; i < array.size(); ++i) {
                   const QJsonObject o = array.at(i).toObject();
                   // An element is filed under the code it names; position only
                   // decides for an element that names none.
                   QString code = elementCode(o);
                   // If the second of two elements names no code, it gets the second code asked
                   // for. Past the end of codes the name stays empty and the element is dropped
                   // below.
                   if (code.isEmpty())
                       code = i < codes.size() ? codes.at(i) : QString();
                   if (code.isEmpty() || !requested.contains(code))
                       continue;
                   const ZRQuoteTick quote = ZRQuoteTick::fromJson(code, o);
                   // Stored before the callback runs, so a caller that reads the cache instead of
                   // the list finds the new quotes.
                   m_cache->putHttpQuote(quote.code, quote);
                   quotes << quote;
               }
               cb(true, quotes);
           },
           kPostTimeoutMs);
}

void ZRQuoteHttpManager::fetchBriefQuote(const QStringList &codes, BriefQuotesCallback cb)
{
    // The same path and parameters as fetchQuote, but read into briefs. The sharing mode gives
    // these reads a key of their own, so they wait together with other brief reads and do not join
    // a batch of another mode.
    doPost(newRequestId(), QStringLiteral("/market/v1/secu/quote"), {{QStringLiteral("codes"), toJsonArray(codes)}},
           [this, codes, cb = std::move(cb)](bool ok, const QJsonValue &value) {
               if (!ok) {
                   cb(false, {});
                   return;
               }
               QList<ZRBriefQuote> briefs;
               for (const QJsonValue &v : value.toArray()) {
                   const QJsonObject o = v.toObject();
                   const QString code = elementCode(o);
                   // Unlike in fetchQuote, the position does not help here: an element that names
                   // no code is skipped.
                   if (code.isEmpty() || !codes.contains(code))
                       continue;
                   const ZRBriefQuote brief = ZRBriefQuote::fromJson(o, code);
                   m_cache->putHttpBriefQuote(code, brief);
                   // The same element also gives the session slice, which is merged into the cache
                   // under the same code; the caller's list holds the brief only.
                   m_cache->mergeSessionSlice(code, ZRQuoteSessionSlice::fromJson(o));
                   briefs << brief;
               }
               cb(true, briefs);
           },
           kPostTimeoutMs, EnSharing::kShareAsBrief);
}

void ZRQuoteHttpManager::fetchGroupQuote(const QString &code, GroupQuoteCallback cb)
{
    // The empty fields array is sent on purpose as part of the parameters and so is also part of
    // the share key.
    const QJsonObject params{{QStringLiteral("code"), code}, {QStringLiteral("fields"), QJsonArray()}};
    doPost(newRequestId(), QStringLiteral("/market/v2/group/quote"), params,
           [this, code, cb = std::move(cb)](bool ok, const QJsonValue &value) {
               if (!ok) {
                   ZRLOG_ERROR(Quote, "[groupQuote] request failed code={}", code);
                   cb(false, ZRGroupQuote());
                   return;
               }
               const QJsonObject o = value.toObject();
               const ZRGroupQuote group = ZRGroupQuote::fromJson(o, code);
               // One reply feeds up to three cache entries: the quote, its session slice and the
               // broker queue. Quote and slice are filed under the code that the parsed group
               // carries. The slice is read from the nested "quote" object, not from the top of
               // the reply.
               m_cache->putHttpQuote(group.quote.code, group.quote);
               m_cache->mergeSessionSlice(group.quote.code,
                                          ZRQuoteSessionSlice::fromJson(o.value(QLatin1String("quote")).toObject()));
               // One filled side is enough to store the queue. With both sides empty the cached
               // queue stays as it was, so a group reply without brokers does not wipe what
               // fetchBrokerQueue stored.
               if (!group.brokerList.buyBrokers.isEmpty() || !group.brokerList.sellBrokers.isEmpty())
                   m_cache->putBrokerQueue(group.brokerList.code, group.brokerList);
               cb(true, group);
           },
           kPostTimeoutMs);
}

void ZRQuoteHttpManager::fetchSecuRealTime(const QString &code, RealTimeCallback cb)
{
    // The two numbers are read before ok is looked at so that the log line shows them in both
    // cases; on failure the value is null and both are 0.
    doGet(newRequestId(), QStringLiteral("/market/v1/secu/realTime"), {{QStringLiteral("code"), code}},
          [code, cb = std::move(cb)](bool ok, const QJsonValue &value) {
              const QJsonObject o = value.toObject();
              // Going through QVariant accepts a number as well as a numeric text: 93000 and
              // "93000" both give 93000. A text that is no number gives 0.
              const qint64 qtDate = o.value(QLatin1String("qtDate")).toVariant().toLongLong();
              const qint64 realTime = o.value(QLatin1String("realTime")).toVariant().toLongLong();
              ZRLOG_INFO_LIMITED(Quote, code, "[secu-realtime] code={} ok={} qtDate={} realTime={}", code, ok, qtDate,
                                 realTime);
              if (ok)
                  cb(true, qtDate, realTime);
              else
                  cb(false, 0, 0);
          },
          kGetTimeoutMs);
}

void ZRQuoteHttpManager::fetchSecuStatus(const QString &code, StatusCallback cb)
{
    // Reads the status of one security and hands it to the caller only; the cache is not touched,
    // in contrast to the market statuses below.
    doGet(newRequestId(), QStringLiteral("/market/v2/secu/status"), {{QStringLiteral("code"), code}},
          [cb = std::move(cb)](bool ok, const QJsonValue &value) {
              if (!ok) {
                  cb(false, ZRMarketStatus());
                  return;
              }
              cb(true, statusFromObject(value.toObject()));
          },
          kGetTimeoutMs);
}

// Sends one request per market and answers once, when the last of them is done. An empty list
// fails at once, since no reply would ever bring the countdown to its end.
void ZRQuoteHttpManager::fetchMarketStatus(const QStringList &markets, StatusesCallback cb)
{
    if (markets.isEmpty()) {
        cb(false, {});
        return;
    }
    if (markets.size() == 1) {
        fetchOneMarketStatus(markets.first(), std::move(cb));
        return;
    }
    // Shared by the callbacks of all the requests and freed with the last of them. It lives
    // outside the manager, so it needs no member and two calls at the same time do not mix.
    struct Countdown
    {
        qsizetype pending;
        QList<ZRMarketStatus> statuses;
        StatusesCallback cb;
    };
    // pending starts at the full number before the first request goes out. A market whose URL
    // cannot be built calls back within the loop, and a count raised step by step could reach 0
    // too early.
    auto shared = std::make_shared<Countdown>(Countdown{markets.size(), {}, std::move(cb)});
    for (const QString &market : markets) {
        fetchOneMarketStatus(market, [shared](bool ok, const QList<ZRMarketStatus> &statuses) {
            if (ok)
                shared->statuses += statuses;
            // Of three markets where one fails and two bring a status each, the last callback
            // reports true with two statuses. Only when none brought any is the result false. The
            // statuses are in the order of arrival, not of markets, so match them by their market
            // field.
            if (--shared->pending == 0)
                shared->cb(!shared->statuses.isEmpty(), shared->statuses);
        });
    }
}

// Does for one market what doGet and send do for the other reads, but without a batch: two equal
// calls are two requests. The callback gets a list because one reply can describe several markets.
void ZRQuoteHttpManager::fetchOneMarketStatus(const QString &market, StatusesCallback cb)
{
    const QString requestId = newRequestId();
    const QMap<QString, QString> query{{QStringLiteral("mkt"), market}};
    const std::optional<QString> url =
        ZRQuoteUrl::build(marketApiBase(), QStringLiteral("/market/v2/exchange/status"), query);
    if (!url) {
        cb(false, {});
        return;
    }
    ZRHttpRequest request;
    request.url = url->toStdString();
    request.headers["X-request-id"] = requestId.toStdString();
    const QMap<QString, QString> headers = commonHeaders();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.headers[it.key().toStdString()] = it.value().toStdString();
    ZRLOG_INFO(Quote, "[HTTP] GET exchange/status id={} params={{{}}}", requestId, ZRQuoteUrl::joinQuery(query));

    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    QPointer<ZRQuoteHttpManager> self(this);
    // The session is copied at sending, as in send, so that a reply arriving after the login has
    // ended is refused before it can touch the cache.
    ZRNetwork::requestRaw(request, [self, session = m_session, market, requestId, start,
                                    cb = std::move(cb)](ZRHttpResponse r) {
        if (!self)
            return;
        if (self->isStale(session, requestId)) {
            cb(false, {});
            return;
        }
        const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - start;
        if (!r.ok) {
            ZRLOG_ERROR(Quote, "[HTTP] GET exchange/status id={} FAILED err={} time={}ms", requestId, r.error, elapsed);
            cb(false, {});
            return;
        }
        const QByteArray bytes = QByteArray::fromStdString(r.body);
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            ZRLOG_ERROR(Quote, "[HTTP] GET exchange/status id={} JSON parse error: {} time={}ms", requestId,
                        parseError.errorString(), elapsed);
            cb(false, {});
            return;
        }
        const QJsonObject top = doc.object();
        if (top.contains(QLatin1String("error"))) {
            cb(false, {});
            return;
        }
        QJsonObject data = top.value(QLatin1String("result")).toObject();
        // The reply may carry its data under "result" or directly at the top; a missing or empty
        // "result" selects the top object.
        if (data.isEmpty())
            data = top;
        QList<ZRMarketStatus> statuses;
        const QString statusText = data.value(QLatin1String("status")).toString();
        // A status text directly in data means that the reply describes the one market asked for,
        // so the argument names it. Without such a text, data is read as a map from market to
        // entry: with keys "hk" and "us" it gives two statuses, each named by its key.
        if (!statusText.isEmpty()) {
            ZRMarketStatus s;
            s.market = market;
            s.statusType = data.value(QLatin1String("statusType")).toInt();
            s.newSession = zrSessionTypeFromStatus(statusText);
            s.qtTime = zrReadWhole(data, "qtTime");
            s.desc = data.value(QLatin1String("desc")).toString();
            s.delay = data.value(QLatin1String("delay")).toBool();
            statuses << s;
        } else {
            for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
                const QJsonObject entry = it.value().toObject();
                if (entry.value(QLatin1String("status")).isNull())
                    continue;
                ZRMarketStatus s;
                s.market = it.key();
                s.statusType = entry.value(QLatin1String("statusType")).toInt();
                s.newSession = zrSessionTypeFromStatus(entry.value(QLatin1String("status")).toString());
                s.qtTime = zrReadWhole(entry, "qtTime");
                statuses << s;
            }
        }
        ZRLOG_INFO(Quote, "[HTTP - rsp] GET exchange/status id={} status={} time={}ms", requestId, r.status, elapsed);
        ZRLOG_DEBUG(Quote, "[HTTP - rsp] GET exchange/status id={} body:{}", requestId, QString::fromUtf8(cut(bytes)));
        // The store, its choice rules and the session-change announcement that
        // follows a fetch all read what is stored here.
        for (const ZRMarketStatus &s : std::as_const(statuses))
            self->m_cache->putMarketStatus(s.market, s, true);
        // Called after the statuses are stored, so a caller can read the cache at once. The list
        // may be empty although ok is true.
        cb(true, statuses);
    });
}

// ---- charts, ticks, order book, brokers ----------------------------------------

void ZRQuoteHttpManager::fetchKline(const QString &code, ZRKlineType type, ZRAdjustType adjust, qint64 time, int num,
                                   KlineCallback cb)
{
    // type and adjust travel as names made by the kline helpers, while time and num go out
    // unchanged. No check is made here on num, so its range is up to the caller and the server.
    const QJsonObject params{{QStringLiteral("code"), code},
                             {QStringLiteral("ktype"), zrKlineTypeName(type)},
                             {QStringLiteral("time"), time},
                             {QStringLiteral("num"), num},
                             {QStringLiteral("right"), zrKlineAdjustName(adjust)}};
    // The bars go to the caller alone and are not cached here. kSendAlone makes each call a
    // request of its own, even if an equal one was sent in the same turn.
    doPost(newRequestId(), QStringLiteral("/market/v1/kline"), params,
           [code, type, adjust, cb = std::move(cb)](bool ok, const QJsonValue &value) {
               if (!ok) {
                   cb(false, ZRKlineData());
                   return;
               }
               const QJsonObject o = value.toObject();
               ZRKlineData data;
               // Code, type and adjust come from the request and not from the reply, so the caller
               // can tell which chart the data belongs to.
               data.code = code;
               data.type = type;
               data.adjust = adjust;
               // Passed on as received next to the whole-number prices; no price is scaled here.
               // The bars keep the order of the reply.
               data.power = o.value(QLatin1String("power")).toInt();
               data.total = o.value(QLatin1String("total")).toInt();
               for (const QJsonValue &v : o.value(QLatin1String("data")).toArray()) {
                   const QJsonObject bar = v.toObject();
                   ZRKlineItem item;
                   item.time = zrReadWhole(bar, "time");
                   item.open = zrReadWhole(bar, "open");
                   item.close = zrReadWhole(bar, "close");
                   item.high = zrReadWhole(bar, "high");
                   item.low = zrReadWhole(bar, "low");
                   item.vol = zrReadWhole(bar, "vol");
                   item.turnover = zrReadWhole(bar, "turnover");
                   data.list << item;
               }
               cb(true, data);
           },
           kPostTimeoutMs, EnSharing::kSendAlone);
}

void ZRQuoteHttpManager::fetchMinute(const QString &code, int num, MinutesCallback cb, const QString &ts)
{
    // The smallest of the three minute reads: it returns the points of one day only and stores
    // them one by one as minute points.
    doGet(newRequestId(), QStringLiteral("/market/v1/day_min"), dayMinuteQuery(code, num, ts),
          [this, code, ts, cb = std::move(cb)](bool ok, const QJsonValue &value) {
              if (!ok) {
                  // The last error still belongs to this reply, because answer sets it again right
                  // before each failed callback.
                  ZRLOG_ERROR(Quote, "[HTTP - err] day_min code={} ts={} err={}", code, ts, m_lastErrorText);
                  cb(false, {});
                  return;
              }
              const QJsonArray days = value.toObject().value(QLatin1String("min")).toArray();
              QList<ZRMinuteData> points;
              // last() on an empty array is not allowed, hence the test. The day taken is the last
              // in the reply's own order; dates are not compared here. Without days the caller
              // gets true and an empty list.
              if (!days.isEmpty()) {
                  for (const QJsonValue &v : days.last().toObject().value(QLatin1String("data")).toArray())
                      points << ZRMinuteData::fromJson(v.toObject());
                  for (const ZRMinuteData &p : std::as_const(points))
                      m_cache->appendMinutePoint(code, p);
              }
              cb(true, points);
          },
          kGetTimeoutMs);
}

void ZRQuoteHttpManager::fetchDayMinute(const QString &code, int num, DayMinuteCallback cb, const QString &ts)
{
    // Returns the newest day but stores all the days of the reply. They are first merged by date,
    // then sorted by time, then cached, and the points of the newest one are also added to the
    // minute points.
    doGet(newRequestId(), QStringLiteral("/market/v1/day_min"), dayMinuteQuery(code, num, ts),
          [this, code, num, ts, cb = std::move(cb)](bool ok, const QJsonValue &value) {
              if (!ok) {
                  ZRLOG_ERROR(Quote, "[HTTP - err] day_min code={} ts={} err={}", code, ts, m_lastErrorText);
                  cb(false, ZRHistoryMinData());
                  return;
              }
              const QJsonArray raw = value.toObject().value(QLatin1String("min")).toArray();
              // Days of one date make one day; the first of them gives its fields.
              QMap<qint64, ZRHistoryMinData> days;
              for (const QJsonValue &v : raw) {
                  ZRHistoryMinData parsed = ZRHistoryMinData::fromJson(v.toObject());
                  const auto same = days.find(parsed.date);
                  // The first entry of a date is kept whole and later ones add only their points.
                  // If the dates run A, B, A, the result is two days, where A holds the points of
                  // the first entry followed by those of the third.
                  if (same == days.end())
                      days.insert(parsed.date, std::move(parsed));
                  else
                      same->data += parsed.data;
              }
              // Only a request with an explicit ts is logged in this detail: for each raw day its
              // date and number of points, before merging, such as "<date>:n240".
              if (!ts.isEmpty()) {
                  QStringList parsed;
                  for (const QJsonValue &v : raw)
                      parsed << QStringLiteral("%1:n%2")
                                    .arg(zrReadWhole(v.toObject(), "date"))
                                    .arg(v.toObject().value(QLatin1String("data")).toArray().size());
                  ZRLOG_INFO(Quote, "[day_min] code={} ts='{}' num={} rawMins={} parsed[{}]", code, ts, num,
                             raw.size(), parsed.join(QLatin1Char(',')));
              }
              // The earlier days are kept too: until the newest day's session
              // starts the chart shows the day before it.
              for (ZRHistoryMinData &day : days) {
                  // Needed because merged parts are simply put one after the other. The sort is
                  // stable, so points of the same time keep the order in which the reply gave
                  // them.
                  std::stable_sort(day.data.begin(), day.data.end(),
                                   [](const ZRMinuteData &a, const ZRMinuteData &b) { return a.time < b.time; });
                  m_cache->putDayMinute(code, day);
              }
              // QMap iterates by ascending key, so the last entry is the newest date, whatever the
              // order of the reply.
              const ZRHistoryMinData day = days.isEmpty() ? ZRHistoryMinData() : days.last();
              // An empty reply stores an empty day as well, so the cache is told about it. The
              // loop above has stored nothing in that case.
              if (days.isEmpty())
                  m_cache->putDayMinute(code, day);
              // Only the newest day feeds the minute points; the points of earlier days stay in
              // their day entries.
              for (const ZRMinuteData &p : std::as_const(day.data))
                  m_cache->appendMinutePoint(code, p);
              cb(true, day);
          },
          kGetTimeoutMs);
}

void ZRQuoteHttpManager::fetchDayMinutes(const QString &code, int num, DayMinutesCallback cb, const QString &ts)
{
    // Gives the days as the reply lists them: none are merged, sorted or left out, so a date that
    // comes twice stays twice. The whole list goes to the cache in one call, and no single minute
    // points are added.
    doGet(newRequestId(), QStringLiteral("/market/v1/day_min"), dayMinuteQuery(code, num, ts),
          [this, code, ts, cb = std::move(cb)](bool ok, const QJsonValue &value) {
              if (!ok) {
                  ZRLOG_ERROR(Quote, "[HTTP - err] day_min multi code={} ts={} err={}", code, ts, m_lastErrorText);
                  cb(false, {});
                  return;
              }
              QList<ZRHistoryMinData> days;
              for (const QJsonValue &v : value.toObject().value(QLatin1String("min")).toArray())
                  days << ZRHistoryMinData::fromJson(v.toObject());
              m_cache->putDayMinutes(code, days);
              cb(true, days);
          },
          kGetTimeoutMs);
}

// Reads one page of trades. An empty cursor asks for the first page; for the next one the caller
// passes the cursor of the page before. reachedEnd tells when to stop.
void ZRQuoteHttpManager::fetchTick(const QString &code, const QString &cursor, int count, ZRMinutePeriod period,
                                  TickPageCallback cb)
{
    // The first page is asked for with id "-1". The count is sent negative, so 50 goes out as
    // "-50"; it is widened to 64 bits first, because negating the smallest int would overflow.
    const QMap<QString, QString> query{{QStringLiteral("code"), code},
                                       {QStringLiteral("id"), cursor.isEmpty() ? QStringLiteral("-1") : cursor},
                                       {QStringLiteral("count"), QString::number(-qint64(count))},
                                       {QStringLiteral("ts"), periodName(period)}};
    const bool firstPage = cursor.isEmpty();
    doGet(newRequestId(), QStringLiteral("/market/v1/secu/tick"), query,
          [this, code, count, period, firstPage, cb = std::move(cb)](bool ok, const QJsonValue &value) {
              if (!ok) {
                  cb(false, ZRTickPage());
                  return;
              }
              const QJsonObject o = value.toObject();
              ZRTickPage page;
              page.power = o.value(QLatin1String("power")).toInt();
              for (const QJsonValue &v : o.value(QLatin1String("data")).toArray()) {
                  ZRTradeDetail tick = ZRTradeDetail::fromJson(v.toObject(), code);
                  // The period is set from the request after parsing, so all ticks of a page carry
                  // the period that was asked for.
                  tick.period = period;
                  page.ticks << tick;
              }
              // The id of the last tick in reply order is where the next page starts. An empty
              // page has an empty cursor, which would ask for the first page again, so callers
              // should look at reachedEnd first.
              page.cursor = page.ticks.isEmpty() ? QString() : QString::number(page.ticks.last().id);
              // A page shorter than asked for is the last: with count 50, 49 ticks give true and
              // 50 give false. If exactly 50 were left, one more call is needed, which returns an
              // empty page with reachedEnd true.
              page.reachedEnd = page.ticks.size() < count;
              // Later pages go to the caller only. The cache gets the first page's ticks one by
              // one, in the order of the reply.
              if (firstPage) {
                  for (const ZRTradeDetail &t : std::as_const(page.ticks))
                      m_cache->appendTick(code, t);
              }
              cb(true, page);
          },
          kGetTimeoutMs);
}

void ZRQuoteHttpManager::fetchOrderbook(const QString &code, OrderbookCallback cb)
{
    doGet(newRequestId(), QStringLiteral("/market/v2/secu/orderbook"), {{QStringLiteral("code"), code}},
          [this, code, cb = std::move(cb)](bool ok, const QJsonValue &value) {
              if (!ok) {
                  cb(false, ZROrderbook());
                  return;
              }
              const QJsonObject o = value.toObject();
              ZROrderbook book;
              // The code comes from the request, as the reply is not asked for it. The other
              // fields are copied one by one, and an absent one becomes 0.
              book.code = code;
              book.qtTime = zrReadWhole(o, "qtTime");
              book.qtDate = zrReadWhole(o, "qtDate");
              book.buyPct = o.value(QLatin1String("buyPct")).toDouble();
              book.sellPct = o.value(QLatin1String("sellPct")).toDouble();
              book.power = o.value(QLatin1String("power")).toInt();
              // Levels as the book gives them, a US level's venue included.
              book.buyOrders = zrReadList<ZROrderbookItem>(o, "buyOrders");
              book.sellOrders = zrReadList<ZROrderbookItem>(o, "sellOrders");
              // Stored through setOrderbook, whereas fetchDeepOrderbook uses putOrderbook. The two
              // are separate cache methods, so do not swap them without looking at what each does.
              m_cache->setOrderbook(code, book);
              cb(true, book);
          },
          kGetTimeoutMs);
}

void ZRQuoteHttpManager::fetchDeepOrderbook(const QString &code, int count, OrderbookCallback cb)
{
    // count is the number of levels asked for. It is part of the URL, so reads with different
    // counts do not share a reply. Parsing is left to ZROrderbook::fromJson, which gets the
    // requested code.
    doGet(newRequestId(), QStringLiteral("/market/v1/secu/deeporderbook"),
          {{QStringLiteral("code"), code}, {QStringLiteral("count"), QString::number(count)}},
          [this, code, cb = std::move(cb)](bool ok, const QJsonValue &value) {
              if (!ok) {
                  cb(false, ZROrderbook());
                  return;
              }
              const ZROrderbook book = ZROrderbook::fromJson(value.toObject(), code);
              m_cache->putOrderbook(code, book);
              cb(true, book);
          },
          kGetTimeoutMs);
}

void ZRQuoteHttpManager::fetchBrokerQueue(const QString &code, BrokerQueueCallback cb)
{
    doPost(newRequestId(), QStringLiteral("/market/v2/secu/broker"), {{QStringLiteral("code"), code}},
           [this, code, cb = std::move(cb)](bool ok, const QJsonValue &value) {
               if (!ok) {
                   cb(false, ZRBrokerQueue());
                   return;
               }
               QJsonObject o = value.toObject();
               // The queue may come wrapped in "brokerList" or directly as the result; only an
               // object under that key replaces the outer one.
               if (o.value(QLatin1String("brokerList")).isObject())
                   o = o.value(QLatin1String("brokerList")).toObject();
               const ZRBrokerQueue queue = ZRBrokerQueue::fromJson(o, code);
               // Stored even if both sides are empty, unlike in fetchGroupQuote: this read asks
               // for the queue itself, so an empty one is an answer.
               m_cache->putBrokerQueue(code, queue);
               cb(true, queue);
           },
           kPostTimeoutMs);
}

void ZRQuoteHttpManager::fetchBrokerNames(BrokerNamesCallback cb)
{
    // Takes no parameters, so all calls of one turn have the same key and share one request. The
    // names are not kept here; a caller that needs them later has to hold them.
    doGet(newRequestId(), QStringLiteral("/market/v1/broker/name"), {},
          [cb = std::move(cb)](bool ok, const QJsonValue &value) {
              if (!ok) {
                  cb(false, {});
                  return;
              }
              QList<ZRBrokerNameItem> names;
              for (const QJsonValue &v : zrExtractJsonList(value))
                  names << ZRBrokerNameItem::fromJson(v.toObject());
              cb(true, names);
          },
          kGetTimeoutMs);
}

// ---- ranks, options, warrants, lists -------------------------------------------

void ZRQuoteHttpManager::fetchQuoteList(const QString &path, const QJsonObject &params, int timeoutMs,
                                        QuotesCallback cb)
{
    // The common path of the list reads below: they differ only in path, parameters and timeout.
    // The ticks go to the caller and not to the cache, and a reply in none of the known list
    // shapes gives true with an empty list.
    doPost(newRequestId(), path, params,
           [cb = std::move(cb)](bool ok, const QJsonValue &value) {
               if (!ok) {
                   cb(false, {});
                   return;
               }
               cb(true, quoteTicks(zrExtractJsonList(value)));
           },
           timeoutMs);
}

void ZRQuoteHttpManager::fetchPrePostRank(const QString &listCode, const QString &sortField, int start, int count,
                                         QuotesCallback cb)
{
    // Fixed values fill the parameters that callers cannot choose: the order is always "desc", and
    // lever and class are sent as empty texts instead of being left out.
    const QJsonObject params{{QStringLiteral("f"), sortField},     {QStringLiteral("sort"), QStringLiteral("desc")},
                             {QStringLiteral("start"), start},     {QStringLiteral("count"), count},
                             {QStringLiteral("code"), listCode},   {QStringLiteral("lever"), QString()},
                             {QStringLiteral("class"), QString()}, {QStringLiteral("allData"), 0}};
    fetchQuoteList(QStringLiteral("/market/v1/rank"), params, kPostTimeoutMs, std::move(cb));
}

void ZRQuoteHttpManager::fetchNightRank(const QString &sortField, int start, int count, QuotesCallback cb)
{
    // The night ranking is the same request with a fixed list code.
    fetchPrePostRank(QStringLiteral("usNightQuote"), sortField, start, count, std::move(cb));
}

// Translates a rank type into a path, a sort field and an optional key. "totalOpenInterest" asks
// /optmarket/v1/stock_rank with f "inv" and key "all"; "turnover" asks /optmarket/v1/opt_rank with
// f "turnover" and no key.
void ZRQuoteHttpManager::fetchOptionRank(const QString &rankType, int start, int count, QuotesCallback cb)
{
    struct Rank
    {
        const char *type;
        const char *path;
        const char *f;
        const char *key;
    };
    // The first column is compared with rankType exactly, case included. Path and f must not be
    // null, since both are sent for each row; a null key means that the parameter is left out.
    static constexpr Rank kRanks[] = {
        {"earningsBefore", "/optmarket/v1/stock_rank", "vol", "pubDateBefore"},
        {"earningsAfter", "/optmarket/v1/stock_rank", "vol", "pubDateAfter"},
        {"totalVolume", "/optmarket/v1/stock_rank", "vol", "all"},
        {"totalOpenInterest", "/optmarket/v1/stock_rank", "inv", "all"},
        {"turnover", "/optmarket/v1/opt_rank", "turnover", nullptr},
        {"openInterest", "/optmarket/v1/opt_rank", "openInterest", nullptr},
        {"openInterestIncrease", "/optmarket/v1/opt_rank", "positionInr", nullptr},
        {"openInterestDecrease", "/optmarket/v1/opt_rank", "positionRed", nullptr},
    };
    // Stays in force for a rankType that the table does not list: the option ranking by "vol",
    // without a key. An unknown type is therefore not an error.
    Rank rank{nullptr, "/optmarket/v1/opt_rank", "vol", nullptr};
    for (const Rank &r : kRanks) {
        if (rankType == QLatin1String(r.type)) {
            rank = r;
            break;
        }
    }
    QJsonObject params{{QStringLiteral("f"), QLatin1String(rank.f)},
                       {QStringLiteral("sort"), QStringLiteral("desc")},
                       {QStringLiteral("start"), start},
                       {QStringLiteral("count"), count}};
    if (rank.key)
        params.insert(QStringLiteral("key"), QLatin1String(rank.key));
    fetchQuoteList(QLatin1String(rank.path), params, kPostTimeoutMs, std::move(cb));
}

void ZRQuoteHttpManager::fetchOptionChain(const QString &targetCode, QuotesCallback cb)
{
    doPost(newRequestId(), QStringLiteral("/optmarket/v1/opt_chain"), {{QStringLiteral("targetCode"), targetCode}},
           [cb = std::move(cb)](bool ok, const QJsonValue &value) {
               if (!ok) {
                   cb(false, {});
                   return;
               }
               const QJsonObject o = value.toObject();
               // The calls come first, then the puts, each in the order of the reply. A missing
               // list counts as empty, so a chain with only one side still succeeds.
               QJsonArray joined = o.value(QLatin1String("callList")).toArray();
               for (const QJsonValue &v : o.value(QLatin1String("putList")).toArray())
                   joined.append(v);
               cb(true, quoteTicks(joined));
           },
           kPostTimeoutMs);
}

void ZRQuoteHttpManager::fetchOptionExpiryRank(const QJsonObject &params, QuotesCallback cb)
{
    // The parameters go out as the caller built them; the ranking's fields and paging are not
    // checked or completed here.
    fetchQuoteList(QStringLiteral("/optmarket/v1/expiry_rank"), params, kPostTimeoutMs, std::move(cb));
}

void ZRQuoteHttpManager::fetchOptionTickAnomaly(const QJsonObject &params, QuotesCallback cb)
{
    fetchQuoteList(QStringLiteral("/optmarket/v1/tick/anomaly"), params, kPostTimeoutMs, std::move(cb));
}

void ZRQuoteHttpManager::fetchOptionQuote(const QStringList &codes, QuotesCallback cb)
{
    // Has its own path and, unlike fetchQuote, does not compare the reply with codes or store the
    // quotes; what the server returns is what the caller gets.
    fetchQuoteList(QStringLiteral("/optmarket/v1/secu/quote"), {{QStringLiteral("codes"), toJsonArray(codes)}},
                   kPostTimeoutMs, std::move(cb));
}

void ZRQuoteHttpManager::fetchOptionMarketOverview(RawCallback cb)
{
    fetchRawGet(QStringLiteral("/optmarket/v1/overview"), {}, std::move(cb));
}

void ZRQuoteHttpManager::fetchOptionMarketStatus(StatusesCallback cb)
{
    // Expects the result itself to be an array; any other shape gives true with an empty list.
    // These statuses are not put into the cache, unlike those of fetchMarketStatus.
    doGet(newRequestId(), QStringLiteral("/optmarket/v1/exchange/status"), {},
          [cb = std::move(cb)](bool ok, const QJsonValue &value) {
              if (!ok) {
                  cb(false, {});
                  return;
              }
              QList<ZRMarketStatus> statuses;
              for (const QJsonValue &v : value.toArray())
                  statuses << statusFromObject(v.toObject());
              cb(true, statuses);
          },
          kGetTimeoutMs);
}

void ZRQuoteHttpManager::fetchWarrantList(const QString &code, QuotesCallback cb)
{
    // Start and count are fixed, so the caller gets one page of 20 at most and has no way to ask
    // for the next.
    const QJsonObject params{{QStringLiteral("code"), code}, {QStringLiteral("start"), 1}, {QStringLiteral("count"), 20}};
    fetchQuoteList(QStringLiteral("/market/v1/warrant/filter"), params, kPostTimeoutMs, std::move(cb));
}

void ZRQuoteHttpManager::fetchRelatedQuote(const QStringList &codes, const QString &type, QuotesCallback cb)
{
    fetchQuoteList(QStringLiteral("/market/v1/secu/relatedQuote"),
                   {{QStringLiteral("codes"), toJsonArray(codes)}, {QStringLiteral("type"), type}}, kPostTimeoutMs,
                   std::move(cb));
}

void ZRQuoteHttpManager::fetchSparkline(const QStringList &codes, const QString &ts, QuotesCallback cb)
{
    // The only list read here with a timeout constant of its own. The timeout is also part of the
    // share key.
    fetchQuoteList(QStringLiteral("/market/v1/secu/sparkline"),
                   {{QStringLiteral("codes"), toJsonArray(codes)}, {QStringLiteral("ts"), ts}}, kSparklineTimeoutMs,
                   std::move(cb));
}

void ZRQuoteHttpManager::fetchUpDown(const QString &code, UpDownCallback cb)
{
    doGet(newRequestId(), QStringLiteral("/market/v1/secu/updown"), {{QStringLiteral("code"), code}},
          [cb = std::move(cb)](bool ok, const QJsonValue &value) {
              if (!ok) {
                  cb(false, 0, 0, 0);
                  return;
              }
              const QJsonObject o = value.toObject();
              // A count that is absent from the reply is passed on as 0, so the caller cannot tell
              // it from a real zero.
              cb(true, o.value(QLatin1String("raiseCnt")).toInt(), o.value(QLatin1String("fallCnt")).toInt(),
                 o.value(QLatin1String("equalCnt")).toInt());
          },
          kGetTimeoutMs);
}

// For callers that parse the reply themselves: they get the content of "result" unchanged, or
// false with a null value.
void ZRQuoteHttpManager::fetchRawGet(const QString &path, const QMap<QString, QString> &query, RawCallback cb)
{
    doGet(newRequestId(), path, query, [cb = std::move(cb)](bool ok, const QJsonValue &value) { cb(ok, value); },
          kGetTimeoutMs);
}

void ZRQuoteHttpManager::fetchRawPost(const QString &path, const QJsonObject &params, RawCallback cb, int timeoutMs)
{
    // Any path: it may be a write.
    postRaw(path, params, std::move(cb), timeoutMs, EnSharing::kSendAlone);
}

// Use this one only for a path that changes nothing on the server. Of two equal calls in one turn
// only the first is sent, so a write made through it could be carried out once instead of twice.
void ZRQuoteHttpManager::fetchReadPost(const QString &path, const QJsonObject &params, RawCallback cb, int timeoutMs)
{
    postRaw(path, params, std::move(cb), timeoutMs, EnSharing::kShareInFlight);
}

void ZRQuoteHttpManager::postRaw(const QString &path, const QJsonObject &params, RawCallback cb, int timeoutMs,
                                 EnSharing sharing)
{
    doPost(newRequestId(), path, params, [cb = std::move(cb)](bool ok, const QJsonValue &value) { cb(ok, value); },
           timeoutMs, sharing);
}

// A version of 0 or more is sent along; a negative one means that the caller has no list yet, and
// the parameter is left out.
void ZRQuoteHttpManager::fetchWatchList(qint64 version, WatchListCallback cb)
{
    QMap<QString, QString> query;
    if (version >= 0)
        query.insert(QStringLiteral("version"), QString::number(version));
    ZRLOG_INFO(Quote, "[watchlist] fetchWatchList version={}", version);
    doGet(newRequestId(), QStringLiteral("/mystock/v1/watchlist"), query,
          [this, version, cb = std::move(cb)](bool ok, const QJsonValue &value) {
              if (!ok) {
                  // For a first load the server's "no watchlist" code is a normal answer and
                  // becomes true with empty groups. With version 5 the same code is a failure, so
                  // a caller that already has a list is not handed an empty one. The code read
                  // here is this reply's own, as answer restores it before the callback.
                  if (m_lastErrorCode == kWatchListFirstLoadCode && version < 0) {
                      ZRLOG_INFO(Quote, "[watchlist] server has no watchlist (302000), treat as empty on first load");
                      cb(true, ZRWatchListGroups());
                      return;
                  }
                  ZRLOG_ERROR(Quote, "[watchlist] fetchWatchList failed version={} err={}", version, m_lastErrorText);
                  cb(false, ZRWatchListGroups());
                  return;
              }
              const ZRWatchListGroups groups = ZRWatchListGroups::fromJson(value.toObject());
              qsizetype stocks = 0;
              for (const ZRSecuGroup &g : groups.parsedGroups)
                  stocks += g.stocks.size();
              // The uin is masked, and of the groups only sizes and counts appear at this level;
              // the full text is left to the debug line.
              ZRLOG_INFO(Quote, "[watchlist] parsed version={} uin={} groupsRawLen={} parsedGroups={} stocks={}",
                         groups.version, zr::maskSecret(groups.uin.toStdString()), groups.groupsRaw.size(),
                         groups.parsedGroups.size(), stocks);
              ZRLOG_DEBUG(Quote, "[watchlist] dump:\n{}", groups.toDisplayString());
              cb(true, groups);
          },
          kGetTimeoutMs);
}

// A write, hence kSendAlone: it neither joins an equal request nor lets one join it. groupsText
// travels as one JSON string and is not parsed here. On success the callback gets the version from
// the reply, on failure 0.
void ZRQuoteHttpManager::postWatchList(const QString &groupsText, qint64 version, VersionCallback cb)
{
    doPost(newRequestId(), QStringLiteral("/mystock/v1/watchlist/upd"),
           {{QStringLiteral("groups"), groupsText}, {QStringLiteral("version"), version}},
           [cb = std::move(cb)](bool ok, const QJsonValue &value) {
               if (!ok) {
                   cb(false, 0);
                   return;
               }
               // Versions past 2^31 are whole numbers too.
               cb(true, value.toObject().value(QLatin1String("version")).toInteger());
           },
           kPostTimeoutMs, EnSharing::kSendAlone);
}
