#include "ZRBizData/Quote/Push/ZRPushFrameReader.h"

#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/Quote/Push/ZRAccountPushReader.h"
#include "ZRBizData/Quote/Push/ZRPushFrameSink.h"
#include "ZRBizData/Quote/ZRSessionType.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr qint64 kMinDelayMs = -60000;
constexpr qint64 kMaxDelayMs = 86400000;
constexpr qsizetype kMaxLoggedChars = 2048;

// "time" as sent: a number or a numeric text, 0 otherwise.
qint64 readSendTime(const QJsonValue &v)
{
    if (v.isDouble())
        return zrJsonWhole(v);
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

// The item's "msg" text read as a JSON object; empty when it holds none.
std::optional<QJsonObject> innerObject(const QJsonObject &item)
{
    const QJsonDocument doc = QJsonDocument::fromJson(item.value(QLatin1StringView("msg")).toString().toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

ZRMinutePeriod tickPeriod(const QString &topic, qint64 time)
{
    if (topic == QLatin1StringView("tk_nt"))
        return ZRMinutePeriod::Night;
    if (topic == QLatin1StringView("ptk"))
        return (time == 1 || time > 120000000) ? ZRMinutePeriod::Post : ZRMinutePeriod::Pre;
    return ZRMinutePeriod::Intraday;
}

ZRMinutePeriod minutePeriod(const QString &topic, qint64 time)
{
    if (topic == QLatin1StringView("min_nt"))
        return ZRMinutePeriod::Night;
    if (topic == QLatin1StringView("pmin"))
        return (time > 1200 || time == 1) ? ZRMinutePeriod::Post : ZRMinutePeriod::Pre;
    return ZRMinutePeriod::Intraday;
}

} // namespace

ZRPushFrameReader::ZRPushFrameReader(ZRQuoteCache *cache, ZRQuotePushDataCache *store, ZRPushFrameSink *sink)
    : m_cache(cache)
    , m_store(store)
    , m_sink(sink)
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

void ZRPushFrameReader::process(const QString &text, quint64 generation, quint64 connection)
{
    if (!isCurrent(generation))
        return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        ZRLOG_ERROR(Quote, "[Worker] JSON parse error: {}", error.errorString());
        return;
    }
    const QJsonObject frame = doc.object();
    const QString topic = zrReadText(frame, "topic");
    if (!topic.isEmpty())
        countDelay(topic, readSendTime(frame.value(QLatin1StringView("time"))));
    ZRLOG_DEBUG(Quote, "[WS<-] body:{}", text.left(kMaxLoggedChars));

    if (topic == QLatin1StringView("err")) {
        const QJsonObject err = frame.value(QLatin1StringView("errMsg")).toObject();
        ZRLOG_ERROR(Quote, "[Worker] server error: code={} msg={}", zrReadWhole(err, "code"), zrReadText(err, "msg"));
        return;
    }
    if (topic == QLatin1StringView("hb"))
        return;
    if (topic == QLatin1StringView("subrep") || topic == QLatin1StringView("unsubrep")) {
        readSubReply(topic, frame, generation, connection);
        return;
    }
    dispatchTopic(topic, frame, generation);
    if (!isCurrent(generation) || !m_sink)
        return;
    auto raw = std::make_shared<ZRMessageBody>();
    const QByteArray bytes = text.toUtf8();
    raw->set_exdata(bytes.constData(), size_t(bytes.size()));
    m_sink->post({kZRMsg_RawPush, raw}, generation);
}

QHash<QString, ZRPushTopicStats> ZRPushFrameReader::stats() const
{
    QMutexLocker locker(&m_statsMutex);
    return m_stats;
}

void ZRPushFrameReader::countDelay(const QString &topic, qint64 sendTimeUs)
{
    const qint64 sentMs = sendTimeUs / 1000;
    if (sentMs <= 0)
        return;
    const qint64 delay = m_clock() - sentMs;
    if (delay < kMinDelayMs || delay > kMaxDelayMs)
        return;
    QMutexLocker locker(&m_statsMutex);
    ZRPushTopicStats &s = m_stats[topic];
    ++s.count;
    s.totalDelayMs += delay;
    s.minDelayMs = std::min(s.minDelayMs, delay);
    s.maxDelayMs = std::max(s.maxDelayMs, delay);
    if (delay > 3000)
        ++s.over3s;
}

void ZRPushFrameReader::readSubReply(const QString &topic, const QJsonObject &frame, quint64 generation,
                                     quint64 connection)
{
    ZRPushSubReply reply;
    reply.connection = connection;
    reply.requestId = zrReadText(frame, "requestid");
    reply.unsubscribe = topic == QLatin1StringView("unsubrep");
    for (const QJsonValue &entryValue : frame.value(QLatin1StringView("subRep")).toArray()) {
        const QJsonObject entry = entryValue.toObject();
        const QString entryTopic = zrReadText(entry, "topic");
        const QJsonArray codes = entry.value(QLatin1StringView("scode")).toArray();
        bool any = false;
        for (const QJsonValue &c : codes) {
            const QString code = c.toString();
            if (code.isEmpty())
                continue;
            reply.keys.insert({code, entryTopic});
            any = true;
        }
        if (!entryTopic.isEmpty()) {
            if (!any)
                reply.keys.insert({QString(), entryTopic});
            reply.topics.insert(entryTopic);
        }
        ZRLOG_INFO(Quote, "[Worker] {} topic={} scodes={}", topic, entryTopic,
                   QJsonDocument(codes).toJson(QJsonDocument::Compact));
    }
    reply.success = !reply.keys.isEmpty();
    if (m_sink && isCurrent(generation))
        m_sink->subReplied(reply, generation);
}

void ZRPushFrameReader::dispatchTopic(const QString &topic, const QJsonObject &frame, quint64 generation)
{
    const auto is = [&topic](std::initializer_list<const char *> names) {
        for (const char *n : names) {
            if (topic == QLatin1StringView(n))
                return true;
        }
        return false;
    };
    if (is({"qt", "qt_op"}))
        handleQuotePush(topic, frame, generation);
    else if (is({"pqt", "pmqt"}))
        handleExtendedHoursPush(topic, frame, false, generation);
    else if (is({"qt_nt", "mqt_nt"}))
        handleExtendedHoursPush(topic, frame, true, generation);
    else if (is({"mqt", "mqt_op"}))
        handleBriefQuotePush(topic, frame, generation);
    else if (is({"ob", "deepob_nt", "ob_op"}))
        handleOrderbookPush(topic, frame, generation);
    else if (is({"tk", "ptk", "tk_nt", "tk_op"}))
        handleTickPush(topic, frame, generation);
    else if (is({"min", "pmin", "min_nt", "min_op"}))
        handleMinutePush(topic, frame, generation);
    else if (is({"bq"}))
        handleBrokerQueuePush(topic, frame, generation);
    else if (is({"mkt"}))
        handleMarketPush(frame, generation);
    else if (is({"trade"}))
        postAll(ZRAccountPushReader::readTrade(frame), generation);
    else if (is({"news"}))
        handleNewsPush(frame, generation);
    else if (is({"mc_push"}))
        postAll(ZRAccountPushReader::readMc(frame), generation);
}

template <typename Store>
void ZRPushFrameReader::forEachItem(const QString &topic, const QString &eventTopic, const QJsonObject &frame,
                                    quint64 generation, Store &&store)
{
    QStringList changed;
    for (const QJsonValue &itemValue : frame.value(QLatin1StringView("items")).toArray()) {
        const QJsonObject item = itemValue.toObject();
        const QString code = zrReadText(item, "code");
        const std::optional<QJsonObject> inner = innerObject(item);
        if (!inner) {
            ZRLOG_WARN(Quote, "[Worker] item without a JSON object skipped topic={} code={}", topic, code);
            continue;
        }
        if (!isCurrent(generation))
            return;
        if (store(code, *inner))
            changed.append(code);
    }
    if (!changed.isEmpty() && m_sink && isCurrent(generation))
        m_sink->pushChanged(eventTopic, changed, generation);
}

void ZRPushFrameReader::handleQuotePush(const QString &topic, const QJsonObject &frame, quint64 generation)
{
    forEachItem(topic, QStringLiteral("qt"), frame, generation, [this](const QString &code, const QJsonObject &o) {
        return m_cache->putPushQuote(code, ZRQuoteTick::fromJson(code, o));
    });
}

void ZRPushFrameReader::handleBriefQuotePush(const QString &topic, const QJsonObject &frame, quint64 generation)
{
    forEachItem(topic, QStringLiteral("mqt"), frame, generation, [this](const QString &code, const QJsonObject &o) {
        const ZRBriefQuote brief = ZRBriefQuote::fromJson(o, code);
        if (!m_cache->putPushBriefQuote(code, brief))
            return false;
        // The full quote takes the brief one's descriptive fields in the same
        // locked step that reads it, so no concurrent write is lost.
        m_store->update([&](ZRQuotePushDataCache::Section &s) {
            const ZRQuoteTick *held = s.quote(code);
            if (!held)
                return;
            ZRQuoteTick q = *held;
            if (!brief.name.isEmpty() && !brief.mkt.isEmpty()) {
                q.name = brief.name;
                q.mkt = brief.mkt;
                q.raw.insert(QStringLiteral("name"), brief.name);
                q.raw.insert(QStringLiteral("mkt"), brief.mkt);
            }
            if (!brief.secType.isEmpty()) {
                q.secType = brief.secType;
                q.raw.insert(QStringLiteral("secType"), brief.secType);
            }
            const auto patch = [&](const char *key, auto &field, auto value) {
                if (o.contains(QLatin1StringView(key))) {
                    field = value;
                    q.raw.insert(QLatin1StringView(key), o.value(QLatin1StringView(key)));
                }
            };
            patch("first", q.first, brief.first);
            patch("delay", q.delay, brief.delay);
            patch("chgPct5d", q.chgPct5d, brief.chgPct5d);
            patch("chgPct20d", q.chgPct20d, brief.chgPct20d);
            patch("chgPctYtd", q.chgPctYtd, brief.chgPctYtd);
            s.setQuote(code, std::move(q));
        });
        return true;
    });
}

void ZRPushFrameReader::handleExtendedHoursPush(const QString &topic, const QJsonObject &frame, bool night,
                                                quint64 generation)
{
    forEachItem(topic, night ? QStringLiteral("qt_nt") : QStringLiteral("pqt"), frame, generation,
                [this, night](const QString &code, const QJsonObject &o) {
                    return m_cache->putExtendedHoursQuote(code, o, night);
                });
}

void ZRPushFrameReader::handleOrderbookPush(const QString &topic, const QJsonObject &frame, quint64 generation)
{
    forEachItem(topic, QStringLiteral("ob"), frame, generation, [this](const QString &code, const QJsonObject &o) {
        return m_cache->putOrderbook(code, ZROrderbook::fromJson(o, code));
    });
}

void ZRPushFrameReader::handleTickPush(const QString &topic, const QJsonObject &frame, quint64 generation)
{
    forEachItem(topic, QStringLiteral("tk"), frame, generation, [this, &topic](const QString &code, const QJsonObject &o) {
        ZRTradeDetail tick = ZRTradeDetail::fromJson(o, code);
        tick.period = tickPeriod(topic, tick.time);
        m_cache->appendTick(code, tick);
        return true;
    });
}

void ZRPushFrameReader::handleMinutePush(const QString &topic, const QJsonObject &frame, quint64 generation)
{
    forEachItem(topic, topic, frame, generation, [this, &topic](const QString &code, const QJsonObject &o) {
        ZRMinuteData point = ZRMinuteData::fromJson(o);
        point.period = minutePeriod(topic, point.time);
        m_cache->appendMinutePoint(code, point);
        m_cache->mergeDayMinutePoint(code, point);
        return true;
    });
}

void ZRPushFrameReader::handleBrokerQueuePush(const QString &topic, const QJsonObject &frame, quint64 generation)
{
    forEachItem(topic, QStringLiteral("bq"), frame, generation, [this](const QString &code, const QJsonObject &o) {
        m_cache->putBrokerQueue(code, ZRBrokerQueue::fromJson(o, code));
        return true;
    });
}

void ZRPushFrameReader::handleMarketPush(const QJsonObject &frame, quint64 generation)
{
    QStringList written;
    for (const QJsonValue &itemValue : frame.value(QLatin1StringView("items")).toArray()) {
        const QJsonObject item = itemValue.toObject();
        const QString market = zrReadText(item, "code");
        if (market.isEmpty())
            continue;
        // A status that is not an object would overwrite the market's known
        // session with "none"; it is skipped like a malformed one.
        const std::optional<QJsonObject> inner = innerObject(item);
        if (!inner) {
            ZRLOG_WARN(Quote, "Market status push malformed payload market={}", market);
            continue;
        }
        if (!isCurrent(generation))
            return;
        ZRMarketStatus status = ZRMarketStatus::fromJson(*inner);
        status.market = market;
        m_cache->putMarketStatus(market, status, false);
        ZRLOG_INFO(Quote, "Market status push market={} session={} desc={}", market,
                   zrSessionTypeText(quint32(status.newSession)), status.desc);
        if (m_sink)
            m_sink->marketStatusWritten(market, generation);
        written.append(market);
    }
    if (!written.isEmpty() && m_sink && isCurrent(generation))
        m_sink->pushChanged(QStringLiteral("mkt"), written, generation);
}

void ZRPushFrameReader::handleNewsPush(const QJsonObject &frame, quint64 generation)
{
    QStringList ids;
    const QList<ZRPushMessage> messages = ZRAccountPushReader::readNews(frame, &ids);
    postAll(messages, generation);
    if (!ids.isEmpty() && m_sink && isCurrent(generation))
        m_sink->acknowledge(QStringLiteral("news"), ids, generation);
}

void ZRPushFrameReader::postAll(const QList<ZRPushMessage> &messages, quint64 generation)
{
    if (!m_sink)
        return;
    for (const ZRPushMessage &m : messages) {
        if (!isCurrent(generation))
            return;
        m_sink->post(m, generation);
    }
}
