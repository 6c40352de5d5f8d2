/*
 * Checks the functions that turn cached minute days into chart data: which days to show, the date
 * of a minute, the slot grid, the points and sections on it, and the wait for a session. Times are
 * HHmm numbers and dates yyyyMMdd numbers; a slot is an index into the grid, or -1 for a minute
 * outside it. A section's template and minute ranges both feed the series, and the same template
 * has to build the grid, or slots and times would not match. Clocks are passed in as plain values.
 */
#include "ZRUIKit/Chart/ZRTimeShareSeries.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zrtimeshare;

namespace {

// The defaults make {930} a regular minute at raw price 1000, so a test writes out just what it is
// about.
struct Minute
{
    qint64 time;
    qint64 price = 1000;
    ZRMinutePeriod period = ZRMinutePeriod::Intraday;
};

// Night minutes fall on the evening of `preDate`; 0 means not given, and the calendar day before
// is taken instead. The minutes stay in the order listed.
ZRHistoryMinData tsDay(qint64 date, std::initializer_list<Minute> minutes, qint64 preDate = 0, int power = 3)
{
    ZRHistoryMinData day;
    day.date = date;
    day.preDate = preDate;
    day.pClose = 990;
    day.power = power;
    for (const Minute &m : minutes) {
        ZRMinuteData point;
        point.time = m.time;
        point.price = m.price;
        point.avg = m.price;
        point.vol = 100;
        point.turnover = m.price * 100;
        point.period = m.period;
        day.data.append(point);
    }
    return day;
}

struct Built
{
    Series series;
    SlotTimes slots;
};

// From two days up the ranges are those of the regular session whatever `section` says, while the
// template still comes from `section`. Series and grid share that template, which lets a point's
// slot index into `slots.times`.
Built buildFor(const QString &code, int section, const QList<ZRHistoryMinData> &days)
{
    const bool isUs = code.startsWith(QLatin1StringView("us"));
    const ZRTradingHours hours = tradingHours(code);
    const int effective = days.size() >= 2 ? kIntraday : section;
    const MinuteRanges ranges = sessionRanges(isUs, effective, hours);
    const ZRSectionSpec sectionTemplate = sectionSpec(code, section);
    return {buildSeries(days, sectionTemplate, ranges, hours, isUs, section), buildSlotTimes(days, sectionTemplate, hours)};
}

} // namespace

TEST(TimeShareSeries, SlotTablesOfEveryMarketAndSection)
{
    // Counts include both ends: the mainland's 09:30-11:30 and 13:00-15:00 give 121 + 121 = 242.
    // Slots 150 and 151 straddle Hong Kong's lunch break, where 13:00 directly follows 12:00. A
    // night grid starts at 20:00 on `preDate` and has 480 minutes plus one. A section the market
    // lacks, or an unknown one, has an empty grid.
    const struct
    {
        const char *code;
        int section;
        int days;
        int slotCount;
        qint64 firstSlot;
        qint64 lastSlot;
        qint64 slot150;
        qint64 slot151;
        bool crossesMidnight;
    } cases[] = {
        {"hk00700", 0, 1, 332, 202612160930, 202612161600, 202612161200, 202612161300, false},
        {"cn600000", 0, 1, 242, 202612160930, 202612161500, 202612161329, 202612161330, false},
        // Mainland codes use the mainland's hours too.
        {"sh600000", 0, 1, 242, 202612160930, 202612161500, 202612161329, 202612161330, false},
        {"sz000001", 0, 1, 242, 202612160930, 202612161500, 202612161329, 202612161330, false},
        {"usAAPL", 0, 1, 391, 202612160930, 202612161600, 202612161200, 202612161201, false},
        {"usAAPL", 1, 1, 331, 202612160400, 202612160930, 202612160630, 202612160631, false},
        {"usAAPL", 2, 1, 240, 202612161601, 202612162000, 202612161831, 202612161832, false},
        {"usAAPL", 3, 1, 481, 202612152000, 202612160400, 202612152230, 202612152231, true},
        {"usAAPL", 4, 1, 1441, 202612152000, 202612162000, 202612152230, 202612152231, true},
        {"hk00700", 0, 2, 664, 202612160930, 202612171600, 202612161200, 202612161300, false},
        {"hk00700", 1, 1, 0, 0, 0, 0, 0, false},
        {"usAAPL", 7, 1, 0, 0, 0, 0, 0, false},
    };
    for (const auto &c : cases) {
        QList<ZRHistoryMinData> days{tsDay(20261216, {{1000}}, 20261215)};
        if (c.days == 2)
            days.append(tsDay(20261217, {{1000}}, 20261216));
        const ZRSectionSpec sectionTemplate = sectionSpec(QString::fromLatin1(c.code), c.section);
        const SlotTimes slots = buildSlotTimes(days, sectionTemplate, tradingHours(QString::fromLatin1(c.code)));
        SCOPED_TRACE(testing::Message() << c.code << " section " << c.section);
        EXPECT_EQ(slots.count, c.slotCount);
        EXPECT_EQ(sectionTemplate.crossesMidnight, c.crossesMidnight);
        ASSERT_EQ(slots.times.size(), c.slotCount);
        if (c.slotCount == 0)
            continue;
        EXPECT_EQ(slots.times.constFirst(), c.firstSlot);
        EXPECT_EQ(slots.times.constLast(), c.lastSlot);
        EXPECT_EQ(slots.times[150], c.slot150);
        EXPECT_EQ(slots.times[151], c.slot151);
    }
}

