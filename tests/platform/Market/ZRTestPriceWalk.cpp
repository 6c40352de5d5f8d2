/*
 * Makes up a security's whole price history from hashes of its code and answers what of it has
 * happened at a given moment. The constructor takes the code's Path from a shared registry or
 * builds it, shifted so that it meets anchorPrice() on the anchor day. Days are made in order and
 * on demand as log levels, and rawMinutes() fills one day with minutes between its open and its
 * close. progressOf() turns a moment into finished minutes and trades of the running one, and day
 * bars, minute bars and live prices are cut at that point. Walks of one code share the Path, whose
 * mutex guards the parts that grow.
 */
#include "platform/Market/ZRTestPriceWalk.h"

#include "platform/Market/ZRTestCallAuction.h"
#include "platform/Market/ZRTestLruCache.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestTickGrid.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

// Days are generated up to this many weekdays after the first (the year 2100).
constexpr int kMaxDays = 24800;
// Daily standard deviations in log price, so about 0.9 %, 1.6 % and 3.2 % a day.
constexpr double kCalmSigma = 0.009;
constexpr double kNormalSigma = 0.016;
constexpr double kWildSigma = 0.032;
// Pulls the level back towards where it started, so twenty years stay readable.
constexpr double kReversion = 0.002;
constexpr int kMaxSharedPaths = 256;

// Counts five days to a week without asking the trading calendar, so a holiday uses up an index
// too. Offsets 4, 5 and 6 from the first day all give 4, and offset 7 gives 5. Days before the
// first give -1, which callers raise to 0, and those past the limit share the last index.
int dayIndexOf(const QDate &day)
{
    const qint64 days = ZRTestPriceWalk::firstDay().daysTo(day);
    if (days < 0)
        return -1;
    return int(std::min<qint64>(days / 7 * 5 + std::min<qint64>(days % 7, 4), kMaxDays));
}

// The latest trading day whose sessions had closed at the fixed present.
// The moment the day's first trade prints at when an opening auction makes it.
std::optional<qint64> openingMatchOf(const QString &market, const QDate &day)
{
    // Looks at the first auction of the day alone, so an opening auction has to lead the list to
    // be found.
    const QList<ZRTestCallAuction> auctions = ZRTestCallAuction::of(market, day);
    if (auctions.isEmpty() || auctions.first().kind != ZRTestCallAuction::Opening)
        return std::nullopt;
    return auctions.first().matchMs;
}

QDate anchorDay(const QString &market)
{
    const QDateTime local = ZRTestMarketClock::marketTime(market, ZRTestMarketClock::kFixedPresentMs);
    QDate day = ZRTestMarketClock::tradingDayOnOrBefore(market, local.date());
    const int minute = local.time().hour() * 60 + local.time().minute();
    // A day still trading at the fixed present has no final close to pin the path to, so the
    // trading day before it serves.
    if (day == local.date() && minute < ZRTestMarketClock::sessions(market, day).last().close)
        day = ZRTestMarketClock::tradingDayBefore(market, day);
    return day;
}

double priceWalkUnits(qint64 thousandths)
{
    return double(thousandths) / 1000;
}

// Leaves the volume alone: an adjustment changes what a share cost, not how many changed hands.
// The scaled prices are not snapped again, so they can lie off the grid.
ZRTestBar scaledBar(ZRTestBar bar, double scale)
{
    bar.open *= scale;
    bar.high *= scale;
    bar.low *= scale;
    bar.close *= scale;
    bar.turnover *= scale;
    return bar;
}

// Where the securities a trader knows stood at the fixed present, in
// thousandths on their grid: those the demo accounts hold and trade and the
// watch list shows. A code of its own (a generated one) stands where a hash
// of it puts it.
struct ReferenceLevel
{
    const char *code;
    qint64 price;
};

