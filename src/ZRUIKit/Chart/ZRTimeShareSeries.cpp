/*
 * Turns days of minute records into the points, sections and slot times that the chart draws. The
 * code and section give the trading hours, the template and the accepted minute ranges; pickDays
 * chooses the days with these and the New York clock. buildSeries then places each kept minute on
 * a slot, and buildSlotTimes names the time of each slot. Both need the same days, template and
 * hours, or a point's slot would stand for another minute. Dates are packed as yyyyMMdd and times
 * as HHmm, while ranges and slots count in minutes.
 */
#include "ZRUIKit/Chart/ZRTimeShareSeries.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace {

constexpr qint64 kTsMaxPackedDate = 99991231;
constexpr int kTsMinutesPerDay = 1440;
constexpr int kTsEveningStart = 1200;   // 20:00
constexpr int kTsEveningSlots = 240;    // 20:00 to 23:59
// Both totals include the closing minute: 240 evening slots plus 241 for 00:00 to 04:00, or plus
// 1201 for 00:00 to 20:00.
constexpr int kTsNightSlots = 481;      // 20:00 to 04:00
constexpr int kTsAllDaySlots = 1441;    // 20:00 to 20:00
constexpr qint64 kTsMinGateMs = 1000;
constexpr qint64 kTsMaxGateMs = 6 * 3600 * 1000;

// yyyyMMdd as a calendar day; invalid for anything else.
QDate tsDateOf(qint64 packed)
{
    if (packed <= 0 || packed > kTsMaxPackedDate)
        return {};
    // 20240315 splits into 2024, 3 and 15. A number such as 20240230 gives an invalid QDate, which
    // callers test for.
    return QDate(int(packed / 10000), int(packed / 100 % 100), int(packed % 100));
}

qint64 tsPackedOf(const QDate &date)
{
    return qint64(date.year()) * 10000 + date.month() * 100 + date.day();
}

// yyyyMMdd x 10000 + HHmm without overflow for dates of any value: times of
// days that are no calendar day only need to stay defined.
qint64 tsStamp(qint64 date, qint64 hhmm)
{
    // 20240315 and 930 give 202403150930. Unsigned arithmetic wraps where signed arithmetic would
    // be undefined.
    return qint64(quint64(date) * 10000u + quint64(hhmm));
}

qint64 tsFloorDiv(qint64 a, qint64 b)
{
    // C++ division rounds toward zero; this steps down once more for a negative inexact quotient,
    // so -1 by 100 gives -1 and not 0.
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool tsWithin(qint64 value, const std::pair<int, int> &range)
{
    return value >= range.first && value <= range.second;
}

// A slot clamped into [0, last].
int tsClampSlot(qint64 slot, int last)
{
    return int(std::clamp<qint64>(slot, 0, last));
}

// Minutes from 20:00 of the evening before the trading day.
qint64 tsEveningSlot(qint64 minuteOfDay, bool previousEvening)
{
    // 20:30 of the evening before is 1230 + 240 - 1440 = 30, and 01:00 of the trading day is 60 +
    // 240 = 300, so the count runs on through midnight.
    return minuteOfDay + kTsEveningSlots - (previousEvening ? kTsMinutesPerDay : 0);
}

// Natural date and time: the order of a sorted day.
struct TsSortKey
{
    qint64 date;
    qint64 time;
    friend bool operator<(const TsSortKey &a, const TsSortKey &b)
    {
        // The date goes first, so 20:00 of the evening before sorts ahead of 00:30 of the trading
        // day although its time is the larger number.
        return a.date != b.date ? a.date < b.date : a.time < b.time;
    }
};

} // namespace

QString zrSectionName(int section)
{
    switch (section) {
    case zrtimeshare::kIntraday:
        return QStringLiteral("intraday");
    case zrtimeshare::kPreMarket:
        return QStringLiteral("pre");
    case zrtimeshare::kPostMarket:
        return QStringLiteral("post");
    case zrtimeshare::kNight:
        return QStringLiteral("nt");
    case zrtimeshare::kAllDay:
        return QStringLiteral("24H");
    default:
        return {};
    }
}

