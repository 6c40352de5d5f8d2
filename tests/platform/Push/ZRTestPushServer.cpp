#include "platform/Push/ZRTestPushServer.h"

#include "platform/Market/ZRTestDepthData.h"
#include "platform/Market/ZRTestTickData.h"
#include "platform/Market/ZRTestPriceWalk.h"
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

// "qtDate" and "qtTime" of a moment, as the market API's quotes carry them.
void stampMarketTime(QJsonObject &record, const QString &code, qint64 msecsSinceEpoch)
{
    const auto [date, time] = ZRTestPriceWalk(code).quoteStamp(msecsSinceEpoch);
    record.insert(QStringLiteral("qtDate"), double(date));
    record.insert(QStringLiteral("qtTime"), double(time));
}

// `step` generator rounds after the open of the first session after the
// fixed present: newer than any quote of the fixed present, and moving.
qint64 demoMoment(const QString &code, qint64 step)
{
    const QString market = ZRTestMarketClock::marketOf(code);
    const QDateTime present = ZRTestMarketClock::marketTime(market, ZRTestMarketClock::kFixedPresentMs);
    const int open = ZRTestMarketClock::sessions(market).first().open;
    QDate day = present.date();
    if (!ZRTestMarketClock::isTradingDay(day) || present.time().hour() * 60 + present.time().minute() >= open) {
        day = day.addDays(1);
        while (!ZRTestMarketClock::isTradingDay(day))
            day = day.addDays(1);
    }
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

void ZRTestPushServer::setSubReply(Reply reply)
{
    m_reply = reply;
}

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
    return m_subscribed.contains({topic, code});
}

QSet<QPair<QString, QString>> ZRTestPushServer::subscriptions() const
{
    return m_subscribed;
}

void ZRTestPushServer::onText(int, const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject frame = doc.isObject() ? doc.object() : QJsonObject{{QStringLiteral("raw"), text}};
    m_received.append(frame);
    const QString act = frame.value(QLatin1StringView("act")).toString();
    if (act == QLatin1StringView("sub"))
        onSub(frame);
    else if (act == QLatin1StringView("unsub"))
        onUnsub(frame);
    Q_EMIT frameReceived(frame);
}

void ZRTestPushServer::onSub(const QJsonObject &frame)
{
    QJsonArray rep;
    for (const QJsonValue &v : frame.value(QLatin1StringView("items")).toArray()) {
        const QJsonObject item = v.toObject();
        const QString topic = item.value(QLatin1StringView("topic")).toString();
        const QJsonArray codes = item.value(QLatin1StringView("code")).toArray();
        if (codes.isEmpty())
            m_subscribed.insert({topic, QString()});
        for (const QJsonValue &c : codes)
            m_subscribed.insert({topic, c.toString()});
        rep.append(QJsonObject{{QStringLiteral("topic"), topic}, {QStringLiteral("scode"), codes}});
    }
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
        if (topic == QLatin1StringView("all")) {
            m_subscribed.clear();
            continue;
        }
        const QJsonArray codes = item.value(QLatin1StringView("code")).toArray();
        for (const QJsonValue &c : codes)
            m_subscribed.remove({topic, c.toString()});
        rep.append(QJsonObject{{QStringLiteral("topic"), topic}, {QStringLiteral("scode"), codes}});
    }
    if (rep.isEmpty())
        return;
    sendRaw(compactFrame({{QStringLiteral("topic"), QStringLiteral("unsubrep")},
                     {QStringLiteral("requestid"), frame.value(QLatin1StringView("requestid"))},
                     {QStringLiteral("subRep"), rep}}));
}

void ZRTestPushServer::push(const QString &topic, const QList<QPair<QString, QString>> &items)
{
    QJsonArray array;
    for (const auto &item : items)
        array.append(QJsonObject{{QStringLiteral("code"), item.first}, {QStringLiteral("msg"), item.second}});
    sendRaw(compactFrame({{QStringLiteral("topic"), topic},
                     {QStringLiteral("time"), double(QDateTime::currentMSecsSinceEpoch() * 1000)},
                     {QStringLiteral("items"), array}}));
}

void ZRTestPushServer::pushObject(const QString &topic, const QString &code, const QJsonObject &msg)
{
    push(topic, {{code, compactFrame(msg)}});
}

