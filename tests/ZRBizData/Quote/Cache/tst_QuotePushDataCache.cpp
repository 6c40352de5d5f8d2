/*
 * Checks the cache's storage rules by writing through its put, append and merge calls and reading
 * the result back, with no thread but the test's own. The limits come first, then how a day's
 * points are ordered and merged, because the tests of pushed points rely on that order to name the
 * day a point belongs to. The last tests cover the choice between a pushed and a fetched market
 * status, removal, and copies against exclusive updates. Expected log lines are part of the
 * contract: a dropped point has to leave its exact text, and an accepted one has to leave nothing.
 */
#include "QuoteCacheTestSupport.h"

#include <gtest/gtest.h>

using namespace quotecachetest;

namespace {

// The expected log texts further down spell this code out as "code=usAAPL", so a change here must
// be made there too.
const QString kPushCode = QStringLiteral("usAAPL");

// The numeric values of these periods do not follow the trading day. Expected strings show
// Intraday as 0, Pre as 1, Post as 2 and Night as 3, while a day runs night, pre-market, regular,
// after-hours. Sorting by the number alone would therefore put the night last.
constexpr ZRMinutePeriod kNight = ZRMinutePeriod::Night;
constexpr ZRMinutePeriod kPre = ZRMinutePeriod::Pre;
constexpr ZRMinutePeriod kRegular = ZRMinutePeriod::Intraday;
constexpr ZRMinutePeriod kPost = ZRMinutePeriod::Post;

// "time/period" of each point, in order, for compact comparisons.
QStringList pointsOf(const ZRHistoryMinData &d)
{
    QStringList list;
    // The price is left out, so a replaced point gives the same string as the one it replaced.
    // Tests of replacement also have to read data[i].price.
    for (const ZRMinuteData &p : d.data)
        list << QStringLiteral("%1/%2").arg(p.time).arg(qint32(p.period));
    return list;
}

// Counts plain integers with both ends included and no carry at the hour, so from and to must lie
// in the same hour: 2000 to 2059 gives 60 points, but 959 to 1001 would also produce 960 to 999,
// which are no clock times.
QList<ZRMinuteData> points(qint64 from, qint64 to, ZRMinutePeriod period)
{
    QList<ZRMinuteData> list;
    for (qint64 t = from; t <= to; ++t)
        list << point(t, period);
    return list;
}

// Keeps the order of the list, so a comparison checks the sorting of the days as well as which
// ones are there.
QList<qint64> datesOf(const QList<ZRHistoryMinData> &days)
{
    QList<qint64> dates;
    for (const ZRHistoryMinData &d : days)
        dates << d.date;
    return dates;
}

// GoogleTest builds a new fixture for each test, so no data passes from one test to the next. The
// log is declared before the cache and so is built first and destroyed last.
struct PushDataCacheTest : ::testing::Test
{
    ZRTestLogCapture log;
    ZRQuotePushDataCache cache;
};

} // namespace

