#pragma once

// An in-process IZRQuoteDataService for widget tests. While alive it is the
// service IZRQuoteDataService::instance() returns. It records every call but
// the cache getters and brokerName, in order (subscriber ids from 1, each
// subscription with its id, the id's tag, topic and codes), answers the
// getters from caches the test fills and requests from that state or from set
// answers, at once or when the test releases them (requests()). Subscribing
// announces nothing: the test sends message 256 itself with postPush, in the
// push manager's own form. Main thread only, like the service it stands in for.
#include "ZRUIKit/Support/ZRFakeCall.h"
#include "ZRUIKit/Support/ZRFakeRequests.h"

#include "ZRBizData/Quote/Push/EnPushEventSrc.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRBizData/Quote/Service/ZRKlineKey.h"

#include <QByteArray>
#include <QHash>
#include <QMap>

#include <any>
#include <memory>

class ZRMessageBody;

class ZRFakeQuoteDataService final : public IZRQuoteDataService
{
public:
    // One entry of a message-256 body.
    struct PushEvent
    {
        QString topic;
        QStringList codes;
        EnPushEventSrc source = EnPushEventSrc::Push;
    };
    enum class Delivery {
        Now,    // handlers run inside postPush (IZRMessageDispatch::sendSync)
        Posted, // handlers run on a later pass of the event loop (postAsync)
    };

    ZRFakeQuoteDataService();
    ~ZRFakeQuoteDataService();

    // Every call so far, oldest first; those of one operation; forgets them.
    const QList<ZRFakeCall> &calls() const { return m_calls; }
    QList<ZRFakeCall> callsOf(const QString &op) const;
    void clearCalls() { m_calls.clear(); }
    // How often the K-line, day-minute and quote caches were read
    // ("getKline", "getDayMinutes", "getQuote"); calls() leaves getters out.
    int cacheReads(const QString &getter) const { return m_cacheReads.value(getter); }
    // The calls of the requests still waiting, oldest first.
    QList<ZRFakeCall> pendingCalls() const;
    ZRFakeRequests &requests() { return m_requests; }

    // Caches behind the getters and the requests that read them; nullopt (or
    // an empty list) removes the entry.
    void setQuote(const QString &code, std::optional<ZRQuoteTick> quote);
    void setBriefQuote(const QString &code, std::optional<ZRBriefQuote> quote);
    void setQuoteSessionSlice(const QString &code, std::optional<ZRQuoteSessionSlice> slice);
    void setOrderbook(const QString &code, std::optional<ZROrderbook> book);
    void setBrokerQueue(const QString &code, std::optional<ZRBrokerQueue> queue);
    void setMarketStatus(const QString &market, std::optional<ZRMarketStatus> status);
    void setTicks(const QString &code, const QList<ZRTradeDetail> &ticks);
    void setMinute(const QString &code, const QList<ZRMinuteData> &points);
    // Kept by date, oldest first, as the push cache keeps them.
    void setDayMinutes(const QString &code, const QList<ZRHistoryMinData> &days);
    // Filed under the series' own code, type and adjust.
    void setKline(const ZRKlineData &series);
    void removeKline(const ZRKlineKey &key);
    void setBrokerName(const QString &brokerId, const QString &name);

    // Answers of the requests no cache answers: the one set for the request's
    // code (its first code; a raw request's path) when there is one, else the
    // one set without a code, else an empty value.
    void setKlineAnswer(const ZRKlineData &page, const QString &code = {});
    void setTickPageAnswer(const ZRTickPage &page, const QString &code = {});
    void setGroupQuoteAnswer(const ZRGroupQuote &group, const QString &code = {});
    void setSecuStatusAnswer(const ZRMarketStatus &status, const QString &code = {});
    void setOptionMarketStatusAnswer(const QList<ZRMarketStatus> &statuses);
    void setUpDownAnswer(int rise, int fall, int equal, const QString &code = {});
    void setSecuRealTimeAnswer(qint64 qtDate, qint64 realTime, const QString &code = {});
    // Lists of the rank, chain, warrant, related, sparkline and option
    // requests, by operation name ("requestOptionChain").
    void setQuotesAnswer(const QString &op, const QList<ZRQuoteTick> &quotes, const QString &code = {});
    // Replies of the JSON requests (raw and fixed-path), by operation name.
    // Requests the caches answer: quote, brief quote, order book (deep too),
    // ticks, minutes, day minutes (requestDayMinute: the newest day), broker
    // queue and market status.
    void setJsonAnswer(const QString &op, const QJsonValue &value, const QString &code = {});

