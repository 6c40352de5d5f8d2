/*
 * Draws random but repeatable minutes and cuts bars, prices, volumes and turnovers out of them.
 * The random numbers are hashes of seed, day and stream, so no result depends on the order of
 * calls. bridge() looks in one cache shared by its callers and has drawBridge() make what is
 * missing; callAuction() can then rewrite a stretch of the caller's own list. aggregate() adds up
 * whole minutes and asks a running one for its trades, which are worked out from its four prices
 * and its volume and are not stored.
 */
#include "platform/Market/ZRTestMinutePath.h"

#include "platform/Market/ZRTestLruCache.h"
#include "platform/Market/ZRTestTickGrid.h"

#include <QCryptographicHash>
#include <QHashFunctions>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace {

constexpr double kMinutePathPi = 3.14159265358979323846;

// Each step can be undone, so two different inputs give two different outputs. The added constant
// keeps an input of 0 from coming out as 0.
quint64 minutePathSplitmix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The trades at which a minute's path turns: open, first extreme, second extreme, close.
constexpr int kTurnTrades[] = {0, 10, 20, ZRTestMinute::kTrades - 1};

// Paths kept: a watch list's days and sessions, ten days of a chart or two,
// the pushes' codes (at most about 12 MB of minutes).
constexpr int kDrawnPaths = 512;

// The hash and operator== both go by these bits, so 0.0 and -0.0 are two keys to both. If one of
// them compared values instead, equal keys could hash apart.
quint64 minutePathBits(double value)
{
    return std::bit_cast<quint64>(value);
}

struct BridgeHash
{
    size_t operator()(const ZRTestMinutePath::Bridge &b) const
    {
        return qHashMulti(0, b.seed, b.key, b.stream, minutePathBits(b.startLog), minutePathBits(b.endLog), b.minutes,
                          minutePathBits(b.sigma), minutePathBits(b.volume), b.busyEdges, minutePathBits(b.scale),
                          b.market);
    }
};

