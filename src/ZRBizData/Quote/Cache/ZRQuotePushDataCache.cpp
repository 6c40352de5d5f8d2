/*
 * Holds the latest market data per code, and market statuses per market, behind one shared mutex.
 * Quotes, books, broker queues and session slices are kept as shared snapshots that are replaced
 * as a whole or, when nobody else holds them, changed in place. Ticks, minute points, days and
 * K-lines are plain values replaced by changed copies. Public reads take the shared lock and
 * public writes the exclusive one, while the sole-value accessors and the Section methods take
 * none and rely on a lock held by their caller.
 */
#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"

#include "ZRBizData/Quote/Cache/ZRTimeShareDays.h"
#include "ZRBizData/Quote/ZRSessionType.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QHash>

#include <atomic>

namespace {

// The sequence lets a pushed and a fetched status be ordered by arrival, although they lie in
// separate maps.
struct MarketStatusEntry
{
    ZRMarketStatus status;
    qint64 sequence = 0; // order of the writes over both stores
};

using KlineByAdjust = QHash<qint32, ZRKlineData>;
using KlineByType = QHash<qint32, KlineByAdjust>;

// Values of the per-code stores are immutable snapshots: a read takes a
// reference under the lock and copies the value after releasing it, so
// readers hold the lock only for a hash lookup.
template <typename T>
using Snapshot = std::shared_ptr<const T>;

template <typename T>
using SnapshotStore = QHash<QString, Snapshot<T>>;

// Returns a copy the caller owns, or nothing when the key is unknown.
template <typename T>
std::optional<T> copyOf(ZRSharedMutex &mutex, const SnapshotStore<T> &store, const QString &key)
{
    // Declared outside the locked block, so that the value is copied, and this reference released,
    // after the lock is gone.
    Snapshot<T> held;
    {
        std::shared_lock lock(mutex);
        held = store.value(key);
    }
    if (!held)
        return std::nullopt;
    return *held;
}

// The held snapshot goes with `expected`, which the caller still owns: the
// old value is never destroyed under the lock.
template <typename T>
bool replaceSnapshot(ZRSharedMutex &mutex, SnapshotStore<T> &store, const QString &key, const Snapshot<T> &expected,
                     Snapshot<T> next)
{
    // Only the comparison and the pointer swap happen under the lock; `next` was built before the
    // call.
    std::unique_lock lock(mutex);
    const auto it = store.find(key);
    const T *held = it == store.end() ? nullptr : it->get();
    // Comparing addresses is enough: the caller still owns `expected`, so its address cannot be
    // reused for a newer value, and its reference keeps soleValue from allowing a change in place.
    // A null `expected` stands for "nothing held" and matches only a missing key.
    if (held != expected.get())
        return false;
    if (it == store.end())
        store.insert(key, std::move(next));
    else
        *it = std::move(next);
    return true;
}

// The cache's own reference is the only one: no reader holds the value and,
// with the exclusive lock held, none can take it. The fence orders the last
// reader's release of it before our writes.
template <typename T>
T *soleValue(SnapshotStore<T> &store, const QString &key)
{
    const auto it = store.find(key);
    // A count of 1 proves sole ownership only under the exclusive lock; without it a reader could
    // take a reference right after the test.
    if (it == store.end() || it->use_count() != 1)
        return nullptr;
    std::atomic_thread_fence(std::memory_order_acquire);
    return const_cast<T *>(it->get());
}

// The pointer is borrowed from the store: it may be used only under the lock and only until the
// entry is replaced or removed.
template <typename T>
const T *find(const SnapshotStore<T> &store, const QString &key)
{
    const auto it = store.constFind(key);
    return it == store.constEnd() ? nullptr : it->get();
}

template <typename T>
void put(SnapshotStore<T> &store, const QString &key, T value)
{
    // Makes a new snapshot instead of writing into the old one, so readers that hold the old one
    // keep seeing it unchanged.
    store.insert(key, std::make_shared<const T>(std::move(value)));
}

// The counterpart of find for maps that hold plain values; changing the map can move its entries,
// so the pointer must not outlive the next write.
template <typename T>
const T *findValue(const QHash<QString, T> &store, const QString &key)
{
    const auto it = store.constFind(key);
    return it == store.constEnd() ? nullptr : &*it;
}

// Lists handed out by reads share their data with the store, and Qt tests
// that sharing with a relaxed load. So the store never changes a list in
// place: it changes a copy (which then owns fresh data) and puts it back.
template <typename T>
void appendBounded(QHash<QString, QList<T>> &store, const QString &code, const T &value, qsizetype limit)
{
    QList<T> list = store.value(code);
    list.append(value);
    // Cuts from the front, where the oldest entries are: with a limit of 3, a fourth value pushes
    // out the first.
    if (list.size() > limit)
        list.remove(0, list.size() - limit);
    store.insert(code, list);
}

// Removes entries from the front of the map, which is keyed by date, until at most kMaxDays
// remain.
void trimDays(ZRTimeShareDayMap &days)
{
    while (days.size() > ZRQuotePushDataCache::kMaxDays)
        days.erase(days.begin());
}

// Picks between the last pushed and the last fetched status of a market; null only when both are
// missing. For example, a pushed "closed" with sequence 9 loses to a fetched open session with
// sequence 4, but between two open sessions the higher sequence wins.
const MarketStatusEntry *chooseMarketStatus(const MarketStatusEntry *pushed, const MarketStatusEntry *fetched)
{
    if (!pushed || !fetched)
        return pushed ? pushed : fetched;
    const qint32 p = pushed->status.newSession;
    const qint32 h = fetched->status.newSession;
    // A known session beats none.
    if ((p == ZRSessionNone) != (h == ZRSessionNone))
        return p == ZRSessionNone ? fetched : pushed;
    // While the push side knows its session, an open session beats "closed".
    if (p != ZRSessionNone && (p == ZRSessionClosed) != (h == ZRSessionClosed))
        return p == ZRSessionClosed ? fetched : pushed;
    // Reached when both sessions are unknown, both closed or both open. The numbers come from one
    // counter, so the later write wins.
    return fetched->sequence > pushed->sequence ? fetched : pushed;
}

} // namespace

