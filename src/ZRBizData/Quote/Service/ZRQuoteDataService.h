#pragma once

// The quote data service: owns the push channel, both quote caches, the push
// manager and the market-API client, and answers every operation of
// IZRQuoteDataService over them.
//
// Life cycle, driven by its owner: construction publishes the instance;
// setRequestHeaders installs a login's headers (for HTTP and the next
// WebSocket handshake) and marks a user logged in; onLogin opens the channel,
// subscribes market status and the account topics and pulls first snapshots
// of keys subscribed earlier; onLogout closes the channel and drops the
// headers but keeps every subscription for the next login. Destruction stops
// the channel and waits for frames the serial worker is still reading before
// anything they use goes away.
//
// Main thread only, except where frames are read (serial worker, inside the
// push manager) and the push data cache they write (its own lock).
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRBizData/Quote/KlineCache/ZRKlineDiskStore.h"
#include "ZRBizData/Quote/Service/ZRKlineFetchScheduler.h"
#include "ZRBizData/Quote/Service/ZRKlineKey.h"
#include "ZRBizData/Quote/Model/ZRBrokerNameItem.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class ZRQuoteCache;
class ZRQuoteHttpManager;
class ZRQuotePushDataCache;
class ZRQuotePushManager;
class ZRWebSocketClient;

class ZRBIZDATA_EXPORT ZRQuoteDataService final : public IZRQuoteDataService
{
public:
    // How long destruction waits for the serial worker to finish the frames
    // it was given before the caches go.
    static constexpr int kWorkerFenceMs = 10000;

    ZRQuoteDataService();
    ~ZRQuoteDataService();

    // Login headers: kept, used by every market-API request and by the next
    // WebSocket handshake; marks a user logged in.
    void setRequestHeaders(const QMap<QString, QString> &headers);
    void onLogin();
    void onLogout();
    // Reopens the push channel with the current headers (logged in only).
    void reconnect();
    // Refreshes the identity headers after a language switch (logged in only).
    void onLanguageChanged();
    // After the channel connected again.
    void onWsReconnected();
    // Pulls subscribed quotes and brief quotes again, in the new language.
    void repullLocalizedQuotes();
    // First snapshot of one (topic, code) key over HTTP (past the caches when
    // forced); a log line for a topic that only comes by push.
    void pullDataByTopic(const QString &topic, const QString &code, bool force = false);
    void pullBrokerQueueFirstPacket(const QString &code, bool force = false);

    bool isLoggedIn() const { return m_loggedIn; }
    QMap<QString, QString> requestHeaders() const { return m_requestHeaders; }

    // IZRQuoteDataService
    quint64 generateSubscriberId() override;
    void setSubscriberTag(quint64 subscriberId, const QString &tag) override;
    void subscribeQuote(quint64 subscriberId, const Codes &codes) override;
    void unsubscribeQuote(quint64 subscriberId, const Codes &codes) override;
    void subscribeOptionQuote(quint64 subscriberId, const Codes &codes) override;
    void unsubscribeOptionQuote(quint64 subscriberId, const Codes &codes) override;
    void subscribePrePostQuote(quint64 subscriberId, const Codes &codes) override;
    void unsubscribePrePostQuote(quint64 subscriberId, const Codes &codes) override;
    void subscribeNightQuote(quint64 subscriberId, const Codes &codes) override;
    void unsubscribeNightQuote(quint64 subscriberId, const Codes &codes) override;
    void subscribeBriefQuote(quint64 subscriberId, const Codes &codes) override;
    void unsubscribeBriefQuote(quint64 subscriberId, const Codes &codes) override;
    void subscribeOrderbook(quint64 subscriberId, const Codes &codes) override;
    void unsubscribeOrderbook(quint64 subscriberId, const Codes &codes) override;
    void subscribeTick(quint64 subscriberId, const Codes &codes) override;
    void unsubscribeTick(quint64 subscriberId, const Codes &codes) override;
    void subscribeMinute(quint64 subscriberId, const Codes &codes) override;
    void unsubscribeMinute(quint64 subscriberId, const Codes &codes) override;
    void subscribeBrokerQueue(quint64 subscriberId, const Codes &codes) override;
    void unsubscribeBrokerQueue(quint64 subscriberId, const Codes &codes) override;
    void subscribeMarketStatus(quint64 subscriberId, const Codes &markets) override;
    void unsubscribeMarketStatus(quint64 subscriberId, const Codes &markets) override;
    void subscribeKline(quint64 subscriberId, const QString &code, const QList<ZRKlineType> &types,
                        ZRAdjustType adjust) override;
    void unsubscribeKline(quint64 subscriberId, const QString &code, const QList<ZRKlineType> &types,
                          ZRAdjustType adjust) override;
    void subscribeTopic(quint64 subscriberId, const QString &topic, const Codes &codes) override;
    void unsubscribeTopic(quint64 subscriberId, const QString &topic, const Codes &codes) override;
    void unsubscribeAll() override;
    void clearKlineDiskCache() override;
    void injectWsMessage(const QString &frame) override;

