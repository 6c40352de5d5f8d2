/*
 * Turns one push frame into cache writes and notices to the sink. process admits a frame only
 * while its generation is current, read splits it into an envelope and picks a handler by topic,
 * and the handlers store each item and then report the codes that changed. Quote topics try to
 * read their records from bytes first and fall back to a JSON object. A gate held shared per frame
 * and exclusively for a generation change keeps frames of an old generation from writing after the
 * change.
 */
#include "ZRBizData/Quote/Push/ZRPushFrameReader.h"

#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/Quote/Push/ZRAccountPushReader.h"
#include "ZRBizData/Quote/Push/ZRPushEnvelope.h"
#include "ZRBizData/Quote/Push/ZRPushFrameSink.h"
#include "ZRBizData/Quote/Push/ZRPushRecord.h"
#include "ZRBizData/Quote/ZRSessionType.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Log/ZRLogRateLimit.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Delays from one minute early to one day late are counted; anything outside is taken as a useless
// time stamp and left out of the statistics.
constexpr qint64 kMinDelayMs = -60000;
constexpr qint64 kMaxDelayMs = 86400000;
constexpr qsizetype kMaxLoggedBytes = 2048;

// The handler a topic's frames go to; the data handlers read "items".
enum class PushKind {
    None,
    Quote,
    ExtendedHours,
    NightQuote,
    BriefQuote,
    Orderbook,
    Tick,
    Minute,
    BrokerQueue,
    Market,
    Trade,
    News,
    Mc,
};

PushKind pushKindOf(const QString &topic)
{
    // Several topics share a handler, which still gets the original topic where the difference
    // counts. The table is built once, on first use, and an unlisted topic gives None.
    static const QHash<QString, PushKind> kinds{
        {QStringLiteral("qt"), PushKind::Quote},           {QStringLiteral("qt_op"), PushKind::Quote},
        {QStringLiteral("pqt"), PushKind::ExtendedHours},  {QStringLiteral("pmqt"), PushKind::ExtendedHours},
        {QStringLiteral("qt_nt"), PushKind::NightQuote},   {QStringLiteral("mqt_nt"), PushKind::NightQuote},
        {QStringLiteral("mqt"), PushKind::BriefQuote},     {QStringLiteral("mqt_op"), PushKind::BriefQuote},
        {QStringLiteral("ob"), PushKind::Orderbook},       {QStringLiteral("deepob_nt"), PushKind::Orderbook},
        {QStringLiteral("ob_op"), PushKind::Orderbook},    {QStringLiteral("tk"), PushKind::Tick},
        {QStringLiteral("ptk"), PushKind::Tick},           {QStringLiteral("tk_nt"), PushKind::Tick},
        {QStringLiteral("tk_op"), PushKind::Tick},         {QStringLiteral("min"), PushKind::Minute},
        {QStringLiteral("pmin"), PushKind::Minute},        {QStringLiteral("min_nt"), PushKind::Minute},
        {QStringLiteral("min_op"), PushKind::Minute},      {QStringLiteral("bq"), PushKind::BrokerQueue},
        {QStringLiteral("mkt"), PushKind::Market},         {QStringLiteral("trade"), PushKind::Trade},
        {QStringLiteral("news"), PushKind::News},          {QStringLiteral("mc_push"), PushKind::Mc},
    };
    return kinds.value(topic, PushKind::None);
}

bool kindReadsItems(PushKind kind)
{
    return kind >= PushKind::Quote && kind <= PushKind::Market;
}

