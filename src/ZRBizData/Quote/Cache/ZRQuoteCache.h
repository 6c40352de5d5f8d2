#pragma once

// Front of the push data cache for every writer and most readers. Pushes
// (worker thread) and HTTP replies (main thread) bring the same securities in
// no particular order, so the front keeps only values at least as fresh as the
// held one, merges partial quotes member by member, overlays the
// extended-hours parts of a quote, keeps a deep order book from a shallower
// one and bounds K-line series. Readers get the full and the brief quote of a
// code filled from each other.
//
// Freshness (all sources): a value is fresh when nothing is held, when either
// quote time is 0, when both dates are known and differ and the incoming one
// is later, or otherwise when its quote time is not earlier. A stale value is
// dropped and logged once per distinct case.
//
// Each test-and-merge acts as one step of the push data cache, so a
// concurrent write can neither be lost nor be overwritten by an older merge:
// a quote no reader holds is merged in place under the exclusive lock; one a
// reader holds is merged on its snapshot without the lock and put in place
// only if that snapshot is still held (else merged again on the newer one);
// the other stores test and write under the exclusive lock. A pushed partial
// quote reads again only the fields its members feed.

#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"
#include "ZRBizData/Quote/Model/ZRJsonMember.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QString>

class ZRBIZDATA_EXPORT ZRQuoteCache
{
public:
    static constexpr qsizetype kMaxStaleLogKeys = 4096;

    // `store` is not owned and must outlive the front.
    explicit ZRQuoteCache(ZRQuotePushDataCache *store);
    ZRQuoteCache(const ZRQuoteCache &) = delete;
    ZRQuoteCache &operator=(const ZRQuoteCache &) = delete;

    // Full quotes: a fresh value is laid over the held one (ZRQuoteTick::mergeIn).
    bool putPushQuote(const QString &code, const ZRQuoteTick &quote);
    // The same for a pushed record as it came, parsed only when nothing is held.
    bool putPushQuote(const QString &code, const QJsonObject &pushed);
    // The same for a pushed record read without a document.
    bool putPushQuote(const QString &code, ZRJsonMembers pushed);
    // As putPushQuote; a fresh reply with an empty object replaces the held quote.
    void putHttpQuote(const QString &code, const ZRQuoteTick &quote);
    // Brief quotes, merged like full quotes; a pushed one keeps the held name,
    // market, classification and security type where it has none.
    bool putPushBriefQuote(const QString &code, const ZRBriefQuote &quote);
    // As putPushBriefQuote, keeping only the held name; an empty object replaces.
    void putHttpBriefQuote(const QString &code, const ZRBriefQuote &quote);
    // Lays a pushed session object over the "nightQuote" (night) or "prepost"
    // member of the full quote, creating the quote when none is held. An empty
    // object is refused.
    bool putExtendedHoursQuote(const QString &code, const QJsonObject &session, bool night);
    // Merges a session slice over the held one without a freshness test; a
    // slice without "mktStatus" removes the held one.
    void mergeSessionSlice(const QString &code, const ZRQuoteSessionSlice &slice);
    // Keeps a book of another day, or a newer book of the same day; refuses a
    // shallower book of the same day for a US code during the US night session.
    bool putOrderbook(const QString &code, const ZROrderbook &book);
    void setOrderbook(const QString &code, const ZROrderbook &book);
    // Replaces bars of known times, adds the others in time order and keeps
    // the newest kZRKlineMaxBars; false only for an empty list.
    bool mergeKlineBars(const QString &code, ZRKlineType type, ZRAdjustType adjust, const QList<ZRKlineItem> &items);
    // Stores the series under the given identity, cut to its newest kZRKlineMaxBars.
    void setKline(const QString &code, ZRKlineType type, ZRAdjustType adjust, const ZRKlineData &data);
    void putBrokerQueue(const QString &code, const ZRBrokerQueue &queue);
    void putMarketStatus(const QString &market, const ZRMarketStatus &status, bool fromHttp);
    void appendTick(const QString &code, const ZRTradeDetail &tick);
    void appendMinutePoint(const QString &code, const ZRMinuteData &point);
    bool mergeDayMinutePoint(const QString &code, const ZRMinuteData &point);
    void putDayMinute(const QString &code, const ZRHistoryMinData &day);
    void putDayMinutes(const QString &code, const QList<ZRHistoryMinData> &days);
    void removeCode(const QString &code);
    void removeKline(const QString &code, ZRKlineType type, ZRAdjustType adjust);
    void clear();

    // The held full quote, its shared fields taken from the brief quote where
    // the full quote lacks them or the brief one is fresher; empty when no
    // full quote is held.
    std::optional<ZRQuoteTick> getQuote(const QString &code) const;
    // The held brief quote filled from the full quote the same way.
    std::optional<ZRBriefQuote> getBriefQuote(const QString &code) const;
    std::optional<ZRQuoteSessionSlice> getQuoteSessionSlice(const QString &code) const;
    std::optional<ZROrderbook> getOrderbook(const QString &code) const;
    std::optional<ZRBrokerQueue> getBrokerQueue(const QString &code) const;
    std::optional<ZRMarketStatus> getMarketStatus(const QString &market) const;
    QList<ZRTradeDetail> getTicks(const QString &code, qint32 count) const;
    QList<ZRMinuteData> getMinute(const QString &code) const;
    std::optional<ZRHistoryMinData> getDayMinute(const QString &code, qint64 date) const;
    QList<ZRHistoryMinData> getDayMinutes(const QString &code, qint32 count) const;
    std::optional<ZRKlineData> getKline(const QString &code, ZRKlineType type, ZRAdjustType adjust) const;
    bool hasCachedData(const QString &topic, const QString &code) const;

    // Logs a dropped stale value, once per distinct code and times until
    // kMaxStaleLogKeys cases have been seen (then the record starts over),
    // and at most one line a second per tag (ZRLOG_WARN_LIMITED).
    void noteStaleDrop(const QString &code, const QString &tag, qint64 inDate, qint64 inTime, qint64 cachedDate,
                       qint64 cachedTime);

private:
    ZRQuotePushDataCache *m_store;
    QMutex m_logMutex;
    QSet<QString> m_loggedStale;
};
