#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QString>

#include <functional>

class QFontMetrics;

// One label of a time axis: the bar it belongs to, the left edge of its text
// in scene coordinates, and the text.
struct ZRTimeLabel
{
    int index = 0;
    double x = 0.0;
    QString text;

    bool operator==(const ZRTimeLabel &other) const = default;
};

// Bar indexes to times and times to axis labels. Times are packed 64-bit
// integers told apart by magnitude: yyyyMMdd (a day), yyyyMMddHHmm (a
// minute), yyyyMMddHHmmss (a second); anything else is seconds since the
// epoch. Main thread only.
namespace zrcharttime {

using TimeAt = std::function<qint64(int)>;
using XOf = std::function<double(int)>;

// How layoutTimeLabels picks its bars.
enum LabelMode : int {
    kEvenHours = 0,
    kDayStarts = 1,
    kHalfHours = 2,
    kEvenlySpaced = 3,
    kMonthStarts = 4,
};

ZRUIKIT_EXPORT bool isDateOnly(qint64 packed);
ZRUIKIT_EXPORT bool isPackedMinute(qint64 packed);

// The packed fields as a UTC date-time, so labels show them unchanged; epoch
// seconds in the system time zone. Invalid for seconds beyond any calendar.
ZRUIKIT_EXPORT QDateTime toDateTime(qint64 packed);
// Days-from-civil over the proleptic Gregorian calendar, in UTC.
ZRUIKIT_EXPORT QDateTime utcDateTime(qint64 year, int month, int day, int hour, int minute, int second);
// "yyyy/MM" for a day; otherwise "HH:mm" on the date of `previous`, else "MM/dd".
ZRUIKIT_EXPORT QString labelText(qint64 packed, const QDateTime &previous, bool hasPrevious);

// timeAt answering beyond its `count` bars too: minute bars continue along
// the minutes of the last complete earlier trading day, skipping weekends;
// other bars continue at their average pitch. Copies share the generated
// times. Indexes asked of it are never negative.
ZRUIKIT_EXPORT TimeAt makeExtrapolatingTimeAt(const TimeAt &timeAt, int count);

// The mode the label cache lays out with, from the first and last visible times.
ZRUIKIT_EXPORT LabelMode labelMode(qint64 firstTime, qint64 lastTime, bool intraday, bool hourly);
// The labels of bars first..last (first < last < count) between left and right.
ZRUIKIT_EXPORT QList<ZRTimeLabel> layoutTimeLabels(LabelMode mode, int count, int first, int last, double left,
                                                   double right, const QFontMetrics &metrics, const TimeAt &timeAt,
                                                   const XOf &xOf);
// The time axis's font; labels are measured with it.
ZRUIKIT_EXPORT QFont axisFont();

} // namespace zrcharttime
