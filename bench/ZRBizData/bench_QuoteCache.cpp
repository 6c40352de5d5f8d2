// Quote cache throughput.
//
// Merge: pushed partial quotes (price, volume, turnover, times) merged into a
// cache of 5 000 codes by one writer thread while four reader threads read
// combined quotes of random codes (also run without readers). Anchor: the bare form of the same work, a
// QHash<QString, QJsonObject> behind a QReadWriteLock whose writer tests the
// time and inserts the members and whose readers copy the object. Both run in
// each iteration; "ratio" is the cache's update rate over the anchor's.
//
// Placement: one pushed time-share point placed into a US stock's cached days
// (5 days of night, pre-market, regular and after-hours minutes). Anchor: the
// point replaced or appended in the newest day of a QMap of point lists
// behind a mutex.
#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QReadWriteLock>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCodes = 5000;
constexpr int kBatch = 2000; // updates per iteration and side
constexpr qint64 kDate = 20240102;

QString codeAt(int i)
{
    return QStringLiteral("hk%1").arg(i, 5, 10, QLatin1Char('0'));
}

// A full quote as a quote reply carries it (about 40 members).
QJsonObject fullQuote(int i)
{
    QJsonObject o{{QStringLiteral("name"), QStringLiteral("Security %1").arg(i)},
                  {QStringLiteral("mkt"), QStringLiteral("hk")},
                  {QStringLiteral("first"), 1},
                  {QStringLiteral("secType"), QStringLiteral("STK")},
                  {QStringLiteral("qtDate"), kDate},
                  {QStringLiteral("qtTime"), 93000000},
                  {QStringLiteral("power"), 3},
                  {QStringLiteral("price"), 385200},
                  {QStringLiteral("chgVal"), -2400},
                  {QStringLiteral("chgPct"), -62},
                  {QStringLiteral("pClose"), 387600},
                  {QStringLiteral("open"), 388000},
                  {QStringLiteral("high"), 390400},
                  {QStringLiteral("low"), 383000},
                  {QStringLiteral("vol"), 18234500},
                  {QStringLiteral("turnover"), 7023456789LL},
                  {QStringLiteral("avg"), 385100},
                  {QStringLiteral("mktStatus"), QStringLiteral("HK_TRADING_OPEN")},
                  {QStringLiteral("amp"), 191},
                  {QStringLiteral("tor"), 19},
                  {QStringLiteral("volRatio"), 87},
                  {QStringLiteral("bidAskRatio"), -1520},
                  {QStringLiteral("chgPct5d"), 312},
                  {QStringLiteral("chgPct20d"), 450},
                  {QStringLiteral("chgPctYtd"), 3550},
                  {QStringLiteral("peTTM"), 1832},
                  {QStringLiteral("peStatic"), 2011},
                  {QStringLiteral("peDynamic"), 1750},
                  {QStringLiteral("mktCap"), 361234567890000LL},
                  {QStringLiteral("floatMktCap"), 360000000000000LL},
                  {QStringLiteral("pb"), 356},
                  {QStringLiteral("dyrTTM"), 87},
                  {QStringLiteral("week52High"), 420000},
                  {QStringLiteral("week52Low"), 280000},
                  {QStringLiteral("totalShares"), 9378000000LL},
                  {QStringLiteral("floatShares"), 9370000000LL},
                  {QStringLiteral("minTradeUnit"), 100},
                  {QStringLiteral("currency"), QStringLiteral("HKD")},
                  {QStringLiteral("exchange"), QStringLiteral("SEHK")},
                  {QStringLiteral("tradable"), 1}};
    return o;
}

QJsonObject partialPush(qint64 time, qint64 price)
{
    return {{QStringLiteral("qtDate"), kDate}, {QStringLiteral("qtTime"), time}, {QStringLiteral("price"), price},
            {QStringLiteral("vol"), 18234500 + price}, {QStringLiteral("turnover"), 7023456789LL + price}};
}

// The anchor: the bare locked map doing the same test and member merge.
class BareQuoteMap
{
public:
    void put(const QString &code, const QJsonObject &incoming)
    {
        QWriteLocker locker(&m_lock);
        QJsonObject &held = m_quotes[code];
        const QLatin1StringView time("qtTime");
        if (!held.isEmpty() && incoming.value(time).toInteger() < held.value(time).toInteger())
            return;
        for (auto it = incoming.constBegin(); it != incoming.constEnd(); ++it)
            held.insert(it.key(), it.value());
    }

    QJsonObject get(const QString &code) const
    {
        QReadLocker locker(&m_lock);
        return m_quotes.value(code);
    }

private:
    mutable QReadWriteLock m_lock;
    QHash<QString, QJsonObject> m_quotes;
};

// Readers run for the whole benchmark and read from whichever side is timed.
class ReaderPool
{
public:
    ReaderPool(int count, const ZRQuoteCache &cache, const BareQuoteMap &bare, const QStringList &codes)
    {
        for (int r = 0; r < count; ++r) {
            m_threads.emplace_back([this, &cache, &bare, &codes, r] {
                std::minstd_rand random(r + 1);
                while (!m_stop.load(std::memory_order_relaxed)) {
                    const QString &code = codes[int(random() % codes.size())];
                    if (m_anchor.load(std::memory_order_relaxed))
                        benchmark::DoNotOptimize(bare.get(code));
                    else
                        benchmark::DoNotOptimize(cache.getQuote(code));
                    m_reads.fetch_add(1, std::memory_order_relaxed);
                }
            });
        }
    }
    ~ReaderPool()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
    }
    void readAnchor(bool anchor) { m_anchor = anchor; }
    qint64 reads() const { return m_reads.load(); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_anchor{false};
    std::atomic<qint64> m_reads{0};
    std::vector<std::thread> m_threads;
};