// The item's "msg" text read as a JSON object; empty when it holds none.
std::optional<QJsonObject> innerObject(const ZRPushEnvelope::Item &item)
{
    // An empty or malformed text gives a null document, so it ends here as well as an array does.
    const QJsonDocument doc = QJsonDocument::fromJson(item.msg);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

ZRMinutePeriod tickPeriod(const QString &topic, qint64 time)
{
    if (topic == QLatin1StringView("tk_nt"))
        return ZRMinutePeriod::Night;
    // Applies to "ptk" only: 120000000 is still Pre and 120000001 is Post. A time of exactly 1 is
    // Post although it is small, so it needs its own test.
    if (topic == QLatin1StringView("ptk"))
        return (time == 1 || time > 120000000) ? ZRMinutePeriod::Post : ZRMinutePeriod::Pre;
    return ZRMinutePeriod::Intraday;
}

ZRMinutePeriod minutePeriod(const QString &topic, qint64 time)
{
    if (topic == QLatin1StringView("min_nt"))
        return ZRMinutePeriod::Night;
    // The same split on the scale of minute times: 1200 is Pre, 1201 is Post, and 1 is Post again.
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

void ZRPushFrameReader::process(std::shared_ptr<ZRMessageBody> frame, quint64 generation, quint64 connection)
{
    // The generation is tested after the gate is taken. Tested before, it could change between the
    // test and the first cache write. The gate stays held through the sink calls as well, so a
    // frame is handled completely within one generation.
    std::shared_lock gate(m_gate);
    if (!isCurrent(generation) || !frame)
        return;
    if (m_beforeWrite)
        m_beforeWrite();
    read(std::move(frame), generation, connection);
}

quint64 ZRPushFrameReader::advanceGeneration(const std::function<void()> &whileHeld)
{
    // Waits for frames in progress to finish and keeps new ones out. The callback runs with the
    // gate still held, so it can reset state without a frame writing in between, but it must not
    // call process or advanceGeneration on this reader, which would wait for the same gate.
    std::unique_lock gate(m_gate);
    const quint64 next = ++m_generation;
    if (whileHeld)
        whileHeld();
    return next;
}

void ZRPushFrameReader::read(std::shared_ptr<ZRMessageBody> raw, quint64 generation, quint64 connection)
{
    const std::string &bytes = raw->exdata();
    const QByteArrayView utf8(bytes);
    // Data frames are read from their envelope; everything else, and any
    // frame the envelope reader leaves alone, from the whole document.
    std::optional<ZRPushEnvelope> envelope = zrReadPushEnvelope(utf8);
    QJsonObject frame;
    // Frames whose handlers need more than the items are parsed again as a document, even when the
    // envelope was read. For data topics read from bytes, `frame` stays empty, so their handlers
    // must use the items alone.
    if (!envelope || !kindReadsItems(pushKindOf(envelope->topic))) {
        QJsonParseError error{};
        // Wraps the bytes without copying them; `raw` keeps them alive for as long as the array is
        // in use.
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(utf8.data(), utf8.size()), &error);
        if (error.error != QJsonParseError::NoError) {
            ZRLOG_ERROR_LIMITED(Quote, "", "[Worker] JSON parse error: {}", error.errorString());
            return;
        }
        // A valid document with another top-level value gives an empty object and so an empty
        // topic, which no handler takes.
        frame = doc.object();
        envelope = ZRPushEnvelope::fromFrame(frame);
    }
    const QString &topic = envelope->topic;
    // Counted before the topic is sorted out, so error, heartbeat and subscription frames that
    // carry a time are included.
    if (!topic.isEmpty())
        countDelay(topic, envelope->sendTime);
    ZRLOG_DEBUG(Quote, "[WS<-] body:{}",
                zr::maskedLogJson(std::string_view(utf8.data(), size_t(utf8.size())), kMaxLoggedBytes));

    // Errors, heartbeats and subscription replies return early and are not posted as raw frames.
    // Every other topic is, including those without a handler.
    if (topic == QLatin1StringView("err")) {
        const QJsonObject err = frame.value(QLatin1StringView("errMsg")).toObject();
        ZRLOG_ERROR_LIMITED(Quote, "", "[Worker] server error: code={} msg={}", zrReadWhole(err, "code"),
                            zrReadText(err, "msg"));
        return;
    }
    if (topic == QLatin1StringView("hb"))
        return;
    if (topic == QLatin1StringView("subrep") || topic == QLatin1StringView("unsubrep")) {
        readSubReply(topic, frame, generation, connection);
        return;
    }
    // The cache is written before the raw frame is posted, so whoever receives the post finds the
    // stored data already in place.
    dispatchTopic(topic, envelope->items, frame, generation);
    // Without a sink the cache has still been updated. The post below gives the body away, so
    // `utf8`, a view of its bytes, must not be read afterwards.
    if (!m_sink)
        return;
    // The received body itself: the last reference is the receivers', on
    // the thread that made it.
    m_sink->post({kZRMsg_RawPush, std::move(raw)}, generation);
}

bool ZRPushFrameReader::readsItems(const QString &topic)
{
    return kindReadsItems(pushKindOf(topic));
}

QHash<QString, ZRPushTopicStats> ZRPushFrameReader::stats() const
{
    // Copied out under the lock, so the caller gets a consistent state that later frames do not
    // touch.
    QMutexLocker locker(&m_statsMutex);
    return m_stats;
}

void ZRPushFrameReader::countDelay(const QString &topic, qint64 sendTimeUs)
{
    // The time arrives in microseconds: 1700000000000000 becomes 1700000000000 ms. A missing time
    // is 0 and, like any value below 1000, is not counted.
    const qint64 sentMs = sendTimeUs / 1000;
    if (sentMs <= 0)
        return;
    const qint64 delay = m_clock() - sentMs;
    if (delay < kMinDelayMs || delay > kMaxDelayMs)
        return;
    // The gate is only shared among frames, so the counters need a lock of their own.
    QMutexLocker locker(&m_statsMutex);
    ZRPushTopicStats &s = m_stats[topic];
    ++s.count;
    s.totalDelayMs += delay;
    s.minDelayMs = std::min(s.minDelayMs, delay);
    s.maxDelayMs = std::max(s.maxDelayMs, delay);
    // Exactly 3000 ms does not count as late; 3001 does.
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
    // Each entry pairs one topic with its codes. Topic "qt" with codes ["A", "", "B"] gives the
    // keys (A, qt) and (B, qt), the empty code being passed over.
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
            // A topic confirmed without a usable code is kept under an empty code, so it still
            // counts as confirmed.
            if (!any)
                reply.keys.insert({QString(), entryTopic});
            reply.topics.insert(entryTopic);
        }
        ZRLOG_INFO(Quote, "[Worker] {} topic={} scodes={}", topic, entryTopic,
                   QJsonDocument(codes).toJson(QJsonDocument::Compact));
    }
    // One key is enough for success. A reply with none is delivered too, marked as failed, so the
    // sink hears of every reply.
    reply.success = !reply.keys.isEmpty();
    if (m_sink)
        m_sink->subReplied(reply, generation);
}

