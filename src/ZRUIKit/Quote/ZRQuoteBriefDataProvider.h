#pragma once

// The controller behind the brief card: follows one security through a
// ZRQuoteBriefRepository, adds the security's and the market's status texts
// and the real-time clock, reads the watch list through the delegate, and
// hands each new snapshot to the card. A new clock stamp is shown at most
// every 900 ms; a switch within one market keeps the previous clock and
// delay text until the new security's data arrive or 1500 ms have passed.
// Main thread only.

#include "ZRUIKit/Quote/ZRQuoteBriefHelpers.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;
class ZRQuoteBriefRepository;
class ZRQuoteBriefWatchListDelegate;
class ZRQuoteBriefWidget;
struct ZRQuoteBriefSnapshot;

// What the display log last wrote of one metric.
struct ZRBriefMetricLogEntry {
    int index = 0;
    QString label;
    QString suffix;
    QJsonValue raw; // undefined when the quote lacks the key
    QJsonValue power;
    QString display;

    bool operator==(const ZRBriefMetricLogEntry &other) const = default;
};

class ZRUIKIT_EXPORT ZRQuoteBriefDataProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSettleMs = 1500;
    static constexpr int kLostRealTimeMs = 5000;

    ZRQuoteBriefDataProvider(ZRQuoteBriefWidget *widget, ZRQuoteBriefWatchListDelegate *delegate,
                             QObject *parent = nullptr);
    ~ZRQuoteBriefDataProvider() override;

    void setCode(const QString &code);
    void start();
    void stop();
    QString code() const { return m_code; }
    bool isActive() const { return m_active; }

    // Milliseconds of a monotonic clock; the throttle and the lost-request
    // test read it (tests drive it).
    void setClock(std::function<qint64()> nowMs);

private:
    void refreshTradeState(const char *trigger);
    void requestSecuStatus();
    void requestRealTime(const char *trigger);
    void onRealTimeReply(const char *trigger, bool ok, qint64 qtDate, qint64 realTime);
    void presentRealTime();
    void onMarketPushNotify(const QByteArray &exdata);
    void onRepositoryAsked(const char *trigger);
    void onPushArrived(bool timed);
    void onSettled();
    void publishSnapshot();
    void logSnapshot(const ZRQuoteBriefSnapshot &snapshot);
    void toggleGroup(int id);
    void createGroup(const QString &name);
    void removeFromAll();
    void retry();
    bool beginWatchListChange();
    std::function<void(bool, const QString &)> watchListDone();
    QString currentMarketKey() const;
    QString currentMarketStatusDesc() const;
    qint64 now() const;

    QPointer<ZRQuoteBriefWidget> m_widget;
    ZRQuoteBriefWatchListDelegate *m_delegate;
    ZRQuoteBriefRepository *m_repository;
    ZRQuoteTick m_quote;
    ZRQuoteBriefForex m_forex;
    QJsonObject m_lastDisplayLog; // the keys other than metrics
    QHash<QString, ZRBriefMetricLogEntry> m_lastMetricLog;
    ZRQuoteLabel m_label;
    QString m_code;
    QString m_marketKey;
    QString m_marketStatusDesc;
    QString m_secuStatusDesc;
    qint64 m_receivedDate = 0;
    qint64 m_receivedTime = 0;
    qint64 m_shownDate = 0;
    qint64 m_shownTime = 0;
    qint64 m_shownAt = -1; // clock value when the shown stamp changed; -1 after a switch
    bool m_presentPending = false;
    quint64 m_secuStatusSeq = 0;
    quint64 m_realTimeSeq = 0;
    qint64 m_realTimeRequestedAt = 0;
    bool m_realTimeInFlight = false;
    bool m_realTimeTrailing = false;
    bool m_timeReady = true;
    bool m_settled = true;
    bool m_carry = false;
    QString m_carriedDelayText;
    QString m_lastDelayText;
    bool m_active = false;
    bool m_labelReady = false;
    bool m_loadFailed = false;
    bool m_saving = false;
    QTimer *m_settleTimer; // restarted by each switch, so an older settle step cannot run
    QTimer *m_presentTimer; // the deferred presentation; stopped by a switch and by stop
    std::function<qint64()> m_clock;
};

// "hk", "us" or "cn" by the code's market prefix, else empty.
ZRUIKIT_EXPORT QString marketKeyOfCode(const QString &code);
ZRUIKIT_EXPORT void logWatchListFailure(const QString &code, const QString &message);