// The first entry that matches a code wins. 628'000 stands for 628.000 and 355 for 0.355.
constexpr ReferenceLevel kReferenceLevels[] = {
    // Hong Kong, in Hong Kong dollars.
    {"hk00700", 628'000},   {"hk09988", 158'400}, {"hk00005", 112'300}, {"hk02800", 26'860},
    {"hk03690", 118'600},   {"hk01810", 44'360},  {"hk02318", 58'450},  {"hk00388", 428'400},
    {"hk00941", 86'250},    {"hk01299", 76'800},  {"hk00883", 20'860},  {"hk02020", 91'650},
    {"hk09618", 128'700},   {"hk01024", 68'350},  {"hk01398", 6'120},   {"hk01055", 4'080},
    // A penny stock of the growth board, and the composite index.
    {"hk08083", 355},       {"hk800000", 4'186'000},
    // New York, in US dollars; a security priced below one dollar, and one in the hundreds of thousands.
    {"usAAPL", 278'450},    {"usTSLA", 412'300},  {"usNVDA", 196'200},  {"usMSFT", 512'800},
    {"usAMZN", 238'650},    {"usGOOGL", 292'400}, {"usMETA", 716'900},  {"usNFLX", 114'350},
    {"usAMD", 218'400},     {"usINTC", 36'850},   {"usBABA", 162'450},  {"usPDD", 118'900},
    {"usNIO", 5'860},       {"usCOIN", 284'600},  {"usQQQ", 628'350},   {"usTME", 21'450},
    {"usMINI", 450},        {"usBRK.A", 712'340'000},
    // The mainland and Beijing, in yuan.
    {"sh600000", 12'860},   {"sz000001", 11'420}, {"sh600519", 1'486'000}, {"sz300750", 368'500},
    {"sh601318", 56'720},   {"sz000858", 124'600}, {"sh600036", 42'180}, {"sh601012", 19'360},
    {"sh510300", 4'650},    {"sz002594", 104'800}, {"sz000333", 76'450}, {"bj830799", 38'600},
    {"bj430047", 12'450},   {"bj832566", 22'800},
};

} // namespace

// The seed, volume, ex-date and dividend factor are set while the constructor builds the Path and
// stay as they are, so they are read without the mutex. The generation state, days, summaries and
// latest minutes change later and need it.
struct ZRTestPriceWalk::Path
{
    struct Day
    {
        // Both levels leave out logScale; whoever reads them adds it.
        double openLog = 0;
        double closeLog = 0;
        double sigma = 0;
        double activity = 1; // volume follows the stretch and the size of the move
    };

    std::mutex mutex;
    quint64 seed = 0;
    double baseVolume = 0;
    // Added to each log level, it makes the anchor day close at the anchor price.
    double logScale = 0;
    QDate exDate;
    // The part of the price left once the dividend is paid, from 0.95 to just under 0.99.
    double dividendFactor = 1;
    // Generation state after the last day made.
    double level = 0;
    double sigma = kNormalSigma;
    double trend = 0;
    std::vector<Day> days;
    // Whole days in raw prices.
    std::vector<std::optional<ZRTestBar>> summaries;
    // The minutes of the date read most lately (its Julian day), so that a live
    // price read again and again does not draw its day again. Keyed on the date,
    // not the day index: a weekend shares its Friday's index but not its sessions.
    qint64 latestDate = -1;
    // Kept with the auctions already worked in, unlike the paths ZRTestMinutePath::bridge() keeps.
    QList<ZRTestMinute> latestMinutes;

    // The caller holds the mutex, except in the constructor, where no other walk can reach the
    // Path yet. A day builds on the level, sigma and trend the day before left behind, so none can
    // be skipped. The random numbers depend on the seed and the day alone, so it makes no
    // difference whether the days come in one call or in many.
    void extendTo(int index)
    {
        index = std::min(index, kMaxDays);
        while (int(days.size()) <= index) {
            const int d = int(days.size());
            // Once in 45 days on average the volatility is drawn anew: calm in 45 % of cases,
            // normal in 40 %, wild in 15 %. Between draws it holds, which gives quiet and rough
            // stretches. The stream numbers 1 to 6 lie below those the day's minutes use with the
            // same seed and key, so the two do not echo each other.
            if (ZRTestMinutePath::uniform(seed, d, 1) < 1.0 / 45) {
                const double pick = ZRTestMinutePath::uniform(seed, d, 2);
                sigma = pick < 0.45 ? kCalmSigma : pick < 0.85 ? kNormalSigma : kWildSigma;
            }
            // About every 70 days a new drift, between -0.002 and 0.002 a day.
            if (ZRTestMinutePath::uniform(seed, d, 3) < 1.0 / 70)
                trend = (ZRTestMinutePath::uniform(seed, d, 4) - 0.5) * 0.004;
            Day day;
            // The night's gap, measured from the last close. The day's move starts from that close
            // as well, so the gap does not add to it.
            day.openLog = level + sigma * 0.3 * ZRTestMinutePath::normal(seed, d, 5);
            // At a level of 0.5 the pull back is 0.001 a day, small beside the noise but lasting.
            const double move = trend + sigma * ZRTestMinutePath::normal(seed, d, 6) - kReversion * level;
            level += move;
            day.closeLog = level;
            day.sigma = sigma;
            // On a normal day a move of one sigma gives 1.4 and no move 0.6; a wild stretch
            // multiplies that by about 1.6.
            day.activity = std::pow(sigma / kNormalSigma, 0.7) * (0.6 + 0.8 * std::abs(move) / sigma);
            days.push_back(day);
        }
    }
};

