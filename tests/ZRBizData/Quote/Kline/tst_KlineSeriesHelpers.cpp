#include "ZRBizData/Quote/Kline/ZRKlineMerge.h"
#include "ZRBizData/Quote/Kline/ZRKlinePlan.h"
#include "ZRBizData/Quote/Kline/ZRKlineTime.h"
#include "ZRBizData/Quote/Kline/ZRKlineTypeNames.h"
#include "common/ZRPinnedTimeZone.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <ctime>
#include <limits>

namespace {

using zrtest::PinnedTimeZone;

ZRKlineItem bar(qint64 time, qint64 close = 0)
{
    ZRKlineItem item;
    item.time = time;
    item.close = close;
    return item;
}

// Bars with the times first, first + 1, ... (close = time unless given).
QList<ZRKlineItem> bars(qint64 first, qint64 count, qint64 close = -1)
{
    QList<ZRKlineItem> list;
    for (qint64 t = first; t < first + count; ++t)
        list.append(bar(t, close < 0 ? t : close));
    return list;
}

QList<qint64> timesOf(const QList<ZRKlineItem> &list)
{
    QList<qint64> times;
    for (const ZRKlineItem &item : list)
        times.append(item.time);
    return times;
}

} // namespace

TEST(KlineTime, FormsInAPinnedZone)
{
    const PinnedTimeZone zone("CST-8"); // UTC+8 all year
    struct Case
    {
        qint64 raw;
        qint64 ms;
    };
    const Case cases[] = {
        {0, 0},
        {-1, 0},
        {std::numeric_limits<qint64>::min(), 0},
        {1704159000123, 1704159000123},      // 13 digits: ms as is
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
        {1704159000, 1704159000000},         // 10 digits: seconds
        {99999999999, 99999999999000},       // 11 digits: still seconds
        {20240102, 1704124800000},           // local midnight of 2024-01-02
        {202401020930, 1704159000000},       // 2024-01-02 09:30 local
        {202402291200, 1709179200000},       // a leap day
        {20241301, 0},                       // month 13
        {20240132, 0},                       // day 32
        {20230229, 0},                       // no leap day
        {202401022500, 0},                   // hour 25
        {202401020960, 0},                   // minute 60
        {100000000000, 0},                   // 12 digits of month 0
        {999999999, 0},                      // nine digits: year 99999, month 99
        {101, 0},                            // year 0 does not exist
    };
    for (const Case &c : cases)
        EXPECT_EQ(zrNormalizeKlineTime(c.raw), c.ms) << c.raw;
}

TEST(KlineTime, LocalFormsFollowTheZoneAndItsDaylightSaving)
{
    const PinnedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(zrNormalizeKlineTime(20240102), 1704171600000);     // 05:00 UTC in winter
    EXPECT_EQ(zrNormalizeKlineTime(202407011200), 1719849600000); // 16:00 UTC in summer
    // A minute inside the spring-forward gap still gives a time near it.
    const qint64 gap = zrNormalizeKlineTime(202403100230);
    EXPECT_GE(gap, 1710052200000 - 3600000);
    EXPECT_LE(gap, 1710052200000 + 3600000);
}

