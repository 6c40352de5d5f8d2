/*
 * Stands in for the quote data service in widget tests: constructing it makes it the current
 * instance, after which it records subscriptions and requests and answers from data the test has
 * put in. Subscriptions and listener registrations are merely appended to m_calls. Requests end in
 * submit(), which gives them an id and hands m_requests a function that produces the answer, so
 * data is read when a request is answered and not when it is made. Answers come from two stores:
 * the per-type caches, which the getters read too, and m_answers, keyed by operation and code.
 * Changing a cache notifies no one; a test calls postPush() for that.
 */
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"

#include "ZRBizData/Quote/Kline/ZRKlineTypeNames.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <type_traits>

namespace {

// Carries the three counts as one value, since m_answers holds a single std::any per key and
// request() passes a single value to its callback.
struct FakeUpDown
{
    int rise = 0;
    int fall = 0;
    int equal = 0;
};

// One value for the two times, for the same reason as FakeUpDown.
struct FakeRealTime
{
    qint64 qtDate = 0;
    qint64 realTime = 0;
};

// The line break keeps operation and code apart, so two different pairs don't run together into
// one key. With an empty code the key is the operation's default answer, which answer() tries
// second.
QString fakeAnswerKey(const QString &op, const QString &code)
{
    return op + QLatin1Char('\n') + code;
}

// If a key occurs more than once, the value met last is kept, as QVariantMap::insert replaces.
QVariantMap fakeQueryParams(const IZRQuoteDataService::Query &query)
{
    QVariantMap out;
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// The cached entries of these keys, in the keys' order.
template<typename T>
QList<T> fakeCachedOf(const QHash<QString, T> &cache, const QStringList &keys)
{
    // Keys without an entry are skipped, so the result can be shorter than the key list and must
    // not be matched to it by index. A key given twice yields its entry twice.
    QList<T> out;
    for (const QString &key : keys) {
        const auto it = cache.constFind(key);
        if (it != cache.constEnd())
            out.append(*it);
    }
    return out;
}

// Gives the setters one rule: a value replaces the entry, nullopt removes it. A removed entry
// makes the getters report "not cached", which differs from a cached default value.
template<typename T>
void fakeSetOrRemove(QHash<QString, T> &cache, const QString &key, std::optional<T> value)
{
    if (value)
        cache.insert(key, std::move(*value));
    else
        cache.remove(key);
}

// Returns a copy, so the result stays valid when the test changes the cache afterwards.
template<typename T>
std::optional<T> fakeFind(const QHash<QString, T> &cache, const QString &key)
{
    const auto it = cache.constFind(key);
    return it != cache.constEnd() ? std::optional<T>(*it) : std::nullopt;
}

} // namespace

ZRFakeQuoteDataService::ZRFakeQuoteDataService()
{
    // From here on, code that asks for the service's instance gets this object, so a test
    // constructs it before the widget that needs it.
    setInstance(this);
}

ZRFakeQuoteDataService::~ZRFakeQuoteDataService()
{
    // Clears the instance just when it is still this object; a fake constructed later stays
    // registered when an earlier one goes away.
    if (instance() == this)
        setInstance(nullptr);
}

// Keeps the order in which the calls were made.
QList<ZRFakeCall> ZRFakeQuoteDataService::callsOf(const QString &op) const
{
    QList<ZRFakeCall> out;
    for (const ZRFakeCall &c : m_calls) {
        if (c.op == op)
            out.append(c);
    }
    return out;
}

QList<ZRFakeCall> ZRFakeQuoteDataService::pendingCalls() const
{
    // m_requests knows which ids are still unanswered, and m_calls holds their details; this joins
    // the two. The result follows the order of the calls, not that of the ids list.
    const QList<quint64> ids = m_requests.pendingIds();
    QList<ZRFakeCall> out;
    for (const ZRFakeCall &c : m_calls) {
        // An id of 0 marks a subscription or another recorded call that is not a request, and
        // those are never pending.
        if (c.requestId != 0 && ids.contains(c.requestId))
            out.append(c);
    }
    return out;
}

// Caches

void ZRFakeQuoteDataService::setQuote(const QString &code, std::optional<ZRQuoteTick> quote)
{
    // Passing nullopt makes the code uncached again. A request that is still pending sees the new
    // state, as it reads the cache when it is answered.
    fakeSetOrRemove(m_quotes, code, std::move(quote));
}

void ZRFakeQuoteDataService::setBriefQuote(const QString &code, std::optional<ZRBriefQuote> quote)
{
    fakeSetOrRemove(m_briefQuotes, code, std::move(quote));
}

void ZRFakeQuoteDataService::setQuoteSessionSlice(const QString &code, std::optional<ZRQuoteSessionSlice> slice)
{
    fakeSetOrRemove(m_sessionSlices, code, std::move(slice));
}

void ZRFakeQuoteDataService::setOrderbook(const QString &code, std::optional<ZROrderbook> book)
{
    fakeSetOrRemove(m_orderbooks, code, std::move(book));
}

void ZRFakeQuoteDataService::setBrokerQueue(const QString &code, std::optional<ZRBrokerQueue> queue)
{
    fakeSetOrRemove(m_brokerQueues, code, std::move(queue));
}

void ZRFakeQuoteDataService::setMarketStatus(const QString &market, std::optional<ZRMarketStatus> status)
{
    // Keyed by market, for example "us", not by security code.
    fakeSetOrRemove(m_marketStatuses, market, std::move(status));
}

void ZRFakeQuoteDataService::setTicks(const QString &code, const QList<ZRTradeDetail> &ticks)
{
    // An empty list removes the entry. Readers can't tell the difference, as getTicks() returns an
    // empty list for a missing code.
    fakeSetOrRemove(m_ticks, code, ticks.isEmpty() ? std::nullopt : std::optional(ticks));
}

void ZRFakeQuoteDataService::setMinute(const QString &code, const QList<ZRMinuteData> &points)
{
    fakeSetOrRemove(m_minutes, code, points.isEmpty() ? std::nullopt : std::optional(points));
}

void ZRFakeQuoteDataService::setDayMinutes(const QString &code, const QList<ZRHistoryMinData> &days)
{
    // The map sorts the days by date whatever order they come in, and of two days with the same
    // date the later one in the list wins. getDayMinutes() relies on this order to find the newest
    // days at the end.
    QMap<qint64, ZRHistoryMinData> byDate;
    for (const ZRHistoryMinData &day : days)
        byDate.insert(day.date, day);
    // Replaces all days of the code; they are not merged with those set before.
    fakeSetOrRemove(m_dayMinutes, code, byDate.isEmpty() ? std::nullopt : std::optional(byDate));
}

void ZRFakeQuoteDataService::setKline(const ZRKlineData &series)
{
    // The key is taken from the series itself, so its code, type and adjust must be filled in
    // before this call, or getKline() won't find it. This feeds getKline() alone; requestKline()
    // is answered by setKlineAnswer().
    m_klines.insert({series.code, series.type, series.adjust}, series);
}

void ZRFakeQuoteDataService::removeKline(const ZRKlineKey &key)
{
    m_klines.remove(key);
}

void ZRFakeQuoteDataService::setBrokerName(const QString &brokerId, const QString &name)
{
    m_brokerNames.insert(brokerId, name);
}

// Set answers

void ZRFakeQuoteDataService::setAnswer(const QString &op, const QString &code, std::any value)
{
    // The stored type must be exactly the one the request asks for, since std::any converts
    // nothing. The typed setters below take care of that, so prefer them to calling this directly.
    m_answers.insert(fakeAnswerKey(op, code), std::move(value));
}

// Tries the answer set for this code, then the operation's default under the empty code, and ends
// with a default-constructed T. A request nobody prepared thus still succeeds, with an empty
// value. Answers aren't used up: the same one serves each further request until it is replaced.
template<typename T>
T ZRFakeQuoteDataService::answer(const QString &op, const QString &code) const
{
    for (const QString &key : {fakeAnswerKey(op, code), fakeAnswerKey(op, QString())}) {
        const auto it = m_answers.constFind(key);
        if (it == m_answers.constEnd())
            continue;
        // The pointer form of any_cast gives null on a wrong type instead of throwing, so the loop
        // goes on to the default answer.
        if (const T *value = std::any_cast<T>(&*it))
            return *value;
    }
    return T();
}

void ZRFakeQuoteDataService::setKlineAnswer(const ZRKlineData &page, const QString &code)
{
    // Type, time, count and adjust play no part in the lookup, so one page answers any K-line
    // request for the code.
    setAnswer(QStringLiteral("requestKline"), code, page);
}

void ZRFakeQuoteDataService::setTickPageAnswer(const ZRTickPage &page, const QString &code)
{
    // The cursor isn't part of the key, so a test that pages on must set the next page between two
    // requests.
    setAnswer(QStringLiteral("requestTickPage"), code, page);
}

void ZRFakeQuoteDataService::setGroupQuoteAnswer(const ZRGroupQuote &group, const QString &code)
{
    setAnswer(QStringLiteral("requestGroupQuote"), code, group);
}

void ZRFakeQuoteDataService::setSecuStatusAnswer(const ZRMarketStatus &status, const QString &code)
{
    setAnswer(QStringLiteral("requestSecuStatus"), code, status);
}

void ZRFakeQuoteDataService::setOptionMarketStatusAnswer(const QList<ZRMarketStatus> &statuses)
{
    // This request carries no code, so its answer is stored under the empty one.
    setAnswer(QStringLiteral("requestOptionMarketStatus"), QString(), statuses);
}

void ZRFakeQuoteDataService::setUpDownAnswer(int rise, int fall, int equal, const QString &code)
{
    // Stored as FakeUpDown, the very type requestUpDown() reads back; both sides must change
    // together.
    setAnswer(QStringLiteral("requestUpDown"), code, FakeUpDown{rise, fall, equal});
}

void ZRFakeQuoteDataService::setSecuRealTimeAnswer(qint64 qtDate, qint64 realTime, const QString &code)
{
    setAnswer(QStringLiteral("requestSecuRealTime"), code, FakeRealTime{qtDate, realTime});
}

// For operations that go through quotesRequest(), where the code is the first of the request's
// codes. requestQuote() reads the quote cache and ignores what is set here.
void ZRFakeQuoteDataService::setQuotesAnswer(const QString &op, const QList<ZRQuoteTick> &quotes,
                                             const QString &code)
{
    setAnswer(op, code, quotes);
}

// The QJsonValue parameter converts an object or array on the way in, so the stored type is the
// one jsonRequest() asks for.
void ZRFakeQuoteDataService::setJsonAnswer(const QString &op, const QJsonValue &value, const QString &code)
{
    setAnswer(op, code, value);
}

// Watch list

void ZRFakeQuoteDataService::setWatchList(const QString &groupsText, qint64 version, const QString &uin)
{
    // Replaces text, version and uin together, whatever version was stored before.
    m_watchList = WatchListDoc{groupsText, version, uin};
}

void ZRFakeQuoteDataService::clearWatchList()
{
    m_watchList.reset();
}

QString ZRFakeQuoteDataService::watchListGroups() const
{
    // An empty text can mean no document or one with empty groups; the same goes for a version of
    // 0 below.
    return m_watchList ? m_watchList->groups : QString();
}

qint64 ZRFakeQuoteDataService::watchListVersion() const
{
    return m_watchList ? m_watchList->version : 0;
}

// Without a document the outcome depends on the version: -1 succeeds with empty groups, while 0 or
// higher fails. The error text is set in both cases. When there is a document it is returned
// whatever version was asked for.
void ZRFakeQuoteDataService::requestWatchList(qint64 version, WatchListCallback callback)
{
    // The document is looked at inside the answer function, so a list set while the request is
    // pending is the one delivered. __func__ gives the recorded operation this method's name.
    submit(call(__func__, {}, {{QStringLiteral("version"), version}}), [this, version, callback](bool ok) {
        ZRWatchListGroups groups;
        if (ok && !m_watchList) {
            m_lastWatchListError = QStringLiteral("code=302000 watchlist not found");
            ok = version < 0;
        } else if (ok) {
            groups = ZRWatchListGroups::fromJson({{QStringLiteral("version"), m_watchList->version},
                                                  {QStringLiteral("uin"), m_watchList->uin},
                                                  {QStringLiteral("groups"), m_watchList->groups}});
        }
        if (callback)
            callback(ok, groups);
    });
}

// Stores the groups if the given version is the stored one, and reports the new version. With
// version 5 stored, a post with 5 stores the text and reports 6, while a post with 4 changes
// nothing and reports failure with 0.
void ZRFakeQuoteDataService::postWatchList(const QString &groupsText, qint64 version, VersionCallback callback)
{
    const QVariantMap params{{QStringLiteral("groups"), groupsText}, {QStringLiteral("version"), version}};
    submit(call(__func__, {}, params), [this, groupsText, version, callback](bool ok) {
        // A forced conflict is counted down just when the request would otherwise succeed; one
        // answered with failure leaves the counter alone.
        const bool forced = ok && m_forcedWatchListConflicts > 0;
        if (forced)
            --m_forcedWatchListConflicts;
        // The version is compared when the request is answered. Of two posts made with the same
        // version, the first one answered raises it and the second then conflicts.
        if (forced || (ok && m_watchList && version != m_watchList->version)) {
            m_lastWatchListError = QStringLiteral("code=303002 version conflict");
            ok = false;
        }
        qint64 stored = 0;
        if (ok) {
            // The first post creates the document, and no version can conflict with it. Negative
            // versions count as 0 before the increment: posting with -1 reports 1, posting with 3
            // reports 4.
            if (!m_watchList)
                m_watchList = WatchListDoc{QString(), std::max<qint64>(version, 0), QString()};
            m_watchList->groups = groupsText;
            stored = ++m_watchList->version;
        }
        if (callback)
            callback(ok, stored);
    });
}

QString ZRFakeQuoteDataService::lastWatchListError() const
{
    // A later success doesn't reset the text, so read it after a failure rather than to find out
    // whether there was one.
    return m_lastWatchListError;
}

// Message 256

QByteArray ZRFakeQuoteDataService::pushJson(const QList<PushEvent> &events)
{
    // Writes an array even for a single event. An event without codes gets an empty array, which
    // quotePushNamesCode() takes as every code.
    QJsonArray array;
    for (const PushEvent &e : events) {
        array.append(QJsonObject{{QStringLiteral("topic"), e.topic},
                                 {QStringLiteral("eventSrc"), int(e.source)},
                                 {QStringLiteral("codes"), QJsonArray::fromStringList(e.codes)}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::shared_ptr<ZRMessageBody> ZRFakeQuoteDataService::pushBody(const QList<PushEvent> &events)
{
    auto body = std::make_shared<ZRMessageBody>();
    const QByteArray bytes = pushJson(events);
    body->set_exdata(bytes.constData(), size_t(bytes.size()));
    return body;
}

void ZRFakeQuoteDataService::postPush(const QString &topic, const QStringList &codes, EnPushEventSrc source,
                                      Delivery delivery)
{
    // Wraps the one event in a list, so both overloads build their body the same way.
    postPush(QList<PushEvent>{{topic, codes, source}}, delivery);
}

// With Delivery::Now the handlers have run by the time this returns, and the test can check at
// once. Otherwise the message is posted, and the test has to let it be delivered first.
void ZRFakeQuoteDataService::postPush(const QList<PushEvent> &events, Delivery delivery)
{
    if (delivery == Delivery::Now)
        IZRMessageDispatch::sendSync(kZRMsg_QuotePush, pushBody(events));
    else
        IZRMessageDispatch::postAsync(kZRMsg_QuotePush, pushBody(events));
}

// Recording and answering

ZRFakeCall ZRFakeQuoteDataService::call(const char *op, const Codes &codes, const QVariantMap &params) const
{
    // Just builds the record; appending it is left to the caller. The two ids stay 0 until
    // subscription() or submit() fills one in.
    ZRFakeCall c;
    c.op = QString::fromLatin1(op);
    c.codes = codes;
    c.params = params;
    return c;
}

void ZRFakeQuoteDataService::subscription(const char *op, quint64 subscriberId, const QString &topic,
                                          const Codes &codes, const QVariantMap &params)
{
    ZRFakeCall c = call(op, codes, params);
    c.subscriberId = subscriberId;
    // Takes the tag as it is now, so a tag set later doesn't alter earlier records. An id without
    // a tag gives an empty text.
    c.tag = m_tags.value(subscriberId);
    c.topic = topic;
    m_calls.append(std::move(c));
}

// Each request passes through here, with or without a callback, so callsOf() and pendingCalls()
// see them all.
void ZRFakeQuoteDataService::submit(ZRFakeCall call, ZRFakeRequests::Answer answer)
{
    call.requestId = m_requests.newId();
    const quint64 id = call.requestId;
    // Copied before the call is moved into the list, after which its fields can't be relied on.
    const QString op = call.op;
    // Recorded before it is handed over, so the call is already in the list should the answer come
    // at once.
    m_calls.append(std::move(call));
    m_requests.submit(id, op, std::move(answer));
}

// Joins a recorded call to its callback. The read function runs when the request is answered and
// only on success; on failure the callback gets false and a default-constructed value of the type
// that read returns. It captures this in most uses, so the object must outlive its pending
// requests.
template<typename Callback, typename Read>
void ZRFakeQuoteDataService::request(ZRFakeCall call, Callback callback, Read read)
{
    using Value = std::decay_t<decltype(read())>;
    if (!callback) {
        // Without a callback the request is still submitted, so a test can find, count and answer
        // it like the others.
        submit(std::move(call), [](bool) {});
        return;
    }
    submit(std::move(call), [callback = std::move(callback), read = std::move(read)](bool ok) {
        callback(ok, ok ? read() : Value());
    });
}

void ZRFakeQuoteDataService::jsonRequest(const char *op, const QString &code, const QVariantMap &params,
                                         JsonCallback callback)
{
    // The operation's name doubles as the answer key. Callers pass __func__, so a test must give
    // setJsonAnswer() the exact method name.
    const QString name = QString::fromLatin1(op);
    // An empty code is recorded as no codes, not as a list with one empty text.
    request(call(op, code.isEmpty() ? Codes() : Codes{code}, params), std::move(callback),
            [this, name, code] { return answer<QJsonValue>(name, code); });
}

void ZRFakeQuoteDataService::quotesRequest(const char *op, const Codes &codes, const QVariantMap &params,
                                           QuotesCallback callback)
{
    const QString name = QString::fromLatin1(op);
    // The first code selects the answer for the whole request; without codes this is empty and the
    // default answer applies.
    const QString code = codes.value(0);
    request(call(op, codes, params), std::move(callback),
            [this, name, code] { return answer<QList<ZRQuoteTick>>(name, code); });
}

// Subscriptions

quint64 ZRFakeQuoteDataService::generateSubscriberId()
{
    // Counts up, so no two subscribers of this object share an id.
    const quint64 id = ++m_lastSubscriberId;
    subscription(__func__, id, QString(), {});
    return id;
}

void ZRFakeQuoteDataService::setSubscriberTag(quint64 subscriberId, const QString &tag)
{
    // Stored before the call is recorded, so the record of this very call already carries the new
    // tag.
    m_tags.insert(subscriberId, tag);
    subscription(__func__, subscriberId, QString(), {});
}

void ZRFakeQuoteDataService::subscribeQuote(quint64 subscriberId, const Codes &codes)
{
    // Nothing but a record: no data is fetched, no push follows, and the caches answer for codes
    // that were never subscribed.
    subscription(__func__, subscriberId, QStringLiteral("qt"), codes);
}

void ZRFakeQuoteDataService::unsubscribeQuote(quint64 subscriberId, const Codes &codes)
{
    // Has the same topic as the subscription, so a test tells the two apart by op.
    subscription(__func__, subscriberId, QStringLiteral("qt"), codes);
}

void ZRFakeQuoteDataService::subscribeOptionQuote(quint64 subscriberId, const Codes &codes)
{
    // Option quotes have a topic of their own, and a test that looks for "qt" won't find them.
    subscription(__func__, subscriberId, QStringLiteral("qt_op"), codes);
}

void ZRFakeQuoteDataService::unsubscribeOptionQuote(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("qt_op"), codes);
}

void ZRFakeQuoteDataService::subscribePrePostQuote(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("pqt"), codes);
}

void ZRFakeQuoteDataService::unsubscribePrePostQuote(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("pqt"), codes);
}

void ZRFakeQuoteDataService::subscribeNightQuote(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("qt_nt"), codes);
}

void ZRFakeQuoteDataService::unsubscribeNightQuote(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("qt_nt"), codes);
}

