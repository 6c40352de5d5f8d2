/*
 * Plays the push service over a WebSocket: it keeps the client's subscriptions, answers them and
 * sends market data for them. Incoming text reaches onText(), which records the frame and lets
 * onSub() or onUnsub() change the subscription set; the timer's generate() then walks that set and
 * builds each topic's message at the clock's moment. Outgoing frames all pass through sendRaw().
 * Tests can shape the replies, push by hand or silence codes. No lock guards this state, so calls
 * belong in the thread of its event loop.
 */
#include "platform/Push/ZRTestPushServer.h"

#include "platform/Market/ZRTestBriefData.h"
#include "platform/Market/ZRTestDepthData.h"
#include "platform/Market/ZRTestExtendedHours.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestLiveQuote.h"
#include "platform/Market/ZRTestMarketPhase.h"
#include "platform/Market/ZRTestTickData.h"
#include "platform/UserCentre/ZRTestUserCentre.h"
#include "platform/ZRTestWsServer.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <optional>

namespace {

QString compactFrame(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

constexpr qint64 kGeneratorRoundMs = 500;
// At most this many of a session's newest trades go out in one round.
constexpr int kPushedTradesPerRound = 5;

// `step` generator rounds after the open of the first session after the
// fixed present: newer than any quote of the fixed present, and moving.
qint64 demoMoment(const QString &code, qint64 step)
{
    const QString market = ZRTestMarketClock::marketOf(code);
    const QDateTime present = ZRTestMarketClock::marketTime(market, ZRTestMarketClock::kFixedPresentMs);
    QDate day = present.date();
    const int open = ZRTestMarketClock::sessions(market, day).first().open;
    // At or after the open the day itself no longer serves: with an open at 570 (09:30), a present
    // of 10:00 is minute 600 and moves on to the next trading day.
    if (!ZRTestMarketClock::isTradingDay(market, day) || present.time().hour() * 60 + present.time().minute() >= open)
        day = ZRTestMarketClock::tradingDayAfter(market, day);
    // Step 4 lies two seconds after the open. The same step gives the same moment on every call.
    return ZRTestMarketClock::momentOf(market, day, open) + step * kGeneratorRoundMs;
}

} // namespace

ZRTestPushServer::ZRTestPushServer(ZRTestWsServer &ws, QObject *parent)
    : QObject(parent)
    , m_ws(ws)
    , m_generator(new QTimer(this))
{
    connect(&m_ws, &ZRTestWsServer::textReceived, this, &ZRTestPushServer::onText);
    connect(m_generator, &QTimer::timeout, this, &ZRTestPushServer::generate);
}

ZRTestPushServer::~ZRTestPushServer() = default;

// Sets the lasting reply mode; onSub() uses it whenever no queued reply is waiting.
void ZRTestPushServer::setSubReply(Reply reply)
{
    m_reply = reply;
}

// Each queued reply serves one "sub" frame, in the order queued, before the lasting mode applies
// again.
void ZRTestPushServer::queueSubReply(Reply reply)
{
    m_queued.append(reply);
}

QList<QJsonObject> ZRTestPushServer::received() const
{
    return m_received;
}

QList<QJsonObject> ZRTestPushServer::received(const QString &act) const
{
    QList<QJsonObject> out;
    for (const QJsonObject &o : m_received) {
        if (o.value(QLatin1StringView("act")).toString() == act)
            out.append(o);
    }
    return out;
}

void ZRTestPushServer::clearReceived()
{
    m_received.clear();
}

bool ZRTestPushServer::isSubscribed(const QString &topic, const QString &code) const
{
    // A topic subscribed without codes is stored under a null code, so ask for it with an empty
    // string.
    return m_subscribed.contains({topic, code});
}

QSet<QPair<QString, QString>> ZRTestPushServer::subscriptions() const
{
    // Returned by value, so a caller can push while it loops over the result without depending on
    // later changes to the set.
    return m_subscribed;
}

void ZRTestPushServer::onText(int, const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    // Text that is not a JSON object is kept under "raw". It has no "act", so it is recorded and
    // signalled but changes no subscription.
    const QJsonObject frame = doc.isObject() ? doc.object() : QJsonObject{{QStringLiteral("raw"), text}};
    m_received.append(frame);
    const QString act = frame.value(QLatin1StringView("act")).toString();
    if (act == QLatin1StringView("sub"))
        onSub(frame);
    else if (act == QLatin1StringView("unsub"))
        onUnsub(frame);
    // Emitted after the handlers, so a listener already finds the subscriptions changed and the
    // reply handed to the socket.
    Q_EMIT frameReceived(frame);
}

// Subscribes first and chooses the reply afterwards: with a Missing or Empty reply the topics are
// still subscribed and generate() still pushes them.
void ZRTestPushServer::onSub(const QJsonObject &frame)
{
    QJsonArray rep;
    for (const QJsonValue &v : frame.value(QLatin1StringView("items")).toArray()) {
        const QJsonObject item = v.toObject();
        const QString topic = item.value(QLatin1StringView("topic")).toString();
        const QJsonArray codes = item.value(QLatin1StringView("code")).toArray();
        // A topic without codes needs an entry of its own, or the loop below would store nothing
        // for it.
        if (codes.isEmpty())
            m_subscribed.insert({topic, QString()});
        for (const QJsonValue &c : codes)
            m_subscribed.insert({topic, c.toString()});
        rep.append(QJsonObject{{QStringLiteral("topic"), topic}, {QStringLiteral("scode"), codes}});
    }
    // takeFirst() uses up the queued reply, even when it is Missing and nothing is sent.
    const Reply reply = m_queued.isEmpty() ? m_reply : m_queued.takeFirst();
    if (reply == Reply::Missing)
        return;
    if (reply == Reply::Empty)
        rep = QJsonArray();
    sendRaw(compactFrame({{QStringLiteral("topic"), QStringLiteral("subrep")},
                     {QStringLiteral("requestid"), frame.value(QLatin1StringView("requestid"))},
                     {QStringLiteral("subRep"), rep}}));
}

void ZRTestPushServer::onUnsub(const QJsonObject &frame)
{
    QJsonArray rep;
    for (const QJsonValue &v : frame.value(QLatin1StringView("items")).toArray()) {
        const QJsonObject item = v.toObject();
        const QString topic = item.value(QLatin1StringView("topic")).toString();
        // Clears the subscriptions of all topics and adds nothing to the reply; later items of the
        // same frame are still handled.
        if (topic == QLatin1StringView("all")) {
            m_subscribed.clear();
            continue;
        }
        const QJsonArray codes = item.value(QLatin1StringView("code")).toArray();
        for (const QJsonValue &c : codes)
            m_subscribed.remove({topic, c.toString()});
        rep.append(QJsonObject{{QStringLiteral("topic"), topic}, {QStringLiteral("scode"), codes}});
    }
    // A frame holding just "all", or no items, gets no reply.
    if (rep.isEmpty())
        return;
    sendRaw(compactFrame({{QStringLiteral("topic"), QStringLiteral("unsubrep")},
                     {QStringLiteral("requestid"), frame.value(QLatin1StringView("requestid"))},
                     {QStringLiteral("subRep"), rep}}));
}

// Sends one frame with several codes under a topic. Each pair is a code and its message, which
// must already be text. Subscriptions and quiet codes are not checked here.
void ZRTestPushServer::push(const QString &topic, const QList<QPair<QString, QString>> &items)
{
    QJsonArray array;
    for (const auto &item : items)
        array.append(QJsonObject{{QStringLiteral("code"), item.first}, {QStringLiteral("msg"), item.second}});
    // The time is in microseconds: the clock's milliseconds times 1000. It is the real time, not
    // the moment of m_clock.
    sendRaw(compactFrame({{QStringLiteral("topic"), topic},
                     {QStringLiteral("time"), double(QDateTime::currentMSecsSinceEpoch() * 1000)},
                     {QStringLiteral("items"), array}}));
}

void ZRTestPushServer::pushObject(const QString &topic, const QString &code, const QJsonObject &msg)
{
    // The message travels as a string inside the frame, so the client has to parse JSON twice.
    push(topic, {{code, compactFrame(msg)}});
}

void ZRTestPushServer::sendRaw(const QString &text)
{
    m_ws.sendText(text);
}

// Starts the generator, or restarts it with a new interval; zero or less stops it. The round count
// and the trades already sent are kept, so a restart goes on where it stopped.
void ZRTestPushServer::setGenerator(int intervalMs)
{
    if (intervalMs <= 0) {
        m_generator->stop();
        return;
    }
    m_generator->start(intervalMs);
}

QJsonObject ZRTestPushServer::quoteAt(const QString &code, qint64 msecsSinceEpoch)
{
    return ZRTestLiveQuote::regular(code, msecsSinceEpoch);
}

// Replaces the earlier set rather than adding to it. Just generate() heeds it: push() and
// pushObject() still send these codes, which is how another generator can serve them.
void ZRTestPushServer::setQuietCodes(const QStringList &codes)
{
    m_quiet = QSet<QString>(codes.begin(), codes.end());
}

QJsonObject ZRTestPushServer::demoQuote(const QString &code, qint64 step)
{
    // Built for a given step without reading m_clock, so a test can predict the quote exactly.
    return quoteAt(code, demoMoment(code, step));
}

QJsonObject ZRTestPushServer::demoOrderbook(const QString &code, qint64 step)
{
    return ZRTestDepthData::quoteBook(code, demoMoment(code, step));
}

namespace {

// The session a minute topic follows, when it runs: "min" the regular
// sessions, "pmin" the US pre- and post-market, "min_nt" the US night.
std::optional<int> minutePushPeriod(const QString &topic, const QString &code, qint64 now)
{
    const QString market = ZRTestMarketClock::marketOf(code);
    const ZRTestMarketPhase::Kind phase = ZRTestMarketPhase::at(market, now);
    if (topic == QLatin1StringView("min")) {
        if (phase == ZRTestMarketPhase::Trading)
            return 0;
        // A call auction that closes the day prints its trade as the session ends: its minute still goes out.
        const QDateTime local = ZRTestMarketClock::marketTime(market, now);
        const int minute = local.time().hour() * 60 + local.time().minute();
        // Compares whole minutes: for an auction closing at 16:10 the topic runs on through minute
        // 970, though the phase is no longer Trading.
        for (const ZRTestMarketClock::Session &auction : ZRTestMarketClock::auctions(market, local.date()))
            if (minute == auction.close)
                return 0;
        return std::nullopt;
    }
    if (market != QLatin1StringView("us"))
        return std::nullopt;
    // The numbers are the tape periods that generate() passes on: 0 regular, 1 pre-market, 2
    // after-hours, 3 night.
    if (topic == QLatin1StringView("pmin") && (phase == ZRTestMarketPhase::PreMarket || phase == ZRTestMarketPhase::AfterHours))
        return phase == ZRTestMarketPhase::PreMarket ? 1 : 2;
    if (topic == QLatin1StringView("min_nt") && phase == ZRTestMarketPhase::Night)
        return 3;
    return std::nullopt;
}

// The running minute of a tape: its trades so far, labelled as the day
// minutes label it (a regular or after-hours minute by its end, a
// pre-market or night minute by its start), with the session's average.
std::optional<QJsonObject> minutePoint(const ZRTestTickData::Tape &tape, const QString &code)
{
    // With no slot there is no running minute, and slots - 1 would point before the first one.
    if (tape.slots <= 0)
        return std::nullopt;
    // By trade slots, as the day minutes are read: a call auction's minutes run with nothing traded.
    const int minute = (tape.slots - 1) / ZRTestMinute::kTrades;
    const ZRTestBar running =
        ZRTestMinutePath::aggregate(tape.minutes, minute, minute, tape.slots - minute * ZRTestMinute::kTrades, tape.market);
    // Covers the session from its first slot, since the average belongs to the whole session while
    // price and volume belong to the running minute.
    const ZRTestBar session = ZRTestMinutePath::tradesBar(tape.minutes, tape.slots, tape.market);
    const QTime last = ZRTestMarketClock::marketTime(tape.market, tape.slotMoment(tape.slots - 1)).time();
    const int byEnd = tape.period == 0 || tape.period == 2 ? 1 : 0;
    // A regular trade at 09:30 is minute 570 and gets label 571. The remainder wraps the end of
    // minute 1439 to 0.
    const int label = (last.hour() * 60 + last.minute() + byEnd) % 1440;
    // hk00700's day minutes carry the average one decimal finer: so do its pushes.
    const double avgScale = code == QLatin1StringView("hk00700") ? 10000 : 1000;
    // The time is written as hours and minutes in one number: label 571 becomes 9 * 100 + 31 =
    // 931. Before anything has traded the average falls back to the close, which avoids dividing
    // by zero.
    return QJsonObject{{QStringLiteral("time"), label / 60 * 100 + label % 60},
                       {QStringLiteral("price"), std::llround(running.close * 1000)},
                       {QStringLiteral("vol"), qint64(running.volume)},
                       {QStringLiteral("turnover"), std::llround(running.turnover * 1000)},
                       {QStringLiteral("avg"), session.volume > 0 ? std::llround(session.turnover / session.volume * avgScale)
                                                                  : std::llround(running.close * avgScale)}};
}

// The session whose ticks a tick topic carries now: "tk" the regular one (a
// US code only while New York trades regular hours), "ptk" the US pre- (1) or
// after-hours (2), "tk_nt" the US night (3). `usPhase` is New York's session
// (the --us-status text's, when given).
std::optional<int> tickPushPeriod(const QString &topic, const QString &code, ZRTestMarketPhase::Kind usPhase)
{
    const bool us = ZRTestMarketClock::marketOf(code) == QLatin1StringView("us");
    // A code of another market gets the regular session at any hour. That repeats nothing outside
    // trading, as pushNewTrades() sends only trades it has not sent yet.
    if (topic == QLatin1StringView("tk"))
        return !us || usPhase == ZRTestMarketPhase::Trading ? std::optional<int>(0) : std::nullopt;
    if (!us)
        return std::nullopt;
    if (topic == QLatin1StringView("ptk") && usPhase == ZRTestMarketPhase::PreMarket)
        return 1;
    if (topic == QLatin1StringView("ptk") && usPhase == ZRTestMarketPhase::AfterHours)
        return 2;
    if (topic == QLatin1StringView("tk_nt") && usPhase == ZRTestMarketPhase::Night)
        return 3;
    return std::nullopt;
}

} // namespace

// Sets the lookup from a session to its user. Until it is set, pushAccountEvent() sends nothing.
void ZRTestPushServer::setSessionOwner(std::function<qint64(const QByteArray &session)> owner)
{
    m_sessionOwner = std::move(owner);
}

// Sends an account event only if the client of the latest handshake is logged in as this user, so
// after a change of account the former user's events are dropped.
void ZRTestPushServer::pushAccountEvent(qint64 uin, const QString &topic, const QJsonObject &msg)
{
    const QList<ZRTestWsServer::Handshake> handshakes = m_ws.handshakes();
    if (handshakes.isEmpty() || !m_sessionOwner)
        return;
    const QByteArray session = ZRTestUserCentre::sessionMember(handshakes.last().header("X-session"), "session");
    if (session.isEmpty() || m_sessionOwner(session) != uin)
        return;
    // The topic may be subscribed under several codes; each gets the event, with the code it was
    // subscribed with.
    for (const auto &[subscribed, code] : subscriptions())
        if (subscribed == topic)
            pushObject(topic, code, msg);
}

QString ZRTestPushServer::clientLanguage() const
{
    const QList<ZRTestWsServer::Handshake> handshakes = m_ws.handshakes();
    // Before the first connection there is no header to read, and the language stays empty.
    if (handshakes.isEmpty())
        return {};
    return QString::fromLatin1(handshakes.last().header("X-lang"));
}

void ZRTestPushServer::pushNewTrades(const QString &topic, const QString &code, const ZRTestTickData::Tape &tape)
{
    // A new session starts the count again.
    const QPair<QString, QString> key{topic, code};
    const auto sent = m_pushedTrades.constFind(key);
    // The moment of the tape's first trade identifies the session. If it differs from the stored
    // one, the count belongs to an earlier session and starts at 0.
    int from = sent != m_pushedTrades.cend() && sent->first == tape.momentOf(0) ? sent->second : 0;
    // With 10 sent and 12 done, trades 10 and 11 go out. With 10 sent and 40 done, only 35 to 39
    // do.
    from = std::max(from, tape.done - kPushedTradesPerRound);
    for (int index = from; index < tape.done; ++index)
        pushObject(topic, code, ZRTestTickData::tick(tape, index));
    // Stores the full count, so trades skipped by the limit are not sent later. If the clock was
    // set back, the smaller count is stored and pushing resumes from there.
    if (tape.done > 0)
        m_pushedTrades.insert(key, {tape.momentOf(0), tape.done});
}

void ZRTestPushServer::generate()
{
    // Counts rounds from 0, whatever the interval; the slower topics below take their turn from
    // it.
    const qint64 step = m_step++;
    // One quote per code and round, shared by its topics.
    QHash<QString, QJsonObject> quotes;
    // Names and status texts in the language the client connected with.
    const QString language = clientLanguage();
    // Builds a quote on first use. The reference has to be used before the next call, as an insert
    // may move the entries.
    const auto quoteOf = [&](const QString &code) -> const QJsonObject & {
        auto it = quotes.find(code);
        if (it == quotes.end()) {
            const qint64 now = m_clock.nowMs(code);
            const bool us = ZRTestMarketClock::marketOf(code) == QLatin1StringView("us");
            QJsonObject quote = ZRTestLiveQuote::regular(code, now, language, us ? m_usStatus : QString());
            if (ZRTestListedSecurities::find(code))
                quote.insert(QStringLiteral("name"), ZRTestListedSecurities::name(code, language));
            // The ratio moves with the book pushed in the same round (an index has none).
            const ZRTestListedSecurity *security = ZRTestListedSecurities::find(code);
            // A type3 from 60000 to 69999 counts as an index. A code that is not listed gets the
            // ratio too.
            if (!security || security->type3 / 10000 != 6)
                quote.insert(QStringLiteral("bidAskRatio"), ZRTestBriefData::bidAskRatio(code, now));
            it = quotes.insert(code, quote);
        }
        return *it;
    };
    // A status text set for the US overrides the clock. The phase is read once, so the topics that
    // use it agree within a round.
    const ZRTestMarketPhase::Kind usPhase = m_usStatus.isEmpty()
                                                ? ZRTestMarketPhase::at(QStringLiteral("us"), m_clock.nowMs(QStringLiteral("us")))
                                                : ZRTestMarketPhase::kindOfStatus(m_usStatus);
    // The set is walked in place, not copied, so nothing called from this loop may subscribe or
    // unsubscribe.
    for (const auto &[topic, code] : std::as_const(m_subscribed)) {
        // Skips the code for every topic, not just for quotes.
        if (m_quiet.contains(code))
            continue;
        // Each code at its market's moment; "mkt" names the market itself.
        const qint64 now = m_clock.nowMs(code);
        const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(code);
        if (topic == QLatin1StringView("qt") || topic == QLatin1StringView("mqt")) {
            // A brief quote ("mqt") is read from the same fields as a quote.
            pushObject(topic, code, quoteOf(code));
        } else if (topic == QLatin1StringView("pqt")) {
            // A pre- or post-market quote may be absent even in the right phase; then nothing is
            // sent.
            if (usPhase == ZRTestMarketPhase::PreMarket || usPhase == ZRTestMarketPhase::AfterHours) {
                if (const std::optional<QJsonObject> prepost = ZRTestLiveQuote::prePost(code, now, m_usStatus))
                    pushObject(topic, code, *prepost);
            }
        } else if (topic == QLatin1StringView("qt_nt")) {
            // Needs a listed security marked for overnight trading; a code that is not listed has
            // no entry to ask and is left out.
            if (usPhase == ZRTestMarketPhase::Night && listed && listed->overnight) {
                if (const std::optional<QJsonObject> night = ZRTestLiveQuote::night(code, now))
                    pushObject(topic, code, *night);
            }
        } else if (topic == QLatin1StringView("ob")) {
            pushObject(topic, code, ZRTestDepthData::quoteBook(code, now));
        } else if (topic == QLatin1StringView("deepob_nt")) {
            // The overnight venue's book, only while New York trades at night.
            if (usPhase == ZRTestMarketPhase::Night)
                pushObject(topic, code,
                           ZRTestDepthData::orderbook(code, ZRTestLiveQuote::lastTrade(code, now), now, 10, true));
        } else if (const std::optional<int> period = tickPushPeriod(topic, code, usPhase)) {
            // The period decides as well as the topic: "tk" for a US code outside regular hours
            // gives none, matches none of the later tests and pushes nothing this round.
            pushNewTrades(topic, code, ZRTestTickData::tape(code, *period, now));
        } else if (const std::optional<int> minutePeriod = minutePushPeriod(topic, code, now)) {
            // The tape is built for the period just found, so the label and the average follow the
            // session that is running.
            if (const std::optional<QJsonObject> point = minutePoint(ZRTestTickData::tape(code, *minutePeriod, now), code))
                pushObject(topic, code, *point);
        } else if (topic == QLatin1StringView("bq") && step % 2 == 0) {
            // Goes out every second round, starting with round 0.
            pushObject(topic, code, ZRTestDepthData::brokerQueue(code, now)); // always the whole queue
        } else if (topic == QLatin1StringView("mkt") && step % 50 == 0) {
            // The remainder 0 includes the first round, so a client subscribed by then gets the
            // market status at once and again every 50 rounds.
            pushObject(topic, code,
                       ZRTestMarketPhase::status(code, now, language,
                                                 code == QLatin1StringView("us") ? m_usStatus : QString()));
        } else if (topic == QLatin1StringView("trade") && step % 100 == 99) {
            // The remainder 99 holds the first order event back until the hundredth round. The
            // step is part of the order id, so each round's id differs.
            pushObject(topic, code,
                       {{QStringLiteral("data"), QJsonObject{{QStringLiteral("updateType"), 1},
                                                             {QStringLiteral("orderId"), QString::number(9000000000 + step)},
                                                             {QStringLiteral("orderStatus"), 20},
                                                             {QStringLiteral("stockCode"), QStringLiteral("00700")},
                                                             {QStringLiteral("currency"), QStringLiteral("HKD")},
                                                             {QStringLiteral("updateTimestamp"),
                                                              double(QDateTime::currentMSecsSinceEpoch())}}}});
        } else if (topic == QLatin1StringView("news") && step % 300 == 299) {
            // First sent in round 299 and then every 300 rounds, with the step as both the id and
            // the number in the title.
            pushObject(topic, code,
                       {{QStringLiteral("id"), double(step)},
                        {QStringLiteral("type"), 1},
                        {QStringLiteral("title"), QStringLiteral("Market note %1").arg(step)},
                        {QStringLiteral("summary"), QStringLiteral("Generated by the test platform")},
                        {QStringLiteral("msgTime"), double(QDateTime::currentMSecsSinceEpoch())}});
        }
    }
}