QList<ZRTestMinute> drawBridge(const ZRTestMinutePath::Bridge &b)
{
    const int n = std::max(1, b.minutes);
    // Gives each stream a million numbers of its own. Within them the walk starts at 100, the tops
    // at 10000 and the bottoms at 20000, which stay apart while n is below 9900.
    const qint64 stream = b.stream * 1'000'000;
    std::vector<double> walk(size_t(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        walk[size_t(i)] = walk[size_t(i) - 1] + b.sigma * ZRTestMinutePath::normal(b.seed, b.key, stream + 100 + i);
    // The bridge starts and ends exactly at its log prices, so a day's close is known without drawing it.
    const auto levelAt = [&](int i) {
        // Returned as it stands, because the sum below could miss it by a rounding error and the
        // last close would then differ from what dayClose() works out.
        if (i == n)
            return b.endLog;
        const double t = double(i) / n;
        // Takes the walk's own end off in proportion to t, then adds the straight line between the
        // two log prices. At i = 0 both parts are 0, which leaves startLog.
        return b.startLog + walk[size_t(i)] - t * walk[size_t(n)] + t * (b.endLog - b.startLog);
    };
    const ZRTestTickGrid::Kind kind = ZRTestTickGrid::kindOf(b.market);
    const auto grid = [&](double log) { return ZRTestTickGrid::snap(kind, std::exp(log) * b.scale); };
    QList<ZRTestMinute> minutes;
    minutes.reserve(n);
    double previous = levelAt(0);
    for (int i = 0; i < n; ++i) {
        const double next = levelAt(i + 1);
        const double top = std::max(previous, next)
                           + std::abs(ZRTestMinutePath::normal(b.seed, b.key, stream + 10000 + i)) * b.sigma * 0.6;
        const double bottom = std::min(previous, next)
                              - std::abs(ZRTestMinutePath::normal(b.seed, b.key, stream + 20000 + i)) * b.sigma * 0.6;
        // Runs from -1 at the first minute to nearly 1 at the last, so with busyEdges the shape
        // falls from 1.9 to 0.7 at midday and rises again.
        const double edge = 2.0 * i / n - 1;
        const double shape = b.busyEdges ? 0.7 + 1.2 * edge * edge : 1.0;
        // A minute that moves by one sigma gets the full volume, a flat one 0.4 of it. The floor
        // of 1e-9 prevents a division by zero when sigma is 0.
        const double volume = b.volume * shape * (0.4 + 0.6 * std::abs(next - previous) / std::max(b.sigma, 1e-9));
        // At least a lot for every trade.
        ZRTestMinute minute{grid(previous), grid(top), grid(bottom), grid(next),
                            std::max<qint64>(ZRTestMinute::kTrades * 100, std::llround(volume / 100) * 100)};
        minute.turnover = minute.turnoverOf(ZRTestMinute::kTrades, b.market);
        minutes.append(minute);
        previous = next;
    }
    return minutes;
}

} // namespace

qint64 ZRTestMinute::tradePrice(int j, const QString &market) const
{
    return tradePriceOn(j, ZRTestTickGrid::kindOf(market));
}

// A rising or flat minute visits its low first and a falling one its high. Trade 5 of a minute
// that opens at 100000 with a low of 99000 is halfway down the first leg, at 99500, which goes to
// snap() as 99.5.
qint64 ZRTestMinute::tradePriceOn(int j, ZRTestTickGrid::Kind grid) const
{
    if (auction)
        return open;
    j = std::clamp(j, 0, kTrades - 1);
    const qint64 first = close >= open ? low : high;
    const qint64 second = close >= open ? high : low;
    const qint64 turns[] = {open, first, second, close};
    int leg = 0;
    // Stops at leg 2, the last one, so leg + 1 stays inside the table. Trade 29 then has t = 1 and
    // lands on the close.
    while (leg < 2 && j >= kTurnTrades[leg + 1])
        ++leg;
    const int from = kTurnTrades[leg];
    const int to = kTurnTrades[leg + 1];
    const double t = double(j - from) / double(to - from);
    const double price = double(turns[leg]) + (double(turns[leg + 1] - turns[leg])) * t;
    return ZRTestTickGrid::snap(grid, price / 1000);
}

qint64 ZRTestMinute::tradeVolume(int j) const
{
    // A difference of running totals, so the thirty volumes add up to the minute's. Outside 0 to
    // 29 both totals are clamped alike and the result is 0.
    return volumeOf(j + 1) - volumeOf(j);
}

qint64 ZRTestMinute::volumeOf(int trades) const
{
    if (auction)
        return 0;
    const qint64 lots = volume / 100;
    // Multiplies before it divides, so the remainder is spread over the trades. With 45 lots the
    // first trade has 1 lot, the first two have 3 and all thirty have 45.
    return lots * std::clamp(trades, 0, kTrades) / kTrades * 100;
}

double ZRTestMinute::turnoverOf(int trades, const QString &market) const
{
    if (auction)
        return 0;
    const ZRTestTickGrid::Kind grid = ZRTestTickGrid::kindOf(market);
    const qint64 lots = volume / 100;
    qint64 sum = 0; // price in thousandths times shares
    // Splits the lots just as volumeOf() does; the two must change together. The sum stays in
    // integers until the end, so no rounding builds up.
    for (int j = 0; j < std::min(trades, int(kTrades)); ++j)
        sum += tradePriceOn(j, grid) * (lots * (j + 1) / kTrades - lots * j / kTrades) * 100;
    return double(sum) / 1000;
}

double ZRTestMinutePath::uniform(quint64 seed, qint64 day, qint64 stream)
{
    const quint64 bits = minutePathSplitmix(minutePathSplitmix(seed ^ (quint64(day) * 0xD1B54A32D192ED03ull))
                                            ^ quint64(stream));
    // Keeps the top 53 bits, which a double holds exactly. The added 1 rules out 0, whose
    // logarithm normal() could not take.
    return (double(bits >> 11) + 1.0) * (1.0 / 9007199254740992.0);
}

// Box-Muller on two uniforms. Normal stream s uses up uniform streams 2s and 2s + 1, so a caller
// that mixes both kinds for one seed and day has to keep them apart.
double ZRTestMinutePath::normal(quint64 seed, qint64 day, qint64 stream)
{
    const double u1 = uniform(seed, day, 2 * stream);
    const double u2 = uniform(seed, day, 2 * stream + 1);
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * kMinutePathPi * u2);
}

quint64 ZRTestMinutePath::hashOf(const QString &text, const char *salt)
{
    // The salt lets one text yield several unrelated numbers. The first eight bytes are read with
    // the highest first, so the value is the same on any machine.
    const QByteArray h = QCryptographicHash::hash(QByteArray(text.toUtf8()).append(salt), QCryptographicHash::Md5);
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | quint8(h.at(i));
    return v;
}

