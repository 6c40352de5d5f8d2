/*
 * Converts packed bar times, continues them past the last bar and lays out the labels of the time
 * axis. Times are integers whose digit count tells their form: 8 for a day, 12 for a minute, 14
 * for a second, and otherwise epoch seconds. layoutTimeLabels takes a time lookup, which
 * makeExtrapolatingTimeAt can extend into the future, and a mode, which labelMode can choose. The
 * one lasting state is the list of future minutes inside an extended lookup, shared by its copies.
 */
#include "ZRUIKit/Chart/ZRChartTime.h"

#include "ZRUIKit/Chart/ZRChartFont.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Epoch seconds beyond this are no calendar moment (about 3 million years).
constexpr qint64 kMaxEpochSecs = 100'000'000'000'000;
// Lies far left of the plot as the previous end before a label exists; the first label is kept
// without comparing.
constexpr double kNoLabelEnd = -1e9;
// Room between two labels: closer ones read as one ("11:3013:30").
constexpr double kLabelGap = 8;

bool isPackedSecond(qint64 packed)
{
    return packed >= 10'000'000'000'000 && packed <= 99'999'999'999'999;
}

// 5 March 2024 becomes 20240305. Numeric order is date order, and dividing a packed minute by
// 10000 gives this value back.
qint64 packDay(const QDate &date)
{
    return qint64(date.year()) * 10000 + date.month() * 100 + date.day();
}

qint64 packMinute(const QDateTime &t)
{
    return packDay(t.date()) * 10000 + t.time().hour() * 100 + t.time().minute();
}

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The minutes of one full trading day, continued day after day over weekdays.
struct MinuteTemplateWalk
{
    // Must not be empty when next runs, since it is indexed without a further check.
    QList<int> hhmm;
    QDate date;
    // The next entry to hand out; hhmm.size() means the day is used up, and the walk moves to the
    // next weekday first.
    int pos = 0;
    QList<qint64> generated;

    // k counts from 1. Minutes are generated in order and kept, so asking for 300 fills 1 to 300,
    // and a smaller k afterwards is a plain lookup.
    qint64 next(qint64 k)
    {
        while (generated.size() < k) {
            if (pos >= hhmm.size()) {
                // Holidays are filled like working days; an unreadable date stays.
                for (QDate d = date.addDays(1); d.isValid(); d = d.addDays(1)) {
                    if (d.dayOfWeek() <= 5) {
                        date = d;
                        break;
                    }
                }
                // Reset even when no later date was found, which keeps the index below in range
                // and lets the loop end.
                pos = 0;
            }
            generated.append(packDay(date) * 10000 + hhmm.at(pos));
            ++pos;
        }
        return generated.at(k - 1);
    }
};

// The HHmm of the longest complete day before the newest bar's day (the newer
// of equal ones), oldest first; empty without such a day.
QList<int> minuteTemplate(const zrcharttime::TimeAt &timeAt, int count)
{
    const qint64 newestDay = timeAt(count - 1) / 10000;
    int bestStart = -1;
    int bestLength = 0;
    int i = count - 1;
    // The newest day may still be running, so its length says nothing about a full day and it is
    // skipped.
    while (i >= 0 && timeAt(i) / 10000 == newestDay)
        --i;
    while (i >= 0) {
        const qint64 day = timeAt(i) / 10000;
        int start = i;
        while (start - 1 >= 0 && timeAt(start - 1) / 10000 == day)
            --start;
        const int length = i - start + 1;
        // Days are visited newest first, so the strict comparison keeps the newer of two equal
        // ones.
        if (length > bestLength) {
            bestLength = length;
            bestStart = start;
        }
        i = start - 1;
    }
    QList<int> hhmm;
    hhmm.reserve(bestLength);
    // Without an earlier day bestStart is still -1, the loop does not run and the list stays
    // empty.
    for (int k = bestStart; k >= 0 && k < bestStart + bestLength; ++k)
        hhmm.append(int(timeAt(k) % 10000));
    return hhmm;
}

// The text's left edge centred on the bar, kept between left and right.
double centredX(double barX, double width, double left, double right)
{
    // With left 0, right 300 and width 40, a bar at 290 gives min(270, 260) = 260 and one at 10
    // gives max(0, -10) = 0. A text wider than the room starts at left.
    return std::max(left, std::min(barX - width / 2, std::max(left, right - width)));
}

} // namespace

