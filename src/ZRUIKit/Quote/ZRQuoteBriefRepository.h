#pragma once

// Keeps one security's merged quote, label and exchange rates live for the
// brief card and the quote card header: caches at start, quote pushes
// (message 256), a group quote polled while no push comes, and a forex
// request every five minutes; rates lost to a failed request are asked for
// again with the quote's reads, each time after twice as many of them.
// Results leave only through signals; replies from before a stop or a newer
// request are dropped.

#include "ZRUIKit/Quote/ZRQuoteBriefHelpers.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QStringList>

class QTimer;
struct ZRGroupQuote;

class ZRUIKIT_EXPORT ZRQuoteBriefRepository : public QObject
{
    Q_OBJECT
public:
    static constexpr int kForexIntervalMs = 300000;
    // The most reads of the quote a re-ask for lost rates waits for: the
    // wait doubles with every failed ask up to this. At the usual 15 s read
    // that is 4 minutes, within the five-minute ask.
    static constexpr int kForexRetryMaxPolls = 16;

    explicit ZRQuoteBriefRepository(QObject *parent = nullptr);
    ~ZRQuoteBriefRepository() override;

    void start(const QString &code);
    void stop();

    QString code() const { return m_code; }
    bool isStarted() const { return m_subscriberId != 0; }
    int pollInterval() const;
    int forexInterval() const;
    ZRQuoteBriefForex forex() const { return m_forex; }

    // Entries of the reply reader and the merge, public for the fuzz target.
    static ZRQuoteBriefForex readForexRates(const QJsonValue &data, const QStringList &codes);
    void accept(const QJsonObject &incoming);
    void onPush(const QByteArray &exdata);
    void onPush(const QJsonDocument &events);

Q_SIGNALS:
    void dataChanged(const ZRQuoteTick &quote, const ZRQuoteLabel &label, bool labelReady);
    // timed: this push moved the quote's own date or time.
    void pushArrived(bool timed);
    void polled();
    void failed();
    void forexChanged(const ZRQuoteBriefForex &forex);

private:
    void fetch();
    void onPollDue();
    void fetchForex();
    void askLostRates();
    void onForex(bool ok, const QJsonValue &data, quint64 generation, const QString &code, const QStringList &codes);
    void onFetched(bool ok, const ZRGroupQuote &group, quint64 generation, quint64 pushCount,
                   const QString &code, quint64 cacheGeneration);
    void applyRefreshInterval(const ZRQuoteTick &quote);
    void updateTopics(const QStringList &next);
    void setTopicSubscribed(const QString &topic, bool subscribe);

    QString m_code;
    QJsonObject m_quoteJson;
    ZRQuoteLabel m_label;
    bool m_labelReady = false;
    bool m_fetchInFlight = false;
    // The last read of the quote failed: pushes bring no label, so the next
    // due time asks again whatever they kept current.
    bool m_fetchFailed = false;
    quint64 m_subscriberId = 0;
    quint64 m_fetchGeneration = 0;
    quint64 m_pushCount = 0;
    // Pushes that moved the quote's time, and their count when the poll timer last came due.
    quint64 m_timedPushes = 0;
    quint64 m_timedPushesAtPoll = 0;
    QStringList m_topics;
    QTimer *m_pollTimer;
    QTimer *m_forexTimer;
    ZRQuoteBriefForex m_forex;
    // Incremented by start, stop and every forex request: only the answer to
    // the newest request counts.
    quint64 m_forexGeneration = 0;
    bool m_forexInFlight = false;
    // Reads of the quote until lost rates are asked for again, and the asks
    // that failed in a row; both 0 while the rates are held.
    int m_forexPollsToWait = 0;
    int m_forexFailures = 0;
};