TEST(KlinePlan, CasesOfTheFirstFetch)
{
    const qint64 now = 1704159000; // seconds
    const qint64 hourAgo = now - 3600;
    struct Case
    {
        const char *what;
        bool present;
        qint64 savedAt;
        qint64 lastBar;
        ZRKlineType type;
        qint64 nowSec;
        int pollNum;
        int kind;
        int num;
    };
    const Case cases[] = {
        {"no record", false, hourAgo, (now - 60) * 1000, ZRKlineType::Min1, now, 10, 2, 500},
        {"never saved", true, 0, (now - 60) * 1000, ZRKlineType::Min1, now, 10, 2, 500},
        {"saved a day ago", true, now - 86400, (now - 60) * 1000, ZRKlineType::Min1, now, 10, 2, 500},
        {"saved just under a day ago", true, now - 86399, (now - 60) * 1000, ZRKlineType::Min1, now, 10, 1, 11},
        {"last min1 bar 30 minutes old", true, hourAgo, (now - 1800) * 1000, ZRKlineType::Min1, now, 10, 1, 40},
        {"same in seconds form", true, hourAgo, now - 1800, ZRKlineType::Min1, now, 10, 1, 40},
        {"min5, 30 minutes", true, hourAgo, (now - 1800) * 1000, ZRKlineType::Min5, now, 10, 1, 16},
        {"day bar from earlier today", true, hourAgo, (now - 3600) * 1000, ZRKlineType::Day, now, 2, 0, 0},
        {"min1 bar 100 days old", true, hourAgo, (now - 100 * 86400) * 1000, ZRKlineType::Min1, now, 10, 1, 500},
        {"less than one bar", true, hourAgo, (now - 59) * 1000, ZRKlineType::Min1, now, 10, 0, 0},
        {"no last bar", true, hourAgo, 0, ZRKlineType::Min1, now, 10, 0, 0},
        {"clock not set", true, 1, (now - 1800) * 1000, ZRKlineType::Min1, 0, 10, 0, 0},
        {"unknown type", true, hourAgo, (now - 1800) * 1000, static_cast<ZRKlineType>(13), now, 10, 0, 0},
        {"unreadable bar time", true, hourAgo, 20241301, ZRKlineType::Day, now, 2, 0, 0},
        {"bar in the future", true, hourAgo, (now + 60) * 1000, ZRKlineType::Min1, now, 10, 0, 0},
        {"poll sum overflows", true, hourAgo, (now - 1800) * 1000, ZRKlineType::Min1, now,
         std::numeric_limits<int>::max() - 5, 1, 500},
        // Times read from a file may be anything; the arithmetic stays defined.
        {"clock at the end of time", true, std::numeric_limits<qint64>::max() - 10, 1, ZRKlineType::Min1,
         std::numeric_limits<qint64>::max(), 10, 0, 0},
        {"clock before the record", true, 5, (now - 1800) * 1000, ZRKlineType::Min1,
         std::numeric_limits<qint64>::min(), 10, 0, 0},
        {"huge gap in ms", true, std::numeric_limits<qint64>::max() - 10, 1000000000000, ZRKlineType::Min1,
         std::numeric_limits<qint64>::max(), 10, 1, 500},
    };
    for (const Case &c : cases) {
        const ZRKlinePlan plan = zrPlanKlineFetch(c.present, c.savedAt, c.lastBar, c.type, c.nowSec, c.pollNum);
        EXPECT_EQ(plan.kind, c.kind) << c.what;
        EXPECT_EQ(plan.num, c.num) << c.what;
    }
}