namespace zrcharttime {

bool isDateOnly(qint64 packed)
{
    return packed >= 10'000'000 && packed <= 99'999'999;
}

bool isPackedMinute(qint64 packed)
{
    return packed >= 100'000'000'000 && packed <= 999'999'999'999;
}

// Counts days arithmetically, without validating the fields: 31 April comes out as 1 May. Years
// start in March here, which puts the leap day last; a block of 400 years has 146097 days, and
// 719468 moves day zero from 1 March of year 0 to 1 January 1970.
QDateTime utcDateTime(qint64 year, int month, int day, int hour, int minute, int second)
{
    const qint64 y = year - (month <= 2 ? 1 : 0);
    // Integer division rounds towards zero, so negative years are shifted by 399 to round down.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const qint64 days = era * 146097 + doe - 719468;
    // Qt::UTC rather than a UTC QTimeZone: no zone object is made per call, and
    // the result's date and time are plain arithmetic (one call per bar on the time axis).
    return QDateTime::fromSecsSinceEpoch(days * 86400 + hour * 3600 + minute * 60 + second, Qt::UTC);
}

QDateTime toDateTime(qint64 packed)
{
    if (isPackedMinute(packed)) {
        return utcDateTime(packed / 100'000'000, int(packed / 1'000'000 % 100), int(packed / 10'000 % 100),
                           int(packed / 100 % 100), int(packed % 100), 0);
    }
    if (isPackedSecond(packed)) {
        return utcDateTime(packed / 10'000'000'000, int(packed / 100'000'000 % 100), int(packed / 1'000'000 % 100),
                           int(packed / 10'000 % 100), int(packed / 100 % 100), int(packed % 100));
    }
    if (isDateOnly(packed))
        return utcDateTime(packed / 10000, int(packed / 100 % 100), int(packed % 100), 0, 0, 0);
    if (packed > kMaxEpochSecs || packed < -kMaxEpochSecs)
        return {};
    // Epoch seconds become local time, whereas the packed forms keep their digits as a UTC value.
    return QDateTime::fromSecsSinceEpoch(packed);
}

QString labelText(qint64 packed, const QDateTime &previous, bool hasPrevious)
{
    const QDateTime t = toDateTime(packed);
    if (isDateOnly(packed))
        return t.toString(QStringLiteral("yyyy/MM"));
    if (hasPrevious && t.date() == previous.date())
        return t.toString(QStringLiteral("HH:mm"));
    return t.toString(QStringLiteral("MM/dd"));
}

// Inside the known bars the original lookup answers. Beyond them, packed minutes repeat the
// minutes of a full earlier day, dates advance by the average spacing, and everything else, packed
// minutes without such a day included, repeats the last step. count is captured, so added bars
// need a new lookup.
TimeAt makeExtrapolatingTimeAt(const TimeAt &timeAt, int count)
{
    if (!timeAt)
        return {};
    if (count <= 0)
        return timeAt;
    const qint64 last = timeAt(count - 1);
    const bool dateOnly = isDateOnly(last);
    qint64 stepSecs = 60;
    double stepDays = 1;
    if (count >= 2) {
        if (dateOnly) {
            const qint64 days = toDateTime(timeAt(0)).date().daysTo(toDateTime(last).date());
            // Eleven weekly bars span 70 days, and 70 / 10 gives 7; the lower limit of 1 keeps
            // repeated dates from stopping the axis.
            stepDays = std::max(double(days) / (count - 1), 1.0);
        } else {
            const qint64 secs = toDateTime(timeAt(count - 2)).secsTo(toDateTime(last));
            stepSecs = secs < 1 ? 60 : secs;
        }
    }
    if (isPackedMinute(last)) {
        QList<int> hhmm = minuteTemplate(timeAt, count);
        if (!hhmm.isEmpty()) {
            auto walk = std::make_shared<MinuteTemplateWalk>();
            const int lastHhmm = int(last % 10000);
            // A template from 0931 to 1500 resumes at 1001 after a last bar at 1000. After 1500
            // nothing is found and pos equals the size, so the walk opens on the next weekday.
            // This has to precede the move of hhmm.
            walk->pos = int(std::find_if(hhmm.cbegin(), hhmm.cend(), [&](int m) { return m > lastHhmm; }) - hhmm.cbegin());
            walk->hhmm = std::move(hhmm);
            walk->date = toDateTime(last).date();
            // Copies of this function share one walk, which grows when called, so they must not
            // run on two threads at once.
            return [timeAt, count, walk](int index) -> qint64 {
                return index < count ? timeAt(index) : walk->next(qint64(index) - count + 1);
            };
        }
    }
    const QDateTime lastTime = toDateTime(last);
    return [timeAt, count, dateOnly, stepSecs, stepDays, lastTime](int index) -> qint64 {
        if (index >= 0 && index < count)
            return timeAt(index);
        // The first index past the end gives k = 1. An index below 0 steps back from the last bar:
        // -1 with 10 bars gives -10.
        const qint64 k = qint64(index) - count + 1;
        if (!dateOnly)
            return packMinute(lastTime.addSecs(k * stepSecs));
        // Rounding follows the multiplication so errors do not add up: a step of 1.4 gives 1, 3
        // and 4 days for k = 1, 2 and 3.
        return packDay(lastTime.date().addDays(qint64(std::round(double(k) * stepDays))));
    };
}

// The order of the tests matters: date-only bars get month starts whatever the flags say, and
// hourly counts only for intraday bars.
LabelMode labelMode(qint64 firstTime, qint64 lastTime, bool intraday, bool hourly)
{
    if (isDateOnly(firstTime))
        return kMonthStarts;
    if (!intraday)
        return kEvenlySpaced;
    if (hourly)
        return kEvenHours;
    return toDateTime(firstTime).date() != toDateTime(lastTime).date() ? kDayStarts : kHalfHours;
}

QList<ZRTimeLabel> layoutTimeLabels(LabelMode mode, int count, int first, int last, double left, double right,
                                    const QFontMetrics &metrics, const TimeAt &timeAt, const XOf &xOf)
{
    QList<ZRTimeLabel> labels;
    // A single visible bar, first equal to last, gets no labels.
    if (count <= 0 || first < 0 || !(first < last && last < count) || !timeAt || !xOf)
        return labels;
    double prevEnd = kNoLabelEnd;
    QDateTime previous;
    bool hasPrevious = false;
    // A label is kept only clear of the one before: crowded bars (a few
    // minutes after a reload, labels pushed back inside the edges) drop labels.
    const auto keep = [&](int index, double x, double width, const QString &text) {
        if (!labels.isEmpty() && x < prevEnd + kLabelGap)
            return false;
        labels.append({index, x, text});
        prevEnd = x + width;
        return true;
    };
    const auto place = [&](int index, const QString &text) {
        const double width = metrics.horizontalAdvance(text);
        return keep(index, centredX(xOf(index), width, left, right), width, text);
    };
    // A label at each bar whose time of day is a mark: "HH:mm", or the date
    // where the day changed since the mark before (a dropped label counts).
    const auto placeMarks = [&](const auto &isMark) {
        for (int i = first; i <= last; ++i) {
            const qint64 t = timeAt(i);
            if (isDateOnly(t))
                continue;
            const QDateTime dt = toDateTime(t);
            if (!isMark(dt.time()))
                continue;
            const QString text = labelText(t, previous, hasPrevious);
            previous = dt;
            hasPrevious = true;
            place(i, text);
        }
    };
    switch (mode) {
    case kMonthStarts: {
        qint64 previousKey = 0;
        for (int i = first; i <= last; ++i) {
            const qint64 t = timeAt(i);
            const qint64 key = t / 100;
            // The first visible bar is labelled even in mid-month; a month change close behind it
            // may then lose its label for lack of room.
            if (i == first || key != previousKey) {
                const qint64 year = t / 10000;
                place(i, QStringLiteral("%1/%2").arg(year).arg(twoDigits(t / 100 - year * 100)));
            }
            previousKey = key;
        }
        break;
    }
    case kEvenlySpaced: {
        // About one label per 110 px: 800 px give 7. The lower limit of 2 also keeps the division
        // by n - 1 valid.
        const int n = std::clamp(int(std::max(right - left, 1.0) / 110), 2, 16);
        for (int j = 0; j < n; ++j) {
            // Runs from first to last inclusive: 0 to 100 with n = 7 gives 0, 16, 33, 50, 66, 83,
            // 100. With few bars an index can repeat, and keep drops the repeat.
            const int i = first + int(qint64(last - first) * j / (n - 1));
            const qint64 t = timeAt(i);
            // A dropped label does not count as shown: the date stays on the first kept one of a day.
            if (place(i, labelText(t, previous, hasPrevious)) && !isDateOnly(t)) {
                previous = toDateTime(t);
                hasPrevious = true;
            }
        }
        break;
    }
    case kEvenHours:
        placeMarks([](const QTime &t) { return t.minute() == 0 && t.hour() % 2 == 0; });
        break;
    case kDayStarts: {
        qint64 runDay = 0;
        for (int i = first; i <= last; ++i) {
            const qint64 t = timeAt(i);
            const qint64 day = t / 10000;
            if (i != first && day == runDay)
                continue;
            runDay = day;
            // Taken straight from the digits of a packed minute: 202403050930 gives 03 and 05.
            const QString text = QStringLiteral("%1/%2").arg(twoDigits(t / 1'000'000 % 100), twoDigits(t / 10'000 % 100));
            const double width = metrics.horizontalAdvance(text);
            // Starts at the bar instead of being centred on it, yet stays inside the edges.
            keep(i, std::max(left, std::min(xOf(i), std::max(left, right - width))), width, text);
        }
        break;
    }
    case kHalfHours: {
        const qint64 t0 = timeAt(first);
        if (!isDateOnly(t0)) {
            const int minute = toDateTime(t0).time().minute();
            if (minute != 0 && minute != 30) {
                // A window opening at 09:47 starts with its date; remembering that bar makes the
                // 10:00 mark of the same day show the time.
                previous = toDateTime(t0);
                hasPrevious = true;
                place(first, labelText(t0, QDateTime(), false));
            }
        }
        placeMarks([](const QTime &t) { return t.minute() == 0 || t.minute() == 30; });
        break;
    }
    }
    return labels;
}

QFont axisFont()
{
    return zrChartFont(12);
}

} // namespace zrcharttime