std::optional<qint64> ZRTestPriceWalk::referenceLevel(const QString &code)
{
    for (const ReferenceLevel &level : kReferenceLevels)
        if (code == QLatin1String(level.code))
            return level.price;
    return std::nullopt;
}

QStringList ZRTestPriceWalk::referenceCodes()
{
    QStringList codes;
    for (const ReferenceLevel &level : kReferenceLevels)
        codes << QString::fromLatin1(level.code);
    return codes;
}

// A code without a reference level gets a price from two bytes of its hash, between 10.000 and
// 337.675 before it is snapped to the market's grid.
qint64 ZRTestPriceWalk::anchorPrice(const QString &code)
{
    if (const std::optional<qint64> level = referenceLevel(code))
        return *level;
    const QByteArray h = QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Md5);
    return ZRTestTickGrid::snap(ZRTestMarketClock::marketOf(code),
                                (10000 + (quint8(h.at(0)) * 256 + quint8(h.at(1))) * 5) / 1000.0);
}

ZRTestAdjust ZRTestPriceWalk::adjustOf(const QString &right)
{
    if (right == QLatin1String("forward"))
        return ZRTestAdjust::Forward;
    if (right == QLatin1String("backward"))
        return ZRTestAdjust::Backward;
    // Any other text, an empty one included, means raw prices.
    return ZRTestAdjust::None;
}

