#pragma once
// The minutes of a generated price path and the trades inside them, shared
// by the regular sessions (ZRTestPriceWalk) and New York's extended hours
// (ZRTestExtendedHours). A minute holds thirty trades, one every two
// seconds: the first at the minute's open, the tenth and twentieth at its
// two extremes, the last at its close, the rest between them on the grid;
// its volume is spread over them exactly, so volume and turnover grow trade
// by trade. Prices in thousandths on the market's grid. Paths once drawn are
// kept (the 512 read most lately), so a day's minutes are drawn once however
// many answers read them.
#include "platform/Market/ZRTestTickGrid.h"

#include <QList>
#include <QString>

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

struct ZRTestMinute
{
    static constexpr int kTrades = 30;
    static constexpr int kTradeSpacingMs = 2000;

    qint64 open = 0;
    qint64 high = 0;
    qint64 low = 0;
    qint64 close = 0;
    qint64 volume = 0; // whole lots of 100
    double turnover = 0; // of all its trades, currency units (turnoverOf(kTrades))
    // A minute of a call auction: no trade of it prints while it runs (its
    // trades stand at its open, with nothing traded); the auction's one
    // trade, done at its end, is the close, volume and turnover of its last
    // minute (ZRTestMinutePath::callAuction).
    bool auction = false;

    // Trade j (0 to 29) of the minute.
    qint64 tradePrice(int j, const QString &market) const;
    qint64 tradeVolume(int j) const;
    // The volume and turnover (currency units) of the first `trades` trades.
    qint64 volumeOf(int trades) const;
    double turnoverOf(int trades, const QString &market) const;

private:
    qint64 tradePriceOn(int j, ZRTestTickGrid::Kind grid) const;
};

class ZRTestMinutePath
{
public:
    // Uniform in (0, 1] and standard normal numbers, pure functions of their arguments.
    static double uniform(quint64 seed, qint64 day, qint64 stream);
    static double normal(quint64 seed, qint64 day, qint64 stream);
    static quint64 hashOf(const QString &text, const char *salt);

    // A bridge of `minutes` minutes from one log price to another: each
    // minute's open is the close before it, its extremes a little beyond.
    struct Bridge
    {
        quint64 seed = 0;
        qint64 key = 0;          // the day (or session) the normals are drawn for
        qint64 stream = 0;       // keeps sessions of one day apart
        double startLog = 0;
        double endLog = 0;
        int minutes = 0;
        double sigma = 0;        // per minute, in log price
        double volume = 0;       // a calm minute's volume
        bool busyEdges = false;  // busier at the open and the close
        double scale = 1;        // multiplies the prices before they meet the grid
        QString market;

        // Bit for bit: equal bridges draw equal minutes.
        bool operator==(const Bridge &other) const;
    };
    static QList<ZRTestMinute> bridge(const Bridge &b);
    // Minutes [from, to) and the first `runningTrades` trades of minute `to`, as one bar.
    static ZRTestBar aggregate(const QList<ZRTestMinute> &minutes, int from, int to, int runningTrades,
                               const QString &market);
    // The first `trades` trades of a path, as one bar.
    static ZRTestBar tradesBar(const QList<ZRTestMinute> &minutes, int trades, const QString &market);
    // The price of trade `index` of a path.
    static qint64 tradePrice(const QList<ZRTestMinute> &minutes, int index, const QString &market);
    // Makes minutes [from, to) a call auction: they stand at the price before
    // it with nothing traded, and the last one holds the auction's one trade
    // at the close of the path's minute `to - 1`, with all their volume.
    static void callAuction(QList<ZRTestMinute> &minutes, int from, int to);
};
