#pragma once

// The one way into quote data for every widget: push subscriptions per
// subscriber, snapshot requests over the market API and the cache getters.
//
// Consumers take a subscriber id (never 0), subscribe (topic, code) keys with
// it and, whenever message 256 names their topic and codes, read the data back
// through the getters. Requests call their callback once on the main thread:
// inside the call when the cache answers, later when the server does, never
// when the service goes away first. A failure is a false flag with an empty
// value. Everything here is called on the main thread.
//
// Every library is built against this declaration: the order of the virtual
// operations is part of the contract and never changes. The service is
// deleted through its concrete type only, hence the protected destructor.
#include "ZRBizData/Quote/Kline/ZRHistoryMinData.h"
#include "ZRBizData/Quote/Kline/ZRKlineData.h"
#include "ZRBizData/Quote/Kline/ZRMinuteData.h"
#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRBizData/Quote/Model/ZRBrokerQueue.h"
#include "ZRBizData/Quote/Model/ZRGroupQuote.h"
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRBizData/Quote/Model/ZROrderbook.h"
#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRBizData/Quote/Model/ZRTickPage.h"
#include "ZRBizData/Quote/Model/ZRTradeDetail.h"
#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRBizData/WatchList/ZRWatchListGroups.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class QObject;

class ZRBIZDATA_EXPORT IZRQuoteDataService
{
public:
    using Codes = QList<QString>;
    using Query = QMap<QString, QString>;
    using QuotesCallback = std::function<void(bool, QList<ZRQuoteTick>)>;
    using BriefQuotesCallback = std::function<void(bool, QList<ZRBriefQuote>)>;
    using OrderbookCallback = std::function<void(bool, ZROrderbook)>;
    using TicksCallback = std::function<void(bool, QList<ZRTradeDetail>)>;
    using TickPageCallback = std::function<void(bool, ZRTickPage)>;
    using KlineCallback = std::function<void(bool, const ZRKlineData &)>;
    using MinutesCallback = std::function<void(bool, QList<ZRMinuteData>)>;
    using DayMinuteCallback = std::function<void(bool, ZRHistoryMinData)>;
    using DayMinutesCallback = std::function<void(bool, QList<ZRHistoryMinData>)>;
    using BrokerQueueCallback = std::function<void(bool, ZRBrokerQueue)>;
    using StatusesCallback = std::function<void(bool, QList<ZRMarketStatus>)>;
    using StatusCallback = std::function<void(bool, ZRMarketStatus)>;
    using GroupQuoteCallback = std::function<void(bool, ZRGroupQuote)>;
    using UpDownCallback = std::function<void(bool, int rise, int fall, int equal)>;
    using RealTimeCallback = std::function<void(bool, qint64 qtDate, qint64 realTime)>;
    using JsonCallback = std::function<void(bool, QJsonValue)>;
    using WatchListCallback = std::function<void(bool, ZRWatchListGroups)>;
    using VersionCallback = std::function<void(bool, qint64 version)>;
    using DoneCallback = std::function<void(bool)>;
    using QuoteListener = std::function<void(const QString &code, const ZRQuoteTick &)>;
    using BriefQuoteListener = std::function<void(const QString &code, const ZRBriefQuote &)>;
    using OrderbookListener = std::function<void(const QString &code, const ZROrderbook &)>;
    using TickListener = std::function<void(const QString &code, const QList<ZRTradeDetail> &)>;
    using MinuteListener = std::function<void(const QString &code, const QList<ZRMinuteData> &)>;
    using BrokerQueueListener = std::function<void(const QString &code, const ZRBrokerQueue &)>;
    using MarketStatusListener = std::function<void(const QString &market, const ZRMarketStatus &)>;

    // The service, or null before it is made and after it is gone.
    static IZRQuoteDataService *instance();
    // The service maintains the pointer itself; kept for completeness.
    static void setInstance(IZRQuoteDataService *service);