void ZRFakeQuoteDataService::subscribeBriefQuote(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("mqt"), codes);
}

void ZRFakeQuoteDataService::unsubscribeBriefQuote(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("mqt"), codes);
}

void ZRFakeQuoteDataService::subscribeOrderbook(quint64 subscriberId, const Codes &codes)
{
    // The topic is the one a push must name for quotePushNamesCode() to match an order book
    // widget's code.
    subscription(__func__, subscriberId, QStringLiteral("ob"), codes);
}

void ZRFakeQuoteDataService::unsubscribeOrderbook(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("ob"), codes);
}

void ZRFakeQuoteDataService::subscribeTick(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("tk"), codes);
}

void ZRFakeQuoteDataService::unsubscribeTick(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("tk"), codes);
}

void ZRFakeQuoteDataService::subscribeMinute(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("min"), codes);
}

void ZRFakeQuoteDataService::unsubscribeMinute(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("min"), codes);
}

void ZRFakeQuoteDataService::subscribeBrokerQueue(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("bq"), codes);
}

void ZRFakeQuoteDataService::unsubscribeBrokerQueue(quint64 subscriberId, const Codes &codes)
{
    subscription(__func__, subscriberId, QStringLiteral("bq"), codes);
}

void ZRFakeQuoteDataService::subscribeMarketStatus(quint64 subscriberId, const Codes &markets)
{
    // The codes field holds markets here, such as "us".
    subscription(__func__, subscriberId, QStringLiteral("mkt"), markets);
}