void ZRPushFrameReader::dispatchTopic(const QString &topic, const Items &items, const QJsonObject &frame,
                                      quint64 generation)
{
    // The account kinds take `frame`, which read has filled for them because kindReadsItems is
    // false there. Moving such a kind into the item range would hand its reader an empty object.
    switch (pushKindOf(topic)) {
    case PushKind::Quote: handleQuotePush(topic, items, generation); break;
    case PushKind::ExtendedHours: handleExtendedHoursPush(topic, items, false, generation); break;
    case PushKind::NightQuote: handleExtendedHoursPush(topic, items, true, generation); break;
    case PushKind::BriefQuote: handleBriefQuotePush(topic, items, generation); break;
    case PushKind::Orderbook: handleOrderbookPush(topic, items, generation); break;
    case PushKind::Tick: handleTickPush(topic, items, generation); break;
    case PushKind::Minute: handleMinutePush(topic, items, generation); break;
    case PushKind::BrokerQueue: handleBrokerQueuePush(topic, items, generation); break;
    case PushKind::Market: handleMarketPush(items, generation); break;
    case PushKind::Trade: postAll(ZRAccountPushReader::readTrade(frame), generation); break;
    case PushKind::News: handleNewsPush(frame, generation); break;
    case PushKind::Mc: postAll(ZRAccountPushReader::readMc(frame), generation); break;
    case PushKind::None: break;
    }
}

// `storeFast` has three answers: nothing means it could not read the record and the JSON path
// takes over, while true or false means the record was handled and did or did not change the data.
// An item therefore goes through one store only. `topic` is the one received, `eventTopic` the one
// announced.
template <typename Store, typename StoreFast>
void ZRPushFrameReader::forEachItem(const QString &topic, const QString &eventTopic, const Items &items,
                                    quint64 generation, Store &&store, StoreFast &&storeFast)
{
    QStringList changed;
    for (const ZRPushEnvelope::Item &item : items) {
        const QString &code = item.code;
        if (const std::optional<bool> stored = storeFast(item)) {
            if (*stored)
                changed.append(code);
            continue;
        }
        // A bad item costs only itself; the rest of the frame is still stored.
        const std::optional<QJsonObject> inner = innerObject(item);
        if (!inner) {
            ZRLOG_WARN_LIMITED(Quote, topic, "[Worker] item without a JSON object skipped topic={} code={}", topic,
                               code);
            continue;
        }
        if (store(code, *inner))
            changed.append(code);
    }
    // Reported once per frame, after all its items are stored, and not at all when nothing
    // changed. A code that changed twice in the frame is listed twice.
    if (!changed.isEmpty() && m_sink)
        m_sink->pushChanged(eventTopic, changed, generation);
}