void BM_QuoteCacheMerge(benchmark::State &state)
{
    QStringList codes;
    ZRQuotePushDataCache store;
    ZRQuoteCache cache(&store);
    BareQuoteMap bare;
    for (int i = 0; i < kCodes; ++i) {
        codes << codeAt(i);
        const QJsonObject quote = fullQuote(i);
        cache.putHttpQuote(codes.last(), ZRQuoteTick::fromJson(codes.last(), quote));
        bare.put(codes.last(), quote);
    }
    ReaderPool readers(int(state.range(0)), cache, bare, codes);
    std::minstd_rand random(7);
    qint64 time = 93000000;
    double cacheSeconds = 0;
    double anchorSeconds = 0;
    for (auto _ : state) {
        // What a push handler hands over: the code and its parsed partial quote.
        std::vector<std::pair<int, ZRQuoteTick>> batch;
        batch.reserve(kBatch);
        for (int n = 0; n < kBatch; ++n) {
            const int i = int(random() % kCodes);
            batch.emplace_back(i, ZRQuoteTick::fromJson(codes[i], partialPush(++time, 385000 + n)));
        }

        readers.readAnchor(false);
        const auto cacheStart = Clock::now();
        for (const auto &[i, quote] : batch)
            benchmark::DoNotOptimize(cache.putPushQuote(codes[i], quote));
        const std::chrono::duration<double> cacheTime = Clock::now() - cacheStart;

        readers.readAnchor(true);
        const auto anchorStart = Clock::now();
        for (const auto &[i, quote] : batch)
            bare.put(codes[i], quote.raw);
        const std::chrono::duration<double> anchorTime = Clock::now() - anchorStart;

        state.SetIterationTime(cacheTime.count());
        cacheSeconds += cacheTime.count();
        anchorSeconds += anchorTime.count();
    }
    const double updates = double(state.iterations()) * kBatch;
    state.SetItemsProcessed(int64_t(updates));
    state.counters["updates_per_s"] = updates / cacheSeconds;
    state.counters["anchor_updates_per_s"] = updates / anchorSeconds;
    state.counters["ratio"] = anchorSeconds / cacheSeconds;
    state.counters["reads_per_s"] = double(readers.reads()) / (cacheSeconds + anchorSeconds);
}
// Arg: reader threads (4 as specified; 0 shows the writer's own cost).
BENCHMARK(BM_QuoteCacheMerge)->ArgName("readers")->Arg(4)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// A US trading day of time-share points: night 20:00-03:59, pre-market
// 04:00-09:29, regular 09:30-15:59, after-hours 16:00-19:59.
QList<ZRMinuteData> usDay(bool complete)
{
    QList<ZRMinuteData> points;
    const auto span = [&points](int from, int to, ZRMinutePeriod period) {
        for (int t = from; t != to; t = (t % 100 == 59) ? (t / 100 + 1) % 24 * 100 : t + 1) {
            ZRMinuteData p;
            p.time = t;
            p.period = period;
            p.price = 385000 + t;
            points.append(p);
        }
    };
    span(2000, 400, ZRMinutePeriod::Night);
    span(400, 930, ZRMinutePeriod::Pre);
    span(930, complete ? 1600 : 1559, ZRMinutePeriod::Intraday);
    if (complete)
        span(1600, 2000, ZRMinutePeriod::Post);
    return points;
}

void BM_DayMinutePointPlacement(benchmark::State &state)
{
    const QString code = QStringLiteral("usAAPL");
    ZRQuotePushDataCache store;
    QList<ZRHistoryMinData> days;
    for (qint64 date = 20240102; date <= 20240106; ++date) {
        ZRHistoryMinData day;
        day.date = date;
        day.preDate = date - 1;
        day.data = usDay(date < 20240106);
        days.append(day);
    }
    store.putDayMinutes(code, days);
    store.putQuote(code, ZRQuoteTick::fromJson(code, QJsonObject{{QStringLiteral("qtDate"), 20240106}}));

    // The anchor keeps the same days as bare lists.
    QMap<qint64, QList<ZRMinuteData>> bare;
    for (const ZRHistoryMinData &day : std::as_const(days))
        bare.insert(day.date, day.data);
    std::mutex bareMutex;

    // The current minute's point, updated by every push of that minute.
    ZRMinuteData point;
    point.time = 1558;
    point.period = ZRMinutePeriod::Intraday;
    qint64 n = 0;
    double cacheSeconds = 0;
    double anchorSeconds = 0;
    for (auto _ : state) {
        point.price = 386000 + (++n % 100);
        const auto cacheStart = Clock::now();
        benchmark::DoNotOptimize(store.mergeDayMinutePoint(code, point));
        const auto anchorStart = Clock::now();
        {
            std::lock_guard lock(bareMutex);
            QList<ZRMinuteData> &last = std::prev(bare.end()).value();
            const auto same = std::find_if(last.begin(), last.end(), [&](const ZRMinuteData &p) {
                return p.time == point.time && p.period == point.period;
            });
            if (same != last.end())
                *same = point;
            else
                last.append(point);
        }
        const auto end = Clock::now();
        const std::chrono::duration<double> cacheTime = anchorStart - cacheStart;
        const std::chrono::duration<double> anchorTime = end - anchorStart;
        state.SetIterationTime(cacheTime.count());
        cacheSeconds += cacheTime.count();
        anchorSeconds += anchorTime.count();
    }
    state.counters["anchor_ns"] = anchorSeconds * 1e9 / double(state.iterations());
    state.counters["ratio"] = anchorSeconds / cacheSeconds;
    state.counters["points_per_day"] = double(days.last().data.size());
}
BENCHMARK(BM_DayMinutePointPlacement)->UseManualTime();

} // namespace