void ZRFakeQuoteDataService::unsubscribeMarketStatus(quint64 subscriberId, const Codes &markets)
{
    subscription(__func__, subscriberId, QStringLiteral("mkt"), markets);
}

namespace {

// Puts the periods of one call into the single topic field, in the caller's order. Nothing is
// sorted or made unique, so a test has to expect the same order as the widget passes. An empty
// list gives an empty topic.
QString fakeKlineTopic(const QList<ZRKlineType> &types)
{
    QStringList names;
    for (ZRKlineType type : types)
        names.append(zrKlineTypeName(type));
    return names.join(QLatin1Char(','));
}

} // namespace

void ZRFakeQuoteDataService::subscribeKline(quint64 subscriberId, const QString &code,
                                            const QList<ZRKlineType> &types, ZRAdjustType adjust)
{
    // The adjustment is kept as a number under "adjust", so a test compares it with int(...) of
    // the enum value.
    subscription(__func__, subscriberId, fakeKlineTopic(types), {code}, {{QStringLiteral("adjust"), int(adjust)}});
}

void ZRFakeQuoteDataService::unsubscribeKline(quint64 subscriberId, const QString &code,
                                              const QList<ZRKlineType> &types, ZRAdjustType adjust)
{
    // Takes types and adjustment again, so a test can check that they match those of the
    // subscription.
    subscription(__func__, subscriberId, fakeKlineTopic(types), {code}, {{QStringLiteral("adjust"), int(adjust)}});
}

