#pragma once

#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"
#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ZRMessageBody;
struct ZRKlineData;

// The K-line bars of one security, period and price adjustment, kept in step
// with the quote data service. It subscribes the series under a subscriber
// id of its own and, whenever message 256 announces a change of exactly that
// series, re-reads the service's cache: the first bars and every rebuild come
// as initialBars, newer bars as updatedBars. Older bars are paged in 300 at a
// time on request and put in front (updatedBars with the count). A period or
// adjustment switch keeps the subscriber id. When the push channel connects
// again (message 265) the whole series held in the cache comes again as
// initialBars: after an outage the chart shows its full history. Bars are
// built only with a price power of at least 1: the cache's, the current one,
// the cached quote's or the market's (HK 3, US 4, SH 3, SZ 3). It owns no
// timer: pushes and calls drive it. Main thread only; a reply after a switch
// or the controller's end changes nothing.
class ZRUIKIT_EXPORT ZRChartDataController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kOlderPageBars = 300;

    explicit ZRChartDataController(QObject *parent = nullptr);
    ~ZRChartDataController() override;

    // Nothing happens for an empty code or the series already followed.
    void subscribe(const QString &code, ZRKlineType type, ZRAdjustType adjust);
    // Drops the subscription and the bars; emits nothing.
    void unsubscribe();
    // Move the subscription to another series of the code; the bars of the
    // new period come from the cache at once when it holds them.
    void setPeriod(ZRKlineType type);
    void setAdjust(ZRAdjustType adjust);
    // Asks for the 300 bars before the first one, once per first bar and
    // never while a request is out.
    void requestOlder();

    const QString &code() const { return m_code; }
    ZRKlineType klineType() const { return m_type; }
    ZRAdjustType adjust() const { return m_adjust; }
    quint64 subscriberId() const { return m_subscriberId; }
    int power() const { return m_power; }
    // Oldest first, as last emitted.
    const QList<ZRQuoteBar> &bars() const { return m_bars; }

Q_SIGNALS:
    // The whole series was (re)built.
    void initialBars(const QList<ZRQuoteBar> &bars, int power);
    // The newest bars changed (headShift 0), or headShift older bars were put in front.
    void updatedBars(const QList<ZRQuoteBar> &bars, int headShift);
    // The cache holds no bars for the series; once until it holds some again.
    void barsCleared();

private:
    void onQuotePush(const std::shared_ptr<ZRMessageBody> &body);
    // Re-reads the cache and emits what changed.
    void pollIncremental();
    // The whole cached series again as initialBars; nothing while the cache holds none.
    void rebuild();
    void fetchOlder();
    void onOlderPage(quint64 generation, qint64 endTime, bool ok, const ZRKlineData &data);
    int prependOlder(const QList<ZRQuoteBar> &page);
    // Forgets the bars of the current series; a reply still out is dropped.
    void resetSeries();
    void subscribeCurrent();
    // The first power of at least 1 among the series', the current one, the
    // cached quote's and the market's; none when there is none.
    std::optional<int> resolvePower(int seriesPower) const;
    int quotePower() const;

    quint64 m_subscriberId = 0;
    QString m_code;
    ZRKlineType m_type = ZRKlineType::Day;
    ZRAdjustType m_adjust = ZRAdjustType::Forward;
    int m_power = 0;
    QList<ZRQuoteBar> m_bars;
    qint64 m_olderEnd = 0;
    bool m_olderInFlight = false;
    bool m_noBarsAnnounced = false;
    // Counts series switches; an older page answers only the series that asked.
    quint64 m_generation = 0;
};

// The price power a market uses when nothing else names one: "HK" 3, "US" 4,
// "SH" 3, "SZ" 3 by the code's first two letters in upper case; 0 otherwise.
ZRUIKIT_EXPORT int zrMarketDefaultPower(const QString &code);