TEST_F(PushDataCacheTest, TicksAndPointsKeepTheNewest)
{
    // One tick more than the limit of 200, so exactly the oldest, id 1, falls out and the list
    // starts at id 2.
    for (qint64 id = 1; id <= 201; ++id) {
        ZRTradeDetail t;
        t.id = id;
        cache.appendTick(kPushCode, t);
    }
    QList<ZRTradeDetail> ticks = cache.getTicks(kPushCode, 1000);
    ASSERT_EQ(ticks.size(), 200);
    EXPECT_EQ(ticks.first().id, 2);
    EXPECT_EQ(ticks.last().id, 201);
    ticks = cache.getTicks(kPushCode, 50);
    ASSERT_EQ(ticks.size(), 50);
    // A smaller count cuts from the old end: the last 50 of ids 2 to 201 start at 201 - 50 + 1 =
    // 152.
    EXPECT_EQ(ticks.first().id, 152);
    EXPECT_EQ(ticks.last().id, 201);
    EXPECT_EQ(cache.getTicks(kPushCode, 200).size(), 200);
    // For ticks a count of zero or less means none. getDayMinutes reads the same counts as "all
    // days", so the two must not be given a shared rule.
    EXPECT_TRUE(cache.getTicks(kPushCode, 0).isEmpty());
    EXPECT_TRUE(cache.getTicks(kPushCode, -5).isEmpty());
    EXPECT_TRUE(cache.getTicks(QStringLiteral("none"), 5).isEmpty());

    // Points of one minute accumulate; the list keeps 400.
    for (int i = 0; i < 401; ++i)
        cache.appendMinutePoint(kPushCode, point(930 + i / 2, kRegular, i));
    const QList<ZRMinuteData> minute = cache.getMinute(kPushCode);
    // The 401 points cover just 201 different times, since i / 2 gives each time up to two points.
    // Had a point replaced the earlier one of its minute, 201 would be left; 400 shows they are
    // appended, with price 0 dropped as the oldest.
    ASSERT_EQ(minute.size(), 400);
    EXPECT_EQ(minute.first().price, 1);
    EXPECT_EQ(minute.last().price, 400);
}

TEST_F(PushDataCacheTest, DaysAreBoundedAndReadByDateOrCount)
{
    // The 17th day by date drops the smallest, from single days ...
    for (qint64 d = 20240101; d <= 20240117; ++d)
        cache.putDayMinute(kPushCode, day(d, d - 1, {point(930, kRegular)}));
    QList<ZRHistoryMinData> days = cache.getDayMinutes(kPushCode, 0);
    ASSERT_EQ(days.size(), 16);
    EXPECT_EQ(days.first().date, 20240102);
    EXPECT_EQ(days.last().date, 20240117);
    // ... even when the 17th is older than all others.
    cache.putDayMinute(kPushCode, day(20231231, 20231230));
    EXPECT_EQ(cache.getDayMinutes(kPushCode, 0).first().date, 20240102);

    // ... and from a whole list, whose later entry of a date wins.
    QList<ZRHistoryMinData> list;
    // Written newest first, so the ascending result also proves that the cache sorts. The list has
    // 18 entries for 17 dates once the second 20240210 is added; after that entry wins its date,
    // 20240201 is dropped as the smallest and 16 remain.
    for (qint64 d = 20240217; d >= 20240201; --d)
        list << day(d, 0);
    ZRHistoryMinData again = day(20240210, 20240209);
    // Marks the later entry of the date, so the read below can tell which of the two was kept.
    again.total = 5;
    list << again;
    cache.putDayMinutes(kPushCode, list);
    days = cache.getDayMinutes(kPushCode, 0);
    ASSERT_EQ(days.size(), 16);
    EXPECT_EQ(days.first().date, 20240202);
    EXPECT_EQ(cache.getDayMinute(kPushCode, 20240210)->total, 5);
    EXPECT_FALSE(cache.getDayMinute(kPushCode, 20240201).has_value());
    EXPECT_FALSE(cache.getDayMinute(kPushCode, 20240117).has_value()) << "the list replaces all days";

    // A positive count picks the newest days but still returns them oldest first.
    EXPECT_EQ(datesOf(cache.getDayMinutes(kPushCode, 3)), (QList<qint64>{20240215, 20240216, 20240217}));
    EXPECT_EQ(cache.getDayMinutes(kPushCode, 16).size(), 16);
    EXPECT_EQ(cache.getDayMinutes(kPushCode, 99).size(), 16);
    EXPECT_EQ(cache.getDayMinutes(kPushCode, -1).size(), 16);
    // An empty list changes nothing.
    cache.putDayMinutes(kPushCode, {});
    EXPECT_EQ(cache.getDayMinutes(kPushCode, 0).size(), 16);
}