    // Subscriptions, push control and diagnostics
    virtual quint64 generateSubscriberId() = 0;
    // Names a subscriber for the reader of a log; has no effect.
    virtual void setSubscriberTag(quint64 subscriberId, const QString &tag) = 0;
    virtual void subscribeQuote(quint64 subscriberId, const Codes &codes) = 0;
    virtual void unsubscribeQuote(quint64 subscriberId, const Codes &codes) = 0;
    virtual void subscribeOptionQuote(quint64 subscriberId, const Codes &codes) = 0;
    virtual void unsubscribeOptionQuote(quint64 subscriberId, const Codes &codes) = 0;
    virtual void subscribePrePostQuote(quint64 subscriberId, const Codes &codes) = 0;
    virtual void unsubscribePrePostQuote(quint64 subscriberId, const Codes &codes) = 0;
    virtual void subscribeNightQuote(quint64 subscriberId, const Codes &codes) = 0;
    virtual void unsubscribeNightQuote(quint64 subscriberId, const Codes &codes) = 0;
    virtual void subscribeBriefQuote(quint64 subscriberId, const Codes &codes) = 0;
    virtual void unsubscribeBriefQuote(quint64 subscriberId, const Codes &codes) = 0;
    virtual void subscribeOrderbook(quint64 subscriberId, const Codes &codes) = 0;
    virtual void unsubscribeOrderbook(quint64 subscriberId, const Codes &codes) = 0;
    virtual void subscribeTick(quint64 subscriberId, const Codes &codes) = 0;
    virtual void unsubscribeTick(quint64 subscriberId, const Codes &codes) = 0;
    virtual void subscribeMinute(quint64 subscriberId, const Codes &codes) = 0;
    virtual void unsubscribeMinute(quint64 subscriberId, const Codes &codes) = 0;
    virtual void subscribeBrokerQueue(quint64 subscriberId, const Codes &codes) = 0;
    virtual void unsubscribeBrokerQueue(quint64 subscriberId, const Codes &codes) = 0;
    virtual void subscribeMarketStatus(quint64 subscriberId, const Codes &markets) = 0;
    virtual void unsubscribeMarketStatus(quint64 subscriberId, const Codes &markets) = 0;
    virtual void subscribeKline(quint64 subscriberId, const QString &code, const QList<ZRKlineType> &types,
                                ZRAdjustType adjust) = 0;
    virtual void unsubscribeKline(quint64 subscriberId, const QString &code, const QList<ZRKlineType> &types,
                                  ZRAdjustType adjust) = 0;
    // Exactly this topic and these codes; no first snapshot.
    virtual void subscribeTopic(quint64 subscriberId, const QString &topic, const Codes &codes) = 0;
    virtual void unsubscribeTopic(quint64 subscriberId, const QString &topic, const Codes &codes) = 0;
    // Every subscription of every subscriber, the service's own included.
    virtual void unsubscribeAll() = 0;
    virtual void clearKlineDiskCache() = 0;
    // Handles the text as if the push channel had delivered it.
    virtual void injectWsMessage(const QString &frame) = 0;

