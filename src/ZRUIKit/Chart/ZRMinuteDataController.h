#pragma once

#include "ZRUIKit/Chart/ZRTimeShareData.h"
#include "ZRUIKit/Chart/ZRTimeShareSeries.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;
class ZRMessageBody;

// Feeds the time-share chart of one security: one trading section (intraday,
// US pre-market, post-market, night or the 24-hour day) over one to five
// days. It subscribes the minute push topics, asks the quote service for the
// day minutes, and rebuilds the whole series from the service's day-minute
// cache on every matching push, on each one-minute re-poll (and one as the
// push channel comes back) and when a section starts; it emits only when the
// points changed. Nothing is built
// before the first day-minute reply (or 3 s). For US codes a gate holds the
// newest trading day back until its section has begun in New York, showing
// the previous day meanwhile, and reloads at the start. Main thread only; a
// reply of an earlier subscription changes nothing.
class ZRUIKIT_EXPORT ZRMinuteDataController : public QObject
{
    Q_OBJECT
public:
    // New York's date and minute now; tests set their own.
    using NewYorkClock = std::function<zrtimeshare::NewYorkNow()>;

    static constexpr int kRepollMs = 60000;
    static constexpr int kFirstFetchFallbackMs = 3000;

    explicit ZRMinuteDataController(QObject *parent = nullptr);
    ~ZRMinuteDataController() override;

    // Day counts are held to 1..5. Nothing happens for an empty code or the
    // subscription already held.
    void subscribe(const QString &code, int section, int dayCount);
    // Emits nothing; the next subscription's first reload always emits.
    void unsubscribe();

    void setNewYorkClock(NewYorkClock clock);

    const QString &code() const { return m_code; }
    int section() const { return m_section; }
    int dayCount() const { return m_days; }
    const QStringList &topics() const { return m_topics; }
    quint64 subscriberId() const { return m_subscriberId; }

Q_SIGNALS:
    void timeShareDataChanged(const ZRTimeShareData &data);

private:
    void onQuotePush(const std::shared_ptr<ZRMessageBody> &body);
    void fetchDayMinute();
    void repoll();
    void reloadFromCache();
    void scheduleSectionStartReload(const QList<ZRHistoryMinData> &cached, bool isUs, int section,
                                    zrtimeshare::NewYorkNow now);
    void logReloadStats(const QList<ZRHistoryMinData> &picked, const ZRTimeShareData &data) const;
    // The section reloads and the gate work with: the subscribed one for one day, else intraday.
    int effectiveSection() const { return m_days >= 2 ? zrtimeshare::kIntraday : m_section; }

    quint64 m_subscriberId = 0;
    QString m_code;
    int m_section = zrtimeshare::kIntraday;
    int m_days = 1;
    bool m_awaitingFirstFetch = false;
    // Counts subscriptions; a day-minute reply acts only for the one that asked.
    quint64 m_generation = 0;
    QStringList m_topics;
    qint64 m_lastFirstDay = 0;
    int m_lastSection = -1;
    int m_pushHits = 0;
    QElapsedTimer m_pushClock;
    QTimer *m_repollTimer;
    QTimer *m_gateTimer;
    QTimer *m_firstFetchTimer;
    ZRTimeShareData m_lastEmitted;
    NewYorkClock m_newYorkClock;
};