void ZRFakeQuoteDataService::subscribeTopic(quint64 subscriberId, const QString &topic, const Codes &codes)
{
    // The topic is passed on as given and isn't checked against the names used above.
    subscription(__func__, subscriberId, topic, codes);
}

void ZRFakeQuoteDataService::unsubscribeTopic(quint64 subscriberId, const QString &topic, const Codes &codes)
{
    subscription(__func__, subscriberId, topic, codes);
}

void ZRFakeQuoteDataService::unsubscribeAll()
{
    // Leaves tags and caches as they are; a test reads the call back from the list.
    m_calls.append(call(__func__));
}

void ZRFakeQuoteDataService::clearKlineDiskCache()
{
    // The series set with setKline() remain readable after this.
    m_calls.append(call(__func__));
}

void ZRFakeQuoteDataService::injectWsMessage(const QString &frame)
{
    // The frame is recorded unparsed and causes no push; use postPush() to deliver one.
    m_calls.append(call(__func__, {}, {{QStringLiteral("frame"), frame}}));
}

// Requests answered from the caches

void ZRFakeQuoteDataService::requestQuote(const Codes &codes, QuotesCallback callback, bool force)
{
    // Codes that aren't cached are left out of the answer, which still counts as successful. The
    // force flag is recorded but has no effect, here and in the requests below.
    request(call(__func__, codes, {{QStringLiteral("force"), force}}), std::move(callback),
            [this, codes] { return fakeCachedOf(m_quotes, codes); });
}