// For topics with no byte path: the empty answer sends every item through the JSON object.
template <typename Store>
void ZRPushFrameReader::forEachItem(const QString &topic, const QString &eventTopic, const Items &items,
                                    quint64 generation, Store &&store)
{
    forEachItem(topic, eventTopic, items, generation, std::forward<Store>(store),
                [](const ZRPushEnvelope::Item &) { return std::optional<bool>(); });
}

void ZRPushFrameReader::handleQuotePush(const QString &topic, const Items &items, quint64 generation)
{
    ZRPushRecord record; // per frame: the reader keeps no state of a frame between calls
    // Both paths end in putPushQuote, whose answer decides whether the code is announced. "qt_op"
    // frames are announced as "qt" too.
    forEachItem(
        topic, QStringLiteral("qt"), items, generation,
        [this](const QString &code, const QJsonObject &o) { return m_cache->putPushQuote(code, o); },
        [this, &record](const ZRPushEnvelope::Item &item) -> std::optional<bool> {
        // Most quote records are flat: merged from their bytes.
        if (!record.read(item.msg))
            return std::nullopt;
        return m_cache->putPushQuote(item.code, record.members());
    });
}

void ZRPushFrameReader::handleBriefQuotePush(const QString &topic, const Items &items, quint64 generation)
{
    // `member` gives the pushed member of a name, undefined when it was not sent.
    const auto store = [this](const QString &code, const ZRBriefQuote &brief, const auto &member) {
        // A brief quote the cache reports as unchanged ends here: no announcement, and the full
        // quote is left alone.
        if (!m_cache->putPushBriefQuote(code, brief))
            return false;
        // The full quote takes the brief one's descriptive fields in the same
        // step that reads it, so no concurrent write is lost.
        QJsonObject shared;
        // Name and market are passed on only as a pair; with either one empty, neither replaces
        // what the full quote has.
        if (!brief.name.isEmpty() && !brief.mkt.isEmpty()) {
            shared.insert(QStringLiteral("name"), brief.name);
            shared.insert(QStringLiteral("mkt"), brief.mkt);
        }
        if (!brief.secType.isEmpty())
            shared.insert(QStringLiteral("secType"), brief.secType);
        for (const char *key : {"first", "delay", "chgPct5d", "chgPct20d", "chgPctYtd"}) {
            const QJsonValue value = member(QLatin1StringView(key));
            // Absent members are left out, so the full quote keeps its values for them. A member
            // sent as null is not undefined and is passed on.
            if (!value.isUndefined())
                shared.insert(QLatin1StringView(key), value);
        }
        // True all the same, because the brief quote itself did change.
        if (shared.isEmpty())
            return true;
        // The first callback edits the held quote in place. The second answers with a changed
        // copy, leaving the old snapshot as it was for those still reading it.
        m_store->mergeQuote(
            code,
            [&](ZRQuoteTick &held) {
            held.mergeIn(shared);
            return true;
        },
            [&](const ZRQuotePushDataCache::QuoteSnapshot &held) {
            // With no full quote held none is created, since these few fields alone would not make
            // one.
            if (!held)
                return ZRQuotePushDataCache::QuoteSnapshot();
            auto merged = std::make_shared<ZRQuoteTick>(*held);
            merged->mergeIn(shared);
            return ZRQuotePushDataCache::QuoteSnapshot(std::move(merged));
        });
        return true;
    };
    ZRPushRecord record; // per frame, as for full quotes
    forEachItem(
        topic, QStringLiteral("mqt"), items, generation,
        [&store](const QString &code, const QJsonObject &o) {
        return store(code, ZRBriefQuote::fromJson(o, code), [&o](QLatin1StringView key) { return o.value(key); });
    },
        [&store, &record](const ZRPushEnvelope::Item &item) -> std::optional<bool> {
        // Most brief records are flat too: read from their bytes.
        if (!record.read(item.msg))
            return std::nullopt;
        // Taken before the record is read again for the next item; both the quote and the lookup
        // are built from it.
        const ZRJsonMembers members = record.members();
        return store(item.code, ZRBriefQuote::fromJson(members, item.code),
                     [members](QLatin1StringView key) { return zrJsonMemberValue(members, key); });
    });
}

void ZRPushFrameReader::handleExtendedHoursPush(const QString &topic, const Items &items, bool night,
                                                quint64 generation)
{
    // Full and brief topics are announced under one name per session: "pqt" and "pmqt" as "pqt",
    // "qt_nt" and "mqt_nt" as "qt_nt".
    forEachItem(topic, night ? QStringLiteral("qt_nt") : QStringLiteral("pqt"), items, generation,
                [this, night](const QString &code, const QJsonObject &o) {
                    return m_cache->putExtendedHoursQuote(code, o, night);
                });
}