TEST(TimeShareSeries, SlotsOfMinutes)
{
    const QString hk = QStringLiteral("hk00700");
    const QString us = QStringLiteral("usAAPL");
    // Two Hong Kong days: 13:05 is 156, then 488; the lunch break has none.
    const Built two = buildFor(hk, kIntraday,
                               {tsDay(20261215, {{930}, {1305}, {1230}}), tsDay(20261216, {{1305}, {1230}, {1600}})});
    QList<int> slots;
    for (const ZRTimeSharePoint &p : two.series.points)
        slots.append(p.slot);
    // Points come sorted by time though 12:30 was listed last on the first day, and a minute in
    // the break stays as a point. 13:05 is 151 + 5 = 156, a day later 332 + 156 = 488; 16:00 ends
    // the grid at 663.
    EXPECT_EQ(slots, (QList<int>{0, -1, 156, -1, 488, 663}));
    ASSERT_EQ(two.series.sections.size(), 2);
    // `first` and `last` are inclusive indexes into the one list of points of both days, and
    // points without a slot count too.
    EXPECT_EQ(two.series.sections[1].first, 3);
    EXPECT_EQ(two.series.sections[1].last, 5);

    // Night: minutes from 20:00 belong to the evening before ("preDate"); the
    // section's ranges end at 03:59, the template's slots at 04:00.
    const QList<ZRHistoryMinData> nightDay{tsDay(20261216,
                                                 {{359, 1, ZRMinutePeriod::Night},
                                                  {2000, 1, ZRMinutePeriod::Night},
                                                  {400, 1, ZRMinutePeriod::Night}},
                                                 20261214)};
    // Empty ranges let all three minutes through, so 04:00 is kept here, at slot 480.
    const Series night =
        buildSeries(nightDay, sectionSpec(us, kNight), {}, tradingHours(us), true, kNight);
    ASSERT_EQ(night.points.size(), 3);
    // 20:00 takes its date from `preDate`, not from the calendar day before, and so sorts ahead of
    // 03:59 although it was listed after it.
    EXPECT_EQ(night.points[0].time, 202612142000);
    EXPECT_EQ(night.points[0].slot, 0);
    EXPECT_EQ(night.points[1].time, 202612160359);
    EXPECT_EQ(night.points[1].slot, 479);
    EXPECT_EQ(night.points[2].slot, 480);
    // With the section's own ranges 04:00 drops out, as they end one minute before the grid does.
    EXPECT_EQ(buildFor(us, kNight, nightDay).series.points.size(), 2);

    // 24 hours: 20:00 of the trading day (post-market) is the last slot.
    const Built allDay = buildFor(us, kAllDay,
                                  {tsDay(20261216, {{2000, 1, ZRMinutePeriod::Night},
                                                    {930, 1},
                                                    {2000, 1, ZRMinutePeriod::Post}},
                                         20261215)});
    ASSERT_EQ(allDay.series.points.size(), 3);
    EXPECT_EQ(allDay.series.points[0].slot, 0);
    // Midnight is 240 slots after 20:00, so 09:30 is 240 + 570 = 810 and 20:00 of the day itself
    // 240 + 1200 = 1440. The period tells the two 20:00 minutes apart.
    EXPECT_EQ(allDay.series.points[1].slot, 810);
    EXPECT_EQ(allDay.series.points[2].slot, 1440);
    EXPECT_EQ(allDay.series.points[2].time, 202612162000);
    EXPECT_EQ(allDay.series.sections.size(), 3);

    // Pre-market keeps its own and intraday-marked minutes within 04:00-09:29.
    const Built pre = buildFor(us, kPreMarket,
                               {tsDay(20261216, {{400, 1, ZRMinutePeriod::Pre},
                                                 {500, 1, ZRMinutePeriod::Post},
                                                 {600, 1, ZRMinutePeriod::Night},
                                                 {700, 1},
                                                 {930, 1}})});
    // 05:00 and 06:00 go because of their period, 09:30 because of its time. 07:00 stays at slot 3
    // * 60 = 180, in a section labelled pre-market.
    ASSERT_EQ(pre.series.points.size(), 2);
    EXPECT_EQ(pre.series.points[0].slot, 0);
    EXPECT_EQ(pre.series.points[1].slot, 180);
    ASSERT_EQ(pre.series.sections.size(), 1);
    EXPECT_EQ(pre.series.sections[0].period, kPreMarket);
}