void ZRFakeQuoteDataService::requestBriefQuote(const Codes &codes, BriefQuotesCallback callback, bool force)
{
    request(call(__func__, codes, {{QStringLiteral("force"), force}}), std::move(callback),
            [this, codes] { return fakeCachedOf(m_briefQuotes, codes); });
}

void ZRFakeQuoteDataService::requestOrderbook(const QString &code, OrderbookCallback callback, bool force)
{
    // For an uncached code this answers true with a default order book, whereas getOrderbook()
    // returns nullopt.
    request(call(__func__, {code}, {{QStringLiteral("force"), force}}), std::move(callback),
            [this, code] { return m_orderbooks.value(code); });
}

void ZRFakeQuoteDataService::requestTick(const QString &code, int count, TicksCallback callback, bool force)
{
    // Goes through getTicks(), so count has the same meaning here: the last ticks of the list, and
    // none for 0.
    request(call(__func__, {code}, {{QStringLiteral("count"), count}, {QStringLiteral("force"), force}}),
            std::move(callback), [this, code, count] { return getTicks(code, count); });
}

void ZRFakeQuoteDataService::requestMinute(const QString &code, const QString &ts, int num, MinutesCallback callback)
{
    // The start and the number of days are just recorded; the answer is the whole cached list.
    request(call(__func__, {code}, {{QStringLiteral("ts"), ts}, {QStringLiteral("num"), num}}), std::move(callback),
            [this, code] { return getMinute(code); });
}

void ZRFakeQuoteDataService::requestMinuteCached(const QString &code, int num, MinutesCallback callback, bool force)
{
    // Same data as requestMinute(), recorded under its own operation name.
    request(call(__func__, {code}, {{QStringLiteral("num"), num}, {QStringLiteral("force"), force}}),
            std::move(callback), [this, code] { return getMinute(code); });
}

// Asks getDayMinutes() for one day, which is the last by date, and gives a default day if none is
// cached. Answering it therefore also adds one to the getDayMinutes read count.
void ZRFakeQuoteDataService::requestDayMinute(const QString &code, DayMinuteCallback callback, int num,
                                              const QString &ts)
{
    // The newest cached day.
    request(call(__func__, {code}, {{QStringLiteral("num"), num}, {QStringLiteral("ts"), ts}}), std::move(callback),
            [this, code] { return getDayMinutes(code, 1).value(0); });
}

void ZRFakeQuoteDataService::requestDayMinutes(const QString &code, DayMinutesCallback callback, int num,
                                               const QString &ts)
{
    // num limits the answer to the newest days, and 0 or less means all of them. ts is recorded
    // but doesn't move the range.
    request(call(__func__, {code}, {{QStringLiteral("num"), num}, {QStringLiteral("ts"), ts}}), std::move(callback),
            [this, code, num] { return getDayMinutes(code, num); });
}

void ZRFakeQuoteDataService::requestBrokerQueue(const QString &code, BrokerQueueCallback callback, bool force)
{
    request(call(__func__, {code}, {{QStringLiteral("force"), force}}), std::move(callback),
            [this, code] { return m_brokerQueues.value(code); });
}

void ZRFakeQuoteDataService::requestMarketStatus(const Codes &markets, StatusesCallback callback, bool force)
{
    // Markets without a cached status are missing from the list, so match the statuses by their
    // content and not by position.
    request(call(__func__, markets, {{QStringLiteral("force"), force}}), std::move(callback),
            [this, markets] { return fakeCachedOf(m_marketStatuses, markets); });
}

