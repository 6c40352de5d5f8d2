#pragma once
// Client of the market-data HTTP API. Every request goes through
// ZRNetwork::requestRaw (no session hooks) with "X-request-id" and the common
// headers the quote data service installs. Replies are JSON-RPC envelopes: a
// member "result" (even null) is a success, anything else an error.
//
// Each endpoint calls its callback exactly once on the main thread, or never
// when the manager is deleted before the reply. A read asked for in the same
// turn of the event loop as an identical one, under the same request headers,
// is not sent again: that one's reply answers both (ZRInFlightReads). Writes, raw POSTs
// to any path and K-line fetches (their scheduler keeps one per subscription)
// are always sent. Several endpoints also write
// what they receive into the quote cache before calling back.
#include "ZRBizData/Quote/Http/ZRInFlightReads.h"
#include "ZRBizData/Quote/Kline/ZRHistoryMinData.h"
#include "ZRBizData/Quote/Kline/ZRKlineData.h"
#include "ZRBizData/Quote/Kline/ZRMinuteData.h"
#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRBizData/Quote/Model/ZRBrokerNameItem.h"
#include "ZRBizData/Quote/Model/ZRBrokerQueue.h"
#include "ZRBizData/Quote/Model/ZRGroupQuote.h"
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRBizData/Quote/Model/ZROrderbook.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRBizData/Quote/Model/ZRTickPage.h"
#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRBizData/WatchList/ZRWatchListGroups.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class ZRQuoteCache;

// The list inside a reply: the value itself when it is an array, else its
// "list" array, else its "data" array, else an empty array.
ZRBIZDATA_EXPORT QJsonArray zrExtractJsonList(const QJsonValue &value);

class ZRBIZDATA_EXPORT ZRQuoteHttpManager : public QObject
{
    Q_OBJECT
public:
    using ReplyCallback = std::function<void(bool, const QJsonValue &)>;
    using RawCallback = std::function<void(bool, QJsonValue)>;
    using QuotesCallback = std::function<void(bool, QList<ZRQuoteTick>)>;
    using BriefQuotesCallback = std::function<void(bool, QList<ZRBriefQuote>)>;
    using GroupQuoteCallback = std::function<void(bool, ZRGroupQuote)>;
    using RealTimeCallback = std::function<void(bool, qint64 qtDate, qint64 realTime)>;
    using StatusCallback = std::function<void(bool, ZRMarketStatus)>;
    using StatusesCallback = std::function<void(bool, QList<ZRMarketStatus>)>;
    using KlineCallback = std::function<void(bool, ZRKlineData)>;
    using MinutesCallback = std::function<void(bool, QList<ZRMinuteData>)>;
    using DayMinuteCallback = std::function<void(bool, ZRHistoryMinData)>;
    using DayMinutesCallback = std::function<void(bool, QList<ZRHistoryMinData>)>;
    using TickPageCallback = std::function<void(bool, ZRTickPage)>;
    using OrderbookCallback = std::function<void(bool, ZROrderbook)>;
    using BrokerQueueCallback = std::function<void(bool, ZRBrokerQueue)>;
    using BrokerNamesCallback = std::function<void(bool, QList<ZRBrokerNameItem>)>;
    using UpDownCallback = std::function<void(bool, int raise, int fall, int equal)>;
    using WatchListCallback = std::function<void(bool, ZRWatchListGroups)>;
    using VersionCallback = std::function<void(bool, qint64 version)>;

    static constexpr int kGetTimeoutMs = 5000;
    static constexpr int kPostTimeoutMs = 10000;
    static constexpr int kSparklineTimeoutMs = 20000;
    static constexpr int kWatchListFirstLoadCode = 302000;

    // The cache is not owned and must outlive the manager.
    explicit ZRQuoteHttpManager(ZRQuoteCache *cache, QObject *parent = nullptr);
    ~ZRQuoteHttpManager() override;

    void setRequestHeaders(const QMap<QString, QString> &headers);
    // Ends a login: the headers go, and a reply to a request sent before
    // arrives as a failure ("session changed") that writes nothing.
    void clearRequestHeaders();
    // Text of the most recent failure of any request; a success keeps it.
    QString lastErrorText() const;
    // "code" of the most recent error reply; 0 after a failed transfer or an unreadable reply.
    int lastErrorCode() const;

    static QJsonObject buildEnvelope(const QString &method, const QJsonObject &params);

    // Quotes and status
    void fetchQuote(const QStringList &codes, QuotesCallback cb);
    void fetchBriefQuote(const QStringList &codes, BriefQuotesCallback cb);
    void fetchGroupQuote(const QString &code, GroupQuoteCallback cb);
    void fetchSecuRealTime(const QString &code, RealTimeCallback cb);
    void fetchSecuStatus(const QString &code, StatusCallback cb);
    // One request per market; the flag says that some status arrived. Every
    // status is stored in the quote cache before the callback runs.
    void fetchMarketStatus(const QStringList &markets, StatusesCallback cb);