void ZRPushFrameReader::handleOrderbookPush(const QString &topic, const Items &items, quint64 generation)
{
    // All order book topics are announced as "ob", and only for codes where the cache reports a
    // change.
    forEachItem(topic, QStringLiteral("ob"), items, generation, [this](const QString &code, const QJsonObject &o) {
        return m_cache->putOrderbook(code, ZROrderbook::fromJson(o, code));
    });
}

void ZRPushFrameReader::handleTickPush(const QString &topic, const Items &items, quint64 generation)
{
    forEachItem(topic, QStringLiteral("tk"), items, generation, [this, &topic](const QString &code, const QJsonObject &o) {
        ZRTradeDetail tick = ZRTradeDetail::fromJson(o, code);
        // Set from the received topic, since the announced "tk" no longer tells the sessions
        // apart.
        tick.period = tickPeriod(topic, tick.time);
        m_cache->appendTick(code, tick);
        // Each parsed tick counts as a change, with no comparison against earlier ones.
        return true;
    });
}

void ZRPushFrameReader::handleMinutePush(const QString &topic, const Items &items, quint64 generation)
{
    // Unlike the other item handlers this one announces the received topic itself, so "min",
    // "pmin", "min_nt" and "min_op" stay separate events.
    forEachItem(topic, topic, items, generation, [this, &topic](const QString &code, const QJsonObject &o) {
        ZRMinuteData point = ZRMinuteData::fromJson(o);
        point.period = minutePeriod(topic, point.time);
        // The period must be set before these calls, because both stores are given the same point.
        m_cache->appendMinutePoint(code, point);
        m_cache->mergeDayMinutePoint(code, point);
        return true;
    });
}

void ZRPushFrameReader::handleBrokerQueuePush(const QString &topic, const Items &items, quint64 generation)
{
    forEachItem(topic, QStringLiteral("bq"), items, generation, [this](const QString &code, const QJsonObject &o) {
        m_cache->putBrokerQueue(code, ZRBrokerQueue::fromJson(o, code));
        // Announced for every readable item, whether or not the queue differs from the one before.
        return true;
    });
}

void ZRPushFrameReader::handleMarketPush(const Items &items, quint64 generation)
{
    // Has its own loop because "code" holds a market here and each write is reported singly as
    // well as in the closing list.
    QStringList written;
    for (const ZRPushEnvelope::Item &item : items) {
        const QString &market = item.code;
        if (market.isEmpty())
            continue;
        // A status that is not an object would overwrite the market's known
        // session with "none"; it is skipped like a malformed one.
        const std::optional<QJsonObject> inner = innerObject(item);
        if (!inner) {
            ZRLOG_WARN_LIMITED(Quote, market, "Market status push malformed payload market={}", market);
            continue;
        }
        ZRMarketStatus status = ZRMarketStatus::fromJson(*inner);
        // The item's market replaces whatever the record gave, so the status agrees with the key
        // it is stored under.
        status.market = market;
        m_cache->putMarketStatus(market, status, false);
        ZRLOG_INFO_LIMITED(Quote, market, "Market status push market={} session={} desc={}", market,
                           zrSessionTypeText(quint32(status.newSession)), status.desc);
        // Called right after the write and once per item, so the sink can read back the status
        // this write led to before the next one changes it.
        if (m_sink)
            m_sink->marketStatusWritten(market, generation);
        written.append(market);
    }
    // One "mkt" event covers all markets written by the frame; skipped items are not in it.
    if (!written.isEmpty() && m_sink)
        m_sink->pushChanged(QStringLiteral("mkt"), written, generation);
}

void ZRPushFrameReader::handleNewsPush(const QJsonObject &frame, quint64 generation)
{
    QStringList ids;
    const QList<ZRPushMessage> messages = ZRAccountPushReader::readNews(frame, &ids);
    // The messages go out before the acknowledgement. That depends on the collected ids alone, so
    // a frame whose items have no usable id is not acknowledged.
    postAll(messages, generation);
    if (!ids.isEmpty() && m_sink)
        m_sink->acknowledge(QStringLiteral("news"), ids, generation);
}

void ZRPushFrameReader::postAll(const QList<ZRPushMessage> &messages, quint64 generation)
{
    // Without a sink the messages are dropped, as they are not stored anywhere here. Otherwise
    // they are posted one by one in the order read.
    if (!m_sink)
        return;
    for (const ZRPushMessage &m : messages)
        m_sink->post(m, generation);
}
