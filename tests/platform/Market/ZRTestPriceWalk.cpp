#include "platform/Market/ZRTestPriceWalk.h"

#include "platform/Market/ZRTestMarketClock.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Days are generated up to this many weekdays after the first (the year 2100).
constexpr int kMaxDays = 24800;
constexpr double kCalmSigma = 0.009;
constexpr double kNormalSigma = 0.016;
constexpr double kWildSigma = 0.032;
// Pulls the level back towards where it started, so twenty years stay readable.
constexpr double kReversion = 0.002;
constexpr int kMaxSharedPaths = 256;

quint64 splitmix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Uniform in (0, 1], a pure function of seed, day and stream.
double uniformAt(quint64 seed, qint64 day, qint64 stream)
{
    const quint64 bits = splitmix(splitmix(seed ^ (quint64(day) * 0xD1B54A32D192ED03ull)) ^ quint64(stream));
    return (double(bits >> 11) + 1.0) * (1.0 / 9007199254740992.0);
}

double normalAt(quint64 seed, qint64 day, qint64 stream)
{
    const double u1 = uniformAt(seed, day, 2 * stream);
    const double u2 = uniformAt(seed, day, 2 * stream + 1);
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * kPi * u2);
}

quint64 hashOf(const QString &code, const char *salt)
{
    const QByteArray h = QCryptographicHash::hash(QByteArray(code.toUtf8()).append(salt), QCryptographicHash::Md5);
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | quint8(h.at(i));
    return v;
}

int dayIndexOf(const QDate &day)
{
    const qint64 days = ZRTestPriceWalk::firstDay().daysTo(day);
    if (days < 0)
        return -1;
    return int(std::min<qint64>(days / 7 * 5 + std::min<qint64>(days % 7, 4), kMaxDays));
}

// The latest trading day whose sessions had closed at the fixed present.
QDate anchorDay(const QString &market)
{
    const QDateTime local = ZRTestMarketClock::marketTime(market, ZRTestMarketClock::kFixedPresentMs);
    QDate day = ZRTestMarketClock::tradingDayOnOrBefore(local.date());
    const int minute = local.time().hour() * 60 + local.time().minute();
    if (day == local.date() && minute < ZRTestMarketClock::sessions(market).last().close)
        day = ZRTestMarketClock::tradingDayBefore(day);
    return day;
}

} // namespace

struct ZRTestPriceWalk::Minute
{
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;

    // The price a fraction into the minute: open, then the extreme away from
    // the close, then the other one, then the close.
    double priceAt(double fraction) const
    {
        const double first = close >= open ? low : high;
        const double second = close >= open ? high : low;
        if (fraction < 1.0 / 3)
            return open + (first - open) * fraction * 3;
        if (fraction < 2.0 / 3)
            return first + (second - first) * (fraction * 3 - 1);
        return second + (close - second) * (fraction * 3 - 2);
    }
};

struct ZRTestPriceWalk::Path
{
    struct Day
    {
        double openLog = 0;
        double closeLog = 0;
        double sigma = 0;
        double activity = 1; // volume follows the stretch and the size of the move
    };

    std::mutex mutex;
    quint64 seed = 0;
    int minutesPerDay = 1;
    double baseVolume = 0;
    double logScale = 0;
    QDate exDate;
    double dividendFactor = 1;
    // Generation state after the last day made.
    double level = 0;
    double sigma = kNormalSigma;
    double trend = 0;
    std::vector<Day> days;
    // Whole days, in the walk's own (forward-adjusted) prices.
    std::vector<std::optional<ZRTestBar>> summaries;

    void extendTo(int index)
    {
        index = std::min(index, kMaxDays);
        while (int(days.size()) <= index) {
            const int d = int(days.size());
            if (uniformAt(seed, d, 1) < 1.0 / 45) {
                const double pick = uniformAt(seed, d, 2);
                sigma = pick < 0.45 ? kCalmSigma : pick < 0.85 ? kNormalSigma : kWildSigma;
            }
            if (uniformAt(seed, d, 3) < 1.0 / 70)
                trend = (uniformAt(seed, d, 4) - 0.5) * 0.004;
            Day day;
            day.openLog = level + sigma * 0.3 * normalAt(seed, d, 5);
            const double move = trend + sigma * normalAt(seed, d, 6) - kReversion * level;
            level += move;
            day.closeLog = level;
            day.sigma = sigma;
            day.activity = std::pow(sigma / kNormalSigma, 0.7) * (0.6 + 0.8 * std::abs(move) / sigma);
            days.push_back(day);
        }
    }
};