// The power is the number of decimals in the integer: 12345 with power 2 is 123.45. A power of 0
// or less leaves the value as it is.
double zrScalePrice(qint64 value, int power)
{
    if (power <= 0)
        return double(value);
    if (power == 2)
        return double(value) / 100.0;
    // Every point scales three values: the exact powers of ten by table, not std::pow.
    static constexpr double kTsPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // 1e22 is the largest power of ten that a double holds exactly, so the table ends there.
    if (power < int(std::size(kTsPowersOfTen)))
        return double(value) / kTsPowersOfTen[power];
    return double(value) / std::pow(10.0, power);
}

namespace zrtimeshare {

// The slot count comes first, then the bounds of the two periods as minutes of the day, both ends
// included. 570 to 690 and 780 to 900 give 121 + 121 = 242 slots. The count must match the bounds,
// since buildSeries and buildSlotTimes offset later days by it. The US day has one period, and its
// zeros mean no afternoon.
ZRTradingHours tradingHours(const QString &code)
{
    if (code.startsWith(QLatin1StringView("us")))
        return {391, 570, 960, 0, 0};
    for (const char *mainland : {"cn", "sh", "sz", "bj"}) {
        if (code.startsWith(QLatin1StringView(mainland)))
            return {242, 570, 690, 780, 900};
    }
    // Codes with any other prefix get these hours: 151 + 181 = 332 slots.
    return {332, 570, 720, 780, 960};
}

ZRSectionSpec sectionSpec(const QString &code, int section)
{
    ZRSectionSpec sectionTemplate;
    sectionTemplate.slotsPerDay = tradingHours(code).slotsPerDay;
    if (code.startsWith(QLatin1StringView("us"))) {
        switch (section) {
        case kAllDay:
            sectionTemplate.is24Hour = true;
            break;
        case kNight:
            sectionTemplate.isNight = true;
            break;
        case kPreMarket:
            // The template ends one minute after 569, the last minute that sessionRanges accepts,
            // so the axis has 331 slots and closes at 09:30.
            sectionTemplate.start = 240;
            sectionTemplate.end = 570;
            break;
        case kPostMarket:
            sectionTemplate.start = 961;
            sectionTemplate.end = 1200;
            break;
        default:
            break;
        }
    }
    sectionTemplate.hasRange = sectionTemplate.end > sectionTemplate.start;
    // Intraday needs no range of its own, as its slots come from the trading hours. An invalid
    // template leaves the points without slots and buildSlotTimes empty.
    sectionTemplate.valid = sectionTemplate.slotsPerDay > 0 && (section == kIntraday || sectionTemplate.hasRange || sectionTemplate.isNight || sectionTemplate.is24Hour);
    sectionTemplate.crossesMidnight = sectionTemplate.isNight || sectionTemplate.is24Hour;
    return sectionTemplate;
}

QStringList topicsFor(int section, int dayCount)
{
    // Two or more days use the regular minutes whatever section is asked for.
    if (dayCount >= 2)
        return {QStringLiteral("min")};
    switch (section) {
    case kPreMarket:
    case kPostMarket:
        return {QStringLiteral("pmin")};
    case kNight:
        return {QStringLiteral("min_nt")};
    case kAllDay:
        return {QStringLiteral("pmin"), QStringLiteral("min"), QStringLiteral("min_nt")};
    default:
        return {QStringLiteral("min")};
    }
}

// Each full hour is 100 in HHmm but 60 in minutes, hence 40 less per hour: 930 - 40 * 9 = 570.
// hhmmOf reverses this: 570 + 40 * 9 = 930.
qint64 minuteOfDay(qint64 hhmm)
{
    return hhmm - 40 * tsFloorDiv(hhmm, 100);
}

qint64 hhmmOf(qint64 minute)
{
    return minute + 40 * tsFloorDiv(minute, 60);
}

int tradingSlot(qint64 minute, const ZRTradingHours &hours)
{
    if (minute >= hours.morningStart && minute <= hours.morningEnd)
        return int(minute - hours.morningStart);
    // The afternoon follows the morning without a slot for the break. With 570 to 690 and 780 to
    // 900, 11:30 is slot 120, 13:00 is 690 - 570 + 1 = 121, and 12:00 gets -1.
    if (hours.afternoonStart > 0 && minute >= hours.afternoonStart && minute <= hours.afternoonEnd)
        return int(hours.morningEnd - hours.morningStart + 1 + minute - hours.afternoonStart);
    return -1;
}

// Ranges include both ends, so neighbouring sections share no minute: 569 is before the open and
// 570 in it. An empty list makes minuteInSession accept every time of day, which is what the
// all-day section and codes outside the US get.
MinuteRanges sessionRanges(bool isUs, int section, const ZRTradingHours &hours)
{
    if (!isUs)
        return {};
    switch (section) {
    case kIntraday: {
        MinuteRanges ranges;
        if (hours.morningStart < hours.morningEnd)
            ranges.append({hours.morningStart, hours.morningEnd});
        if (hours.afternoonStart < hours.afternoonEnd)
            ranges.append({hours.afternoonStart, hours.afternoonEnd});
        return ranges;
    }
    case kPreMarket:
        return {{240, 569}};
    case kPostMarket:
        return {{961, 1199}};
    case kNight:
        // Two ranges, because the night passes midnight and minutes of the day start again at 0.
        return {{1200, 1439}, {0, 239}};
    default:
        return {};
    }
}

std::optional<StartBoundary> sessionStartBoundary(bool isUs, int section)
{
    if (!isUs)
        return std::nullopt;
    switch (section) {
    case kIntraday:
        return StartBoundary{570, 0};
    case kPreMarket:
        return StartBoundary{240, 0};
    case kPostMarket:
        return StartBoundary{960, 0};
    case kNight:
    case kAllDay:
        // The offset of -1 puts the start at 20:00 on the calendar day before the trading day.
        return StartBoundary{kTsEveningStart, -1};
    default:
        return std::nullopt;
    }
}

// Moves by calendar days: 20240301 less one day is 20240229. Returns 0 when the date is no
// calendar day or the result leaves the years 1 to 9999; an offset of 0 returns the input
// unchecked.
qint64 shiftDate(qint64 date, qint64 days)
{
    if (days == 0)
        return date;
    const QDate day = tsDateOf(date);
    if (!day.isValid())
        return 0;
    const QDate moved = day.addDays(days);
    return moved.isValid() && tsPackedOf(moved) <= kTsMaxPackedDate && moved.year() > 0 ? tsPackedOf(moved) : 0;
}

// Minutes from 20:00 on belong to the evening before the trading day, unless marked as pre or post
// market. For 20240315 without a preDate, 2030 falls on 20240314 and 130 on 20240315. If the day
// before cannot be worked out, the trading day itself is used.
qint64 naturalDateOf(const ZRHistoryMinData &day, const ZRMinuteData &minute)
{
    if (minute.time < 2000 || minute.period == ZRMinutePeriod::Pre || minute.period == ZRMinutePeriod::Post)
        return day.date;
    if (day.preDate > 0)
        return day.preDate;
    const qint64 before = shiftDate(day.date, -1);
    return before != 0 ? before : day.date;
}

namespace {

bool tsIsSorted(const ZRHistoryMinData &day)
{
    for (qsizetype i = 1; i < day.data.size(); ++i) {
        const ZRMinuteData &a = day.data.at(i - 1);
        const ZRMinuteData &b = day.data.at(i);
        // Equal keys count as sorted, so repeated minutes alone do not cause a copy.
        if (TsSortKey{naturalDateOf(day, b), b.time} < TsSortKey{naturalDateOf(day, a), a.time})
            return false;
    }
    return true;
}

} // namespace

void sortDayMinutes(ZRHistoryMinData &day)
{
    if (tsIsSorted(day))
        return;
    // Each minute's key once, then a stable sort of the keys with their places.
    std::vector<std::pair<TsSortKey, qsizetype>> keyed;
    keyed.reserve(size_t(day.data.size()));
    for (qsizetype i = 0; i < day.data.size(); ++i)
        keyed.push_back({TsSortKey{naturalDateOf(day, day.data.at(i)), day.data.at(i).time}, i});
    // Stable, so two records of the same minute keep the order they came in.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<ZRMinuteData> sorted;
    sorted.reserve(day.data.size());
    for (const auto &entry : keyed)
        sorted.append(day.data.at(entry.second));
    day.data = std::move(sorted);
}

bool minuteInSession(const ZRMinuteData &minute, const MinuteRanges &ranges, bool isUs, int section)
{
    const int period = int(minute.period);
    // A US record marked as pre-market, post-market or night is refused by any other of these
    // three sections, even if its time would fit. Other marks are left to the time ranges. The
    // test compares period and section numbers directly, so the two numberings must stay aligned.
    if (isUs && section >= kPreMarket && section <= kNight && period >= kPreMarket && period <= kNight
        && period != section)
        return false;
    if (ranges.isEmpty())
        return true;
    const qint64 minuteOfTheDay = minuteOfDay(minute.time);
    return std::any_of(ranges.cbegin(), ranges.cend(),
                       [minuteOfTheDay](const std::pair<int, int> &r) { return tsWithin(minuteOfTheDay, r); });
}

int countSessionMinutes(const ZRHistoryMinData &day, const MinuteRanges &ranges, bool isUs, int section)
{
    return int(std::count_if(day.data.cbegin(), day.data.cend(), [&](const ZRMinuteData &m) {
        return minuteInSession(m, ranges, isUs, section);
    }));
}

// An unknown clock, a code outside the US or a section without a boundary counts as started, so
// missing information does not hide data. The night of 20240315 starts on 20240314: at minute 1199
// of that date the result is false, at 1200 true.
bool isDayStarted(qint64 tradingDate, bool isUs, int section, NewYorkNow now)
{
    if (!isUs || now.date <= 0)
        return true;
    const std::optional<StartBoundary> boundary = sessionStartBoundary(isUs, section);
    if (!boundary)
        return true;
    // A date that is no calendar day never holds a day back (shiftDate keeps
    // it as it is for an offset of 0).
    const qint64 start = shiftDate(tradingDate, boundary->dayOffset);
    if (!tsDateOf(start).isValid())
        return true;
    if (start == now.date)
        return now.minute >= boundary->minute;
    return start < now.date;
}

qint64 msUntilSessionStart(qint64 tradingDate, bool isUs, int section, NewYorkNow now)
{
    if (!isUs || now.date <= 0)
        return 0;
    const std::optional<StartBoundary> boundary = sessionStartBoundary(isUs, section);
    if (!boundary)
        return 0;
    const QDate start = tsDateOf(shiftDate(tradingDate, boundary->dayOffset));
    const QDate today = tsDateOf(now.date);
    if (!start.isValid() || !today.isValid())
        return 0;
    // Dates are within 0001..9999 and the minute is an int: no overflow.
    const qint64 minutes = today.daysTo(start) * kTsMinutesPerDay + boundary->minute - qint64(now.minute);
    return minutes > 0 ? minutes * 60000 : 0;
}

int gateIntervalMs(qint64 waitMs)
{
    if (waitMs <= 0)
        return int(kTsMinGateMs);
    // A wait of ten hours is cut to six, 21600000 ms, so the caller has to ask again before the
    // start. The upper bound also keeps the value within an int.
    return int(std::clamp(waitMs, kTsMinGateMs, kTsMaxGateMs));
}

// Expects the days from oldest to newest, as both searches run from the end. Several days are
// returned as they are; a single day is chosen by the clock and by the minutes it has for the
// section.
QList<ZRHistoryMinData> pickDays(const QList<ZRHistoryMinData> &cached, int dayCount, const MinuteRanges &ranges,
                                 bool isUs, int section, NewYorkNow now)
{
    if (dayCount >= 2)
        return cached;
    qsizetype started = -1;
    for (qsizetype i = cached.size() - 1; i >= 0; --i) {
        const ZRHistoryMinData &day = cached.at(i);
        if (!day.data.isEmpty() && isDayStarted(day.date, isUs, section, now)) {
            started = i;
            break;
        }
    }
    if (started >= 0 && countSessionMinutes(cached.at(started), ranges, isUs, section) > 0)
        return {cached.at(started)};
    // The newest started day has minutes, but none of this section, so an earlier day that has
    // some is preferred.
    for (qsizetype i = cached.size() - 1; i >= 0; --i) {
        const ZRHistoryMinData &day = cached.at(i);
        if (!isDayStarted(day.date, isUs, section, now))
            continue;
        if (countSessionMinutes(day, ranges, isUs, section) > 0)
            return {day};
    }
    // No started day has minutes of the section. The newest one with data is still returned: it
    // gives no points, but buildSlotTimes can lay out its axis.
    if (started >= 0)
        return {cached.at(started)};
    return {};
}

Series buildSeries(const QList<ZRHistoryMinData> &picked, const ZRSectionSpec &sectionTemplate, const MinuteRanges &ranges,
                   const ZRTradingHours &hours, bool isUs, int section)
{
    Series series;
    // In these sections a minute may fall on the evening before, so its stamp takes the natural
    // date. Elsewhere all minutes are stamped with the trading day.
    const bool eveningRule = isUs && (section == kNight || section == kAllDay);
    const bool sectionIsKind = isUs && section >= kPreMarket && section <= kNight;
    qsizetype total = 0;
    for (const ZRHistoryMinData &day : picked)
        total += day.data.size();
    series.points.reserve(total);
    int dayIndex = 0;
    for (const ZRHistoryMinData &given : picked) {
        // A copy only when the day's minutes are out of order.
        ZRHistoryMinData sorted;
        const ZRHistoryMinData *day = &given;
        if (!tsIsSorted(given)) {
            sorted = given;
            sortDayMinutes(sorted);
            day = &sorted;
        }
        const double preClose = zrScalePrice(day->pClose, day->power);
        for (const ZRMinuteData &m : day->data) {
            if (!minuteInSession(m, ranges, isUs, section))
                continue;
            const int kind = sectionIsKind ? section : int(m.period);
            // A section opens at the first kept minute of a new day or kind, so none is ever
            // empty. In the three extended US sections the kind is fixed, and marks that differ
            // between minutes do not split the run.
            if (series.sections.isEmpty() || series.sections.last().date != day->date
                || series.sections.last().period != kind) {
                ZRTimeShareSection run;
                run.period = kind;
                run.date = day->date;
                run.preClose = preClose;
                run.first = int(series.points.size());
                run.valid = true;
                series.sections.append(run);
            }
            const qint64 date = eveningRule ? naturalDateOf(*day, m) : day->date;
            const bool previousEvening = eveningRule && date != day->date;

            ZRTimeSharePoint point;
            point.time = tsStamp(date, m.time);
            point.price = zrScalePrice(m.price, day->power);
            point.volume = double(m.vol);
            point.amount = zrScalePrice(m.turnover, day->power);
            // An average sent with one decimal more than the price.
            const bool finerAverage = m.avg > 0 && m.price > 0 && double(m.avg) / double(m.price) > 5
                                      && double(m.avg) / double(m.price) <= 100;
            // With power 2, a price of 1234 and an average of 12345 have a ratio of about 10, so
            // the average is read with power 3: 12.345 beside 12.34. A ratio up to 5 or above 100
            // keeps the day's own power. The test against the largest int keeps power + 1 from
            // overflowing.
            point.avgPrice = zrScalePrice(m.avg, finerAverage && day->power < std::numeric_limits<int>::max()
                                                     ? day->power + 1
                                                     : day->power);
            if (sectionTemplate.valid) {
                const qint64 u = minuteOfDay(m.time);
                if (sectionTemplate.is24Hour) {
                    // Times outside the template are pulled to its first or last slot, not
                    // dropped.
                    point.slot = tsClampSlot(tsEveningSlot(u, previousEvening), kTsAllDaySlots - 1);
                } else if (sectionTemplate.isNight) {
                    point.slot = tsClampSlot(tsEveningSlot(u, previousEvening), kTsNightSlots - 1);
                } else if (sectionTemplate.hasRange) {
                    point.slot = tsClampSlot(u - sectionTemplate.start, sectionTemplate.end - sectionTemplate.start);
                } else {
                    const int slot = tradingSlot(u, hours);
                    // With 242 slots a day, 09:31 of the second day is 1 + 242 = 243. A minute
                    // outside the trading hours keeps the slot -1.
                    if (slot >= 0)
                        point.slot = int(std::min<qint64>(qint64(slot) + qint64(dayIndex) * hours.slotsPerDay,
                                                          std::numeric_limits<int>::max()));
                }
            }
            series.points.append(point);
            // Moved on with every point, so the end stays inclusive.
            series.sections.last().last = int(series.points.size() - 1);
        }
        // Counts days without a kept minute too, to agree with picked.at(j / perDay) in
        // buildSlotTimes.
        ++dayIndex;
    }
    return series;
}

SlotTimes buildSlotTimes(const QList<ZRHistoryMinData> &picked, const ZRSectionSpec &sectionTemplate,
                         const ZRTradingHours &hours)
{
    SlotTimes slots;
    if (!sectionTemplate.valid || picked.isEmpty())
        return slots;
    const ZRHistoryMinData &first = picked.first();
    const qint64 day = first.date;
    if (sectionTemplate.isNight || sectionTemplate.is24Hour) {
        slots.count = sectionTemplate.isNight ? kTsNightSlots : kTsAllDaySlots;
        // Prefers preDate as naturalDateOf does, so the evening slots carry the same dates as the
        // points placed on them.
        const qint64 evening = first.preDate > 0 ? first.preDate : shiftDate(day, -1);
        slots.times.reserve(slots.count);
        for (int i = 0; i < slots.count; ++i) {
            // The reverse of tsEveningSlot: slot 0 is 20:00 of the evening, slot 239 is 23:59,
            // slot 240 is 00:00 of the trading day and slot 300 is 01:00.
            slots.times.append(i < kTsEveningSlots ? tsStamp(evening, hhmmOf(kTsEveningStart + i))
                                                   : tsStamp(day, hhmmOf(i - kTsEveningSlots)));
        }
        return slots;
    }
    if (sectionTemplate.hasRange) {
        slots.count = sectionTemplate.end - sectionTemplate.start + 1;
        slots.times.reserve(slots.count);
        for (int j = 0; j < slots.count; ++j)
            slots.times.append(tsStamp(day, hhmmOf(sectionTemplate.start + j)));
        return slots;
    }
    const int perDay = hours.slotsPerDay;
    if (perDay <= 0)
        return slots;
    // Computed in 64 bits and cut to the int range, as the product of days and slots could exceed
    // it.
    slots.count = int(std::min<qint64>(qint64(perDay) * picked.size(), std::numeric_limits<int>::max()));
    slots.times.reserve(slots.count);
    const int morningSlots = hours.morningEnd - hours.morningStart + 1;
    for (int j = 0; j < slots.count; ++j) {
        const qint64 date = picked.at(j / perDay).date;
        // For 242 slots a day, slot 363 is place 121 of the second day. That is just past the 121
        // morning slots, so it becomes minute 780, 13:00.
        const int l = j % perDay;
        qint64 minute = -1;
        if (l < morningSlots)
            minute = hours.morningStart + l;
        else if (hours.afternoonStart > 0 && l - morningSlots <= hours.afternoonEnd - hours.afternoonStart)
            minute = hours.afternoonStart + (l - morningSlots);
        // A place beyond both periods gets the day with time 0000.
        slots.times.append(minute >= 0 ? tsStamp(date, hhmmOf(minute)) : tsStamp(date, 0));
    }
    return slots;
}

namespace {

bool tsSameValue(double a, double b)
{
    // NaN is unequal to itself, so without the second test a series holding one would differ from
    // its own copy.
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

// Compares times and values in order; the slots take no part. The size check comes first, so the
// index is valid in both lists.
bool samePoints(const QList<ZRTimeSharePoint> &a, const QList<ZRTimeSharePoint> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const ZRTimeSharePoint &p = a.at(i);
        const ZRTimeSharePoint &q = b.at(i);
        if (p.time != q.time || !tsSameValue(p.price, q.price) || !tsSameValue(p.avgPrice, q.avgPrice)
            || !tsSameValue(p.volume, q.volume) || !tsSameValue(p.amount, q.amount))
            return false;
    }
    return true;
}

NewYorkNow newYorkNowAt(qint64 msecsSinceEpoch)
{
    // Built once, on the first call, and then reused.
    static const QTimeZone newYork(QByteArrayLiteral("America/New_York"));
    if (!newYork.isValid())
        return {};
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, newYork);
    if (!local.isValid())
        return {};
    // The zone's rules cover daylight saving: 13:30 UTC is 09:30, minute 570, in July but 08:30,
    // minute 510, in January. Seconds are dropped.
    return {tsPackedOf(local.date()), local.time().hour() * 60 + local.time().minute()};
}

} // namespace zrtimeshare