// All data guarded by m_mutex. Its methods do no locking, so that the public methods and an update
// section can use them under a lock already held.
struct ZRQuotePushDataCache::Stores
{
    SnapshotStore<ZRQuoteTick> quotes;
    SnapshotStore<ZRBriefQuote> briefQuotes;
    SnapshotStore<ZROrderbook> orderbooks;
    QHash<QString, MarketStatusEntry> pushedStatuses;
    QHash<QString, MarketStatusEntry> fetchedStatuses;
    // One counter for both status maps; it goes up with each status write.
    qint64 statusSequence = 0;
    SnapshotStore<ZRBrokerQueue> brokerQueues;
    SnapshotStore<ZRQuoteSessionSlice> sessionSlices;
    QHash<QString, QList<ZRTradeDetail>> ticks;
    QHash<QString, QList<ZRMinuteData>> minutePoints;
    QHash<QString, ZRTimeShareDayMap> days;
    QHash<QString, KlineByType> klines;

    // Chooses anew on each read, so a later write on either side can change the answer without
    // anything being recomputed in advance.
    std::optional<ZRMarketStatus> marketStatus(const QString &market) const
    {
        const MarketStatusEntry *chosen = chooseMarketStatus(findValue(pushedStatuses, market), findValue(fetchedStatuses, market));
        if (!chosen)
            return std::nullopt;
        return chosen->status;
    }

    // Walks code, type and adjustment in turn and returns null at the first missing level. It uses
    // constFind, so a lookup never creates an empty level.
    const ZRKlineData *kline(const QString &code, ZRKlineType type, ZRAdjustType adjust) const
    {
        const auto byType = klines.constFind(code);
        if (byType == klines.constEnd())
            return nullptr;
        const auto byAdjust = byType->constFind(qint32(type));
        if (byAdjust == byType->constEnd())
            return nullptr;
        const auto it = byAdjust->constFind(qint32(adjust));
        return it == byAdjust->constEnd() ? nullptr : &*it;
    }

    void setKline(const QString &code, ZRKlineType type, ZRAdjustType adjust, const ZRKlineData &data)
    {
        // The index operators create missing levels on the way; an existing series of the same
        // type and adjustment is replaced.
        klines[code][qint32(type)].insert(qint32(adjust), data);
    }
};

ZRQuotePushDataCache::ZRQuotePushDataCache()
    : m_stores(std::make_unique<Stores>())
{
}

// Defined here because destroying the owned Stores needs the complete type, which only this source
// file has.
ZRQuotePushDataCache::~ZRQuotePushDataCache() = default;

