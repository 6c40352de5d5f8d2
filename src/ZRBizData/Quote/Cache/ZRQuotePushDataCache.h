#pragma once

// The latest market data of every followed security: full and brief quotes,
// session slices, order books, broker queues, market statuses, ticks,
// time-share points and days, and K-line series. Push handlers write it from
// the worker thread, HTTP replies and widgets from the main thread.
//
// One shared mutex guards everything: each read holds it shared and each
// write exclusive, for that one operation; nothing is called back out while
// it is held. A step that must read, decide and write as one runs inside
// update(). Full and brief quotes are snapshots no one changes while a reader
// holds them: a merge changes the held value in place only when the cache
// holds the only reference; otherwise it builds the next one without the
// lock and puts it in place only if the held one is still there
// (mergeQuote). Reads hand out independent copies. A waiting
// writer goes before new readers, so steady reading cannot hold pushes back.

#include "ZRBizData/Quote/Cache/ZRSharedMutex.h"
#include "ZRBizData/Quote/Kline/ZRHistoryMinData.h"
#include "ZRBizData/Quote/Kline/ZRKlineData.h"
#include "ZRBizData/Quote/Kline/ZRMinuteData.h"
#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRBizData/Quote/Model/ZRBrokerQueue.h"
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRBizData/Quote/Model/ZROrderbook.h"
#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRBizData/Quote/Model/ZRTradeDetail.h"
#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <type_traits>
#include <utility>

class ZRBIZDATA_EXPORT ZRQuotePushDataCache
{
public:
    static constexpr qsizetype kMaxTicks = 200;       // per code, oldest dropped
    static constexpr qsizetype kMaxMinutePoints = 400; // per code, oldest dropped
    static constexpr qsizetype kMaxDays = 16;          // per code, smallest dates dropped

    class Section;
    using QuoteSnapshot = std::shared_ptr<const ZRQuoteTick>;
    using BriefQuoteSnapshot = std::shared_ptr<const ZRBriefQuote>;

    ZRQuotePushDataCache();
    ~ZRQuotePushDataCache();
    ZRQuotePushDataCache(const ZRQuotePushDataCache &) = delete;
    ZRQuotePushDataCache &operator=(const ZRQuotePushDataCache &) = delete;

    std::optional<ZRQuoteTick> getQuote(const QString &code) const;
    std::optional<ZRBriefQuote> getBriefQuote(const QString &code) const;
    // The held snapshots themselves, both under one lock; null when none.
    std::pair<QuoteSnapshot, BriefQuoteSnapshot> quoteSnapshots(const QString &code) const;
    std::optional<ZRQuoteSessionSlice> getQuoteSessionSlice(const QString &code) const;
    std::optional<ZROrderbook> getOrderbook(const QString &code) const;
    std::optional<ZRBrokerQueue> getBrokerQueue(const QString &code) const;
    // The status written by pushes or the one from HTTP, whichever is more
    // telling: a known session over none, an open session over "closed" while
    // the push one is known, else the later write (the push one on a tie).
    std::optional<ZRMarketStatus> getMarketStatus(const QString &market) const;
    // The last `count` ticks in arrival order (all of them when count is at
    // least their number; none when count <= 0).
    QList<ZRTradeDetail> getTicks(const QString &code, qint32 count) const;
    QList<ZRMinuteData> getMinute(const QString &code) const;
    std::optional<ZRHistoryMinData> getDayMinute(const QString &code, qint64 date) const;
    // Days in ascending date order; only the last `count` when 0 < count < their number.
    QList<ZRHistoryMinData> getDayMinutes(const QString &code, qint32 count) const;
    std::optional<ZRKlineData> getKline(const QString &code, ZRKlineType type, ZRAdjustType adjust) const;
    // Whether the store of a push topic ("qt", "mqt", "ob", "tk", "bq", "min",
    // "mkt"; case-sensitive) holds the code; false for any other topic.
    bool hasCachedData(const QString &topic, const QString &code) const;

    void putQuote(const QString &code, const ZRQuoteTick &quote);
    void putBriefQuote(const QString &code, const ZRBriefQuote &quote);
    void putOrderbook(const QString &code, const ZROrderbook &book);
    void putBrokerQueue(const QString &code, const ZRBrokerQueue &queue);
    void putSessionSlice(const QString &code, const ZRQuoteSessionSlice &slice);
    void putMarketStatus(const QString &market, const ZRMarketStatus &status, bool fromHttp);
    void putKline(const QString &code, ZRKlineType type, ZRAdjustType adjust, const ZRKlineData &data);
    void appendTick(const QString &code, const ZRTradeDetail &tick);
    // Points of one minute accumulate; the list keeps the newest kMaxMinutePoints.
    void appendMinutePoint(const QString &code, const ZRMinuteData &point);
    // Updates the day of the same date (its nextDate and total stay) and
    // merges the day's points into it.
    void putDayMinute(const QString &code, const ZRHistoryMinData &day);
    // Replaces all days of the code; an empty list changes nothing.
    void putDayMinutes(const QString &code, const QList<ZRHistoryMinData> &days);
    // Places a pushed time-share point into the trading day it belongs to
    // (days run night, pre-market, regular, after-hours); false when no cached
    // day can take it, and the point is dropped.
    bool mergeDayMinutePoint(const QString &code, const ZRMinuteData &point);
    // Drops the code from every per-code store; market statuses stay.
    void removeCode(const QString &code);
    void removeKline(const QString &code, ZRKlineType type, ZRAdjustType adjust);
    // Empties every store; the market-status write sequence keeps counting.
    void clear();

