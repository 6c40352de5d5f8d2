/*
 * Checks how packed and epoch times are decoded, how a series of bar times is carried on past its
 * newest bar, and which time labels a plot gets. Helpers build lists of packed times, and timesOf
 * wraps a list as the accessor that both the extrapolation and the label layout read. The layout
 * takes pixel positions from a separate function, so a test can crowd the bars without touching
 * their times. Text widths come from the real axis font, which needs a running QGuiApplication.
 */
#include "ZRUIKit/Chart/ZRChartTime.h"

#include <QFontMetrics>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// 2 January 2024 gives 20240102. The 64-bit result matters to callers that multiply it by 10000 to
// append hhmm, which would overflow an int.
qint64 packedDay(const QDate &d)
{
    return qint64(d.year()) * 10000 + d.month() * 100 + d.day();
}

// One-minute bars of whole trading days 09:30-11:30 and 13:00-16:00, one
// day after another from `first`, weekdays only, ending at `lastHhmm` of the
// last day.
QList<qint64> minuteDays(const QDate &first, int days, int lastHhmm)
{
    QList<qint64> times;
    QDate day = first;
    // d counts trading days while the weekend skip moves day alone: two days from a Friday are
    // that Friday and the Monday after.
    for (int d = 0; d < days; ++d, day = day.addDays(1)) {
        while (day.dayOfWeek() > 5)
            day = day.addDays(1);
        for (const auto &[open, close] : {std::pair{9 * 60 + 30, 11 * 60 + 30}, std::pair{13 * 60, 16 * 60}}) {
            // Both ends are included, so the sessions have 121 and 181 bars, 302 a day.
            for (int m = open; m <= close; ++m) {
                // Minutes since midnight to hhmm: 690 gives 11 * 100 + 30 = 1130.
                const int hhmm = m / 60 * 100 + m % 60;
                // Leaves both sessions at once: with lastHhmm 1130 the last day ends after its 121
                // morning bars.
                if (d == days - 1 && hhmm > lastHhmm)
                    return times;
                times.append(packedDay(day) * 10000 + hhmm);
            }
        }
    }
    return times;
}

// The lambda holds its own copy of the list, so the accessor outlives a temporary argument. at()
// needs a valid index, so code that extrapolates must not ask it for bars past the end.
zrcharttime::TimeAt timesOf(const QList<qint64> &times)
{
    return [times](int i) { return times.at(i); };
}

// Joins a label's bar index and text, so "33:10:03" is bar 33 labelled 10:03.
QStringList texts(const QList<ZRTimeLabel> &labels)
{
    QStringList out;
    for (const ZRTimeLabel &l : labels)
        out << QStringLiteral("%1:%2").arg(l.index).arg(l.text);
    return out;
}

} // namespace