qint64 ZRTestPriceWalk::anchorPrice(const QString &code)
{
    // The watch list's US security priced below 1.
    if (code == QLatin1String("usMINI"))
        return 450;
    const QByteArray h = QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Md5);
    return 10000 + (quint8(h.at(0)) * 256 + quint8(h.at(1))) * 5;
}

ZRTestAdjust ZRTestPriceWalk::adjustOf(const QString &right)
{
    if (right == QLatin1String("forward"))
        return ZRTestAdjust::Forward;
    if (right == QLatin1String("backward"))
        return ZRTestAdjust::Backward;
    return ZRTestAdjust::None;
}

ZRTestPriceWalk::ZRTestPriceWalk(const QString &code)
    : m_code(code)
    , m_market(ZRTestMarketClock::marketOf(code))
{
    static std::mutex registryMutex;
    static QHash<QString, std::shared_ptr<Path>> registry;
    std::lock_guard lock(registryMutex);
    m_path = registry.value(code);
    if (m_path)
        return;
    m_path = std::make_shared<Path>();
    Path &path = *m_path;
    path.seed = hashOf(code, "walk");
    path.minutesPerDay = ZRTestMarketClock::minutesPerDay(m_market);
    path.baseVolume = 2'000'000 + double(hashOf(code, "volume") % 28'000'000);
    // One ex-date in March to October 2026, a dividend of 1 % to 5 %.
    QDate ex = QDate(2026, 3, 2).addDays(qint64(hashOf(code, "ex") % 240));
    while (!ZRTestMarketClock::isTradingDay(ex))
        ex = ex.addDays(1);
    path.exDate = ex;
    path.dividendFactor = 0.95 + double(hashOf(code, "dividend") % 400) / 10000.0;
    const int anchor = dayIndexOf(anchorDay(m_market));
    path.extendTo(anchor);
    path.logScale = std::log(double(anchorPrice(code)) / 1000.0) - path.days[size_t(anchor)].closeLog;
    if (registry.size() < kMaxSharedPaths)
        registry.insert(code, m_path);
}

QDate ZRTestPriceWalk::exDividendDate() const
{
    return m_path->exDate;
}

double ZRTestPriceWalk::dividendFactor() const
{
    return m_path->dividendFactor;
}

double ZRTestPriceWalk::adjustFactor(ZRTestAdjust adjust, const QDate &day) const
{
    switch (adjust) {
    case ZRTestAdjust::Forward:
        return 1.0;
    case ZRTestAdjust::Backward:
        return 1.0 / m_path->dividendFactor;
    default:
        return day < m_path->exDate ? 1.0 / m_path->dividendFactor : 1.0;
    }
}

ZRTestPriceWalk::Progress ZRTestPriceWalk::progressOf(const QDate &day, qint64 msecsSinceEpoch) const
{
    Progress progress;
    const QDateTime local = ZRTestMarketClock::marketTime(m_market, msecsSinceEpoch);
    const int n = m_path->minutesPerDay;
    if (!ZRTestMarketClock::isTradingDay(day) || day < firstDay() || day > local.date())
        return progress;
    if (day < local.date()) {
        progress.begun = true;
        progress.minutes = n;
        return progress;
    }
    const int minuteOfDay = local.time().hour() * 60 + local.time().minute();
    if (minuteOfDay < ZRTestMarketClock::sessions(m_market).first().open)
        return progress;
    progress.begun = true;
    progress.minutes = std::min(ZRTestMarketClock::sessionMinutesBefore(m_market, minuteOfDay), n);
    if (progress.minutes < n && ZRTestMarketClock::minuteOfDayAt(m_market, progress.minutes) == minuteOfDay)
        progress.fraction = (local.time().second() * 1000 + local.time().msec()) / 60000.0;
    return progress;
}