TEST(TimeShareSeries, ScalesPricesAndBringsAFinerAverageBack)
{
    ZRHistoryMinData day = tsDay(20261216, {{930, 123}}, 0, 1);
    // The average has one digit more than the price, 1234 beside 123. Scaled like the price it
    // would be 123.4, ten times too high, so it has to come out as 12.34. Turnover follows the
    // price's power; volume is not scaled.
    day.data[0].avg = 1234;
    day.data[0].turnover = 4567;
    day.data[0].vol = 89;
    const Built built = buildFor(QStringLiteral("hk00700"), kIntraday, {day});
    ASSERT_EQ(built.series.points.size(), 1);
    const ZRTimeSharePoint &p = built.series.points[0];
    EXPECT_DOUBLE_EQ(p.price, 12.3);
    EXPECT_DOUBLE_EQ(p.avgPrice, 12.34);
    EXPECT_DOUBLE_EQ(p.amount, 456.7);
    EXPECT_DOUBLE_EQ(p.volume, 89.0);
    EXPECT_DOUBLE_EQ(built.series.sections[0].preClose, 99.0);

    // A power of zero or below leaves the raw value as it is.
    EXPECT_DOUBLE_EQ(zrScalePrice(1234, 0), 1234.0);
    EXPECT_DOUBLE_EQ(zrScalePrice(1234, -5), 1234.0);
    EXPECT_DOUBLE_EQ(zrScalePrice(1234, 2), 12.34);
    EXPECT_DOUBLE_EQ(zrScalePrice(1234, 4), 0.1234);
    EXPECT_TRUE(std::isfinite(zrScalePrice(std::numeric_limits<qint64>::max(), 400)));
}