void ZRTestPushServer::sendRaw(const QString &text)
{
    m_ws.sendText(text);
}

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
    const ZRTestPriceWalk walk(code);
    const qint64 price = std::llround(walk.livePrice(msecsSinceEpoch) * 1000);
    const QDate day = walk.currentDay(msecsSinceEpoch);
    const auto today = day.isValid() ? walk.dayBar(day, msecsSinceEpoch, ZRTestAdjust::None) : std::nullopt;
    const auto before = day.isValid() ? walk.dayBar(ZRTestMarketClock::tradingDayBefore(day), msecsSinceEpoch,
                                                    ZRTestAdjust::None)
                                      : std::nullopt;
    const qint64 preClose = before ? std::llround(before->close * 1000) : price;
    // The change as the quotes API reports it: "chgPct" in hundredths of a percent.
    QJsonObject quote{{QStringLiteral("price"), double(price)},
                      {QStringLiteral("preClose"), double(preClose)},
                      {QStringLiteral("pClose"), double(preClose)}, // the key the client's quote reads
                      {QStringLiteral("chg"), double(price - preClose)},
                      {QStringLiteral("chgVal"), double(price - preClose)}, // as brief quotes name it
                      {QStringLiteral("chgPct"), preClose > 0 ? double((price - preClose) * 10000 / preClose) : 0.0},
                      {QStringLiteral("power"), 3},
                      {QStringLiteral("vol"), today ? today->volume : 0.0}};
    stampMarketTime(quote, code, msecsSinceEpoch);
    return quote;
}

void ZRTestPushServer::setQuietCodes(const QStringList &codes)
{
    m_quiet = QSet<QString>(codes.begin(), codes.end());
}

QJsonObject ZRTestPushServer::demoQuote(const QString &code, qint64 step)
{
    return quoteAt(code, demoMoment(code, step));
}

QJsonObject ZRTestPushServer::demoOrderbook(const QString &code, qint64 step)
{
    const qint64 moment = demoMoment(code, step);
    return ZRTestDepthData::orderbook(code, quoteAt(code, moment).value(QLatin1StringView("price")).toInteger(), moment,
                                      10);
}

QJsonObject ZRTestPushServer::demoMarketStatus(const QString &market, qint64 step)
{
    // Alternates trading and closed so the client sees session changes.
    const bool closed = (step / 600) % 2 == 1;
    const QString status = market.toUpper() + (closed ? QStringLiteral("_CLOSE_NORMAL") : QStringLiteral("_OPEN_NORMAL"));
    return {{QStringLiteral("market"), market},
            {QStringLiteral("status"), status},
            {QStringLiteral("desc"), closed ? QStringLiteral("closed") : QStringLiteral("trading")},
            {QStringLiteral("qtTime"), double(QDateTime::currentMSecsSinceEpoch())}};
}

namespace {

// The running minute of the session a minute topic follows, at the quote's
// price: "min" the regular sessions, "pmin" the US pre- and post-market,
// "min_nt" the US night (20:00 to 04:00 before a trading day). None while
// that session is closed or for other topics.
std::optional<QJsonObject> minutePointAt(const QString &topic, const QString &code, qint64 now, const QJsonObject &quote)
{
    const QString market = ZRTestMarketClock::marketOf(code);
    const QDateTime local = ZRTestMarketClock::marketTime(market, now);
    const int minute = local.time().hour() * 60 + local.time().minute();
    const bool tradingToday = ZRTestMarketClock::isTradingDay(local.date());
    bool open = false;
    if (topic == QLatin1StringView("min")) {
        for (const ZRTestMarketClock::Session &s : ZRTestMarketClock::sessions(market))
            open = open || (tradingToday && minute >= s.open && minute <= s.close);
    } else if (topic == QLatin1StringView("pmin")) {
        open = market == QLatin1StringView("us") && tradingToday
               && ((minute >= 240 && minute < 570) || (minute > 960 && minute <= 1200));
    } else if (topic == QLatin1StringView("min_nt")) {
        open = market == QLatin1StringView("us")
               && ((minute >= 1200 && ZRTestMarketClock::isTradingDay(local.date().addDays(1)))
                   || (minute < 240 && tradingToday));
    }
    if (!open)
        return std::nullopt;
    const qint64 price = quote.value(QLatin1StringView("price")).toInteger();
    // hk00700's day minutes carry the average one decimal finer: so do its pushes.
    const qint64 avg = code == QLatin1StringView("hk00700") ? price * 10 : price;
    return QJsonObject{{QStringLiteral("time"), minute / 60 * 100 + minute % 60},
                       {QStringLiteral("price"), price},
                       {QStringLiteral("vol"), 100},
                       {QStringLiteral("turnover"), price * 100},
                       {QStringLiteral("avg"), avg}};
}

// The session whose ticks a tick topic carries now: "tk" the regular one (a
// US code only while New York trades regular hours), "ptk" the US pre- (1) or
// after-hours (2), "tk_nt" the US night (3). The --us-status text, when
// given, names the US session; otherwise New York's clock does.
std::optional<int> tickPushPeriod(const QString &topic, const QString &code, qint64 now, const QString &usStatus)
{
    const bool us = ZRTestMarketClock::marketOf(code) == QLatin1StringView("us");
    int usPeriod = 0;
    if (!usStatus.isEmpty()) {
        if (usStatus.contains(QLatin1StringView("NIGHT"), Qt::CaseInsensitive))
            usPeriod = 3;
        else if (usStatus.contains(QLatin1StringView("PRE"), Qt::CaseInsensitive))
            usPeriod = 1;
        else if (usStatus.contains(QLatin1StringView("AFTER"), Qt::CaseInsensitive)
                 || usStatus.contains(QLatin1StringView("POST"), Qt::CaseInsensitive))
            usPeriod = 2;
    } else if (us) {
        const QTime local = ZRTestMarketClock::marketTime(QStringLiteral("us"), now).time();
        const int minute = local.hour() * 60 + local.minute();
        usPeriod = minute >= 240 && minute < 570 ? 1 : minute > 960 && minute < 1200 ? 2 : minute >= 1200 || minute < 240 ? 3 : 0;
    }
    if (topic == QLatin1StringView("tk"))
        return !us || usPeriod == 0 ? std::optional<int>(0) : std::nullopt;
    if (!us)
        return std::nullopt;
    if (topic == QLatin1StringView("ptk") && (usPeriod == 1 || usPeriod == 2))
        return usPeriod;
    if (topic == QLatin1StringView("tk_nt") && usPeriod == 3)
        return usPeriod;
    return std::nullopt;
}

} // namespace

