/*
 * Builds the JSON answers of the market service from the price walk, live quotes, depth and tick
 * helpers, and shapes them for the wire. Methods that need the time read m_clock for the code's
 * own market, so a market set at another moment is consistent across its answers. Bars are the one
 * thing assembled here: kline turns the request's end time into a packed minute, then walks
 * trading days backwards and reverses the result. Status overrides and added codes are the state
 * that callers change, and later quotes and statuses reflect both.
 */
#include "platform/Market/ZRTestMarketData.h"

#include "platform/Market/ZRTestBriefData.h"
#include "platform/Market/ZRTestDayMinutes.h"
#include "platform/Market/ZRTestDepthData.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestLiveQuote.h"
#include "platform/Market/ZRTestMarketPhase.h"
#include "platform/Market/ZRTestPriceWalk.h"
#include "platform/Market/ZRTestTickData.h"
#include "platform/Market/ZRTestTickGrid.h"

#include <array>

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {
constexpr int kPower = ZRTestLiveQuote::kPower;

QString symbolOf(const QString &code)
{
    // Drops the two-letter market prefix: "hk00700" gives "00700".
    return code.mid(2);
}

// Bar length in minutes of "min1" ... "min60"; 0 for daily and longer periods.
int minuteLength(const QString &ktype)
{
    if (!ktype.startsWith(QLatin1String("min")))
        return 0;
    // Text that is no number gives 0, so "min" alone is served as daily bars.
    return qBound(0, ktype.mid(3).toInt(), 24 * 60);
}

// Prices travel in thousandths.
qint64 thousandths(double price)
{
    // Rounds instead of cutting off, because 1.005 * 1000 falls just under 1005 in binary and
    // would otherwise lose a thousandth.
    return qint64(std::llround(price * 1000));
}

QJsonObject barJson(const ZRTestBar &bar)
{
    // Open and close are converted first so that high and low can be widened to include them; the
    // bar sent always encloses its own body.
    const qint64 open = thousandths(bar.open);
    const qint64 close = thousandths(bar.close);
    return QJsonObject{{QStringLiteral("time"), bar.time},
                       {QStringLiteral("open"), open},
                       {QStringLiteral("close"), close},
                       {QStringLiteral("high"), std::max({thousandths(bar.high), open, close})},
                       {QStringLiteral("low"), std::min({thousandths(bar.low), open, close})},
                       {QStringLiteral("vol"), qint64(bar.volume)},
                       {QStringLiteral("turnover"), thousandths(bar.turnover)}};
}

QDate dateOfPacked(qint64 packedDay)
{
    // 20261216 splits into 2026, 12 and 16. Digits that form no real date give an invalid QDate,
    // which callers test for.
    return QDate(int(packedDay / 10000), int(packedDay / 100 % 100), int(packedDay % 100));
}

// The newest packed minute (yyyyMMddHHmm) a request's end time admits.
qint64 limitMinuteOf(const QString &market, qint64 time)
{
    // The size of the number tells its form. Zero or less means no limit; 8 digits are a day,
    // admitted to its last minute (20261216 gives 202612162359); 12 digits are a packed minute; 14
    // digits carry seconds, which are dropped.
    if (time <= 0)
        return std::numeric_limits<qint64>::max();
    if (time >= 10'000'000 && time <= 99'999'999)
        return time * 10000 + 2359;
    if (time >= 100'000'000'000 && time <= 999'999'999'999)
        return time;
    if (time >= 10'000'000'000'000 && time <= 99'999'999'999'999)
        return time / 100;
    // What remains is an epoch time, in milliseconds when above 100'000'000'000 and otherwise in
    // seconds. 1797408000 is scaled to 1797408000000, which for Hong Kong reads 202612161600.
    const qint64 ms = time > 100'000'000'000 ? time : time * 1000;
    const QDateTime local = ZRTestMarketClock::marketTime(market, ms);
    return ZRTestMarketClock::packedDay(local.date()) * 10000 + local.time().hour() * 100 + local.time().minute();
}

// The day a request's end time admits, no later than the walk's current one.
QDate newestDayAdmitted(const ZRTestPriceWalk &walk, qint64 limitMinute, qint64 now)
{
    const QDate current = walk.currentDay(now);
    // The "no limit" value must be caught before the division below, which would make a
    // meaningless date of it.
    if (limitMinute == std::numeric_limits<qint64>::max() || !current.isValid())
        return current;
    const QDate limit = dateOfPacked(limitMinute / 10000);
    // An invalid day keeps the series loops from starting, so an impossible end date yields no
    // bars.
    if (!limit.isValid())
        return QDate();
    // A limit on a weekend or holiday falls back to the trading day before it.
    return limit < current ? ZRTestMarketClock::tradingDayOnOrBefore(walk.market(), limit) : current;
}

QList<ZRTestBar> minuteSeries(const ZRTestPriceWalk &walk, int length, int num, qint64 limitMinute, qint64 now,
                              ZRTestAdjust adjust)
{
    QList<ZRTestBar> newestFirst;
    // Going back from the newest day means only as many days are built as num needs. The loop also
    // ends at the walk's first day, so fewer than num bars may come back.
    for (QDate day = newestDayAdmitted(walk, limitMinute, now);
         day.isValid() && day >= ZRTestPriceWalk::firstDay() && newestFirst.size() < num;
         day = ZRTestMarketClock::tradingDayBefore(walk.market(), day)) {
        const QList<ZRTestBar> bars = walk.minuteBars(day, length, now, adjust);
        for (auto it = bars.crbegin(); it != bars.crend() && newestFirst.size() < num; ++it) {
            // Matters on the limit's own day, where bars after the limit are passed over without
            // counting towards num.
            if (it->time <= limitMinute)
                newestFirst.append(*it);
        }
    }
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

// The bars of a daily or longer period are its trading days taken together.
qint64 periodKey(const QString &ktype, const QDate &day)
{
    // Keys only need to be equal within a period and different between neighbours. A week is keyed
    // by its Monday, so it may span two years; Wednesday 2026-12-16 gives the 14th.
    if (ktype == QLatin1String("week"))
        return day.addDays(1 - day.dayOfWeek()).toJulianDay();
    // December 2026 is 24324 and January 2027 is 24325, so the same month of two years never
    // shares a key.
    if (ktype == QLatin1String("month"))
        return day.year() * 12 + day.month();
    if (ktype == QLatin1String("quarter"))
        return day.year() * 4 + (day.month() - 1) / 3;
    if (ktype == QLatin1String("year"))
        return day.year();
    // Any other type, "day" included, gives each day a key of its own, hence daily bars.
    return day.toJulianDay();
}

QList<ZRTestBar> daySeries(const ZRTestPriceWalk &walk, const QString &ktype, int num, qint64 limitMinute,
                           qint64 now, ZRTestAdjust adjust)
{
    QList<ZRTestBar> newestFirst;
    std::optional<ZRTestBar> period;
    qint64 key = 0;
    // Only the day of the limit counts here, not its minute. A limit on a Wednesday makes the
    // newest week bar cover that week's days up to Wednesday.
    for (QDate day = newestDayAdmitted(walk, limitMinute, now);
         day.isValid() && day >= ZRTestPriceWalk::firstDay() && newestFirst.size() < num;
         day = ZRTestMarketClock::tradingDayBefore(walk.market(), day)) {
        const std::optional<ZRTestBar> bar = walk.dayBar(day, now, adjust);
        if (!bar)
            continue;
        const qint64 dayKey = periodKey(ktype, day);
        // A changed key means the period held so far is complete. It is reset before the break so
        // that the append after the loop cannot add it twice.
        if (period && dayKey != key) {
            newestFirst.append(*period);
            period.reset();
            if (newestFirst.size() >= num)
                break;
        }
        if (!period) {
            // The newest day of a period comes first, so its close and time stay as the period's
            // own while older days are folded in.
            period = bar;
            key = dayKey;
            continue;
        }
        // An older day of the same period: its open, the extremes and the sums.
        period->open = bar->open;
        period->high = std::max(period->high, bar->high);
        period->low = std::min(period->low, bar->low);
        period->volume += bar->volume;
        period->turnover += bar->turnover;
    }
    // Adds the oldest period, which no later key change closed because the days ran out.
    if (period && newestFirst.size() < num)
        newestFirst.append(*period);
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

} // namespace

ZRTestMarketData::ZRTestMarketData()
    : m_codes(ZRTestListedSecurities::codes())
{
}

QStringList ZRTestMarketData::delayedCodes()
{
    QStringList codes;
    for (const QString &code : ZRTestListedSecurities::codes()) {
        // Dereferenced without a test, so find must know every code that codes() lists.
        if (ZRTestListedSecurities::find(code)->delayed)
            codes << code;
    }
    return codes;
}

QStringList ZRTestMarketData::codes() const
{
    return m_codes;
}

bool ZRTestMarketData::hasCode(const QString &code) const
{
    // Added codes are accepted here but are not part of codes(), so rank does not list them.
    return m_codes.contains(code) || m_quotedCodes.contains(code);
}

void ZRTestMarketData::addQuotedCodes(const QStringList &codes, const QHash<QString, QString> &names)
{
    m_quotedCodes.unite(QSet<QString>(codes.cbegin(), codes.cend()));
    // A name given again for the same code replaces the earlier one.
    m_quotedNames.insert(names);
}

QString ZRTestMarketData::marketOf(const QString &code)
{
    return ZRTestMarketClock::marketOf(code);
}

QJsonObject ZRTestMarketData::quote(const QString &code, const QString &language) const
{
    const qint64 now = m_clock.nowMs(code);
    const QString market = marketOf(code);
    // With no override set, value() returns a default pair whose status is an empty string.
    QJsonObject q = ZRTestLiveQuote::regular(code, now, language, m_statusOverrides.value(market).first);
    q.insert(QStringLiteral("rawSymbol"), code);
    q.insert(QStringLiteral("symbol"), symbolOf(code));
    q.insert(QStringLiteral("mkt"), code.left(2).toUpper()); // "symbol" with "mkt" spells the code
    // A name given through addQuotedCodes wins over the listed one.
    q.insert(QStringLiteral("name"), m_quotedNames.value(code, ZRTestListedSecurities::name(code, language)));
    q.insert(QStringLiteral("secType"), QStringLiteral("STK"));
    q.insert(QStringLiteral("tradable"), 1);
    // Null for a code that is not listed, such as one only added by addQuotedCodes; each use below
    // tests for it.
    const ZRTestListedSecurity *s = ZRTestListedSecurities::find(code);
    if (s && s->delayed)
        q.insert(QStringLiteral("delay"), true);
    // The three levels are prefixes of one number: 10101, the default, gives first 1, second 101
    // and third 10101.
    const int type3 = s ? s->type3 : 10101;
    q.insert(QStringLiteral("first"), type3 / 10000);
    q.insert(QStringLiteral("second"), type3 / 100);
    q.insert(QStringLiteral("third"), type3);
    // Replaces the "STK" written above, so this must come after it.
    if (type3 / 10000 == 6)
        q.insert(QStringLiteral("secType"), QStringLiteral("IDX"));
    if (const std::optional<QJsonObject> prepost =
            ZRTestLiveQuote::prePost(code, now, m_statusOverrides.value(market).first))
        q.insert(QStringLiteral("prepost"), *prepost);
    if (s && s->overnight) {
        if (const std::optional<QJsonObject> night = ZRTestLiveQuote::night(code, now))
            q.insert(QStringLiteral("nightQuote"), *night);
    }
    // Hong Kong prices step by the bands of spread table 1; the other markets by fixed steps.
    q.insert(QStringLiteral("spreadCode"), market == QLatin1String("hk") ? 1 : 0);
    // The field is left out, not sent as 0, when there is no lot size.
    if (const int lot = ZRTestTickGrid::lotSize(code); lot > 0)
        q.insert(QStringLiteral("minTradeUnit"), lot);
    // Runs last and so receives the object with the fields above already in it.
    ZRTestBriefData::addQuoteFields(q, code, language, now);
    return q;
}

QJsonObject ZRTestMarketData::label(const QString &code) const
{
    const ZRTestListedSecurity *s = ZRTestListedSecurities::find(code);
    // An unlisted code gets false for both flags.
    const bool overnight = s && s->overnight;
    const bool fractional = s && s->fractional;
    QJsonObject object{{QStringLiteral("market"), marketOf(code).toUpper()},
                        {QStringLiteral("secuType"), QStringLiteral("STK")},
                        {QStringLiteral("nightTrading"), overnight},
                        {QStringLiteral("alphaNightTrading"), overnight},
                        {QStringLiteral("betaNightTrading"), overnight},
                        {QStringLiteral("alphaFractionalTrading"), fractional},
                        {QStringLiteral("betaFractionalTrading"), fractional}};
    ZRTestBriefData::addLabelFields(object, code);
    return object;
}

QJsonObject ZRTestMarketData::briefQuote(const QString &code, const QString &language) const
{
    return quote(code, language);
}

QJsonObject ZRTestMarketData::groupQuote(const QString &code, const QString &language) const
{
    const QString market = marketOf(code);
    const QJsonObject q = quote(code, language);
    // Only Hong Kong has a broker queue; the other markets send an empty object so the field is
    // still present. A missing "delay" in the quote reads as false.
    return QJsonObject{{QStringLiteral("quote"), q},
                       {QStringLiteral("orderbook"), quoteBook(code)},
                       {QStringLiteral("label"), label(code)},
                       {QStringLiteral("brokerList"), market == QLatin1String("hk") ? brokerQueue(code) : QJsonObject()},
                       {QStringLiteral("status"), marketStatus(market, language)},
                       {QStringLiteral("delay"), q.value(QStringLiteral("delay")).toBool()}};
}

QJsonObject ZRTestMarketData::marketStatus(const QString &market, const QString &language) const
{
    // Unlike the clock, which takes unknown names for the mainland, this answers them with an
    // empty object.
    if (market != QLatin1String("hk") && market != QLatin1String("us") && market != QLatin1String("cn"))
        return {};
    const auto override = m_statusOverrides.constFind(market);
    QJsonObject status = ZRTestMarketPhase::status(market, m_clock.nowMs(market), language,
                                                   override != m_statusOverrides.cend() ? override->first : QString());
    // Inserted after the status is built, so the override's type replaces any that is already
    // there.
    if (override != m_statusOverrides.cend())
        status.insert(QStringLiteral("statusType"), override->second);
    return status;
}

void ZRTestMarketData::setMarketStatus(const QString &market, const QString &status, int statusType)
{
    // Reaches every quote of that market as well as its status. A second call for the market
    // replaces the first.
    m_statusOverrides.insert(market, {status, statusType});
}

QJsonObject ZRTestMarketData::kline(const QString &code, const QString &ktype, int num, qint64 time,
                                    const QString &right) const
{
    // A negative num becomes 0 and returns an empty list; 1000 is the most bars one request gets.
    num = qBound(0, num, 1000);
    const QString type = ktype.toLower();
    const ZRTestPriceWalk walk(code);
    // Read once, so on the real clock all bars of one answer belong to the same moment.
    const qint64 now = m_clock.nowMs(code);
    const qint64 limit = limitMinuteOf(walk.market(), time);
    const ZRTestAdjust adjust = ZRTestPriceWalk::adjustOf(right);
    const int length = minuteLength(type);
    const QList<ZRTestBar> series = length > 0 ? minuteSeries(walk, length, num, limit, now, adjust)
                                               : daySeries(walk, type, num, limit, now, adjust);
    QJsonArray bars;
    for (const ZRTestBar &bar : series)
        bars.append(barJson(bar));
    // "total" counts the bars in this answer, not those that exist.
    return QJsonObject{{QStringLiteral("power"), kPower}, {QStringLiteral("total"), bars.size()},
                       {QStringLiteral("data"), bars}};
}

QJsonObject ZRTestMarketData::dayMinutes(const QString &code, int num, const QString &ts) const
{
    return zrTestDayMinutes(m_clock, code, num, ts);
}

QByteArray ZRTestMarketData::dayMinutesText(const QString &code, int num, const QString &ts) const
{
    return zrTestDayMinutesText(m_clock, code, num, ts);
}

QJsonObject ZRTestMarketData::ticks(const QString &code, qint64 beforeId, int count, const QString &ts) const
{
    // A code that hasCode does not know asks for a page of 0 ticks.
    return ZRTestTickData::page(code, ts, beforeId, hasCode(code) ? count : 0, m_clock.nowMs(code), m_tickCount);
}

QJsonObject ZRTestMarketData::tradestats(const QString &code) const
{
    return ZRTestTickData::tradestats(code, m_clock.nowMs(code));
}

QJsonObject ZRTestMarketData::orderbook(const QString &code, int depth) const
{
    // One reading serves both calls, so the book and the last trade it is built from cannot fall
    // at different moments on the real clock.
    const qint64 now = m_clock.nowMs(code);
    return ZRTestDepthData::orderbook(code, ZRTestLiveQuote::lastTrade(code, now), now, depth);
}

QJsonObject ZRTestMarketData::quoteBook(const QString &code) const
{
    return ZRTestDepthData::quoteBook(code, m_clock.nowMs(code));
}

QJsonObject ZRTestMarketData::brokerQueue(const QString &code) const
{
    return ZRTestDepthData::brokerQueue(code, m_clock.nowMs(code));
}

QJsonArray ZRTestMarketData::brokerNames() const
{
    // 1001-1013 and 2001-2013 are the names older scripts know.
    QJsonArray names;
    for (int id : {1001, 1002, 1003, 1011, 1012, 1013, 2001, 2002, 2003, 2011, 2012, 2013}) {
        const QString n = QString::number(id);
        names.append(QJsonObject{{QStringLiteral("id"), n},
                                 {QStringLiteral("zhCn"), QStringLiteral("经纪%1").arg(n)},
                                 {QStringLiteral("zhTc"), QStringLiteral("經紀%1").arg(n)},
                                 {QStringLiteral("en"), QStringLiteral("Broker %1").arg(n)}});
    }
    // These follow the fixed ids, without a check for an id that appears in both.
    for (const QJsonValue &name : ZRTestDepthData::brokerNames())
        names.append(name);
    return names;
}

QJsonArray ZRTestMarketData::rank(int start, int count, const QString &language) const
{
    QJsonArray list;
    // Pages through the codes in their listed order, with no sorting by price or volume. A
    // negative start counts as 0, and a count of 0 or less gives an empty list.
    for (int i = qMax(0, start); i < m_codes.size() && list.size() < count; ++i)
        list.append(quote(m_codes.at(i), language));
    return list;
}

QJsonObject ZRTestMarketData::optionChain(const QString &target) const
{
    const qint64 base = thousandths(ZRTestPriceWalk(target).livePrice(m_clock.nowMs(target)));
    QJsonArray calls;
    QJsonArray puts;
    for (int i = -2; i <= 2; ++i) {
        // Strikes are whole units, 5 apart, around the price cut to a whole unit: 123.456 gives
        // 113000, 118000, 123000, 128000 and 133000.
        const qint64 strike = (base / 1000 + i * 5) * 1000;
        for (const bool call : {true, false}) {
            // The first arg call fills three strings in one pass; the strike is a number and needs
            // a call of its own.
            const QString code = QStringLiteral("%1%2%3%4").arg(target, QStringLiteral("261218"),
                                                               call ? QStringLiteral("C") : QStringLiteral("P")).arg(strike);
            // The price is the option's value if exercised now, with a floor of 10. At a base of
            // 123456 the 118000 call is 5456, and the put, which would be negative, is 10.
            QJsonObject o{{QStringLiteral("rawSymbol"), code},
                          {QStringLiteral("name"), code},
                          {QStringLiteral("power"), kPower},
                          {QStringLiteral("price"), qMax<qint64>(10, call ? base - strike : strike - base)},
                          {QStringLiteral("strike"), strike},
                          {QStringLiteral("secType"), QStringLiteral("OPT")}};
            (call ? calls : puts).append(o);
        }
    }
    return QJsonObject{{QStringLiteral("callList"), calls}, {QStringLiteral("putList"), puts}};
}

QJsonArray ZRTestMarketData::optionMarketStatus() const
{
    // Follows an override set for "us", as any other status does.
    return QJsonArray{marketStatus(QStringLiteral("us"))};
}

QJsonObject ZRTestMarketData::spreadTables() const
{
    const auto table = [](std::initializer_list<std::array<qint64, 3>> bands) {
        QJsonArray ranges;
        for (const auto &b : bands)
            ranges.append(QJsonObject{{"from", b[0]}, {"to", b[1]}, {"value", b[2]}});
        return ranges;
    };
    QJsonArray hk;
    for (const ZRTestTickGrid::Band &b : ZRTestTickGrid::hongKongBands())
        hk.append(QJsonObject{{"from", b.from}, {"to", b.to}, {"value", b.step}});
    const QJsonArray code3 = table({{500, 9999950, 50}});
    // Each band starts where the one before ends, so a boundary such as 1000 appears in two bands.
    const QJsonArray code5 = table({{10, 1000, 1}, {1000, 5000, 2}, {5000, 10000, 5}, {10000, 20000, 10},
                                    {20000, 100000, 20}, {100000, 200000, 50}, {200000, 500000, 100},
                                    {500000, 1000000, 200}, {1000000, 2000000, 500}, {2000000, 9999000, 1000}});
    // The keys are spread codes: quote writes 1 for Hong Kong, which selects the first table, and
    // 0 for other markets, which has no table.
    return {{"version", 7}, {"data", QJsonObject{{"1", hk}, {"3", code3}, {"5", code5}}}};
}