TEST(TimeShareSeries, DatesOfMinutes)
{
    EXPECT_EQ(shiftDate(20250301, -1), 20250228);
    EXPECT_EQ(shiftDate(20241231, 1), 20250101);
    // A shift of 0 returns the date unchecked, even 30 February. With a real shift, a date that
    // does not exist, a result past 99991231 or a negative date gives 0.
    EXPECT_EQ(shiftDate(20250230, 0), 20250230);
    EXPECT_EQ(shiftDate(20250230, 1), 0);
    EXPECT_EQ(shiftDate(99991231, 1), 0);
    EXPECT_EQ(shiftDate(-20250101, -1), 0);

    ZRMinuteData night;
    night.time = 2030;
    night.period = ZRMinutePeriod::Night;
    // 20:30 at night belongs to the evening before: the calendar day before, or `preDate` if
    // given, here the Friday before a Monday. Month 13 has no day before, so that date stays as it
    // is. Marked post-market, the same time keeps the day's own date.
    EXPECT_EQ(naturalDateOf(tsDay(20250301, {}), night), 20250228);
    EXPECT_EQ(naturalDateOf(tsDay(20250303, {}, 20250228), night), 20250228);
    EXPECT_EQ(naturalDateOf(tsDay(20251399, {}), night), 20251399);
    night.period = ZRMinutePeriod::Post;
    EXPECT_EQ(naturalDateOf(tsDay(20250301, {}), night), 20250301);

    // Prices serve as labels to read the order back: 20:00, 21:00, 00:30, 01:00. The evening leads
    // because it belongs to the day before, and 20:00 does so although it is marked intraday.
    ZRHistoryMinData day = tsDay(20250303, {{100, 1}, {2100, 2, ZRMinutePeriod::Night}, {2000, 3}, {30, 4}}, 20250228);
    sortDayMinutes(day);
    QList<qint64> prices;
    for (const ZRMinuteData &m : day.data)
        prices.append(m.price);
    EXPECT_EQ(prices, (QList<qint64>{3, 2, 4, 1}));
}

TEST(TimeShareSeries, StartOfSectionsInNewYork)
{
    // Pre-market starts at 04:00, the regular session at 09:30, post-market at 16:00, and the
    // night of a day at 20:00 the evening before. From midnight on the 16th to the open on the
    // 18th is two days plus 570 minutes. A clock with date 0 counts the day as started.
    const struct
    {
        qint64 date;
        int section;
        NewYorkNow now;
        bool started;
        qint64 waitMs;
    } cases[] = {
        {20261216, kIntraday, {20261216, 8 * 60}, false, 5400000},
        {20261216, kIntraday, {20261216, 9 * 60 + 30}, true, 0},
        {20261216, kPreMarket, {20261216, 3 * 60}, false, 3600000},
        {20261216, kPostMarket, {20261216, 15 * 60 + 59}, false, 60000},
        {20261217, kNight, {20261216, 19 * 60 + 59}, false, 60000},
        {20261217, kNight, {20261216, 20 * 60}, true, 0},
        {20261218, kIntraday, {20261216, 0}, false, 2 * 1440 * 60000LL + 570 * 60000LL},
        {20261215, kIntraday, {20261216, 0}, true, 0},
        {20261216, kIntraday, {0, 0}, true, 0},
        // No calendar day: started, never waited for.
        {20261399, kIntraday, {20261216, 0}, true, 0},
        {20261399, kNight, {20261216, 0}, true, 0},
        {99991231, kIntraday, {10101, 0}, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.date << " section " << c.section << " at " << c.now.date << " "
                                        << c.now.minute);
        EXPECT_EQ(isDayStarted(c.date, true, c.section, c.now), c.started);
        // The wait across nearly 9999 years is checked below as positive, not against the table.
        if (c.date != 99991231)
            EXPECT_EQ(msUntilSessionStart(c.date, true, c.section, c.now), c.waitMs);
        // The second argument says whether the market is a US one; without it there is no gate and
        // no wait.
        EXPECT_TRUE(isDayStarted(c.date, false, c.section, c.now));
        EXPECT_EQ(msUntilSessionStart(c.date, false, c.section, c.now), 0);
    }
    // Year 1 to year 9999 still fits.
    EXPECT_GT(msUntilSessionStart(99991231, true, kIntraday, {10101, 0}), 0);
    // The wait is clamped to between one second and six hours. The floor keeps a zero or negative
    // wait from firing the timer in a tight loop, and the cap keeps a huge one within the timer's
    // integer interval.
    EXPECT_EQ(gateIntervalMs(0), 1000);
    EXPECT_EQ(gateIntervalMs(-7), 1000);
    EXPECT_EQ(gateIntervalMs(400), 1000);
    EXPECT_EQ(gateIntervalMs(60000), 60000);
    EXPECT_EQ(gateIntervalMs(std::numeric_limits<qint64>::max()), 21600000);
}