ZRTestPriceWalk::ZRTestPriceWalk(const QString &code)
    : m_code(code)
    , m_market(ZRTestMarketClock::marketOf(code))
{
    // The paths read most lately; a walk keeps its own alive while it lives.
    static std::mutex buildMutex;
    static ZRTestLruCache<QString, std::shared_ptr<Path>, std::hash<QString>> registry(kMaxSharedPaths);
    // Held through the whole build, so two walks made at once for one code end up with the same
    // Path and not one each.
    std::lock_guard lock(buildMutex);
    if (std::optional<std::shared_ptr<Path>> shared = registry.find(code)) {
        m_path = *shared;
        return;
    }
    m_path = std::make_shared<Path>();
    Path &path = *m_path;
    // Each property has its own salt, so a code's volume tells nothing about its ex-date or its
    // path.
    path.seed = ZRTestMinutePath::hashOf(code, "walk");
    path.baseVolume = 2'000'000 + double(ZRTestMinutePath::hashOf(code, "volume") % 28'000'000);
    // One ex-date in March to October 2026, a dividend of 1 % to 5 %.
    QDate ex = QDate(2026, 3, 2).addDays(qint64(ZRTestMinutePath::hashOf(code, "ex") % 240));
    // Moves on to a trading day, as the raw price has to drop between two days that trade.
    while (!ZRTestMarketClock::isTradingDay(m_market, ex))
        ex = ex.addDays(1);
    path.exDate = ex;
    path.dividendFactor = 0.95 + double(ZRTestMinutePath::hashOf(code, "dividend") % 400) / 10000.0;
    const QDate anchorAt = anchorDay(m_market);
    const int anchor = dayIndexOf(anchorAt);
    path.extendTo(anchor);
    // Raw prices are the walk times adjustFactor(), so the factor is divided out first. With a
    // dividend factor of 0.96, an anchor of 100 before the ex-date is stored as 96 and read back
    // as 100. The ex-date and the factor must be set by now, because adjustFactor() reads them.
    path.logScale = std::log(double(anchorPrice(code)) / 1000.0 / adjustFactor(ZRTestAdjust::None, anchorAt))
                    - path.days[size_t(anchor)].closeLog;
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

// The walk itself is the forward-adjusted series, hence the 1. Take a level of 96 and a dividend
// factor of 0.96: raw prices are 100 before the ex-date and 96 from it on, forward ones 96
// throughout and backward ones 100 throughout. To turn a raw bar into another series, divide by
// the raw factor of its day and multiply by the wanted one.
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

// A day that is no trading day, lies ahead or comes before the first has not begun. A past day is
// complete, with all its minutes and no running trades. Today is split at the first session's
// open.
ZRTestPriceWalk::Progress ZRTestPriceWalk::progressOf(const QString &market, const QDate &day, qint64 msecsSinceEpoch)
{
    Progress progress;
    const QDateTime local = ZRTestMarketClock::marketTime(market, msecsSinceEpoch);
    const int n = ZRTestMarketClock::minutesPerDay(market, day);
    if (!ZRTestMarketClock::isTradingDay(market, day) || day < firstDay() || day > local.date())
        return progress;
    if (day < local.date()) {
        progress.begun = true;
        progress.minutes = n;
        return progress;
    }
    const int minuteOfDay = local.time().hour() * 60 + local.time().minute();
    if (minuteOfDay < ZRTestMarketClock::sessions(market, day).first().open) {
        // The opening auction's one trade, the day's first, prints at its match.
        const std::optional<qint64> match = openingMatchOf(market, day);
        progress.begun = match && msecsSinceEpoch >= *match;
        progress.trades = progress.begun ? 1 : 0;
        return progress;
    }
    progress.begun = true;
    progress.minutes = std::min(ZRTestMarketClock::sessionMinutesBefore(market, day, minuteOfDay), n);
    // In a break the next session minute still lies ahead, so the test fails and no trade runs. A
    // trade prints at the start of its two seconds: second 0 gives 1, second 7 gives 4 and second
    // 58 gives 30.
    if (progress.minutes < n && ZRTestMarketClock::minuteOfDayAt(market, day, progress.minutes) == minuteOfDay)
        progress.trades = local.time().second() * 1000 / ZRTestMinute::kTradeSpacingMs + 1;
    // A call auction's trade is done at its end, not in its last minute.
    for (const ZRTestMarketClock::Session &auction : ZRTestMarketClock::auctions(market, day))
        if (minuteOfDay == auction.close - 1)
            progress.trades = std::min(progress.trades, ZRTestMinute::kTrades - 1);
    // Thirty trades would count as a whole minute in priceAfter(), which would then show the
    // auction's close during its last two seconds. The cap of 29 keeps the price at the minute's
    // open until the auction ends.
    return progress;
}

// The lock is let go while the minutes are drawn, so a slow draw does not hold up other readers.
// Two threads may draw the same day at once; they get equal lists, and it does not matter which is
// stored last.
QList<ZRTestMinute> ZRTestPriceWalk::rawMinutes(const QDate &day) const
{
    const int dayIndex = std::max(0, dayIndexOf(day));
    Path::Day d;
    double logScale = 0;
    {
        std::lock_guard lock(m_path->mutex);
        // Compared by date, since a shared index could hand back a day with other sessions.
        if (m_path->latestDate == day.toJulianDay())
            return m_path->latestMinutes;
        m_path->extendTo(dayIndex);
        d = m_path->days[size_t(std::min(dayIndex, kMaxDays))];
        logScale = m_path->logScale;
    }
    const int n = ZRTestMarketClock::minutesPerDay(m_market, day);
    ZRTestMinutePath::Bridge bridge;
    bridge.seed = m_path->seed;
    bridge.key = dayIndex;
    bridge.startLog = d.openLog + logScale;
    bridge.endLog = d.closeLog + logScale;
    bridge.minutes = n;
    // The variances of independent steps add up, so n minutes of this size make one day of
    // d.sigma. For 390 minutes and 0.016 that is about 0.00081 a minute.
    bridge.sigma = d.sigma / std::sqrt(double(n));
    bridge.volume = m_path->baseVolume / n * d.activity;
    bridge.busyEdges = true;
    // Applied before the prices are snapped, so raw prices lie on the grid on both sides of the
    // ex-date.
    bridge.scale = adjustFactor(ZRTestAdjust::None, day);
    bridge.market = m_market;
    QList<ZRTestMinute> minutes = ZRTestMinutePath::bridge(bridge);
    // The end is the index of the auction's last minute plus one, so that minute is the one that
    // carries the trade.
    for (const ZRTestMarketClock::Session &auction : ZRTestMarketClock::auctions(m_market, day))
        ZRTestMinutePath::callAuction(minutes, ZRTestMarketClock::sessionMinutesBefore(m_market, day, auction.open),
                                      ZRTestMarketClock::sessionMinutesBefore(m_market, day, auction.close - 1) + 1);
    std::lock_guard lock(m_path->mutex);
    m_path->latestDate = day.toJulianDay();
    m_path->latestMinutes = minutes;
    return minutes;
}

// Today counts from its first trade on, which may be the opening auction's, before the first
// session. Until then the trading day before is current, and ahead of the first generated day the
// result is an invalid date.
QDate ZRTestPriceWalk::currentDay(const QString &market, qint64 msecsSinceEpoch)
{
    const QDate today = ZRTestMarketClock::marketTime(market, msecsSinceEpoch).date();
    QDate day = ZRTestMarketClock::tradingDayOnOrBefore(market, today);
    if (day == today && !progressOf(market, day, msecsSinceEpoch).begun)
        day = ZRTestMarketClock::tradingDayBefore(market, day);
    return day >= firstDay() ? day : QDate();
}

QDate ZRTestPriceWalk::currentDay(qint64 msecsSinceEpoch) const
{
    return currentDay(m_market, msecsSinceEpoch);
}

std::pair<qint64, qint64> ZRTestPriceWalk::quoteStamp(const QString &market, qint64 msecsSinceEpoch)
{
    const QDate day = currentDay(market, msecsSinceEpoch);
    if (!day.isValid())
        return {0, 0};
    const QDateTime local = ZRTestMarketClock::marketTime(market, msecsSinceEpoch);
    const QList<ZRTestMarketClock::Session> sessions = ZRTestMarketClock::sessions(market, day);
    // The moment while a session runs; after one (the lunch break, the close) its end.
    const int minute = day == local.date() ? local.time().hour() * 60 + local.time().minute() : 24 * 60;
    // Before the open the day's one trade is the opening auction's.
    const std::optional<qint64> match = openingMatchOf(market, day);
    // The loop below replaces this once the first session has opened, so it decides the time
    // between the match and the open.
    QTime time = match && minute < sessions.first().open ? ZRTestMarketClock::marketTime(market, *match).time() : local.time();
    // Later sessions overwrite earlier ones. At lunch the first session has set its end and the
    // second changes nothing; for a past day, minute 1440 is beyond each close, so the last close
    // remains.
    for (const ZRTestMarketClock::Session &s : sessions) {
        if (minute >= s.close)
            time = QTime(s.close / 60, s.close % 60);
        else if (minute >= s.open)
            time = local.time();
    }
    // 09:30:05.250 becomes 93005250.
    const qint64 hhmmsszzz = ((time.hour() * 100 + time.minute()) * 100 + time.second()) * 1000 + time.msec();
    return {ZRTestMarketClock::packedDay(day), hhmmsszzz};
}

std::pair<qint64, qint64> ZRTestPriceWalk::quoteStamp(qint64 msecsSinceEpoch) const
{
    return quoteStamp(m_market, msecsSinceEpoch);
}

// Before the first generated day no trade is done, so the price is that day's open. When an
// earlier day is current, all its trades are done and the price is its close.
double ZRTestPriceWalk::livePrice(qint64 msecsSinceEpoch) const
{
    QDate day = currentDay(msecsSinceEpoch);
    if (!day.isValid())
        day = firstDay();
    return priceWalkUnits(priceAfter(rawMinutes(day), tradesDone(day, msecsSinceEpoch), m_market));
}

qint64 ZRTestPriceWalk::priceAfter(const QList<ZRTestMinute> &minutes, int trades, const QString &market)
{
    if (minutes.isEmpty())
        return 0;
    if (trades <= 0)
        return minutes.first().open;
    // 65 trades are two whole minutes and five of the third, so the price is that of its trade 4.
    // 60 trades end on the close of the second minute.
    const int done = std::min(trades / ZRTestMinute::kTrades, int(minutes.size()));
    const int running = trades % ZRTestMinute::kTrades;
    if (running > 0 && done < minutes.size())
        return minutes.at(done).tradePrice(running - 1, market);
    // Reads the close and not trade 29, because tradePrice() gives an auction minute's open and
    // would miss the auction's price. Counts beyond the path end up here too and give its last
    // close.
    return minutes.at(std::max(done, 1) - 1).close;
}

// Summaries go by day index, which a weekend shares with its Friday, so this is meant for trading
// days; dayBar() comes here after progressOf() has ruled out the others. The lock is released
// before rawMinutes(), which takes the same mutex and would otherwise wait for itself.
ZRTestBar ZRTestPriceWalk::wholeDay(const QDate &day) const
{
    const int index = std::max(0, dayIndexOf(day));
    {
        std::lock_guard lock(m_path->mutex);
        if (size_t(index) < m_path->summaries.size() && m_path->summaries[size_t(index)])
            return *m_path->summaries[size_t(index)];
    }
    const QList<ZRTestMinute> minutes = rawMinutes(day);
    ZRTestBar whole = ZRTestMinutePath::aggregate(minutes, 0, int(minutes.size()), 0, m_market);
    whole.time = ZRTestMarketClock::packedDay(day);
    std::lock_guard lock(m_path->mutex);
    if (m_path->summaries.size() <= size_t(index))
        m_path->summaries.resize(size_t(index) + 1);
    m_path->summaries[size_t(index)] = whole;
    return whole;
}

// Spares drawing the minutes. It has to use the same sum, factor and snap as drawBridge(), or the
// close would differ from the one in the day's bar.
qint64 ZRTestPriceWalk::dayClose(const QDate &day) const
{
    const int index = std::max(0, dayIndexOf(day));
    double closeLog = 0;
    double logScale = 0;
    {
        std::lock_guard lock(m_path->mutex);
        m_path->extendTo(index);
        closeLog = m_path->days[size_t(std::min(index, kMaxDays))].closeLog;
        logScale = m_path->logScale;
    }
    // As the day's bridge ends (ZRTestMinutePath): exactly at its closing log price.
    return ZRTestTickGrid::snap(ZRTestTickGrid::kindOf(m_market),
                                std::exp(closeLog + logScale) * adjustFactor(ZRTestAdjust::None, day));
}

double ZRTestPriceWalk::typicalVolume() const
{
    return m_path->baseVolume;
}

// In thousandths: a close of 100000 before the ex-date and a factor of 0.96 give 4000.
qint64 ZRTestPriceWalk::dividend() const
{
    const QDate before = ZRTestMarketClock::tradingDayBefore(m_market, m_path->exDate);
    return std::llround(double(dayClose(before)) * (1 - m_path->dividendFactor));
}

qint64 ZRTestPriceWalk::dividendOfYearTo(const QDate &day) const
{
    if (!day.isValid())
        return 0;
    const QDate ex = m_path->exDate;
    // Tries the year of the day, then the one before. With an ex-date in June, a question asked in
    // February finds this year's still ahead and takes last year's.
    for (int year = day.year(); year >= day.year() - 1; --year) {
        if (year == ex.year()) {
            if (ex <= day)
                return dividend();
            continue;
        }
        // Other years pay on the same month and day, moved on to a trading day, and count if that
        // falls within the year that ends on the given day.
        QDate paid(year, ex.month(), ex.day());
        while (paid.isValid() && !ZRTestMarketClock::isTradingDay(m_market, paid))
            paid = paid.addDays(1);
        if (!paid.isValid() || paid > day || paid <= day.addYears(-1))
            continue;
        const QDate before = ZRTestMarketClock::tradingDayBefore(m_market, paid);
        // Without a generated day before the payment there is no close to take the dividend from.
        if (before < firstDay())
            return 0;
        return std::llround(double(dayClose(before)) * (1 - m_path->dividendFactor));
    }
    return 0;
}

std::optional<ZRTestBar> ZRTestPriceWalk::dayBar(const QDate &day, qint64 msecsSinceEpoch, ZRTestAdjust adjust) const
{
    const Progress progress = progressOf(m_market, day, msecsSinceEpoch);
    if (!progress.begun)
        return std::nullopt;
    // Minutes and summaries are raw, so the raw factor is taken out. Forward prices before the
    // ex-date come out multiplied by the dividend factor, later ones by 1.
    const double scale = adjustFactor(adjust, day) / adjustFactor(ZRTestAdjust::None, day);
    ZRTestBar bar = progress.minutes >= ZRTestMarketClock::minutesPerDay(m_market, day)
                        ? wholeDay(day)
                        : ZRTestMinutePath::aggregate(rawMinutes(day), 0, progress.minutes, progress.trades, m_market);
    bar = scaledBar(bar, scale);
    bar.time = ZRTestMarketClock::packedDay(day);
    return bar;
}

QList<ZRTestBar> ZRTestPriceWalk::minuteBars(const QDate &day, int length, qint64 msecsSinceEpoch,
                                            ZRTestAdjust adjust) const
{
    QList<ZRTestBar> bars;
    const Progress progress = progressOf(m_market, day, msecsSinceEpoch);
    // A length of 0 or less would keep the loop below from moving on.
    if (!progress.begun || length <= 0)
        return bars;
    const QList<ZRTestMinute> minutes = rawMinutes(day);
    const double scale = adjustFactor(adjust, day) / adjustFactor(ZRTestAdjust::None, day);
    int start = 0;
    for (const ZRTestMarketClock::Session &session : ZRTestMarketClock::sessions(m_market, day)) {
        // Bars start afresh with each session, so none spans a break and a session's last one may
        // be shorter.
        for (int begin = session.open; begin < session.close; begin += length) {
            const int end = std::min(begin + length, session.close);
            const int stop = start + (end - begin);
            const bool running = start == progress.minutes && progress.trades > 0;
            // Ends at the first bar in which nothing has traded yet. After 7 minutes and 4 trades,
            // five-minute bars give one whole bar and one of minutes 5, 6 and the 4 trades; the
            // next would start at 10, past the 7.
            if (start > progress.minutes || (start == progress.minutes && !running))
                return bars;
            ZRTestBar bar = scaledBar(
                stop <= progress.minutes
                    ? ZRTestMinutePath::aggregate(minutes, start, stop, 0, m_market)
                    : ZRTestMinutePath::aggregate(minutes, start, progress.minutes, progress.trades, m_market),
                scale);
            // An end at minute 605 of the day is written as 1005.
            bar.time = ZRTestMarketClock::packedDay(day) * 10000 + end / 60 * 100 + end % 60;
            bars.append(bar);
            start = stop;
        }
    }
    return bars;
}

int ZRTestPriceWalk::tradesDone(const QString &market, const QDate &day, qint64 msecsSinceEpoch)
{
    const Progress progress = progressOf(market, day, msecsSinceEpoch);
    // Seven minutes and four trades make 214.
    return progress.begun ? progress.minutes * ZRTestMinute::kTrades + progress.trades : 0;
}

int ZRTestPriceWalk::tradesDone(const QDate &day, qint64 msecsSinceEpoch) const
{
    return tradesDone(m_market, day, msecsSinceEpoch);
}

// The counterpart of progressOf(): trade 64 is number 4 of minute 2 and prints 8 seconds into it,
// the second at which progressOf() first counts five trades there. The opening auction's trade is
// the exception, as it prints before the first session minute.
qint64 ZRTestPriceWalk::tradeMoment(const QDate &day, int index) const
{
    if (const std::optional<qint64> match = openingMatchOf(m_market, day); match && index == 0)
        return *match;
    const int minute = ZRTestMarketClock::minuteOfDayAt(m_market, day, index / ZRTestMinute::kTrades);
    return ZRTestMarketClock::momentOf(m_market, day, minute)
           + qint64(index % ZRTestMinute::kTrades) * ZRTestMinute::kTradeSpacingMs;
}