TEST_F(PushDataCacheTest, PutDayMinuteUpdatesTheDayAndMergesItsPoints)
{
    // Loaded with putDayMinutes, which stores nextDate and total as given. That is what gives
    // putDayMinute held values to keep in the next step.
    ZRHistoryMinData first = day(20240103, 20240102, {point(930, kRegular, 1), point(931, kRegular, 1)});
    first.nextDate = 20240104;
    first.total = 390;
    first.pClose = 100;
    cache.putDayMinutes(kPushCode, {first});

    // Deliberately out of order and mixed: 931 regular meets a held point of the same minute and
    // period, 931 after-hours shares just the minute, and 929 belongs before all held points.
    ZRHistoryMinData update = day(20240103, 20240101, {point(931, kRegular, 2), point(931, kPost, 3), point(929, kRegular, 4)});
    update.nextDate = 99;
    update.total = 99;
    update.pClose = 101;
    update.power = 2;
    cache.putDayMinute(kPushCode, update);
    const ZRHistoryMinData d = cache.getDayMinute(kPushCode, 20240103).value();
    EXPECT_EQ(d.preDate, 20240101);
    EXPECT_EQ(d.pClose, 101);
    EXPECT_EQ(d.power, 2);
    EXPECT_EQ(d.nextDate, 20240104) << "kept from the held day";
    EXPECT_EQ(d.total, 390) << "kept from the held day";
    EXPECT_EQ(pointsOf(d), (QStringList{"929/0", "930/0", "931/0", "931/2"}));
    // Index 2 is 931/0. It has the new price 2 in place of the held 1, while 930 stays although
    // the update does not mention it.
    EXPECT_EQ(d.data[2].price, 2);

    // A new day takes neither nextDate nor total.
    update.date = 20240104;
    // The update still carries 99 in both fields. With no held day for 20240104 to keep values
    // from, they come out as 0, not as 99.
    cache.putDayMinute(kPushCode, update);
    EXPECT_EQ(cache.getDayMinute(kPushCode, 20240104)->nextDate, 0);
    EXPECT_EQ(cache.getDayMinute(kPushCode, 20240104)->total, 0);

    // A changed previous date moves the evening points along.
    cache.putDayMinutes(kPushCode, {day(20240110, 20240109, {point(2030, kNight), point(100, kNight)})});
    // Night points from the evening sort under the previous date, those after midnight under the
    // day's own. Moving the previous date from 20240109 to 20240111 puts 2030 behind 100 and 200,
    // so points already held have to be sorted again, not just the new one inserted.
    cache.putDayMinute(kPushCode, day(20240110, 20240111, {point(200, kNight)}));
    EXPECT_EQ(pointsOf(*cache.getDayMinute(kPushCode, 20240110)), (QStringList{"100/3", "200/3", "2030/3"}));
}

TEST_F(PushDataCacheTest, PointsSortByTradingDayOrder)
{
    // A day runs from the evening before (night from 20:00), past midnight,
    // through pre-market, regular and after-hours.
    const QList<ZRMinuteData> shuffled{point(1600, kPost), point(930, kRegular), point(100, kNight),
                                       point(2030, kNight), point(400, kPre), point(2359, kNight),
                                       point(2000, kPost)};
    cache.putDayMinutes(kPushCode, {day(20240103, 20240102, shuffled)});
    // The 2000 point stays at the end because its period is after-hours. The move to the evening
    // before depends on the night period as well as on the time, or it would land ahead of 2030.
    EXPECT_EQ(pointsOf(*cache.getDayMinute(kPushCode, 20240103)),
              (QStringList{"2030/3", "2359/3", "100/3", "400/1", "930/0", "1600/2", "2000/2"}));

    // Without a previous date the calendar day before is used, across a year.
    cache.putDayMinutes(kPushCode, {day(20240101, 0, {point(100, kNight), point(2030, kNight)})});
    EXPECT_EQ(pointsOf(*cache.getDayMinute(kPushCode, 20240101)), (QStringList{"2030/3", "100/3"}));

    // Equal keys: night first, then by period; otherwise arrival order.
    cache.putDayMinutes(kPushCode, {day(20240105, 20240104,
                                    {point(930, kPre, 1), point(930, kRegular, 2), point(930, kNight, 3),
                                     point(930, kRegular, 4)})});
    const ZRHistoryMinData d = *cache.getDayMinute(kPushCode, 20240105);
    // Both regular points remain: a list load does not merge points of one minute and period,
    // unlike putDayMinute on a held day. Their prices 2 and 4 show that the sort is stable.
    EXPECT_EQ(pointsOf(d), (QStringList{"930/3", "930/0", "930/0", "930/1"}));
    EXPECT_EQ(d.data[1].price, 2);
    EXPECT_EQ(d.data[2].price, 4);
}

