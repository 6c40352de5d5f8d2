#pragma once

#include "ZRBizData/Quote/Model/ZRTickPage.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickOrder.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class ZRMessageBody;

// The trade ticks of one code for the tick panel: the newest page first,
// older pages on demand, pushed ticks merged in from the quote service's
// cache on every message 256. A US code keeps the ticks of its current
// session and starts over when the session changes. Every page reply carries
// the generation it was asked under; stop and a session change raise it, so
// a late reply changes nothing. While nobody has scrolled into older pages,
// pushes keep the newest kLiveTickLimit ticks (trimmed once a merge head over
// it): a panel left open all day stays small, and what it let go is read
// again as older pages. A push is merged into the kept list in place, so it
// costs what it changes; lastChange() tells a reader of dataChanged which of
// the ticks it was handed are those of the signal before, so that what it
// built from them can stay. Main thread only.
class ZRUIKIT_EXPORT ZRQuoteTickRepository : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 500;
    static constexpr int kPushReadCount = 100;
    static constexpr int kPushMergeHead = 300;
    static constexpr int kLiveTickLimit = 2 * kPageSize;

    explicit ZRQuoteTickRepository(QObject *parent = nullptr);
    ~ZRQuoteTickRepository() override;

    // Follows the code from its newest page on; `failed` at once without a
    // service or code.
    void start(const QString &code);
    // Ends the subscriptions and drops the kept ticks; the code stays.
    void stop();
    // Asks for the next older page: one at a time, while there is one.
    void loadMore();

    QString code() const { return m_code; }
    int period() const { return m_period; }
    // Counts the dataChanged signals; lastChange() is how the ticks of the
    // last one differ from those of the one before (serial - 1).
    quint64 dataSerial() const { return m_dataSerial; }
    ZRTickListChange lastChange() const { return m_lastChange; }

Q_SIGNALS:
    void dataChanged(const QList<ZRTradeDetail> &trades, int power, qint64 prevClose, bool loadingMore,
                     bool reachedEarliest);
    void failed();

private:
    void loadFirstPage(int generation);
    void requestPage(const QString &cursor, int generation, bool first);
    void onFirstPage(bool ok, const ZRTickPage &page, int generation);
    void onPage(bool ok, const ZRTickPage &page, int generation);
    void switchPeriod(int period);
    void setTopics(const QStringList &topics);
    void applyTopic(const QString &topic, bool subscribe);
    // True when the pushed ticks changed the kept ones (and were reported).
    bool mergePushedTicks(const QList<ZRTradeDetail> &cached);
    void emitData(const ZRTickListChange &change);
    void onQuotePush();
    // The price scale and previous close the ticks are shown with.
    std::pair<int, qint64> quoteFigures() const;

    QString m_code;
    QStringList m_topics;
    QList<ZRTradeDetail> m_trades; // newest first
    bool m_browsedOlder = false;   // an older page was loaded: pushes trim nothing
    QString m_cursor;
    bool m_hasMore = true;
    bool m_loadingMore = false;
    int m_period = 0;
    int m_power = 0;
    int m_generation = 0;
    quint64 m_subscriberId = 0;
    quint64 m_dataSerial = 0;
    ZRTickListChange m_lastChange;
    // What the last report carried: a quote cached later reports the kept ticks again.
    std::pair<int, qint64> m_reportedFigures;
};