std::optional<ZRQuoteTick> ZRQuotePushDataCache::getQuote(const QString &code) const
{
    return copyOf(m_mutex, m_stores->quotes, code);
}

std::optional<ZRBriefQuote> ZRQuotePushDataCache::getBriefQuote(const QString &code) const
{
    return copyOf(m_mutex, m_stores->briefQuotes, code);
}

std::pair<ZRQuotePushDataCache::QuoteSnapshot, ZRQuotePushDataCache::BriefQuoteSnapshot>
ZRQuotePushDataCache::quoteSnapshots(const QString &code) const
{
    // Both maps are read under one lock, so no write can fall between the two quotes. The caller
    // gets references, not copies, and a missing quote comes back as a null pointer.
    std::shared_lock lock(m_mutex);
    return {m_stores->quotes.value(code), m_stores->briefQuotes.value(code)};
}

// Holding the returned snapshot keeps soleQuote from handing out the value, so it does not change
// while the caller works on it.
ZRQuotePushDataCache::QuoteSnapshot ZRQuotePushDataCache::quoteSnapshot(const QString &code) const
{
    std::shared_lock lock(m_mutex);
    return m_stores->quotes.value(code);
}

ZRQuotePushDataCache::BriefQuoteSnapshot ZRQuotePushDataCache::briefQuoteSnapshot(const QString &code) const
{
    std::shared_lock lock(m_mutex);
    return m_stores->briefQuotes.value(code);
}

// Takes no lock: the caller must hold the exclusive one for the call and for as long as it writes
// through the pointer. Null means either that nothing is held or that someone else holds a
// reference.
ZRQuoteTick *ZRQuotePushDataCache::soleQuote(const QString &code)
{
    return soleValue(m_stores->quotes, code);
}

ZRBriefQuote *ZRQuotePushDataCache::soleBriefQuote(const QString &code)
{
    return soleValue(m_stores->briefQuotes, code);
}

// Returns false, with nothing stored, when another write came first; the caller then has to build
// its value again from the newer snapshot.
bool ZRQuotePushDataCache::replaceQuote(const QString &code, const QuoteSnapshot &expected, QuoteSnapshot next)
{
    return replaceSnapshot(m_mutex, m_stores->quotes, code, expected, std::move(next));
}

bool ZRQuotePushDataCache::replaceBriefQuote(const QString &code, const BriefQuoteSnapshot &expected,
                                             BriefQuoteSnapshot next)
{
    return replaceSnapshot(m_mutex, m_stores->briefQuotes, code, expected, std::move(next));
}

std::optional<ZRQuoteSessionSlice> ZRQuotePushDataCache::getQuoteSessionSlice(const QString &code) const
{
    return copyOf(m_mutex, m_stores->sessionSlices, code);
}

std::optional<ZROrderbook> ZRQuotePushDataCache::getOrderbook(const QString &code) const
{
    return copyOf(m_mutex, m_stores->orderbooks, code);
}

std::optional<ZRBrokerQueue> ZRQuotePushDataCache::getBrokerQueue(const QString &code) const
{
    return copyOf(m_mutex, m_stores->brokerQueues, code);
}

std::optional<ZRMarketStatus> ZRQuotePushDataCache::getMarketStatus(const QString &market) const
{
    std::shared_lock lock(m_mutex);
    // The choice works with pointers into the two status maps, so the status has to be copied out
    // while the lock is held.
    return m_stores->marketStatus(market);
}

QList<ZRTradeDetail> ZRQuotePushDataCache::getTicks(const QString &code, qint32 count) const
{
    std::shared_lock lock(m_mutex);
    const QList<ZRTradeDetail> ticks = m_stores->ticks.value(code);
    // With 10 ticks held, a count of 3 returns those from index 7 on, a count of 10 or more
    // returns the whole list, and a count of 0 or less returns none.
    if (count >= ticks.size())
        return ticks;
    if (count <= 0)
        return {};
    return ticks.mid(ticks.size() - count);
}

QList<ZRMinuteData> ZRQuotePushDataCache::getMinute(const QString &code) const
{
    std::shared_lock lock(m_mutex);
    return m_stores->minutePoints.value(code);
}