TEST_F(PushDataCacheTest, PushedPointsLandInTheirTradingDay)
{
    // Day 1 is complete; day 2 has had night trading (and maybe pre-market).
    const auto seed = [this](qint64 lastNight, bool preMarket) {
        // Also removes the quote of the case before, whose date would otherwise still limit the
        // days this case may use.
        cache.clear();
        QList<ZRMinuteData> full = points(2000, 2059, kNight) + points(400, 459, kPre) + points(930, 959, kRegular)
            + points(1600, 1659, kPost);
        // Day 2 stops early in its sessions, so each case can choose how far it has got: night
        // alone, or night and then pre-market up to 410.
        QList<ZRMinuteData> open = points(2000, lastNight, kNight);
        if (preMarket)
            open += points(400, 410, kPre);
        cache.putDayMinutes(kPushCode, {day(20240102, 20240101, full), day(20240103, 20240102, open)});
    };
    struct Case
    {
        const char *what;
        qint64 lastNight; // last night point of day 2
        bool preMarket;   // day 2 has pre-market points
        qint64 quoteDate; // 0: no quote held
        ZRMinuteData point;
        qint64 placedIn; // 0: dropped
        // Null requires that the merge logs nothing at all.
        const char *log;
    };
    // A point goes to a day whose sessions it can continue or open next. Regular 1000 follows 959
    // in day 1, because day 2 with night points alone is not yet ready for the regular session;
    // once day 2 has pre-market, 930 opens it. Night 130 is a smaller number than 2059 but comes
    // after it, being past midnight. The rank in the log is the place in the day, 0 for night and
    // 2 for regular, not the value of the period.
    const Case cases[] = {
        {"night point after the day's night points", 2009, false, 0, point(2010, kNight), 20240103, nullptr},
        {"night point before every day's latest", 2011, false, 0, point(2010, kNight), 0,
         "[day_min] push night unplaceable code=usAAPL (no day opened by night session)"},
        {"night point past midnight", 2059, false, 0, point(130, kNight), 20240103, nullptr},
        {"pre-market opens the day that has only night points", 2009, false, 0, point(400, kPre), 20240103, nullptr},
        {"regular opens the day that is in pre-market", 2009, true, 0, point(930, kRegular), 20240103, nullptr},
        {"regular continues the day in that session", 2009, false, 0, point(1000, kRegular), 20240102, nullptr},
        {"regular earlier than the day's latest regular point", 2009, false, 0, point(900, kRegular), 0,
         "[day_min] push unplaceable code=usAAPL rank=2 (no day in sequence)"},
        {"after-hours continues", 2009, true, 0, point(1700, kPost), 20240102, nullptr},
        {"unknown period goes to the last day", 2009, false, 0, point(1200, ZRMinutePeriod::AllDay), 20240103, nullptr},
        {"quote date rules out older days", 2009, false, 20240103, point(1000, kRegular), 0,
         "[day_min] push unplaceable code=usAAPL rank=2 (no day in sequence)"},
        {"quote date picks among later days", 2009, true, 20240103, point(411, kPre), 20240103, nullptr},
        {"quote date after every day", 2009, false, 20240104, point(2010, kNight), 0,
         "[day_min] push unplaceable code=usAAPL rank=0 (all days older than qtDate 20240104)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        seed(c.lastNight, c.preMarket);
        // Must come after seed, which clears the cache. The quote's date is a lower bound: with
        // 20240103, day 1 can no longer take regular 1000, and since day 2 cannot either, the
        // point is dropped.
        if (c.quoteDate != 0)
            cache.putQuote(kPushCode, tick(kPushCode, ("{\"qtDate\": " + std::to_string(c.quoteDate) + "}").c_str()));
        const QList<ZRHistoryMinData> before = cache.getDayMinutes(kPushCode, 0);
        // Created after the seeding, so that the counts below concern the merge and not the setup.
        ZRTestLogCapture caseLog;
        EXPECT_EQ(cache.mergeDayMinutePoint(kPushCode, c.point), c.placedIn != 0);
        for (const ZRHistoryMinData &d : cache.getDayMinutes(kPushCode, 0)) {
            const ZRHistoryMinData *old = nullptr;
            for (const ZRHistoryMinData &b : before)
                old = b.date == d.date ? &b : old;
            // A merge must never create a day: a date that was not there before ends the test.
            ASSERT_NE(old, nullptr);
            // Growth by exactly one works because each placed point has a minute its day does not
            // hold yet. A case that replaced a point would fail here.
            EXPECT_EQ(d.data.size(), old->data.size() + (d.date == c.placedIn ? 1 : 0)) << d.date;
        }
        if (c.log)
            EXPECT_EQ(countLines(caseLog, c.log), 1) << caseLog.dump();
        else
            EXPECT_TRUE(caseLog.records().empty()) << caseLog.dump();
    }
}

TEST_F(PushDataCacheTest, PushedPointReplacesItsMinuteOnlyWithinItsPeriod)
{
    cache.putDayMinutes(kPushCode, {day(20240103, 20240102, {point(930, kPre, 1), point(930, kRegular, 1)})});
    // A time equal to the day's latest regular point is accepted as an update of that minute; an
    // earlier one, like 900 against 959 in the test before, is refused.
    ASSERT_TRUE(cache.mergeDayMinutePoint(kPushCode, point(930, kRegular, 2)));
    EXPECT_EQ(pointsOf(*cache.getDayMinute(kPushCode, 20240103)), (QStringList{"930/0", "930/1"}));
    EXPECT_EQ(cache.getDayMinute(kPushCode, 20240103)->data[0].price, 2);
    ASSERT_TRUE(cache.mergeDayMinutePoint(kPushCode, point(930, kPost, 3)));
    EXPECT_EQ(pointsOf(*cache.getDayMinute(kPushCode, 20240103)), (QStringList{"930/0", "930/1", "930/2"}));

    // Nothing cached for a code: dropped without a line.
    EXPECT_FALSE(cache.mergeDayMinutePoint(QStringLiteral("usMSFT"), point(930, kRegular)));
    EXPECT_TRUE(log.records().empty());
}

TEST_F(PushDataCacheTest, MarketStatusChoice)
{
    struct Case
    {
        const char *what;
        qint32 pushed; // -1: not written
        qint32 fetched;
        bool fetchedLater;
        qint32 chosen; // -1: none
    };
    // The rules behind the rows, strongest first: a status with session 0 loses to any other,
    // closed (7) loses to an open session, and otherwise the later write wins. So 4 beats a 7
    // written after it, 7 beats 0 although the 0 was written last, and of 1 and 4 the later one is
    // chosen.
    const Case cases[] = {
        {"neither", -1, -1, false, -1},
        {"only pushed", 4, -1, false, 4},
        {"only fetched", -1, 7, false, 7},
        {"pushed closed, fetched open", 7, 4, false, 4},
        {"pushed closed, fetched open, pushed later", 7, 4, true, 4},
        {"fetched closed, pushed open, fetched later", 4, 7, true, 4},
        {"pushed none", 0, 7, false, 7},
        {"fetched none, later", 3, 0, true, 3},
        {"both known, fetched later", 1, 4, true, 4},
        {"both known, pushed later", 1, 4, false, 1},
        {"both closed, fetched later", 7, 7, true, 7},
        {"both none", 0, 0, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZRQuotePushDataCache s;
        const QString m = QStringLiteral("us");
        ZRMarketStatus pushed = status(m, c.pushed);
        // The description tells which store an answer came from, which the session cannot do when
        // both are 7.
        pushed.desc = QStringLiteral("push");
        ZRMarketStatus fetched = status(m, c.fetched);
        fetched.desc = QStringLiteral("http");
        const auto writePushed = [&] {
            if (c.pushed >= 0)
                s.putMarketStatus(m, pushed, false);
        };
        const auto writeFetched = [&] {
            if (c.fetched >= 0)
                s.putMarketStatus(m, fetched, true);
        };
        if (c.fetchedLater) {
            writePushed();
            writeFetched();
        } else {
            writeFetched();
            writePushed();
        }
        const std::optional<ZRMarketStatus> chosen = s.getMarketStatus(m);
        // A held session of 0 still counts as an answer, so two zeros return a status. Nothing is
        // returned just when neither side was written.
        ASSERT_EQ(chosen.has_value(), c.chosen >= 0);
        if (!chosen)
            continue;
        EXPECT_EQ(chosen->newSession, c.chosen);
        // Equal sessions: the later write, or the pushed one when written last.
        const bool pushedChosen = c.pushed != c.fetched ? c.chosen == c.pushed : !c.fetchedLater;
        EXPECT_EQ(chosen->desc, pushedChosen ? QStringLiteral("push") : QStringLiteral("http"));
    }
    // clear() empties both stores but the write order keeps counting.
    cache.putMarketStatus(QStringLiteral("hk"), status(QStringLiteral("hk"), 4), false);
    cache.clear();
    EXPECT_FALSE(cache.getMarketStatus(QStringLiteral("hk")).has_value());
    cache.putMarketStatus(QStringLiteral("hk"), status(QStringLiteral("hk"), 1), true);
    cache.putMarketStatus(QStringLiteral("hk"), status(QStringLiteral("hk"), 2), false);
    // Sessions 1 and 2 are both known, so the order of writing decides, and the pushed one written
    // last must win after a clear as well.
    EXPECT_EQ(cache.getMarketStatus(QStringLiteral("hk"))->newSession, 2);
}

TEST_F(PushDataCacheTest, CachedDataByTopicAndRemoval)
{
    const QString other = QStringLiteral("hk00700");
    // Default values are enough here, since hasCachedData asks whether an entry exists and not
    // what it contains.
    cache.putQuote(kPushCode, ZRQuoteTick());
    cache.putBriefQuote(kPushCode, ZRBriefQuote());
    cache.putOrderbook(kPushCode, ZROrderbook());
    cache.putBrokerQueue(kPushCode, ZRBrokerQueue());
    cache.putSessionSlice(kPushCode, ZRQuoteSessionSlice());
    cache.appendTick(kPushCode, ZRTradeDetail());
    cache.putKline(kPushCode, ZRKlineType::Day, ZRAdjustType::None, ZRKlineData());
    cache.putKline(kPushCode, ZRKlineType::Day, ZRAdjustType::Forward, ZRKlineData());
    cache.putDayMinutes(other, {day(20240102, 0)});
    cache.putMarketStatus(QStringLiteral("us"), status(QStringLiteral("us"), 4), true);

    struct Case
    {
        const char *topic;
        QString code;
        bool has;
    };
    // Topics match by exact case, and one without a store behind it, such as "kline", gives false
    // even though two series are held. "mkt" looks up a market name, so a security code finds
    // nothing.
    const Case cases[] = {
        {"qt", kPushCode, true},       {"mqt", kPushCode, true},   {"ob", kPushCode, true},   {"tk", kPushCode, true},
        {"bq", kPushCode, true},       {"min", kPushCode, false},  {"min", other, true},  {"mkt", QStringLiteral("us"), true},
        {"mkt", kPushCode, false},     {"QT", kPushCode, false},   {"kline", kPushCode, false}, {"qt", other, false},
        {"", kPushCode, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cache.hasCachedData(QString::fromLatin1(c.topic), c.code), c.has) << c.topic << " " << c.code.toStdString();
    // "min" is answered by either of two stores: the other code has it through its days, this one
    // gets it from a single appended point.
    cache.appendMinutePoint(kPushCode, point(930, kRegular));
    EXPECT_TRUE(cache.hasCachedData(QStringLiteral("min"), kPushCode));

    // Removing a series drops only it; removing a code drops everything of it but statuses.
    cache.removeKline(kPushCode, ZRKlineType::Day, ZRAdjustType::None);
    EXPECT_FALSE(cache.getKline(kPushCode, ZRKlineType::Day, ZRAdjustType::None).has_value());
    EXPECT_TRUE(cache.getKline(kPushCode, ZRKlineType::Day, ZRAdjustType::Forward).has_value());
    // Removing a series or code that is not held must do nothing.
    cache.removeKline(kPushCode, ZRKlineType::Week, ZRAdjustType::None);
    cache.removeKline(QStringLiteral("none"), ZRKlineType::Day, ZRAdjustType::None);
    cache.removeCode(kPushCode);
    for (const char *topic : {"qt", "mqt", "ob", "tk", "bq", "min"})
        EXPECT_FALSE(cache.hasCachedData(QString::fromLatin1(topic), kPushCode)) << topic;
    EXPECT_FALSE(cache.getQuoteSessionSlice(kPushCode).has_value());
    EXPECT_FALSE(cache.getKline(kPushCode, ZRKlineType::Day, ZRAdjustType::Forward).has_value());
    EXPECT_TRUE(cache.hasCachedData(QStringLiteral("min"), other));
    EXPECT_TRUE(cache.hasCachedData(QStringLiteral("mkt"), QStringLiteral("us")));
    cache.clear();
    EXPECT_FALSE(cache.hasCachedData(QStringLiteral("min"), other));
    EXPECT_FALSE(cache.hasCachedData(QStringLiteral("mkt"), QStringLiteral("us")));
}

TEST_F(PushDataCacheTest, ReadsAreIndependentCopies)
{
    cache.putQuote(kPushCode, tick(kPushCode, R"({"price": 1})"));
    ZRQuoteTick copy = cache.getQuote(kPushCode).value();
    // Both the object and the field are changed, because a copy that still shared its raw object
    // with the cache would pass a check of the price alone.
    copy.raw.insert(QStringLiteral("price"), 2);
    copy.price = 2;
    EXPECT_EQ(cache.getQuote(kPushCode)->price, 1);
    EXPECT_EQ(cache.getQuote(kPushCode)->raw.value(QLatin1StringView("price")).toInt(), 1);

    // An exclusive step sees and writes the stores as one.
    const bool seen = cache.update([&](ZRQuotePushDataCache::Section &s) {
        // Null when no quote is held for the code; the step then returns false, and update hands
        // that result on to the caller.
        const ZRQuoteTick *held = s.quote(kPushCode);
        if (!held)
            return false;
        // Changes are made on a copy and written back with setQuote, not through the pointer to
        // the held quote.
        ZRQuoteTick next = *held;
        next.price += 10;
        s.setQuote(kPushCode, next);
        return true;
    });
    EXPECT_TRUE(seen);
    // 1 + 10 = 11. A result of 12 would mean that the price 2 set on the copy had reached the
    // cache.
    EXPECT_EQ(cache.getQuote(kPushCode)->price, 11);
}