    // The server's watch list, as the local platform keeps it: without one a
    // read fails with code 302000 (a first read, version below 0, answers an
    // empty list); an upload naming another version than the stored one fails
    // with 303002, else it is stored and the version counts up. The failure
    // text is lastWatchListError().
    void setWatchList(const QString &groupsText, qint64 version, const QString &uin = {});
    void clearWatchList();
    bool hasWatchList() const { return m_watchList.has_value(); }
    QString watchListGroups() const;
    qint64 watchListVersion() const;
    void setLastWatchListError(const QString &text) { m_lastWatchListError = text; }
    // The next `count` uploads fail with 303002 whatever version they name,
    // as when another device keeps saving first.
    void conflictNextWatchListSaves(int count) { m_forcedWatchListConflicts = count; }

    // Message 256 as the push manager writes it: a compact JSON array of
    // {"codes":[...],"eventSrc":n,"topic":"..."}, codes as given.
    static QByteArray pushJson(const QList<PushEvent> &events);
    static std::shared_ptr<ZRMessageBody> pushBody(const QList<PushEvent> &events);
    // Sends message 256 through the real dispatcher (initialised by the test).
    static void postPush(const QString &topic, const QStringList &codes,
                         EnPushEventSrc source = EnPushEventSrc::Push, Delivery delivery = Delivery::Now);
    static void postPush(const QList<PushEvent> &events, Delivery delivery = Delivery::Now);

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
    struct WatchListDoc
    {
        QString groups;
        qint64 version = 0;
        QString uin;
    };

    ZRFakeCall call(const char *op, const Codes &codes = {}, const QVariantMap &params = {}) const;
    void subscription(const char *op, quint64 subscriberId, const QString &topic, const Codes &codes,
                      const QVariantMap &params = {});
    // Records a request and answers it now or when it is released.
    void submit(ZRFakeCall call, ZRFakeRequests::Answer answer);
    // The same for a (bool, value) callback, the value being what read() gives then.
    template<typename Callback, typename Read>
    void request(ZRFakeCall call, Callback callback, Read read);
    void jsonRequest(const char *op, const QString &code, const QVariantMap &params, JsonCallback callback);
    void quotesRequest(const char *op, const Codes &codes, const QVariantMap &params, QuotesCallback callback);
    void setAnswer(const QString &op, const QString &code, std::any value);
    template<typename T>
    T answer(const QString &op, const QString &code) const;

    QList<ZRFakeCall> m_calls;
    mutable QHash<QString, int> m_cacheReads;
    ZRFakeRequests m_requests;
    quint64 m_lastSubscriberId = 0;
    QHash<quint64, QString> m_tags;
    QHash<QString, ZRQuoteTick> m_quotes;
    QHash<QString, ZRBriefQuote> m_briefQuotes;
    QHash<QString, ZRQuoteSessionSlice> m_sessionSlices;
    QHash<QString, ZROrderbook> m_orderbooks;
    QHash<QString, ZRBrokerQueue> m_brokerQueues;
    QHash<QString, ZRMarketStatus> m_marketStatuses;
    QHash<QString, QList<ZRTradeDetail>> m_ticks;
    QHash<QString, QList<ZRMinuteData>> m_minutes;
    QHash<QString, QMap<qint64, ZRHistoryMinData>> m_dayMinutes;
    QHash<ZRKlineKey, ZRKlineData> m_klines;
    QHash<QString, QString> m_brokerNames;
    QHash<QString, std::any> m_answers; // by operation and code
    std::optional<WatchListDoc> m_watchList;
    QString m_lastWatchListError;
    int m_forcedWatchListConflicts = 0;
};