void ZRTestPushServer::generate()
{
    const qint64 step = m_step++;
    const qint64 now = m_clock.nowMs();
    // One quote per code and round, shared by its topics.
    QHash<QString, QJsonObject> quotes;
    const auto quoteOf = [&](const QString &code) -> const QJsonObject & {
        auto it = quotes.find(code);
        if (it == quotes.end())
            it = quotes.insert(code, quoteAt(code, now));
        return *it;
    };
    const bool usNight = m_usStatus.contains(QLatin1StringView("NIGHT"), Qt::CaseInsensitive);
    for (const auto &[topic, code] : std::as_const(m_subscribed)) {
        if (m_quiet.contains(code))
            continue;
        if (topic == QLatin1StringView("qt") || topic == QLatin1StringView("mqt")) {
            // A brief quote ("mqt") is read from the same fields as a quote.
            pushObject(topic, code, quoteOf(code));
        } else if (topic == QLatin1StringView("ob")) {
            pushObject(topic, code,
                       ZRTestDepthData::orderbook(code, quoteOf(code).value(QLatin1StringView("price")).toInteger(),
                                                  now, 10));
        } else if (topic == QLatin1StringView("deepob_nt")) {
            // The overnight venue's book, only while New York trades at night.
            if (usNight)
                pushObject(topic, code,
                           ZRTestDepthData::orderbook(code, quoteOf(code).value(QLatin1StringView("price")).toInteger(),
                                                      now, 10, true));
        } else if (const std::optional<int> period = tickPushPeriod(topic, code, now, m_usStatus)) {
            // Above every page id and later than the page's ticks.
            pushObject(topic, code,
                       ZRTestTickData::pushedTick(code, *period, step,
                                                  quoteOf(code).value(QLatin1StringView("price")).toInteger()));
        } else if (const std::optional<QJsonObject> point = minutePointAt(topic, code, now, quoteOf(code))) {
            pushObject(topic, code, *point);
        } else if (topic == QLatin1StringView("bq") && step % 2 == 0) {
            pushObject(topic, code, ZRTestDepthData::brokerQueue(code, now)); // always the whole queue
        } else if (topic == QLatin1StringView("mkt") && step % 50 == 0) {
            QJsonObject status = demoMarketStatus(code, step);
            if (!m_usStatus.isEmpty() && code == QLatin1StringView("us"))
                status.insert(QStringLiteral("status"), m_usStatus);
            pushObject(topic, code, status);
        } else if (topic == QLatin1StringView("trade") && step % 100 == 99) {
            pushObject(topic, code,
                       {{QStringLiteral("data"), QJsonObject{{QStringLiteral("updateType"), 1},
                                                             {QStringLiteral("orderId"), QString::number(9000000000 + step)},
                                                             {QStringLiteral("orderStatus"), 20},
                                                             {QStringLiteral("stockCode"), QStringLiteral("00700")},
                                                             {QStringLiteral("currency"), QStringLiteral("HKD")},
                                                             {QStringLiteral("updateTimestamp"),
                                                              double(QDateTime::currentMSecsSinceEpoch())}}}});
        } else if (topic == QLatin1StringView("news") && step % 300 == 299) {
            pushObject(topic, code,
                       {{QStringLiteral("id"), double(step)},
                        {QStringLiteral("type"), 1},
                        {QStringLiteral("title"), QStringLiteral("Market note %1").arg(step)},
                        {QStringLiteral("summary"), QStringLiteral("Generated by the test platform")},
                        {QStringLiteral("msgTime"), double(QDateTime::currentMSecsSinceEpoch())}});
        }
    }
}