TEST(TimeShareSeries, NewYorkNowAcrossItsClockChanges)
{
    const auto at = [](int year, int month, int day, int hour, int minute) {
        // Built in UTC, so the instants do not depend on the zone of the machine that runs the
        // test.
        return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toMSecsSinceEpoch();
    };
    // `minute` is what the wall clock shows, not the time since midnight: 13:30 UTC on 10 March is
    // 8.5 hours after New York's midnight but reads 09:30, so 570. In autumn it even steps back,
    // from 119 to 60, with the date unchanged.
    const struct
    {
        qint64 utcMs;
        qint64 date;
        int minute;
    } cases[] = {
        // Spring: 01:59 EST is followed by 03:00 EDT.
        {at(2024, 3, 10, 6, 59), 20240310, 1 * 60 + 59},
        {at(2024, 3, 10, 7, 0), 20240310, 3 * 60},
        {at(2024, 3, 10, 13, 30), 20240310, 9 * 60 + 30},
        // Autumn: 01:59 EDT is followed by 01:00 EST.
        {at(2024, 11, 3, 5, 59), 20241103, 1 * 60 + 59},
        {at(2024, 11, 3, 6, 0), 20241103, 1 * 60},
        {at(2024, 11, 3, 14, 30), 20241103, 9 * 60 + 30},
        // Late evening in New York is the next day in UTC.
        {at(2024, 11, 4, 4, 59), 20241103, 23 * 60 + 59},
        {at(2024, 11, 4, 5, 0), 20241104, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.utcMs);
        const NewYorkNow now = newYorkNowAt(c.utcMs);
        EXPECT_EQ(now.date, c.date);
        EXPECT_EQ(now.minute, c.minute);
    }
}