    void requestQuote(const Codes &codes, QuotesCallback callback, bool force) override;
    void requestBriefQuote(const Codes &codes, BriefQuotesCallback callback, bool force) override;
    void requestOrderbook(const QString &code, OrderbookCallback callback, bool force) override;
    void requestTick(const QString &code, int count, TicksCallback callback, bool force) override;
    void requestTickPage(const QString &code, const QString &cursor, int count, ZRMinutePeriod period,
                         TickPageCallback callback) override;
    void requestKline(const QString &code, const QString &typeName, qint64 time, int count, KlineCallback callback,
                      bool force, ZRAdjustType adjust) override;
    void requestMinute(const QString &code, const QString &ts, int num, MinutesCallback callback) override;
    void requestMinuteCached(const QString &code, int num, MinutesCallback callback, bool force) override;
    void requestDayMinute(const QString &code, DayMinuteCallback callback, int num, const QString &ts) override;
    void requestDayMinutes(const QString &code, DayMinutesCallback callback, int num, const QString &ts) override;
    void requestBrokerQueue(const QString &code, BrokerQueueCallback callback, bool force) override;
    void requestMarketStatus(const Codes &markets, StatusesCallback callback, bool force) override;
    void requestGroupQuote(const QString &code, GroupQuoteCallback callback, bool force) override;
    void requestPrePostRank(const QString &listCode, const QString &sortField, int start, int count,
                            QuotesCallback callback) override;
    void requestNightRank(const QString &sortField, int start, int count, QuotesCallback callback) override;
    void requestOptionRank(const QString &rankType, int start, int count, QuotesCallback callback) override;
    void requestOptionChain(const QString &targetCode, QuotesCallback callback) override;
    void requestWarrantList(const QString &code, QuotesCallback callback) override;
    void requestDeepOrderbook(const QString &code, int depth, OrderbookCallback callback) override;
    void requestRelatedQuote(const Codes &codes, const QString &type, QuotesCallback callback) override;
    void requestUpDown(const QString &code, UpDownCallback callback) override;
    void requestSecuStatus(const QString &code, StatusCallback callback) override;
    void requestSecuRealTime(const QString &code, RealTimeCallback callback) override;
    void requestSparkline(const Codes &codes, const QString &ts, QuotesCallback callback) override;
    void requestOptionQuote(const Codes &codes, QuotesCallback callback) override;
    void requestOptionMarketOverview(JsonCallback callback) override;
    void requestOptionExpiryRank(const QJsonObject &params, QuotesCallback callback) override;
    void requestOptionTickAnomaly(const QJsonObject &params, QuotesCallback callback) override;
    void requestOptionMarketStatus(StatusesCallback callback) override;
    void requestRawGet(const QString &path, const Query &query, JsonCallback callback) override;
    void requestRawPost(const QString &path, const QJsonObject &body, JsonCallback callback) override;
    void requestWatchList(qint64 version, WatchListCallback callback) override;
    void postWatchList(const QString &groupsText, qint64 version, VersionCallback callback) override;