bool ZRTestMinutePath::Bridge::operator==(const Bridge &other) const
{
    return seed == other.seed && key == other.key && stream == other.stream
           && minutePathBits(startLog) == minutePathBits(other.startLog)
           && minutePathBits(endLog) == minutePathBits(other.endLog) && minutes == other.minutes
           && minutePathBits(sigma) == minutePathBits(other.sigma)
           && minutePathBits(volume) == minutePathBits(other.volume) && busyEdges == other.busyEdges
           && minutePathBits(scale) == minutePathBits(other.scale) && market == other.market;
}

QList<ZRTestMinute> ZRTestMinutePath::bridge(const Bridge &b)
{
    // Holds paths as drawn, before any auction. A caller that changes its list detaches from the
    // cached one, as QList copies on write.
    static ZRTestLruCache<Bridge, QList<ZRTestMinute>, BridgeHash> drawn(kDrawnPaths);
    if (std::optional<QList<ZRTestMinute>> minutes = drawn.find(b))
        return *minutes;
    const QList<ZRTestMinute> minutes = drawBridge(b);
    drawn.insert(b, minutes);
    return minutes;
}

ZRTestBar ZRTestMinutePath::aggregate(const QList<ZRTestMinute> &minutes, int from, int to, int runningTrades,
                                      const QString &market)
{
    // The time stays 0 for the caller to fill in, and a range without minutes or trades gives a
    // bar of zeros.
    ZRTestBar bar;
    bool any = false;
    const auto take = [&](qint64 open, qint64 high, qint64 low, qint64 close, qint64 volume, double turnover) {
        if (!any) {
            bar.open = double(open) / 1000;
            bar.high = double(high) / 1000;
            bar.low = double(low) / 1000;
            any = true;
        }
        bar.high = std::max(bar.high, double(high) / 1000);
        bar.low = std::min(bar.low, double(low) / 1000);
        bar.close = double(close) / 1000;
        bar.volume += double(volume);
        bar.turnover += turnover;
    };
    to = std::min(to, int(minutes.size()));
    for (int i = std::max(0, from); i < to; ++i) {
        const ZRTestMinute &m = minutes.at(i);
        take(m.open, m.high, m.low, m.close, m.volume, m.turnover);
    }
    // Skipped when `to` is the end of the path, as no minute is left to run.
    if (runningTrades > 0 && to >= 0 && to < minutes.size()) {
        const ZRTestMinute &m = minutes.at(to);
        qint64 high = m.open;
        qint64 low = m.open;
        for (int j = 0; j < runningTrades; ++j) {
            high = std::max(high, m.tradePrice(j, market));
            low = std::min(low, m.tradePrice(j, market));
        }
        take(m.open, high, low, m.tradePrice(runningTrades - 1, market), m.volumeOf(runningTrades),
             m.turnoverOf(runningTrades, market));
    }
    return bar;
}

ZRTestBar ZRTestMinutePath::tradesBar(const QList<ZRTestMinute> &minutes, int trades, const QString &market)
{
    return aggregate(minutes, 0, trades / ZRTestMinute::kTrades, trades % ZRTestMinute::kTrades, market);
}

qint64 ZRTestMinutePath::tradePrice(const QList<ZRTestMinute> &minutes, int index, const QString &market)
{
    if (minutes.isEmpty())
        return 0;
    // An index past the end stays in the last minute, where tradePrice() clamps it to the last
    // trade; a negative one gives the first.
    const int minute = std::clamp(index / ZRTestMinute::kTrades, 0, int(minutes.size()) - 1);
    return minutes.at(minute).tradePrice(index - minute * ZRTestMinute::kTrades, market);
}

void ZRTestMinutePath::callAuction(QList<ZRTestMinute> &minutes, int from, int to)
{
    // The auction needs a close before it to stand at, so minute 0 is left as it is.
    from = std::max(1, from);
    to = std::min(to, int(minutes.size()));
    if (from >= to)
        return;
    // Both prices and the volume are read before the loop below overwrites them.
    const qint64 before = minutes.at(from - 1).close;
    const qint64 price = minutes.at(to - 1).close;
    qint64 volume = 0;
    for (int i = from; i < to; ++i)
        volume += minutes.at(i).volume;
    for (int i = from; i < to - 1; ++i)
        minutes[i] = ZRTestMinute{before, before, before, before, 0, 0, true};
    ZRTestMinute &last = minutes[to - 1];
    last = ZRTestMinute{before, std::max(before, price), std::min(before, price), price, volume, 0, true};
    // Set here because turnoverOf() gives 0 for an auction minute. A price of 100200 and 12000
    // shares make 1,202,400.
    last.turnover = double(price * volume) / 1000;
}