TEST(ChartTime, ReadsEveryPackedForm)
{
    // Packed forms have 8 digits (day), 12 (to the minute) or 14 (to the second) and come back in
    // UTC; the 10-digit value further down is read as epoch seconds.
    EXPECT_EQ(zrcharttime::toDateTime(202401021530), QDateTime(QDate(2024, 1, 2), QTime(15, 30), QTimeZone::utc()));
    EXPECT_EQ(zrcharttime::toDateTime(20240102), QDateTime(QDate(2024, 1, 2), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(zrcharttime::toDateTime(20240102153045), QDateTime(QDate(2024, 1, 2), QTime(15, 30, 45), QTimeZone::utc()));
    EXPECT_EQ(zrcharttime::toDateTime(1700000000), QDateTime::fromSecsSinceEpoch(1700000000)) << "epoch seconds, system zone";
    EXPECT_EQ(zrcharttime::toDateTime(1700000000).timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(zrcharttime::toDateTime(std::numeric_limits<qint64>::max()).isValid());
    EXPECT_EQ(zrcharttime::utcDateTime(2000, 2, 29, 23, 59, 59), QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59), QTimeZone::utc()));

    // The previous label's time decides the text: on its day a minute bar shows the clock, on
    // another day the date. Passing false forces the date even on the same day, and a day bar
    // shows year and month.
    const QDateTime previous = zrcharttime::toDateTime(202401021000);
    EXPECT_EQ(zrcharttime::labelText(20240102, previous, true), QStringLiteral("2024/01"));
    EXPECT_EQ(zrcharttime::labelText(202401021530, previous, true), QStringLiteral("15:30"));
    EXPECT_EQ(zrcharttime::labelText(202401021530, previous, false), QStringLiteral("01/02"));
    EXPECT_EQ(zrcharttime::labelText(202401031530, previous, true), QStringLiteral("01/03"));
}

// Packed times are wall-clock times of their market: the system's zone and
// its daylight-saving changes move none of them.
TEST(ChartTime, PackedTimesIgnoreTheSystemZoneAndItsClockChanges)
{
    // The zone belongs to the whole process, so it is put back at the end. The separate flag tells
    // an unset TZ from an empty one. The checks between are EXPECTs, as a failing ASSERT would
    // return before the restore.
    const QByteArray savedTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "America/New_York");
    // Makes the C library read the changed TZ.
    tzset();

    // 2024-03-10 02:30 does not exist in New York, 2024-11-03 01:30 happens twice.
    for (const qint64 packed : {202403100230LL, 202403100159LL, 202411030130LL, 202411030200LL}) {
        SCOPED_TRACE(packed);
        const QDateTime t = zrcharttime::toDateTime(packed);
        // Cuts the digits apart: 202403100230 gives 2024, 3, 10 and then 2 and 30.
        EXPECT_EQ(t.date(), QDate(int(packed / 100'000'000), int(packed / 1'000'000 % 100), int(packed / 10'000 % 100)));
        EXPECT_EQ(t.time(), QTime(int(packed / 100 % 100), int(packed % 100)));
    }
    // 61 minutes by the clock face; in New York's own zone just one minute passes between these
    // two readings.
    EXPECT_EQ(zrcharttime::toDateTime(202403100159).secsTo(zrcharttime::toDateTime(202403100300)), 61 * 60);
    EXPECT_EQ(zrcharttime::labelText(202403100230, zrcharttime::toDateTime(202403100100), true), QStringLiteral("02:30"));
    // A minute after the last bar is the next minute on the clock, through the change.
    const QList<qint64> bars{202403100157, 202403100158, 202403100159};
    // Index 3 is the first past the data. Its 02:00 is a time New York skips that night, so a walk
    // in local time would miss it.
    const zrcharttime::TimeAt beyond = zrcharttime::makeExtrapolatingTimeAt(timesOf(bars), int(bars.size()));
    EXPECT_EQ(beyond(3), 202403100200);
    EXPECT_EQ(beyond(4), 202403100201);

    if (hadTz)
        qputenv("TZ", savedTz);
    else
        qunsetenv("TZ");
    tzset();
}

TEST(ChartTime, ExtrapolatesBeyondTheNewestBar)
{
    // Daily bars: the average calendar pitch.
    QList<qint64> days;
    for (QDate d(2024, 1, 1); d <= QDate(2024, 1, 31); d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            days << packedDay(d);
    ASSERT_EQ(days.size(), 23);
    const zrcharttime::TimeAt daily = zrcharttime::makeExtrapolatingTimeAt(timesOf(days), 23);
    EXPECT_EQ(daily(0), 20240101);
    EXPECT_EQ(daily(22), 20240131);
    // Bar 24 lies two past the last real one: 2 * 30 / 22 = 2.73, rounded to 3 days after 31
    // January. That is a Saturday, so daily steps do not skip weekends.
    EXPECT_EQ(daily(24), 20240203) << "2 x 30/22 days, rounded";

    struct Case
    {
        const char *name;
        QList<qint64> times;
        QList<qint64> next; // the first extrapolated times
    } cases[] = {
        {"after the close: the next weekday's first minute", minuteDays(QDate(2024, 1, 1), 2, 1600),
         {202401030930, 202401030931}},
        {"from a Friday to Monday", minuteDays(QDate(2024, 1, 4), 2, 1600), {202401080930}},
        {"at the midday close: the afternoon of the same day", minuteDays(QDate(2024, 1, 1), 2, 1130),
         {202401021300, 202401021301}},
        {"one day only: the last pitch", minuteDays(QDate(2024, 1, 2), 1, 1000), {202401021001, 202401021002}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int count = int(c.times.size());
        const zrcharttime::TimeAt at = zrcharttime::makeExtrapolatingTimeAt(timesOf(c.times), count);
        // The newest real bar still comes from the data; index count is the first one
        // extrapolated.
        EXPECT_EQ(at(count - 1), c.times.last());
        for (int k = 0; k < c.next.size(); ++k)
            EXPECT_EQ(at(count + k), c.next[k]) << k;
    }

    // A day's template continues over the next day too, and copies share the walk.
    const QList<qint64> twoDays = minuteDays(QDate(2024, 1, 1), 2, 1600);
    const zrcharttime::TimeAt walk = zrcharttime::makeExtrapolatingTimeAt(timesOf(twoDays), int(twoDays.size()));
    const zrcharttime::TimeAt copy = walk;
    const int perDay = 121 + 181;
    // Index 604 opens 3 January, so 604 + 302 opens 4 January. The copy goes there first and the
    // original then asks for an earlier bar, so the shared walk must also answer behind its
    // furthest point.
    EXPECT_EQ(copy(int(twoDays.size()) + perDay), 202401040930);
    EXPECT_EQ(walk(int(twoDays.size()) + perDay - 1), 202401031600);

    // Without a source the result is an empty function; with a count of 0 the source itself
    // answers.
    EXPECT_FALSE(zrcharttime::makeExtrapolatingTimeAt({}, 3));
    EXPECT_EQ(zrcharttime::makeExtrapolatingTimeAt(timesOf(days), 0)(5), days[5]);
}

TEST(ChartTime, LaysLabelsOutInEachMode)
{
    const QFontMetrics metrics(zrcharttime::axisFont());
    const zrcharttime::XOf xOf = [](int i) { return 10.0 * i; };

    // Mode 3: four evenly spaced labels on 500 px, the bars spread over them.
    QList<qint64> minutes;
    for (int i = 0; i < 100; ++i)
        minutes << 202401020000 + (9 * 60 + 30 + i) / 60 * 100 + (9 * 60 + 30 + i) % 60;
    QList<ZRTimeLabel> labels = zrcharttime::layoutTimeLabels(zrcharttime::kEvenlySpaced, 100, 0, 99, 0, 500, metrics,
                                                              timesOf(minutes), [](int i) { return 5.0 * i; });
    // The first label has none before it and shows the date. Bar 33 is 9:30 plus 33 minutes.
    EXPECT_EQ(texts(labels), QStringList({"0:01/02", "33:10:03", "66:10:36", "99:11:09"}));

    // Mode 4: month starts too close to the one before are dropped.
    const int w = metrics.horizontalAdvance(QStringLiteral("2024/01"));
    // Neighbours stand at 0.6 of the distance a label needs, every second one at 1.2, so alternate
    // months remain.
    const double spacing = (w + 8) * 0.6;
    QList<qint64> months;
    for (int m = 1; m <= 6; ++m)
        months << 20240000 + m * 100 + 1;
    labels = zrcharttime::layoutTimeLabels(zrcharttime::kMonthStarts, 6, 0, 5, 0, 10000, metrics, timesOf(months),
                                           [&](int i) { return w / 2.0 + spacing * i; });
    EXPECT_EQ(texts(labels), QStringList({"0:2024/01", "2:2024/03", "4:2024/05"}));

    // Mode 0: even hours, the date wherever the day changes.
    QList<qint64> hours;
    for (int d = 2; d <= 3; ++d)
        for (int h = 9; h <= 16; ++h)
            hours << 202401000000 + d * 10000 + h * 100;
    labels = zrcharttime::layoutTimeLabels(zrcharttime::kEvenHours, 16, 0, 15, 0, 10000, metrics, timesOf(hours),
                                           [](int i) { return 60.0 * i; });
    // The 09:00 bars are odd hours and get no label, so the date appears on the 10:00 bars, 1 and
    // 9.
    EXPECT_EQ(texts(labels), QStringList({"1:01/02", "3:12:00", "5:14:00", "7:16:00", "9:01/03", "11:12:00",
                                          "13:14:00", "15:16:00"}));

    // Mode 1: one label at each day's first bar, left-aligned.
    labels = zrcharttime::layoutTimeLabels(zrcharttime::kDayStarts, 16, 0, 15, 0, 10000, metrics, timesOf(hours),
                                           [](int i) { return 60.0 * i; });
    EXPECT_EQ(texts(labels), QStringList({"0:01/02", "8:01/03"}));
    // 8 * 60: the text starts on the bar's own pixel.
    EXPECT_EQ(labels[1].x, 480);

    // Mode 2: a date first when the first bar is off the half hour.
    QList<qint64> halves;
    for (int m = 0; m < 70; ++m)
        halves << 202401020000 + (9 * 60 + 50 + m) / 60 * 100 + (9 * 60 + 50 + m) % 60;
    labels = zrcharttime::layoutTimeLabels(zrcharttime::kHalfHours, 70, 0, 69, 0, 10000, metrics, timesOf(halves),
                                           [](int i) { return 20.0 * i; });
    // Minutes start at 09:50, so bars 10 and 40 are the half hours.
    EXPECT_EQ(texts(labels), QStringList({"0:01/02", "10:10:00", "40:10:30"}));

    // Labels stay between the edges; bad arguments give none.
    labels = zrcharttime::layoutTimeLabels(zrcharttime::kEvenlySpaced, 100, 0, 99, 0, 500, metrics, timesOf(minutes),
                                           [](int) { return 1e6; });
    // The bars all sit far right of the plot, yet the text must end by 500 px.
    for (const ZRTimeLabel &l : labels)
        EXPECT_LE(l.x + metrics.horizontalAdvance(l.text), 500.0);
    // A range of a single bar gives no labels, nor does a last index equal to the count.
    EXPECT_TRUE(zrcharttime::layoutTimeLabels(zrcharttime::kEvenlySpaced, 100, 5, 5, 0, 500, metrics, timesOf(minutes), xOf).isEmpty());
    EXPECT_TRUE(zrcharttime::layoutTimeLabels(zrcharttime::kEvenlySpaced, 100, 0, 100, 0, 500, metrics, timesOf(minutes), xOf).isEmpty());

    // The mode the label cache picks.
    EXPECT_EQ(zrcharttime::labelMode(20240102, 20240105, true, true), zrcharttime::kMonthStarts);
    EXPECT_EQ(zrcharttime::labelMode(202401020930, 202401021000, false, true), zrcharttime::kEvenlySpaced);
    // The last argument alone turns this two-day span from even hours into day starts.
    EXPECT_EQ(zrcharttime::labelMode(202401020930, 202401031000, true, true), zrcharttime::kEvenHours);
    EXPECT_EQ(zrcharttime::labelMode(202401020930, 202401031000, true, false), zrcharttime::kDayStarts);
    EXPECT_EQ(zrcharttime::labelMode(202401020930, 202401021000, true, false), zrcharttime::kHalfHours);
}

// However crowded the bars, a label starts 8 px after the one before it ends:
// closer ones read as one ("11:3013:30").
TEST(ChartTime, LabelsNeverOverlap)
{
    const QFontMetrics metrics(zrcharttime::axisFont());
    // The first minutes a reload brought, 8 px apart on a 1 000 px plot.
    QList<qint64> minutes;
    for (int i = 0; i < 10; ++i)
        minutes << 202412181305 + i;
    // Days start at bars 0 and 2, 40 px apart at 20 px a bar, which is too close for a second
    // date.
    QList<qint64> twoDays{202412181558, 202412181559, 202412190930, 202412190931};
    // An afternoon of minutes and two days of hours, on a narrow plot.
    QList<qint64> afternoon;
    // The - 1100 cancels the 1100 in the base: m = 150 gives 1300 - 1100 + 30 on top of it, so
    // 13:30.
    for (int m = 0; m <= 300; ++m)
        afternoon << 202412291100 + (11 * 60 + m) / 60 * 100 - 1100 + (11 * 60 + m) % 60;
    QList<qint64> hours;
    for (int d = 29; d <= 30; ++d)
        for (int h = 0; h < 24; ++h)
            hours << 202412000000 + d * 10000 + h * 100;
    // An expected list with one entry also proves that no second label was laid out, because
    // mid(0, 2) would return it.
    const struct
    {
        const char *what;
        zrcharttime::LabelMode mode;
        QList<qint64> times;
        zrcharttime::XOf xOf;
        QStringList firstTwo;
    } cases[] = {
        {"evenly spaced over a few minutes", zrcharttime::kEvenlySpaced, minutes, [](int i) { return 8.0 * i; },
         {"0:12/18", "9:13:14"}},
        {"evenly spaced, pushed inside the right edge", zrcharttime::kEvenlySpaced, minutes,
         [](int) { return 1e6; }, {"0:12/18"}},
        {"day starts a bar apart", zrcharttime::kDayStarts, twoDays, [](int i) { return 20.0 * i; }, {"0:12/18"}},
        {"half hours 15 px apart", zrcharttime::kHalfHours, afternoon, [](int i) { return 0.5 * i; }, {"0:12/29", "150:13:30"}},
        {"even hours 16 px apart", zrcharttime::kEvenHours, hours, [](int i) { return 8.0 * i; }, {"0:12/29", "8:08:00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int last = int(c.times.size()) - 1;
        const QList<ZRTimeLabel> labels = zrcharttime::layoutTimeLabels(c.mode, last + 1, 0, last, 0, 1000, metrics,
                                                                        timesOf(c.times), c.xOf);
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(texts(labels).mid(0, 2), c.firstTwo);
        for (qsizetype k = 1; k < labels.size(); ++k)
            EXPECT_GE(labels[k].x, labels[k - 1].x + metrics.horizontalAdvance(labels[k - 1].text) + 8)
                << labels[k].text.toStdString();
    }
}