    void requestShortRatio(const QString &code, JsonCallback callback) override;
    void requestShortCost(const QString &code, JsonCallback callback) override;
    void requestShortPosition(const QString &code, JsonCallback callback) override;
    void requestStockBrokerHold(const QString &code, const QString &type, JsonCallback callback) override;
    void requestBrokerNames(JsonCallback callback) override;
    void requestSpreadTable(JsonCallback callback) override;
    void requestCapDist(const QString &code, JsonCallback callback) override;
    void requestCapFlow(const QString &code, JsonCallback callback) override;
    void requestCompanyActionReminder(const QString &code, JsonCallback callback) override;
    void requestActionDot(const QJsonObject &body, JsonCallback callback) override;
    void requestGroupBriefSecu(const QString &code, JsonCallback callback) override;
    void requestGroupBriefFund(const QString &code, JsonCallback callback) override;
    void requestWarrantBasic(const QString &code, JsonCallback callback) override;
    void requestHistoryMin(const QString &code, const QString &date, JsonCallback callback) override;
    void requestScQuota(const QString &from, const QString &to, JsonCallback callback) override;
    void requestScTurnover(const QString &from, const QString &to, JsonCallback callback) override;
    void requestScCapflow(const QString &key, const QString &source, const QString &index,
                          JsonCallback callback) override;
    void requestScAccFlow(const QString &from, const QString &to, JsonCallback callback) override;
    void requestForexPrice(const Codes &codes, JsonCallback callback) override;
    void requestHoliday(const QJsonObject &body, JsonCallback callback) override;
    void requestTradestats(const QJsonObject &body, JsonCallback callback) override;
    void requestTradestatsItems(const QJsonObject &body, JsonCallback callback) override;
    void requestMarginRank(const QJsonObject &body, JsonCallback callback) override;
    void requestChipDist(const QJsonObject &body, JsonCallback callback) override;
    void requestTradeCountRank(const QString &category, JsonCallback callback) override;
    void requestGroupQuoteRaw(const QJsonObject &body, JsonCallback callback) override;
    void requestRelatedQuoteRaw(const QJsonObject &body, JsonCallback callback) override;
    void requestOptionQuoteRaw(const QJsonObject &body, JsonCallback callback) override;
    void requestOptionChainRaw(const QJsonObject &body, JsonCallback callback) override;
    void requestWarrantListRaw(const QJsonObject &body, JsonCallback callback) override;
    void requestSparklineRaw(const QJsonObject &body, JsonCallback callback) override;
    void requestRank(const QJsonObject &body, JsonCallback callback) override;
    void requestOptionRankRaw(const QJsonObject &body, JsonCallback callback) override;
    void requestOptionExpiryRankRaw(const QJsonObject &body, JsonCallback callback) override;
    void requestOptionTickAnomalyRaw(const QJsonObject &body, JsonCallback callback) override;
    void requestUpDownRaw(const Query &query, JsonCallback callback) override;
    void requestSecuStatusRaw(const Query &query, JsonCallback callback) override;
    void requestOptionMarketStatusRaw(JsonCallback callback) override;
    void requestDeepOrderbookRaw(const Query &query, JsonCallback callback) override;