    // Typed requests; `force` skips the cache lookup where there is one.
    virtual void requestQuote(const Codes &codes, QuotesCallback callback, bool force) = 0;
    virtual void requestBriefQuote(const Codes &codes, BriefQuotesCallback callback, bool force) = 0;
    virtual void requestOrderbook(const QString &code, OrderbookCallback callback, bool force) = 0;
    virtual void requestTick(const QString &code, int count, TicksCallback callback, bool force) = 0;
    virtual void requestTickPage(const QString &code, const QString &cursor, int count, ZRMinutePeriod period,
                                 TickPageCallback callback) = 0;
    virtual void requestKline(const QString &code, const QString &typeName, qint64 time, int count,
                              KlineCallback callback, bool force, ZRAdjustType adjust) = 0;
    virtual void requestMinute(const QString &code, const QString &ts, int num, MinutesCallback callback) = 0;
    virtual void requestMinuteCached(const QString &code, int num, MinutesCallback callback, bool force) = 0;
    virtual void requestDayMinute(const QString &code, DayMinuteCallback callback, int num, const QString &ts) = 0;
    virtual void requestDayMinutes(const QString &code, DayMinutesCallback callback, int num, const QString &ts) = 0;
    virtual void requestBrokerQueue(const QString &code, BrokerQueueCallback callback, bool force) = 0;
    virtual void requestMarketStatus(const Codes &markets, StatusesCallback callback, bool force) = 0;
    // Always asks the server; `force` is accepted for symmetry.
    virtual void requestGroupQuote(const QString &code, GroupQuoteCallback callback, bool force) = 0;
    virtual void requestPrePostRank(const QString &listCode, const QString &sortField, int start, int count,
                                    QuotesCallback callback) = 0;
    virtual void requestNightRank(const QString &sortField, int start, int count, QuotesCallback callback) = 0;
    virtual void requestOptionRank(const QString &rankType, int start, int count, QuotesCallback callback) = 0;
    virtual void requestOptionChain(const QString &targetCode, QuotesCallback callback) = 0;
    virtual void requestWarrantList(const QString &code, QuotesCallback callback) = 0;
    // From the cache when its book has at least `depth` levels on its longer side.
    virtual void requestDeepOrderbook(const QString &code, int depth, OrderbookCallback callback) = 0;
    virtual void requestRelatedQuote(const Codes &codes, const QString &type, QuotesCallback callback) = 0;
    virtual void requestUpDown(const QString &code, UpDownCallback callback) = 0;
    virtual void requestSecuStatus(const QString &code, StatusCallback callback) = 0;
    virtual void requestSecuRealTime(const QString &code, RealTimeCallback callback) = 0;
    virtual void requestSparkline(const Codes &codes, const QString &ts, QuotesCallback callback) = 0;
    virtual void requestOptionQuote(const Codes &codes, QuotesCallback callback) = 0;
    virtual void requestOptionMarketOverview(JsonCallback callback) = 0;
    virtual void requestOptionExpiryRank(const QJsonObject &params, QuotesCallback callback) = 0;
    virtual void requestOptionTickAnomaly(const QJsonObject &params, QuotesCallback callback) = 0;
    virtual void requestOptionMarketStatus(StatusesCallback callback) = 0;
    virtual void requestRawGet(const QString &path, const Query &query, JsonCallback callback) = 0;
    virtual void requestRawPost(const QString &path, const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestWatchList(qint64 version, WatchListCallback callback) = 0;
    virtual void postWatchList(const QString &groupsText, qint64 version, VersionCallback callback) = 0;

    // Requests on fixed paths of the market API; the reply's result as it came.
    virtual void requestShortRatio(const QString &code, JsonCallback callback) = 0;
    virtual void requestShortCost(const QString &code, JsonCallback callback) = 0;
    virtual void requestShortPosition(const QString &code, JsonCallback callback) = 0;
    virtual void requestStockBrokerHold(const QString &code, const QString &type, JsonCallback callback) = 0;
    virtual void requestBrokerNames(JsonCallback callback) = 0;
    virtual void requestSpreadTable(JsonCallback callback) = 0;
    virtual void requestCapDist(const QString &code, JsonCallback callback) = 0;
    virtual void requestCapFlow(const QString &code, JsonCallback callback) = 0;
    virtual void requestCompanyActionReminder(const QString &code, JsonCallback callback) = 0;
    virtual void requestActionDot(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestGroupBriefSecu(const QString &code, JsonCallback callback) = 0;
    virtual void requestGroupBriefFund(const QString &code, JsonCallback callback) = 0;
    virtual void requestWarrantBasic(const QString &code, JsonCallback callback) = 0;
    virtual void requestHistoryMin(const QString &code, const QString &date, JsonCallback callback) = 0;
    virtual void requestScQuota(const QString &from, const QString &to, JsonCallback callback) = 0;
    virtual void requestScTurnover(const QString &from, const QString &to, JsonCallback callback) = 0;
    virtual void requestScCapflow(const QString &key, const QString &source, const QString &index,
                                  JsonCallback callback) = 0;
    virtual void requestScAccFlow(const QString &from, const QString &to, JsonCallback callback) = 0;
    virtual void requestForexPrice(const Codes &codes, JsonCallback callback) = 0;
    virtual void requestHoliday(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestTradestats(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestTradestatsItems(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestMarginRank(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestChipDist(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestTradeCountRank(const QString &category, JsonCallback callback) = 0;
    virtual void requestGroupQuoteRaw(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestRelatedQuoteRaw(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestOptionQuoteRaw(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestOptionChainRaw(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestWarrantListRaw(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestSparklineRaw(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestRank(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestOptionRankRaw(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestOptionExpiryRankRaw(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestOptionTickAnomalyRaw(const QJsonObject &body, JsonCallback callback) = 0;
    virtual void requestUpDownRaw(const Query &query, JsonCallback callback) = 0;
    virtual void requestSecuStatusRaw(const Query &query, JsonCallback callback) = 0;
    virtual void requestOptionMarketStatusRaw(JsonCallback callback) = 0;
    virtual void requestDeepOrderbookRaw(const Query &query, JsonCallback callback) = 0;

    // Cache getters: answer at once, never start a request.
    virtual std::optional<ZRQuoteTick> getQuote(const QString &code) const = 0;
    virtual std::optional<ZRBriefQuote> getBriefQuote(const QString &code) const = 0;
    virtual std::optional<ZRQuoteSessionSlice> getQuoteSessionSlice(const QString &code) const = 0;
    virtual std::optional<ZROrderbook> getOrderbook(const QString &code) const = 0;
    virtual std::optional<ZRBrokerQueue> getBrokerQueue(const QString &code) const = 0;
    virtual std::optional<ZRMarketStatus> getMarketStatus(const QString &market) const = 0;
    virtual QList<ZRTradeDetail> getTicks(const QString &code, int count) const = 0;
    virtual QList<ZRMinuteData> getMinute(const QString &code) const = 0;
    virtual std::optional<ZRHistoryMinData> getDayMinute(const QString &code, qint64 date) const = 0;
    virtual QList<ZRHistoryMinData> getDayMinutes(const QString &code, int count) const = 0;
    virtual std::optional<ZRKlineData> getKline(const QString &code, ZRKlineType type, ZRAdjustType adjust) const = 0;

    // Broker names: the name in the current language, empty when unknown;
    // ensureBrokerNames loads the table once (the callback may be empty).
    virtual QString brokerName(const QString &brokerId) const = 0;
    virtual void ensureBrokerNames(DoneCallback callback) = 0;

    // Listener registrations: changes are announced through message 256 only,
    // so these accept the function and drop it at once; nothing is called.
    virtual void registerQuoteListener(QObject *context, QuoteListener listener) = 0;
    virtual void registerBriefQuoteListener(QObject *context, BriefQuoteListener listener) = 0;
    virtual void registerOrderbookListener(QObject *context, OrderbookListener listener) = 0;
    virtual void registerTickListener(QObject *context, TickListener listener) = 0;
    virtual void registerMinuteListener(QObject *context, MinuteListener listener) = 0;
    virtual void registerBrokerQueueListener(QObject *context, BrokerQueueListener listener) = 0;
    virtual void registerMarketStatusListener(QObject *context, MarketStatusListener listener) = 0;
    virtual void unregisterListeners(QObject *context) = 0;

    // Text of the market API's last failure (a watch-list call's after it failed).
    virtual QString lastWatchListError() const = 0;

protected:
    IZRQuoteDataService() = default;
    ~IZRQuoteDataService() = default;
    IZRQuoteDataService(const IZRQuoteDataService &) = delete;
    IZRQuoteDataService &operator=(const IZRQuoteDataService &) = delete;
};