TEST(KlineMerge, NewerBarsReplaceEqualTimesAndTheNewestThousandStay)
{
    // [t1, t2] + [t2', t3] = [t1, t2', t3]
    QList<ZRKlineItem> base{bar(1, 10), bar(2, 20)};
    zrMergeKlineItems(base, {bar(2, 21), bar(3, 30)});
    ASSERT_EQ(timesOf(base), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(base[1].close, 21);

    // Within one list the later bar of a time wins; the result is sorted.
    QList<ZRKlineItem> unsorted{bar(5, 50), bar(1, 10)};
    zrMergeKlineItems(unsorted, {bar(3, 30), bar(3, 31), bar(1, 11)});
    ASSERT_EQ(timesOf(unsorted), (QList<qint64>{1, 3, 5}));
    EXPECT_EQ(unsorted[0].close, 11);
    EXPECT_EQ(unsorted[1].close, 31);

    // 1000 stored + 5 later: the 5 oldest stored bars drop out.
    QList<ZRKlineItem> full = bars(1, 1000);
    zrMergeKlineItems(full, bars(1001, 5));
    ASSERT_EQ(full.size(), 1000);
    EXPECT_EQ(full.first().time, 6);
    EXPECT_EQ(full.last().time, 1005);

    // Nothing newer: nothing changes, not even the order.
    QList<ZRKlineItem> untouched{bar(2), bar(1)};
    zrMergeKlineItems(untouched, {});
    EXPECT_EQ(timesOf(untouched), (QList<qint64>{2, 1}));
}

TEST(KlineMerge, ReplaceRangeKeepsOlderHistoryAndSkipsBadRanges)
{
    // 800 stored bars, 500 new ones whose span covers the newest 300.
    QList<ZRKlineItem> base = bars(1, 800, 0);
    const QList<ZRKlineItem> newer = bars(501, 500, 1);
    zrReplaceKlineRange(base, newer, newer.first().time, newer.last().time);
    ASSERT_EQ(base.size(), 1000);
    EXPECT_EQ(base[499].time, 500);
    EXPECT_EQ(base[499].close, 0);
    EXPECT_EQ(base[500].time, 501);
    EXPECT_EQ(base[500].close, 1);
    EXPECT_EQ(base.last().time, 1000);

    // Bars beyond the range stay; the result is sorted and trimmed.
    QList<ZRKlineItem> around = bars(1, 10, 0);
    zrReplaceKlineRange(around, {bar(5, 9), bar(4, 9)}, 4, 6);
    EXPECT_EQ(timesOf(around), (QList<qint64>{1, 2, 3, 4, 5, 7, 8, 9, 10}));

    const QList<ZRKlineItem> before = bars(1, 3);
    struct Case
    {
        qint64 from;
        qint64 to;
    };
    for (const Case c : {Case{0, 5}, Case{-3, 5}, Case{6, 5}}) {
        QList<ZRKlineItem> same = before;
        zrReplaceKlineRange(same, {bar(2, 99)}, c.from, c.to);
        EXPECT_EQ(timesOf(same), timesOf(before)) << c.from << ".." << c.to;
        EXPECT_EQ(same[1].close, 2);
    }
}

TEST(KlineMerge, TrimKeepsTheLastThousand)
{
    QList<ZRKlineItem> list = bars(1, 1200);
    zrTrimKlineItems(list);
    ASSERT_EQ(list.size(), kZRKlineMaxBars);
    EXPECT_EQ(list.first().time, 201);
    QList<ZRKlineItem> shorter = bars(1, 999);
    zrTrimKlineItems(shorter);
    EXPECT_EQ(shorter.size(), 999);
}

TEST(KlineNames, TypesAdjustmentsAndBarLengths)
{
    struct Case
    {
        ZRKlineType type;
        const char *name;
        qint64 barMs;
        bool minute;
    };
    const Case cases[] = {
        {ZRKlineType::Day, "day", 86400000, false},         {ZRKlineType::Week, "week", 604800000, false},
        {ZRKlineType::Month, "month", 2592000000, false},   {ZRKlineType::Min1, "min1", 60000, true},
        {ZRKlineType::Min5, "min5", 300000, true},          {ZRKlineType::Min15, "min15", 900000, true},
        {ZRKlineType::Min30, "min30", 1800000, true},       {ZRKlineType::Min60, "min60", 3600000, true},
        {ZRKlineType::Quarter, "quarter", 7862400000, false}, {ZRKlineType::Year, "year", 31536000000, false},
        {ZRKlineType::Min2, "min2", 120000, true},          {ZRKlineType::Min3, "min3", 180000, true},
        {ZRKlineType::Min10, "min10", 600000, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zrKlineTypeName(c.type), QLatin1StringView(c.name));
        EXPECT_EQ(zrKlineTypeFromName(QLatin1StringView(c.name)), c.type) << c.name;
        EXPECT_EQ(zrKlineBarMs(c.type), c.barMs) << c.name;
        EXPECT_EQ(zrKlineIsMinuteType(c.type), c.minute) << c.name;
    }
    for (const qint32 outside : {13, -1, 1000}) {
        EXPECT_EQ(zrKlineTypeName(static_cast<ZRKlineType>(outside)), QStringLiteral("day"));
        EXPECT_EQ(zrKlineBarMs(static_cast<ZRKlineType>(outside)), 0);
        EXPECT_FALSE(zrKlineIsMinuteType(static_cast<ZRKlineType>(outside)));
    }
    for (const char *other : {"Day", "MIN1", "min1 ", "", "minute"})
        EXPECT_EQ(zrKlineTypeFromName(QString::fromLatin1(other)), ZRKlineType::Day) << other;

    EXPECT_EQ(zrKlineAdjustName(ZRAdjustType::None), QStringLiteral("noward"));
    EXPECT_EQ(zrKlineAdjustName(ZRAdjustType::Forward), QStringLiteral("forward"));
    EXPECT_EQ(zrKlineAdjustName(ZRAdjustType::Backward), QStringLiteral("backward"));
    EXPECT_EQ(zrKlineAdjustName(static_cast<ZRAdjustType>(7)), QStringLiteral("noward"));
}