void ZRFakeQuoteDataService::requestDeepOrderbook(const QString &code, int depth, OrderbookCallback callback)
{
    // Returns the same cached book as requestOrderbook(), not cut to depth.
    request(call(__func__, {code}, {{QStringLiteral("depth"), depth}}), std::move(callback),
            [this, code] { return m_orderbooks.value(code); });
}

// Requests answered from set answers

void ZRFakeQuoteDataService::requestTickPage(const QString &code, const QString &cursor, int count,
                                             ZRMinutePeriod period, TickPageCallback callback)
{
    // Cursor, count and period can be checked in the record, but they don't select the page.
    const QVariantMap params{{QStringLiteral("cursor"), cursor},
                             {QStringLiteral("count"), count},
                             {QStringLiteral("period"), int(period)}};
    request(call(__func__, {code}, params), std::move(callback),
            [this, code] { return answer<ZRTickPage>(QStringLiteral("requestTickPage"), code); });
}

void ZRFakeQuoteDataService::requestKline(const QString &code, const QString &typeName, qint64 time, int count,
                                          KlineCallback callback, bool force, ZRAdjustType adjust)
{
    const QVariantMap params{{QStringLiteral("type"), typeName},   {QStringLiteral("time"), time},
                             {QStringLiteral("count"), count},     {QStringLiteral("force"), force},
                             {QStringLiteral("adjust"), int(adjust)}};
    // Doesn't look at the cached series: one put in with setKline() is not found here, and without
    // a set answer the caller gets an empty page.
    request(call(__func__, {code}, params), std::move(callback),
            [this, code] { return answer<ZRKlineData>(QStringLiteral("requestKline"), code); });
}

void ZRFakeQuoteDataService::requestGroupQuote(const QString &code, GroupQuoteCallback callback, bool force)
{
    request(call(__func__, {code}, {{QStringLiteral("force"), force}}), std::move(callback),
            [this, code] { return answer<ZRGroupQuote>(QStringLiteral("requestGroupQuote"), code); });
}

void ZRFakeQuoteDataService::requestSecuStatus(const QString &code, StatusCallback callback)
{
    // Independent of the status cache; setMarketStatus() has no influence on this answer.
    request(call(__func__, {code}), std::move(callback),
            [this, code] { return answer<ZRMarketStatus>(QStringLiteral("requestSecuStatus"), code); });
}

void ZRFakeQuoteDataService::requestOptionMarketStatus(StatusesCallback callback)
{
    // The key names the empty code, under which setOptionMarketStatusAnswer() stores the list.
    request(call(__func__), std::move(callback),
            [this] { return answer<QList<ZRMarketStatus>>(QStringLiteral("requestOptionMarketStatus"), QString()); });
}

void ZRFakeQuoteDataService::requestUpDown(const QString &code, UpDownCallback callback)
{
    // Spreads the stored value over the callback's separate arguments. A failed request arrives
    // here with a default FakeUpDown, so the caller gets three zeros.
    const auto unpack = [callback](bool ok, const FakeUpDown &v) {
        if (callback)
            callback(ok, v.rise, v.fall, v.equal);
    };
    // The wrapper around unpack is never empty, so request() doesn't notice a missing callback;
    // that is why unpack tests it itself.
    request(call(__func__, {code}), std::function<void(bool, const FakeUpDown &)>(unpack),
            [this, code] { return answer<FakeUpDown>(QStringLiteral("requestUpDown"), code); });
}

void ZRFakeQuoteDataService::requestSecuRealTime(const QString &code, RealTimeCallback callback)
{
    // Works like the one in requestUpDown(): it checks the callback and passes two zeros on
    // failure.
    const auto unpack = [callback](bool ok, const FakeRealTime &v) {
        if (callback)
            callback(ok, v.qtDate, v.realTime);
    };
    request(call(__func__, {code}), std::function<void(bool, const FakeRealTime &)>(unpack),
            [this, code] { return answer<FakeRealTime>(QStringLiteral("requestSecuRealTime"), code); });
}

void ZRFakeQuoteDataService::requestPrePostRank(const QString &listCode, const QString &sortField, int start,
                                                int count, QuotesCallback callback)
{
    // The list code selects the answer. Sort field and range are recorded, but the quotes come
    // back as set, neither sorted nor cut.
    quotesRequest(__func__, {listCode},
                  {{QStringLiteral("sortField"), sortField},
                   {QStringLiteral("start"), start},
                   {QStringLiteral("count"), count}},
                  std::move(callback));
}

void ZRFakeQuoteDataService::requestNightRank(const QString &sortField, int start, int count,
                                              QuotesCallback callback)
{
    // There is no code, so the answer must be set under the empty one.
    quotesRequest(__func__, {},
                  {{QStringLiteral("sortField"), sortField},
                   {QStringLiteral("start"), start},
                   {QStringLiteral("count"), count}},
                  std::move(callback));
}

void ZRFakeQuoteDataService::requestOptionRank(const QString &rankType, int start, int count,
                                               QuotesCallback callback)
{
    quotesRequest(__func__, {},
                  {{QStringLiteral("rankType"), rankType},
                   {QStringLiteral("start"), start},
                   {QStringLiteral("count"), count}},
                  std::move(callback));
}

