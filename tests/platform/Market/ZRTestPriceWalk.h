#pragma once
// The prices of one security on the test platform: a seeded random walk per
// code with trends and calm and wild stretches, one trading day after
// another from 2005-01-03, and within each day one minute per session
// minute (a bridge from the day's open to its close) holding thirty trades
// on the market's price grid (ZRTestMinutePath). Every kind of K-line, the
// ticks and the live price read the same walk, so they agree: the live
// price of a moment is the last trade then, the close of the newest bar of
// every series, and its highs and lows hold it; a day's volume and turnover
// are the sums of its trades so far. One dividend per code: before its
// ex-date raw prices stand higher by the dividend; forward-adjusted series
// scale the history before it down, backward-adjusted ones the prices after
// it up. A call auction of the day (ZRTestMarketClock::auctions) trades
// nothing while it runs and its one trade, the day's close, at its end
// (ZRTestMinutePath::callAuction); Hong Kong's opening auction
// (ZRTestCallAuction) prints the day's first trade at its match, before the
// open. The walk is fixed by the code: it passes the code's anchor price at
// the fixed present. Thread-safe; the days' summaries are shared by all
// walks of a code.
#include "platform/Market/ZRTestMinutePath.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

enum class ZRTestAdjust {
    None,
    Forward,
    Backward,
};

class ZRTestPriceWalk
{
public:
    static QDate firstDay() { return QDate(2005, 1, 3); }
    // The code's price at the fixed present, in thousandths on its grid: its
    // reference level, else 10.000 ... 337.675 by a hash of the code.
    static qint64 anchorPrice(const QString &code);
    // Where a security a trader knows stood at the fixed present (those the
    // demo accounts hold and trade and the watch list shows); none for any other code.
    static std::optional<qint64> referenceLevel(const QString &code);
    static QStringList referenceCodes();
    // "forward", "backward", anything else none.
    static ZRTestAdjust adjustOf(const QString &right);

    explicit ZRTestPriceWalk(const QString &code);

    const QString &code() const { return m_code; }
    const QString &market() const { return m_market; }
    QDate exDividendDate() const;
    // Raw price after the ex-date over raw price before it (below 1).
    double dividendFactor() const;
    double adjustFactor(ZRTestAdjust adjust, const QDate &day) const;

    // The price at a moment: the last trade by then, else the last close.
    double livePrice(qint64 msecsSinceEpoch) const;
    // The newest trading day whose session has begun by then; invalid before the first day.
    static QDate currentDay(const QString &market, qint64 msecsSinceEpoch);
    QDate currentDay(qint64 msecsSinceEpoch) const;
    // A quote's "qtDate" (yyyyMMdd, the current day) and "qtTime" (HHmmsszzz
    // on the market's clock while a session runs, the end of the last
    // session run in a break and once the day is over) at a moment.
    static std::pair<qint64, qint64> quoteStamp(const QString &market, qint64 msecsSinceEpoch);
    std::pair<qint64, qint64> quoteStamp(qint64 msecsSinceEpoch) const;
    // The day's bar as of the moment (the trades of a day in session so
    // far); none for a day that has not begun.
    std::optional<ZRTestBar> dayBar(const QDate &day, qint64 msecsSinceEpoch, ZRTestAdjust adjust) const;
    // The whole day in raw prices, whatever the moment.
    ZRTestBar wholeDay(const QDate &day) const;
    // A day's raw close in thousandths, the close of wholeDay, without drawing its minutes.
    qint64 dayClose(const QDate &day) const;
    // The shares a calm day trades.
    double typicalVolume() const;
    // The dividend paid on the ex-date, in thousandths: what the raw close before it stands higher by.
    qint64 dividend() const;
    // The dividend of the last twelve months up to a day, in thousandths: the
    // code pays yearly, on the trading day on or after its ex-date's month
    // and day, the same share of the close before it as on its ex-date (the
    // adjusted series stand on that one ex-date).
    qint64 dividendOfYearTo(const QDate &day) const;
    // The day's bars of `length` minutes begun by the moment, oldest first;
    // a session's last bar may be shorter.
    QList<ZRTestBar> minuteBars(const QDate &day, int length, qint64 msecsSinceEpoch, ZRTestAdjust adjust) const;

    // The minutes of a day's regular sessions in raw prices (the day need not have begun).
    QList<ZRTestMinute> rawMinutes(const QDate &day) const;
    // How many of a day's trades (thirty a session minute) are done by the moment.
    static int tradesDone(const QString &market, const QDate &day, qint64 msecsSinceEpoch);
    int tradesDone(const QDate &day, qint64 msecsSinceEpoch) const;
    // The price in thousandths after the first `trades` trades of a day's minutes
    // (the live price): the day's open before any.
    static qint64 priceAfter(const QList<ZRTestMinute> &minutes, int trades, const QString &market);
    // The moment of trade `index` of a day.
    qint64 tradeMoment(const QDate &day, int index) const;

private:
    struct Path;
    // How far a day has run at a moment: whole minutes and the trades of the running one (0: none).
    struct Progress
    {
        bool begun = false;
        int minutes = 0;
        int trades = 0;
    };

    static Progress progressOf(const QString &market, const QDate &day, qint64 msecsSinceEpoch);

    QString m_code;
    QString m_market;
    std::shared_ptr<Path> m_path;
};
