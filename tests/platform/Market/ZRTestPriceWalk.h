#pragma once
// The prices of one security on the test platform: a seeded random walk per
// code with trends and calm and wild stretches, one trading day after
// another from 2005-01-03, and within each day one price per session minute
// (a bridge from the day's open to its close) with an open-low-high-close or
// open-high-low-close path through every minute. Every kind of K-line and
// the live price read the same walk, so they agree: the live price of a
// moment is the close of the newest bar of every series, and its highs and
// lows hold it. One dividend per code: before its ex-date raw prices stand
// higher by the dividend; forward-adjusted series scale the history before
// it down, backward-adjusted ones the prices after it up. The walk is fixed
// by the code: it passes the code's anchor price at the fixed present.
// Thread-safe; the days' summaries are shared by all walks of a code.
#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

enum class ZRTestAdjust {
    None,
    Forward,
    Backward,
};

// One bar in currency units; time packed yyyyMMdd (days) or yyyyMMddHHmm (minute bars, by their end).
struct ZRTestBar
{
    qint64 time = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;
    double turnover = 0;
};

class ZRTestPriceWalk
{
public:
    static QDate firstDay() { return QDate(2005, 1, 3); }
    // The code's price at the fixed present, in thousandths: 10.000 ... 337.675.
    static qint64 anchorPrice(const QString &code);
    // "forward", "backward", anything else none.
    static ZRTestAdjust adjustOf(const QString &right);

    explicit ZRTestPriceWalk(const QString &code);

    const QString &market() const { return m_market; }
    QDate exDividendDate() const;
    // Raw price after the ex-date over raw price before it (below 1).
    double dividendFactor() const;
    double adjustFactor(ZRTestAdjust adjust, const QDate &day) const;

    // The price at a moment: the running minute's, else the last close.
    double livePrice(qint64 msecsSinceEpoch) const;
    // The newest trading day whose session has begun by then; invalid before the first day.
    QDate currentDay(qint64 msecsSinceEpoch) const;
    // A quote's "qtDate" (yyyyMMdd, the current day) and "qtTime" (HHmmsszzz
    // on the market's clock, the close once the day is over) at a moment.
    std::pair<qint64, qint64> quoteStamp(qint64 msecsSinceEpoch) const;
    // The day's bar as of the moment (the running part of a day in session);
    // none for a day that has not begun.
    std::optional<ZRTestBar> dayBar(const QDate &day, qint64 msecsSinceEpoch, ZRTestAdjust adjust) const;
    // The day's bars of `length` minutes begun by the moment, oldest first;
    // a session's last bar may be shorter.
    QList<ZRTestBar> minuteBars(const QDate &day, int length, qint64 msecsSinceEpoch, ZRTestAdjust adjust) const;

private:
    struct Path;
    struct Minute;
    // How far a day has run at a moment: whole minutes and the running one's fraction (-1: none).
    struct Progress
    {
        bool begun = false;
        int minutes = 0;
        double fraction = -1;
    };

    Progress progressOf(const QDate &day, qint64 msecsSinceEpoch) const;
    QList<Minute> dayMinutes(int dayIndex) const;
    ZRTestBar aggregate(const QList<Minute> &minutes, int from, int to, double runningFraction, double factor) const;

    QString m_code;
    QString m_market;
    std::shared_ptr<Path> m_path;
};