    std::optional<ZRQuoteTick> getQuote(const QString &code) const override;
    std::optional<ZRBriefQuote> getBriefQuote(const QString &code) const override;
    std::optional<ZRQuoteSessionSlice> getQuoteSessionSlice(const QString &code) const override;
    std::optional<ZROrderbook> getOrderbook(const QString &code) const override;
    std::optional<ZRBrokerQueue> getBrokerQueue(const QString &code) const override;
    std::optional<ZRMarketStatus> getMarketStatus(const QString &market) const override;
    QList<ZRTradeDetail> getTicks(const QString &code, int count) const override;
    QList<ZRMinuteData> getMinute(const QString &code) const override;
    std::optional<ZRHistoryMinData> getDayMinute(const QString &code, qint64 date) const override;
    QList<ZRHistoryMinData> getDayMinutes(const QString &code, int count) const override;
    std::optional<ZRKlineData> getKline(const QString &code, ZRKlineType type, ZRAdjustType adjust) const override;

    QString brokerName(const QString &brokerId) const override;
    void ensureBrokerNames(DoneCallback callback) override;

    void registerQuoteListener(QObject *context, QuoteListener listener) override;
    void registerBriefQuoteListener(QObject *context, BriefQuoteListener listener) override;
    void registerOrderbookListener(QObject *context, OrderbookListener listener) override;
    void registerTickListener(QObject *context, TickListener listener) override;
    void registerMinuteListener(QObject *context, MinuteListener listener) override;
    void registerBrokerQueueListener(QObject *context, BrokerQueueListener listener) override;
    void registerMarketStatusListener(QObject *context, MarketStatusListener listener) override;
    void unregisterListeners(QObject *context) override;

    QString lastWatchListError() const override;

private:
    // Tells message-256 listeners to re-read the caches (source: HTTP reply).
    void announce(const QString &topic, const QStringList &codes);
    // The main topic for all codes, then each extra topic for the US codes.
    void subscribeKeys(quint64 subscriberId, const QString &topic, const QStringList &extraUsTopics,
                       const Codes &codes);
    void unsubscribeKeys(quint64 subscriberId, const QString &topic, const QStringList &extraUsTopics,
                         const Codes &codes);
    // Snapshot pulls that announce what they brought (nothing on failure);
    // forced ones go past the caches.
    void pullQuotes(const QStringList &codes, bool force = false);
    void pullBriefQuotes(const QStringList &codes, bool force = false);
    void pullMarketStatus(const QStringList &markets, bool force);
    // The US night session asks for the deep book before the plain one.
    void pullOrderbook(const QString &code, bool usNight, bool force = false);
    void pullTick(const QString &code, bool force = false);
    void pullMinute(const QString &code, bool force = false);
    struct Repulled
    {
        qsizetype quotes = 0;
        qsizetype briefs = 0;
        qsizetype others = 0;
    };
    // The subscribed quotes and brief quotes again, past the caches, in one
    // request each; with `everyTopic` each other subscribed key's snapshot too.
    Repulled repullSubscribed(bool everyTopic);
    void onBrokerNamesLoaded(bool ok, const QList<ZRBrokerNameItem> &items);
    void requestPath(int slot, const QStringList &texts, const QJsonObject &body, const Query &query,
                     JsonCallback callback);