    // Runs `step` with the exclusive lock held and returns its result, so that
    // a read, a test and a write of the stores happen as one. `step` gets a
    // Section; it must not log, block or reach this cache any other way
    // (announce and log after update() returns).
    template <typename Step>
    auto update(Step &&step);

    // Read-merge-write of a code's full (brief) quote. When the cache holds
    // the only reference to the held snapshot, no reader can see it, so
    // `mergeInPlace` changes it under the exclusive lock and returns whether
    // it did (it must not log, block or reach the cache). Otherwise no lock is
    // held while merging: `merge` gets the held snapshot (null when none) and
    // returns the next one, or null to keep the held one. When another write
    // came in between, `merge` runs again on the newer snapshot, so it must
    // have no effect beyond its result. True when the quote was changed.
    template <typename MergeInPlace, typename Merge>
    bool mergeQuote(const QString &code, MergeInPlace &&mergeInPlace, Merge &&merge);
    template <typename MergeInPlace, typename Merge>
    bool mergeBriefQuote(const QString &code, MergeInPlace &&mergeInPlace, Merge &&merge);

private:
    template <typename Snapshot, typename MergeInPlace, typename Merge>
    bool mergeHeld(const QString &code, MergeInPlace &mergeInPlace, Merge &merge,
                   std::remove_const_t<typename Snapshot::element_type> *(ZRQuotePushDataCache::*sole)(const QString &),
                   Snapshot (ZRQuotePushDataCache::*held)(const QString &) const,
                   bool (ZRQuotePushDataCache::*replace)(const QString &, const Snapshot &, Snapshot));
    // With the exclusive lock held: the held value when no snapshot of it is
    // out, else null.
    ZRQuoteTick *soleQuote(const QString &code);
    ZRBriefQuote *soleBriefQuote(const QString &code);
    QuoteSnapshot quoteSnapshot(const QString &code) const;
    BriefQuoteSnapshot briefQuoteSnapshot(const QString &code) const;
    // Puts `next` in place when `expected` is still held (null: none held).
    bool replaceQuote(const QString &code, const QuoteSnapshot &expected, QuoteSnapshot next);
    bool replaceBriefQuote(const QString &code, const BriefQuoteSnapshot &expected, BriefQuoteSnapshot next);

    struct Stores;

    mutable ZRSharedMutex m_mutex;
    std::unique_ptr<Stores> m_stores;
};

// The stores as seen from inside update(). Pointers handed out stay valid
// until the same entry is written or the step ends.
class ZRBIZDATA_EXPORT ZRQuotePushDataCache::Section
{
public:
    const ZRQuoteTick *quote(const QString &code) const;
    void setQuote(const QString &code, ZRQuoteTick quote);
    const ZRBriefQuote *briefQuote(const QString &code) const;
    void setBriefQuote(const QString &code, ZRBriefQuote quote);
    const ZRQuoteSessionSlice *sessionSlice(const QString &code) const;
    void setSessionSlice(const QString &code, ZRQuoteSessionSlice slice);
    const ZROrderbook *orderbook(const QString &code) const;
    void setOrderbook(const QString &code, ZROrderbook book);
    const ZRKlineData *kline(const QString &code, ZRKlineType type, ZRAdjustType adjust) const;
    void setKline(const QString &code, ZRKlineType type, ZRAdjustType adjust, const ZRKlineData &data);
    // The same choice as getMarketStatus().
    std::optional<ZRMarketStatus> marketStatus(const QString &market) const;

private:
    friend class ZRQuotePushDataCache;
    explicit Section(Stores &stores) : m_stores(stores) {}

    Stores &m_stores;
};

template <typename Step>
auto ZRQuotePushDataCache::update(Step &&step)
{
    std::unique_lock lock(m_mutex);
    Section section(*m_stores);
    return std::forward<Step>(step)(section);
}

template <typename MergeInPlace, typename Merge>
bool ZRQuotePushDataCache::mergeQuote(const QString &code, MergeInPlace &&mergeInPlace, Merge &&merge)
{
    return mergeHeld(code, mergeInPlace, merge, &ZRQuotePushDataCache::soleQuote,
                     &ZRQuotePushDataCache::quoteSnapshot, &ZRQuotePushDataCache::replaceQuote);
}

template <typename MergeInPlace, typename Merge>
bool ZRQuotePushDataCache::mergeBriefQuote(const QString &code, MergeInPlace &&mergeInPlace, Merge &&merge)
{
    return mergeHeld(code, mergeInPlace, merge, &ZRQuotePushDataCache::soleBriefQuote,
                     &ZRQuotePushDataCache::briefQuoteSnapshot, &ZRQuotePushDataCache::replaceBriefQuote);
}

template <typename Snapshot, typename MergeInPlace, typename Merge>
bool ZRQuotePushDataCache::mergeHeld(const QString &code, MergeInPlace &mergeInPlace, Merge &merge,
                                     std::remove_const_t<typename Snapshot::element_type> *(ZRQuotePushDataCache::*sole)(const QString &),
                                     Snapshot (ZRQuotePushDataCache::*held)(const QString &) const,
                                     bool (ZRQuotePushDataCache::*replace)(const QString &, const Snapshot &, Snapshot))
{
    {
        std::unique_lock lock(m_mutex);
        if (auto *value = (this->*sole)(code))
            return mergeInPlace(*value);
    }
    for (;;) {
        const Snapshot current = (this->*held)(code);
        Snapshot next = merge(current);
        if (!next)
            return false;
        if ((this->*replace)(code, current, std::move(next)))
            return true;
    }
}