    // Charts, ticks, order book, brokers
    void fetchKline(const QString &code, ZRKlineType type, ZRAdjustType adjust, qint64 time, int num, KlineCallback cb);
    void fetchMinute(const QString &code, int num, MinutesCallback cb, const QString &ts = {});
    void fetchDayMinute(const QString &code, int num, DayMinuteCallback cb, const QString &ts = {});
    void fetchDayMinutes(const QString &code, int num, DayMinutesCallback cb, const QString &ts = {});
    void fetchTick(const QString &code, const QString &cursor, int count, ZRMinutePeriod period, TickPageCallback cb);
    void fetchOrderbook(const QString &code, OrderbookCallback cb);
    void fetchDeepOrderbook(const QString &code, int count, OrderbookCallback cb);
    void fetchBrokerQueue(const QString &code, BrokerQueueCallback cb);
    void fetchBrokerNames(BrokerNamesCallback cb);

    // Ranks, options, warrants, lists
    void fetchPrePostRank(const QString &listCode, const QString &sortField, int start, int count, QuotesCallback cb);
    void fetchNightRank(const QString &sortField, int start, int count, QuotesCallback cb);
    void fetchOptionRank(const QString &rankType, int start, int count, QuotesCallback cb);
    void fetchOptionChain(const QString &targetCode, QuotesCallback cb);
    void fetchOptionExpiryRank(const QJsonObject &params, QuotesCallback cb);
    void fetchOptionTickAnomaly(const QJsonObject &params, QuotesCallback cb);
    void fetchOptionQuote(const QStringList &codes, QuotesCallback cb);
    void fetchOptionMarketOverview(RawCallback cb);
    void fetchOptionMarketStatus(StatusesCallback cb);
    void fetchWarrantList(const QString &code, QuotesCallback cb);
    void fetchRelatedQuote(const QStringList &codes, const QString &type, QuotesCallback cb);
    void fetchSparkline(const QStringList &codes, const QString &ts, QuotesCallback cb);
    void fetchUpDown(const QString &code, UpDownCallback cb);

    // Any path of the market API ("/" first, no ".."); the reply's "result" as it came.
    void fetchRawGet(const QString &path, const QMap<QString, QString> &query, RawCallback cb);
    void fetchRawPost(const QString &path, const QJsonObject &params, RawCallback cb, int timeoutMs);
    // As fetchRawPost, for a path known to only read: shared like the other reads.
    void fetchReadPost(const QString &path, const QJsonObject &params, RawCallback cb, int timeoutMs);

    // Watch list; a version below 0 is the first load (no version known).
    void fetchWatchList(qint64 version, WatchListCallback cb);
    void postWatchList(const QString &groupsText, qint64 version, VersionCallback cb);

private:
    // Which identical read in flight may answer the request: one of the same
    // reading (a full and a brief quote read of the same codes are each their
    // own request), or none.
    enum class EnSharing { kShareInFlight, kShareAsBrief, kSendAlone };

    void doGet(const QString &requestId, const QString &path, const QMap<QString, QString> &params,
               ReplyCallback cb, int timeoutMs);
    void doPost(const QString &requestId, const QString &path, const QJsonObject &params, ReplyCallback cb,
                int timeoutMs, EnSharing sharing = EnSharing::kShareInFlight);
    // shareKey: what makes two reads identical; empty for a request sent alone.
    void send(const QString &requestId, const QString &path, const QString &verb, const QString &url,
              const QByteArray &body, const QString &logParams, const QString &shareKey, ReplyCallback cb,
              int timeoutMs);
    // Hands one reply to every caller of its batch, each seeing this reply's failure text.
    void answer(const ZRInFlightReads::BatchPtr &batch, bool ok, const QJsonValue &value);
    // At the end of the turn: later reads are sent anew.
    void endSharingTurn();
    void postRaw(const QString &path, const QJsonObject &params, RawCallback cb, int timeoutMs, EnSharing sharing);
    void fetchOneMarketStatus(const QString &market, StatusesCallback cb);
    void fetchQuoteList(const QString &path, const QJsonObject &params, int timeoutMs, QuotesCallback cb);
    bool buildUrl(const QString &path, const QMap<QString, QString> &query, QString *url);
    // True (and the failure recorded) when the reply belongs to an ended login.
    bool isStale(quint64 session, const QString &requestId);
    QMap<QString, QString> commonHeaders() const;

    ZRQuoteCache *m_cache;
    QString m_lastErrorText;
    int m_lastErrorCode = 0;
    QMap<QString, QString> m_headers;
    quint64 m_session = 0; // advanced by clearRequestHeaders
    ZRInFlightReads m_reads;
    bool m_turnEndQueued = false;
};