void ZRFakeQuoteDataService::requestOptionChain(const QString &targetCode, QuotesCallback callback)
{
    // The answer belongs to the code whose chain is asked for, not to the options in it.
    quotesRequest(__func__, {targetCode}, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestWarrantList(const QString &code, QuotesCallback callback)
{
    quotesRequest(__func__, {code}, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestRelatedQuote(const Codes &codes, const QString &type, QuotesCallback callback)
{
    // With several codes, set the answer for the first one or as the default; the type doesn't
    // select it.
    quotesRequest(__func__, codes, {{QStringLiteral("type"), type}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestSparkline(const Codes &codes, const QString &ts, QuotesCallback callback)
{
    quotesRequest(__func__, codes, {{QStringLiteral("ts"), ts}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestOptionQuote(const Codes &codes, QuotesCallback callback)
{
    quotesRequest(__func__, codes, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestOptionExpiryRank(const QJsonObject &params, QuotesCallback callback)
{
    // The whole object is stored as one entry named "params" inside the call's own params.
    quotesRequest(__func__, {}, {{QStringLiteral("params"), params}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestOptionTickAnomaly(const QJsonObject &params, QuotesCallback callback)
{
    quotesRequest(__func__, {}, {{QStringLiteral("params"), params}}, std::move(callback));
}

void ZRFakeQuoteDataService::ensureBrokerNames(DoneCallback callback)
{
    // Uses submit() directly, as the callback takes nothing but the result. No names are loaded by
    // it: brokerName() knows just those put in with setBrokerName().
    submit(call(__func__), [callback](bool ok) {
        if (callback)
            callback(ok);
    });
}

// JSON requests: answered with setJsonAnswer's value, keyed by the code or path

void ZRFakeQuoteDataService::requestOptionMarketOverview(JsonCallback callback)
{
    jsonRequest(__func__, {}, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestRawGet(const QString &path, const Query &query, JsonCallback callback)
{
    // The path takes the place of the code, both in the record and in the answer key. The query is
    // recorded but doesn't select the answer, so two queries on one path get the same value.
    jsonRequest(__func__, path, {{QStringLiteral("query"), fakeQueryParams(query)}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestRawPost(const QString &path, const QJsonObject &body, JsonCallback callback)
{
    // Shares the path key with nothing else: an answer for requestRawGet on the same path isn't
    // used here, as the operation differs.
    jsonRequest(__func__, path, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestShortRatio(const QString &code, JsonCallback callback)
{
    jsonRequest(__func__, code, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestShortCost(const QString &code, JsonCallback callback)
{
    jsonRequest(__func__, code, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestShortPosition(const QString &code, JsonCallback callback)
{
    jsonRequest(__func__, code, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestStockBrokerHold(const QString &code, const QString &type, JsonCallback callback)
{
    // The type is recorded for the test, and each type of the same code gets the same answer.
    jsonRequest(__func__, code, {{QStringLiteral("type"), type}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestBrokerNames(JsonCallback callback)
{
    // Not connected to setBrokerName(); the JSON has to be set with setJsonAnswer().
    jsonRequest(__func__, {}, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestSpreadTable(JsonCallback callback)
{
    jsonRequest(__func__, {}, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestCapDist(const QString &code, JsonCallback callback)
{
    jsonRequest(__func__, code, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestCapFlow(const QString &code, JsonCallback callback)
{
    jsonRequest(__func__, code, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestCompanyActionReminder(const QString &code, JsonCallback callback)
{
    jsonRequest(__func__, code, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestActionDot(const QJsonObject &body, JsonCallback callback)
{
    // A code inside the body isn't looked at, so the answer goes under the empty code. This holds
    // for the other requests below that take a body.
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestGroupBriefSecu(const QString &code, JsonCallback callback)
{
    jsonRequest(__func__, code, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestGroupBriefFund(const QString &code, JsonCallback callback)
{
    jsonRequest(__func__, code, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestWarrantBasic(const QString &code, JsonCallback callback)
{
    jsonRequest(__func__, code, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestHistoryMin(const QString &code, const QString &date, JsonCallback callback)
{
    // One answer serves all dates of a code; change it between requests to tell the days apart.
    jsonRequest(__func__, code, {{QStringLiteral("date"), date}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestScQuota(const QString &from, const QString &to, JsonCallback callback)
{
    // Both ends of the range are recorded as the texts given and aren't checked for order.
    jsonRequest(__func__, {}, {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestScTurnover(const QString &from, const QString &to, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestScCapflow(const QString &key, const QString &source, const QString &index,
                                              JsonCallback callback)
{
    // The argument named key is just a recorded parameter here and has nothing to do with the
    // answer key.
    const QVariantMap params{{QStringLiteral("key"), key},
                             {QStringLiteral("source"), source},
                             {QStringLiteral("index"), index}};
    jsonRequest(__func__, {}, params, std::move(callback));
}

void ZRFakeQuoteDataService::requestScAccFlow(const QString &from, const QString &to, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestForexPrice(const Codes &codes, JsonCallback callback)
{
    // jsonRequest() takes a single code, which becomes the answer key, so the full list is kept
    // under "codes" in the params. The record's own codes field holds the first code alone.
    jsonRequest(__func__, codes.value(0), {{QStringLiteral("codes"), codes}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestHoliday(const QJsonObject &body, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestTradestats(const QJsonObject &body, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestTradestatsItems(const QJsonObject &body, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestMarginRank(const QJsonObject &body, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestChipDist(const QJsonObject &body, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestTradeCountRank(const QString &category, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("category"), category}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestGroupQuoteRaw(const QJsonObject &body, JsonCallback callback)
{
    // The Raw requests have operation names of their own, so an answer set for requestGroupQuote
    // isn't found here; it also has another type.
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestRelatedQuoteRaw(const QJsonObject &body, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestOptionQuoteRaw(const QJsonObject &body, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestOptionChainRaw(const QJsonObject &body, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestWarrantListRaw(const QJsonObject &body, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestSparklineRaw(const QJsonObject &body, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestRank(const QJsonObject &body, JsonCallback callback)
{
    // Unlike the other ranks above, which deliver quote lists, this one answers with plain JSON.
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestOptionRankRaw(const QJsonObject &body, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestOptionExpiryRankRaw(const QJsonObject &body, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestOptionTickAnomalyRaw(const QJsonObject &body, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("body"), body}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestUpDownRaw(const Query &query, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("query"), fakeQueryParams(query)}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestSecuStatusRaw(const Query &query, JsonCallback callback)
{
    // A code in the query stays in the recorded params and doesn't become the answer key.
    jsonRequest(__func__, {}, {{QStringLiteral("query"), fakeQueryParams(query)}}, std::move(callback));
}

void ZRFakeQuoteDataService::requestOptionMarketStatusRaw(JsonCallback callback)
{
    jsonRequest(__func__, {}, {}, std::move(callback));
}

void ZRFakeQuoteDataService::requestDeepOrderbookRaw(const Query &query, JsonCallback callback)
{
    jsonRequest(__func__, {}, {{QStringLiteral("query"), fakeQueryParams(query)}}, std::move(callback));
}

// Cache getters, as the push cache answers them

std::optional<ZRQuoteTick> ZRFakeQuoteDataService::getQuote(const QString &code) const
{
    // Counted so that a test can check how often a widget reads the cache. Of the getters,
    // getQuote(), getDayMinutes() and getKline() keep such a count.
    ++m_cacheReads[QStringLiteral("getQuote")];
    return fakeFind(m_quotes, code);
}

std::optional<ZRBriefQuote> ZRFakeQuoteDataService::getBriefQuote(const QString &code) const
{
    return fakeFind(m_briefQuotes, code);
}

std::optional<ZRQuoteSessionSlice> ZRFakeQuoteDataService::getQuoteSessionSlice(const QString &code) const
{
    // The slice has its own cache and isn't derived from the quote set with setQuote().
    return fakeFind(m_sessionSlices, code);
}

std::optional<ZROrderbook> ZRFakeQuoteDataService::getOrderbook(const QString &code) const
{
    return fakeFind(m_orderbooks, code);
}

std::optional<ZRBrokerQueue> ZRFakeQuoteDataService::getBrokerQueue(const QString &code) const
{
    return fakeFind(m_brokerQueues, code);
}

std::optional<ZRMarketStatus> ZRFakeQuoteDataService::getMarketStatus(const QString &market) const
{
    return fakeFind(m_marketStatuses, market);
}

// Returns the last count ticks in their stored order. With five ticks, a count of 2 gives the
// fourth and fifth, 5 or more gives all, and 0 or less gives none.
QList<ZRTradeDetail> ZRFakeQuoteDataService::getTicks(const QString &code, int count) const
{
    const QList<ZRTradeDetail> ticks = m_ticks.value(code);
    // Covers the uncached code as well, since its list is empty. Past this point count is smaller
    // than the size, so the start passed to mid() can't be negative.
    if (count >= ticks.size())
        return ticks;
    if (count <= 0)
        return {};
    return ticks.mid(ticks.size() - count);
}

QList<ZRMinuteData> ZRFakeQuoteDataService::getMinute(const QString &code) const
{
    return m_minutes.value(code);
}

// Needs the exact date as the key; a day between two cached ones gives nullopt, not the nearest.
std::optional<ZRHistoryMinData> ZRFakeQuoteDataService::getDayMinute(const QString &code, qint64 date) const
{
    // The iterator below refers to this local copy, which therefore has to live until the function
    // returns.
    const QMap<qint64, ZRHistoryMinData> days = m_dayMinutes.value(code);
    const auto it = days.constFind(date);
    return it != days.constEnd() ? std::optional(*it) : std::nullopt;
}

QList<ZRHistoryMinData> ZRFakeQuoteDataService::getDayMinutes(const QString &code, int count) const
{
    ++m_cacheReads[QStringLiteral("getDayMinutes")];
    // The values come out in ascending date order, as the map is keyed by date.
    QList<ZRHistoryMinData> days = m_dayMinutes.value(code).values();
    // Drops the oldest days: with five cached and a count of 2, the first three go. Unlike in
    // getTicks(), a count of 0 or less returns everything.
    if (count > 0 && count < days.size())
        days.remove(0, days.size() - count);
    return days;
}

std::optional<ZRKlineData> ZRFakeQuoteDataService::getKline(const QString &code, ZRKlineType type,
                                                            ZRAdjustType adjust) const
{
    ++m_cacheReads[QStringLiteral("getKline")];
    // All three parts must match: a series cached with another adjustment isn't offered in its
    // place.
    const auto it = m_klines.constFind({code, type, adjust});
    return it != m_klines.constEnd() ? std::optional(*it) : std::nullopt;
}

QString ZRFakeQuoteDataService::brokerName(const QString &brokerId) const
{
    // An unknown id gives an empty name, not the id itself.
    return m_brokerNames.value(brokerId);
}

// Listeners: accepted and dropped, as the real service does

void ZRFakeQuoteDataService::registerQuoteListener(QObject *, QuoteListener)
{
    // Neither the object nor the listener is kept, so the listener is never called. Data reaches a
    // widget through the push message and the cache getters.
    m_calls.append(call(__func__));
}

void ZRFakeQuoteDataService::registerBriefQuoteListener(QObject *, BriefQuoteListener)
{
    m_calls.append(call(__func__));
}

void ZRFakeQuoteDataService::registerOrderbookListener(QObject *, OrderbookListener)
{
    m_calls.append(call(__func__));
}

void ZRFakeQuoteDataService::registerTickListener(QObject *, TickListener)
{
    m_calls.append(call(__func__));
}

void ZRFakeQuoteDataService::registerMinuteListener(QObject *, MinuteListener)
{
    m_calls.append(call(__func__));
}

void ZRFakeQuoteDataService::registerBrokerQueueListener(QObject *, BrokerQueueListener)
{
    m_calls.append(call(__func__));
}

void ZRFakeQuoteDataService::registerMarketStatusListener(QObject *, MarketStatusListener)
{
    m_calls.append(call(__func__));
}

void ZRFakeQuoteDataService::unregisterListeners(QObject *)
{
    // There is nothing to remove, as no listener was stored; the record shows that the widget made
    // the call.
    m_calls.append(call(__func__));
}