TEST(TimeShareSeries, PicksTheDaysToShow)
{
    const QString us = QStringLiteral("usAAPL");
    const ZRHistoryMinData yesterday = tsDay(20261215, {{930}, {1000}});
    const ZRHistoryMinData todayPre = tsDay(20261216, {{400, 1, ZRMinutePeriod::Pre}});
    const ZRHistoryMinData todayOpen = tsDay(20261216, {{400, 1, ZRMinutePeriod::Pre}, {930, 2}});
    const ZRHistoryMinData empty = tsDay(20261217, {});
    const NewYorkNow at8{20261216, 8 * 60};
    const NewYorkNow at930{20261216, 9 * 60 + 30};
    const ZRTradingHours hours = tradingHours(us);
    const MinuteRanges intraday = sessionRanges(true, kIntraday, hours);
    const MinuteRanges pre = sessionRanges(true, kPreMarket, hours);
    // For one day, the newest day that has started and has a minute in the ranges wins. At 08:00
    // today's regular session has not begun, and at 09:30 today still needs a regular minute, so
    // both can give yesterday. If no day qualifies, as in the last row, the newest is shown rather
    // than nothing. Two days come back in cache order, past the gate.
    const struct
    {
        const char *name;
        QList<ZRHistoryMinData> cached;
        int dayCount;
        MinuteRanges ranges;
        int section;
        NewYorkNow now;
        QList<qint64> expected;
    } cases[] = {
        {"before the open: yesterday", {yesterday, todayPre}, 1, intraday, kIntraday, at8, {20261215}},
        {"open: today", {yesterday, todayOpen}, 1, intraday, kIntraday, at930, {20261216}},
        {"open without a regular minute yet", {yesterday, todayPre}, 1, intraday, kIntraday, at930, {20261215}},
        {"pre-market has begun", {yesterday, todayPre}, 1, pre, kPreMarket, at8, {20261216}},
        {"days without minutes skipped", {yesterday, empty}, 1, intraday, kIntraday, at930, {20261215}},
        {"no zone: newest", {yesterday, todayOpen}, 1, intraday, kIntraday, {}, {20261216}},
        {"two days as cached", {todayPre, yesterday}, 2, {}, kIntraday, at8, {20261216, 20261215}},
        {"nothing cached", {}, 1, intraday, kIntraday, at930, {}},
        {"only days without the section", {todayPre}, 1, intraday, kIntraday, at930, {20261216}},
    };
    for (const auto &c : cases) {
        QList<qint64> got;
        for (const ZRHistoryMinData &d : pickDays(c.cached, c.dayCount, c.ranges, true, c.section, c.now))
            got.append(d.date);
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // Another market is never held back.
    EXPECT_EQ(pickDays({yesterday, todayPre}, 1, {}, false, kIntraday, at8).constFirst().date, 20261216);
}

TEST(TimeShareSeries, TopicsAndNames)
{
    // Several days use the regular topic, and so does an unknown section; pre-market and
    // post-market share one.
    EXPECT_EQ(topicsFor(kIntraday, 3), QStringList{QStringLiteral("min")});
    EXPECT_EQ(topicsFor(kPreMarket, 1), QStringList{QStringLiteral("pmin")});
    EXPECT_EQ(topicsFor(kPostMarket, 1), QStringList{QStringLiteral("pmin")});
    EXPECT_EQ(topicsFor(kNight, 1), QStringList{QStringLiteral("min_nt")});
    EXPECT_EQ(topicsFor(kAllDay, 1),
              (QStringList{QStringLiteral("pmin"), QStringLiteral("min"), QStringLiteral("min_nt")}));
    EXPECT_EQ(topicsFor(9, 1), QStringList{QStringLiteral("min")});
    // The position is the section's number. 5 is past the last one and, like -1, gives an empty
    // name.
    const char *names[] = {"intraday", "pre", "post", "nt", "24H", ""};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(zrSectionName(i).toStdString(), names[i]);
    EXPECT_EQ(zrSectionName(-1), QString());
    EXPECT_EQ(minuteOfDay(1305), 785);
    EXPECT_EQ(hhmmOf(785), 1305);
}

TEST(TimeShareSeries, OutsideMinutesStayBounded)
{
    const QString us = QStringLiteral("usAAPL");
    // Both ends of the integer range and impossible clock times go through the HHmm split and the
    // price scaling at once, with a power far beyond what a double can hold.
    ZRHistoryMinData day = tsDay(20261216, {{9999}, {-9999}, {std::numeric_limits<qint64>::max()},
                                            {std::numeric_limits<qint64>::min()}, {2400}},
                                 0, 400);
    day.pClose = std::numeric_limits<qint64>::min();
    for (const int section : {kIntraday, kPreMarket, kPostMarket, kNight, kAllDay}) {
        const Built built = buildFor(us, section, {day});
        // A point with no place in the grid has to say -1, as a slot above the last index would
        // read past the end of `slots.times`.
        const int last = built.slots.count > 0 ? built.slots.count - 1 : std::numeric_limits<int>::max();
        for (const ZRTimeSharePoint &p : built.series.points)
            EXPECT_TRUE(p.slot == -1 || (p.slot >= 0 && p.slot <= last)) << section << " " << p.slot;
    }
    ZRHistoryMinData badDate = tsDay(99999999, {{2100, 1, ZRMinutePeriod::Night}}, -1);
    const Built built = buildFor(us, kNight, {badDate});
    // The grid's size comes from the template, 20:00 to 04:00, so it holds even for a date that is
    // no calendar day.
    EXPECT_EQ(built.slots.count, 481);
}
