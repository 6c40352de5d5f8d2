/*
 * Tells the forms of a raw bar time apart by magnitude alone, testing the ranges from largest to
 * smallest, and turns calendar stamps into local time by splitting their decimal digits.
 */
#include "ZRBizData/Quote/Kline/ZRKlineTime.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

constexpr qint64 kMsFrom = 1000000000000LL;        // 13 digits
constexpr qint64 kSecondsFrom = 1000000000LL;      // 10 digits
constexpr qint64 kSecondsTo = 99999999999LL;       // 11 digits
constexpr qint64 kMinuteStampFrom = 100000000000LL; // 12 digits

qint64 localMs(qint64 year, qint64 month, qint64 day, int hour, int minute)
{
    // The year has at most five digits here, so it fits an int.
    const QDate date{int(year), int(month), int(day)};
    const QTime time(hour, minute);
    if (!date.isValid() || !time.isValid())
        return 0;
    return QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch();
}

} // namespace

qint64 zrNormalizeKlineTime(qint64 raw)
{
    if (raw <= 0)
        return 0;
    if (raw >= kMsFrom)
        return raw;
    if (raw >= kSecondsFrom && raw <= kSecondsTo)
        return raw * 1000;
    // Ten, eleven and thirteen or more digits have returned by now, so exactly twelve remain here:
    // 202403150930 splits into 2024, 3, 15, 9 and 30.
    if (raw >= kMinuteStampFrom) {
        return localMs(raw / 100000000, (raw / 1000000) % 100, (raw / 10000) % 100,
                       int((raw / 100) % 100), int(raw % 100));
    }
    return localMs(raw / 10000, (raw / 100) % 100, raw % 100, 0, 0);
}
