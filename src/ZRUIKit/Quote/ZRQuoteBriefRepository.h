#pragma once

// Keeps one security's merged quote, label and exchange rates live for the
// brief card and the quote card header: caches at start, quote pushes
// (message 256), a group quote polled while no push comes, and a forex
// request every five minutes. Results leave only through signals; replies
// from before a stop are dropped.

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
    quint64 m_forexGeneration = 0;
    bool m_forexInFlight = false;
};