    // K-line subscriptions, fetch pump and disk cache (ZRQuoteDataServiceKline.cpp)
    bool isKlineSubscribed(const ZRKlineKey &key) const;
    // Whether the key is still subscribed since the first subscription that
    // gave it this generation.
    bool isKlineGeneration(const ZRKlineKey &key, quint64 generation) const;
    void announceKline(const ZRKlineKey &key);
    // Seeds the bucket from disk and starts the planned fetch: none, the gap or the whole series.
    void loadKlineSeries(const ZRKlineKey &key);
    // Logged in: loads every series that waits for a connect.
    void loadAwaitingKlineSeries();
    // Answers and retries of the key's earlier requests change nothing any more.
    void renewKlineGeneration(const ZRKlineKey &key);
    // Before the push cache is emptied (log-out, reconnect): dirty buckets
    // written, no fallback timer left, every series in a new generation and
    // waiting for the next connect to load again.
    void suspendKline();
    std::optional<ZRKlineDiskRecord> loadKlineFromDisk(const QString &code, ZRKlineType type, ZRAdjustType adjust);
    void fetchKlineFullWithRetry(const QString &code, ZRKlineType type, ZRAdjustType adjust, int num,
                                 int attemptsLeft);
    void fetchKlineGap(const QString &code, ZRKlineType type, ZRAdjustType adjust, int num);
    // Whether bars of this power may merge into the series' bucket; when the
    // price scale changed, the series loads again in full instead.
    bool acceptKlinePower(const ZRKlineKey &key, qint32 power);
    void ensureKlineFallbackTimer(const ZRKlineKey &key);
    void removeKlineFallbackTimer(const ZRKlineKey &key);
    bool isKlineFetchThrottled(const ZRKlineKey &key, qint64 nowMs) const;
    void startKlineFetch(const ZRKlineKey &key);
    void pumpKlineFetch();
    void onKlineQuotePush(const QStringList &codes);
    void pollKlineAfterReconnect();
    void syncKlineQuoteSubscription(const QString &code);
    void markKlineDirty(const ZRKlineKey &key);
    void flushDirtyKlineBuckets();
    // The stored bars a write merges into, when their power matches.
    QList<ZRKlineItem> klineDiskBase(const ZRKlineKey &key, qint32 power);
    void flushKlineBucket(const ZRKlineKey &key);
    void persistKlineFullRefresh(const QString &code, ZRKlineType type, ZRAdjustType adjust, const ZRKlineData &data);
    void maybeEvictKlineCache(const QString &code);
    void ensureKlineDiskStore();
    // Writes what changed and forgets every subscriber and series.
    void clearKlineState();
    // clearKlineState, and every K-line timer deleted.
    void shutdownKline();

    // Declaration order is the reverse of destruction order; see the destructor.
    std::unique_ptr<ZRWebSocketClient> m_client;
    std::unique_ptr<ZRQuotePushDataCache> m_store;
    std::unique_ptr<ZRQuoteCache> m_cache;
    std::unique_ptr<ZRQuotePushManager> m_push;
    std::unique_ptr<ZRQuoteHttpManager> m_http;
    qint32 m_klineMinIntervalMs = 0;
    qint32 m_klineFallbackIntervalMs = 3000;
    bool m_loggedIn = false;
    QMap<QString, QString> m_requestHeaders;
    qint32 m_headerLanguage = -1;
    QHash<ZRKlineKey, QSet<quint64>> m_klineSubscribers;
    QHash<ZRKlineKey, quint64> m_klineGenerations;
    quint64 m_klineLastGeneration = 0;
    // Subscribed series whose first load waits for a connect: subscribed
    // while logged out, or suspended by a log-out or reconnect.
    QSet<ZRKlineKey> m_klineAwaitingLoad;
    ZRKlineFetchScheduler m_klineScheduler;
    QHash<ZRKlineKey, QTimer *> m_klineFallbackTimers; // owned
    QObject m_klineRetryContext; // delayed full-fetch retries go with the service
    quint64 m_klineQuoteSubscriberId = 0;              // holds "qt" of the codes with series
    QSet<QString> m_klineQuoteCodes;
    QHash<ZRKlineKey, qint64> m_klineLastFetchStart;   // ms since the epoch
    std::unique_ptr<ZRKlineDiskStore> m_klineDiskStore; // made on first use
    QSet<ZRKlineKey> m_klineDirty;
    std::unique_ptr<QTimer> m_klineFlushTimer;
    qint64 m_klineLastEvictionMs = 0;
    quint64 m_nextSubscriberId = 1;
    quint64 m_marketHandle = 0;
    quint64 m_tradeHandle = 0;
    quint64 m_newsHandle = 0;
    quint64 m_mcPushHandle = 0;
    QHash<QString, ZRBrokerNameItem> m_brokerNames;
    bool m_brokerNamesLoading = false;
    QList<DoneCallback> m_brokerNameWaiters;
};