QList<ZRTestPriceWalk::Minute> ZRTestPriceWalk::dayMinutes(int dayIndex) const
{
    Path::Day day;
    double logScale = 0;
    {
        std::lock_guard lock(m_path->mutex);
        m_path->extendTo(dayIndex);
        day = m_path->days[size_t(std::min(dayIndex, kMaxDays))];
        logScale = m_path->logScale;
    }
    const quint64 seed = m_path->seed;
    const int n = m_path->minutesPerDay;
    const double sigma = day.sigma / std::sqrt(double(n));
    // A bridge from the day's open to its close through its session minutes.
    std::vector<double> walk(size_t(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        walk[size_t(i)] = walk[size_t(i) - 1] + sigma * normalAt(seed, dayIndex, 100 + i);
    const auto levelAt = [&](int i) {
        const double t = double(i) / n;
        return day.openLog + walk[size_t(i)] - t * walk[size_t(n)] + t * (day.closeLog - day.openLog);
    };
    QList<Minute> minutes;
    minutes.reserve(n);
    double previous = levelAt(0);
    for (int i = 0; i < n; ++i) {
        const double next = levelAt(i + 1);
        const double top = std::max(previous, next) + std::abs(normalAt(seed, dayIndex, 10000 + i)) * sigma * 0.6;
        const double bottom = std::min(previous, next) - std::abs(normalAt(seed, dayIndex, 20000 + i)) * sigma * 0.6;
        const double edge = 2.0 * i / n - 1;
        const double shape = 0.7 + 1.2 * edge * edge; // busier at the open and the close
        const double volume = m_path->baseVolume / n * shape * day.activity * (0.4 + 0.6 * std::abs(next - previous) / sigma);
        minutes.append({std::exp(previous + logScale), std::exp(top + logScale), std::exp(bottom + logScale),
                        std::exp(next + logScale), std::max(100.0, std::round(volume / 100) * 100)});
        previous = next;
    }
    return minutes;
}

ZRTestBar ZRTestPriceWalk::aggregate(const QList<Minute> &minutes, int from, int to, double runningFraction,
                                     double factor) const
{
    ZRTestBar bar;
    bool any = false;
    const auto take = [&](double open, double high, double low, double close, double volume) {
        if (!any) {
            bar.open = open;
            bar.high = high;
            bar.low = low;
            any = true;
        }
        bar.high = std::max(bar.high, high);
        bar.low = std::min(bar.low, low);
        bar.close = close;
        bar.volume += volume;
        bar.turnover += (high + low + close) / 3 * volume;
    };
    for (int i = from; i < to; ++i) {
        const Minute &m = minutes.at(i);
        take(m.open, m.high, m.low, m.close, m.volume);
    }
    if (runningFraction >= 0 && to < minutes.size()) {
        const Minute &m = minutes.at(to);
        const double price = m.priceAt(runningFraction);
        double high = std::max(m.open, price);
        double low = std::min(m.open, price);
        const double first = m.close >= m.open ? m.low : m.high;
        if (runningFraction >= 1.0 / 3) {
            high = std::max(high, first);
            low = std::min(low, first);
        }
        if (runningFraction >= 2.0 / 3) {
            high = std::max(high, m.high);
            low = std::min(low, m.low);
        }
        take(m.open, high, low, price, std::round(m.volume * runningFraction / 100) * 100);
    }
    bar.open *= factor;
    bar.high *= factor;
    bar.low *= factor;
    bar.close *= factor;
    bar.turnover *= factor;
    return bar;
}

QDate ZRTestPriceWalk::currentDay(qint64 msecsSinceEpoch) const
{
    const QDate today = ZRTestMarketClock::marketTime(m_market, msecsSinceEpoch).date();
    QDate day = ZRTestMarketClock::tradingDayOnOrBefore(today);
    if (day == today && !progressOf(day, msecsSinceEpoch).begun)
        day = ZRTestMarketClock::tradingDayBefore(day);
    return day >= firstDay() ? day : QDate();
}

std::pair<qint64, qint64> ZRTestPriceWalk::quoteStamp(qint64 msecsSinceEpoch) const
{
    const QDate day = currentDay(msecsSinceEpoch);
    if (!day.isValid())
        return {0, 0};
    const QDateTime local = ZRTestMarketClock::marketTime(m_market, msecsSinceEpoch);
    const int close = ZRTestMarketClock::sessions(m_market).last().close;
    QTime time = local.time();
    if (day != local.date() || time.hour() * 60 + time.minute() >= close)
        time = QTime(close / 60, close % 60);
    const qint64 hhmmsszzz = ((time.hour() * 100 + time.minute()) * 100 + time.second()) * 1000 + time.msec();
    return {ZRTestMarketClock::packedDay(day), hhmmsszzz};
}

double ZRTestPriceWalk::livePrice(qint64 msecsSinceEpoch) const
{
    const QDate day = currentDay(msecsSinceEpoch);
    if (!day.isValid())
        return dayMinutes(0).first().open * adjustFactor(ZRTestAdjust::None, firstDay());
    const QList<Minute> minutes = dayMinutes(dayIndexOf(day));
    const Progress progress = progressOf(day, msecsSinceEpoch);
    const double factor = adjustFactor(ZRTestAdjust::None, day);
    if (progress.fraction >= 0)
        return minutes.at(progress.minutes).priceAt(progress.fraction) * factor;
    return minutes.at(std::max(progress.minutes, 1) - 1).close * factor;
}

std::optional<ZRTestBar> ZRTestPriceWalk::dayBar(const QDate &day, qint64 msecsSinceEpoch, ZRTestAdjust adjust) const
{
    const Progress progress = progressOf(day, msecsSinceEpoch);
    if (!progress.begun)
        return std::nullopt;
    const int index = dayIndexOf(day);
    const double factor = adjustFactor(adjust, day);
    ZRTestBar bar;
    if (progress.minutes >= m_path->minutesPerDay) {
        std::optional<ZRTestBar> whole;
        {
            std::lock_guard lock(m_path->mutex);
            if (size_t(index) < m_path->summaries.size())
                whole = m_path->summaries[size_t(index)];
        }
        if (!whole) {
            const QList<Minute> minutes = dayMinutes(index);
            whole = aggregate(minutes, 0, int(minutes.size()), -1, 1.0);
            std::lock_guard lock(m_path->mutex);
            if (m_path->summaries.size() <= size_t(index))
                m_path->summaries.resize(size_t(index) + 1);
            m_path->summaries[size_t(index)] = whole;
        }
        bar = *whole;
        bar.open *= factor;
        bar.high *= factor;
        bar.low *= factor;
        bar.close *= factor;
        bar.turnover *= factor;
    } else {
        bar = aggregate(dayMinutes(index), 0, progress.minutes, progress.fraction, factor);
    }
    bar.time = ZRTestMarketClock::packedDay(day);
    return bar;
}

QList<ZRTestBar> ZRTestPriceWalk::minuteBars(const QDate &day, int length, qint64 msecsSinceEpoch,
                                            ZRTestAdjust adjust) const
{
    QList<ZRTestBar> bars;
    const Progress progress = progressOf(day, msecsSinceEpoch);
    if (!progress.begun || length <= 0)
        return bars;
    const QList<Minute> minutes = dayMinutes(dayIndexOf(day));
    const double factor = adjustFactor(adjust, day);
    int start = 0;
    for (const ZRTestMarketClock::Session &session : ZRTestMarketClock::sessions(m_market)) {
        for (int begin = session.open; begin < session.close; begin += length) {
            const int end = std::min(begin + length, session.close);
            const int stop = start + (end - begin);
            const bool running = start == progress.minutes && progress.fraction >= 0;
            if (start > progress.minutes || (start == progress.minutes && !running))
                return bars;
            ZRTestBar bar = stop <= progress.minutes
                                ? aggregate(minutes, start, stop, -1, factor)
                                : aggregate(minutes, start, progress.minutes, progress.fraction, factor);
            bar.time = ZRTestMarketClock::packedDay(day) * 10000 + end / 60 * 100 + end % 60;
            bars.append(bar);
            start = stop;
        }
    }
    return bars;
}