// Nothing is returned both for an unknown code and for a known code without this date.
std::optional<ZRHistoryMinData> ZRQuotePushDataCache::getDayMinute(const QString &code, qint64 date) const
{
    std::shared_lock lock(m_mutex);
    const ZRTimeShareDayMap *days = findValue(m_stores->days, code);
    if (!days)
        return std::nullopt;
    const auto it = days->constFind(date);
    if (it == days->constEnd())
        return std::nullopt;
    return *it;
}

QList<ZRHistoryMinData> ZRQuotePushDataCache::getDayMinutes(const QString &code, qint32 count) const
{
    std::shared_lock lock(m_mutex);
    const ZRTimeShareDayMap *days = findValue(m_stores->days, code);
    if (!days)
        return {};
    QList<ZRHistoryMinData> list = days->values();
    // A count of 0 or less means all days here, unlike in getTicks, where it gives an empty list.
    // Otherwise the days at the end of the map are kept.
    if (count > 0 && count < list.size())
        list.remove(0, list.size() - count);
    return list;
}

std::optional<ZRKlineData> ZRQuotePushDataCache::getKline(const QString &code, ZRKlineType type,
                                                          ZRAdjustType adjust) const
{
    std::shared_lock lock(m_mutex);
    const ZRKlineData *data = m_stores->kline(code, type, adjust);
    if (!data)
        return std::nullopt;
    // K-line series are stored as plain values, not snapshots, so the copy is made under the lock.
    return *data;
}

// Maps a topic name to the store that serves it; an unknown topic counts as having no data.
bool ZRQuotePushDataCache::hasCachedData(const QString &topic, const QString &code) const
{
    std::shared_lock lock(m_mutex);
    const Stores &s = *m_stores;
    if (topic == QLatin1StringView("qt"))
        return s.quotes.contains(code);
    if (topic == QLatin1StringView("mqt"))
        return s.briefQuotes.contains(code);
    if (topic == QLatin1StringView("ob"))
        return s.orderbooks.contains(code);
    if (topic == QLatin1StringView("tk"))
        return s.ticks.contains(code);
    if (topic == QLatin1StringView("bq"))
        return s.brokerQueues.contains(code);
    // Minute data may be in either of two stores, live points or whole days. A code whose day map
    // exists but is empty does not count.
    if (topic == QLatin1StringView("min")) {
        if (s.minutePoints.contains(code))
            return true;
        const ZRTimeShareDayMap *days = findValue(s.days, code);
        return days && !days->isEmpty();
    }
    // For this topic `code` is looked up as a market, since both status maps are keyed by market.
    if (topic == QLatin1StringView("mkt"))
        return s.pushedStatuses.contains(code) || s.fetchedStatuses.contains(code);
    return false;
}

// Stores the value as given, whatever is held; freshness and merging are up to the caller, as for
// the other put methods of single values.
void ZRQuotePushDataCache::putQuote(const QString &code, const ZRQuoteTick &quote)
{
    std::unique_lock lock(m_mutex);
    put(m_stores->quotes, code, quote);
}

void ZRQuotePushDataCache::putBriefQuote(const QString &code, const ZRBriefQuote &quote)
{
    std::unique_lock lock(m_mutex);
    put(m_stores->briefQuotes, code, quote);
}

void ZRQuotePushDataCache::putOrderbook(const QString &code, const ZROrderbook &book)
{
    std::unique_lock lock(m_mutex);
    put(m_stores->orderbooks, code, book);
}

void ZRQuotePushDataCache::putBrokerQueue(const QString &code, const ZRBrokerQueue &queue)
{
    std::unique_lock lock(m_mutex);
    put(m_stores->brokerQueues, code, queue);
}

void ZRQuotePushDataCache::putSessionSlice(const QString &code, const ZRQuoteSessionSlice &slice)
{
    std::unique_lock lock(m_mutex);
    put(m_stores->sessionSlices, code, slice);
}

void ZRQuotePushDataCache::putMarketStatus(const QString &market, const ZRMarketStatus &status, bool fromHttp)
{
    std::unique_lock lock(m_mutex);
    // Each source has a slot of its own, so a fetched status never erases the pushed one; which of
    // them counts is decided on reading.
    auto &store = fromHttp ? m_stores->fetchedStatuses : m_stores->pushedStatuses;
    store.insert(market, MarketStatusEntry{status, ++m_stores->statusSequence});
}

void ZRQuotePushDataCache::putKline(const QString &code, ZRKlineType type, ZRAdjustType adjust,
                                    const ZRKlineData &data)
{
    std::unique_lock lock(m_mutex);
    // Replaces the whole series under its three keys; no bars are merged here.
    m_stores->setKline(code, type, adjust, data);
}

void ZRQuotePushDataCache::appendTick(const QString &code, const ZRTradeDetail &tick)
{
    std::unique_lock lock(m_mutex);
    // Ticks keep arrival order and are not checked for duplicates; beyond kMaxTicks the oldest go.
    appendBounded(m_stores->ticks, code, tick, kMaxTicks);
}

void ZRQuotePushDataCache::appendMinutePoint(const QString &code, const ZRMinuteData &point)
{
    std::unique_lock lock(m_mutex);
    appendBounded(m_stores->minutePoints, code, point, kMaxMinutePoints);
}

// Merges a day into the held one of the same date: the header fields are taken from the new day,
// while points already held remain the base for the merge.
void ZRQuotePushDataCache::putDayMinute(const QString &code, const ZRHistoryMinData &day)
{
    std::unique_lock lock(m_mutex);
    // Creates the day map of an unknown code, which later lets mergeDayMinutePoint find days for
    // it.
    ZRTimeShareDayMap &days = m_stores->days[code];
    // Changed as a copy, like the lists (see appendBounded).
    ZRHistoryMinData entry = days.value(day.date);
    entry.date = day.date;
    entry.preDate = day.preDate;
    entry.pClose = day.pClose;
    entry.power = day.power;
    // A changed previous date moves the evening points.
    zrSortTimeSharePoints(entry);
    // Comes after the header fields and the sort, so the new points are merged into a list already
    // ordered for the new previous date.
    zrMergeTimeSharePoints(entry, day.data);
    days.insert(day.date, entry);
    trimDays(days);
}

// Replaces all held days of the code, dates missing from the list included; an empty list leaves
// the held days alone.
void ZRQuotePushDataCache::putDayMinutes(const QString &code, const QList<ZRHistoryMinData> &days)
{
    if (days.isEmpty())
        return;
    ZRTimeShareDayMap fresh;
    for (const ZRHistoryMinData &day : days) {
        // When a date occurs twice in the list, the later entry overwrites the earlier one.
        ZRHistoryMinData &entry = fresh[day.date];
        entry = day;
        zrSortTimeSharePoints(entry);
    }
    trimDays(fresh);
    // Taken only now, since sorting and trimming work on a local map and need no lock.
    std::unique_lock lock(m_mutex);
    m_stores->days.insert(code, fresh);
}

// Puts a live point into one of the held days and returns true only if it was placed. The outcome
// is kept in locals so that it can be reported after the lock has been released.
bool ZRQuotePushDataCache::mergeDayMinutePoint(const QString &code, const ZRMinuteData &point)
{
    qint64 quoteDate = 0;
    ZRTimeSharePlacement placement;
    {
        std::unique_lock lock(m_mutex);
        const auto days = m_stores->days.find(code);
        // A live point never opens a day series: without an entry for the code it is refused here,
        // before any placement is tried.
        if (days == m_stores->days.end())
            return false;
        // Uses the date of the full quote as held at this moment, under the same lock as the days;
        // it stays 0 when no full quote is held.
        if (const ZRQuoteTick *quote = find(m_stores->quotes, code))
            quoteDate = quote->qtDate;
        placement = zrPlaceTimeSharePoint(*days, quoteDate, point);
        if (placement.outcome == ZRTimeSharePlacement::Placed) {
            // Works on a copy that is then put back, for the reason given at appendBounded: a
            // reader may share the list of points.
            ZRHistoryMinData day = days->value(placement.date);
            zrMergeTimeSharePoints(day, {point});
            days->insert(placement.date, day);
        }
    }
    // Logged once the lock is released.
    switch (placement.outcome) {
    case ZRTimeSharePlacement::Placed:
        return true;
    case ZRTimeSharePlacement::NoDays:
        return false;
    case ZRTimeSharePlacement::AllDaysOlder:
        ZRLOG_DEBUG(Quote, "[day_min] push unplaceable code={} rank={} (all days older than qtDate {})", code,
                    placement.sessionOrder, quoteDate);
        return false;
    case ZRTimeSharePlacement::NoNightDay:
        ZRLOG_DEBUG(Quote, "[day_min] push night unplaceable code={} (no day opened by night session)", code);
        return false;
    case ZRTimeSharePlacement::NoDayInSequence:
        ZRLOG_DEBUG(Quote, "[day_min] push unplaceable code={} rank={} (no day in sequence)", code,
                    placement.sessionOrder);
        return false;
    }
    return false;
}

// Clears the per-code stores in one locked step, so no reader sees a code half removed. Market
// statuses stay, as they belong to a market and not to a code.
void ZRQuotePushDataCache::removeCode(const QString &code)
{
    std::unique_lock lock(m_mutex);
    Stores &s = *m_stores;
    s.quotes.remove(code);
    s.briefQuotes.remove(code);
    s.orderbooks.remove(code);
    s.brokerQueues.remove(code);
    s.sessionSlices.remove(code);
    s.ticks.remove(code);
    s.minutePoints.remove(code);
    s.days.remove(code);
    s.klines.remove(code);
}

void ZRQuotePushDataCache::removeKline(const QString &code, ZRKlineType type, ZRAdjustType adjust)
{
    std::unique_lock lock(m_mutex);
    const auto byType = m_stores->klines.find(code);
    if (byType == m_stores->klines.end())
        return;
    const auto byAdjust = byType->find(qint32(type));
    if (byAdjust == byType->end())
        return;
    byAdjust->remove(qint32(adjust));
    // Drops levels that have become empty, inner before outer, so that removed series leave no
    // empty maps behind. The outer test has to follow the inner erase, which may be what empties
    // it.
    if (byAdjust->isEmpty())
        byType->erase(byAdjust);
    if (byType->isEmpty())
        m_stores->klines.erase(byType);
}

void ZRQuotePushDataCache::clear()
{
    std::unique_lock lock(m_mutex);
    // Carried over the reset, so the counter goes on and no sequence number is given out twice.
    const qint64 sequence = m_stores->statusSequence;
    *m_stores = Stores();
    m_stores->statusSequence = sequence;
}

// Like the other Section methods it does no locking and relies on the update that provides the
// section. The pointer ends with the next setQuote for the same code.
const ZRQuoteTick *ZRQuotePushDataCache::Section::quote(const QString &code) const
{
    return find(m_stores.quotes, code);
}

void ZRQuotePushDataCache::Section::setQuote(const QString &code, ZRQuoteTick quote)
{
    // Stores a new snapshot even when nobody holds the old one, so a reader of the old quote is
    // not affected.
    put(m_stores.quotes, code, std::move(quote));
}

const ZRBriefQuote *ZRQuotePushDataCache::Section::briefQuote(const QString &code) const
{
    return find(m_stores.briefQuotes, code);
}

void ZRQuotePushDataCache::Section::setBriefQuote(const QString &code, ZRBriefQuote quote)
{
    put(m_stores.briefQuotes, code, std::move(quote));
}

const ZRQuoteSessionSlice *ZRQuotePushDataCache::Section::sessionSlice(const QString &code) const
{
    return find(m_stores.sessionSlices, code);
}

void ZRQuotePushDataCache::Section::setSessionSlice(const QString &code, ZRQuoteSessionSlice slice)
{
    put(m_stores.sessionSlices, code, std::move(slice));
}

const ZROrderbook *ZRQuotePushDataCache::Section::orderbook(const QString &code) const
{
    return find(m_stores.orderbooks, code);
}

void ZRQuotePushDataCache::Section::setOrderbook(const QString &code, ZROrderbook book)
{
    // Makes the book visible to later calls in the same section at once, and invalidates a pointer
    // obtained from orderbook for this code.
    put(m_stores.orderbooks, code, std::move(book));
}

const ZRKlineData *ZRQuotePushDataCache::Section::kline(const QString &code, ZRKlineType type,
                                                        ZRAdjustType adjust) const
{
    // The result points into nested maps, so a caller that wants to change the series copies it
    // and hands the copy to setKline.
    return m_stores.kline(code, type, adjust);
}

void ZRQuotePushDataCache::Section::setKline(const QString &code, ZRKlineType type, ZRAdjustType adjust,
                                             const ZRKlineData &data)
{
    m_stores.setKline(code, type, adjust, data);
}

std::optional<ZRMarketStatus> ZRQuotePushDataCache::Section::marketStatus(const QString &market) const
{
    // Applies the same choice between pushed and fetched status as getMarketStatus, but under the
    // lock the section already has.
    return m_stores.marketStatus(market);
}
