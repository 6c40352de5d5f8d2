#pragma once

// The market tables and the stateless builders of the time-share chart: which
// minutes of the cached trading days belong to a section, which day is shown,
// when a US section starts in New York, and the points, runs and x slots of
// the series. Days come oldest first, as the quote service's cache gives
// them; a day's minutes carry HHmm times and prices scaled by the day's power.
// Outside data of any value gives bounded results: slots are clamped, waits
// are 64-bit, dates that are no calendar day count as "started".
#include "ZRBizData/Quote/Kline/ZRHistoryMinData.h"
#include "ZRUIKit/Chart/ZRTimeShareData.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Slots per day and the two sessions of a market, in minutes of the day.
struct ZRTradingHours
{
    int slotsPerDay = 0;
    int morningStart = 0;
    int morningEnd = 0;
    int afternoonStart = 0;  // 0: one session only
    int afternoonEnd = 0;
};

// The x template of a section: the trading hours, a minute range (US pre- and
// post-market), the US night (20:00 to 04:00) or the 24-hour day.
struct ZRSectionSpec
{
    int slotsPerDay = 0;
    int start = 0;
    int end = 0;
    bool is24Hour = false;
    bool isNight = false;
    bool hasRange = false;
    bool valid = false;
    bool crossesMidnight = false;
};

// "intraday", "pre", "post", "nt", "24H"; empty for any other section.
ZRUIKIT_EXPORT QString zrSectionName(int section);
// The server's integer price as a double: unchanged for a power of 0 or
// less, else divided by 10 to the power.
ZRUIKIT_EXPORT double zrScalePrice(qint64 value, int power);

namespace zrtimeshare {

// Sections: the values of ZRMinutePeriod plus the 24-hour day.
inline constexpr int kIntraday = 0;
inline constexpr int kPreMarket = 1;
inline constexpr int kPostMarket = 2;
inline constexpr int kNight = 3;
inline constexpr int kAllDay = 4;

// The date (yyyyMMdd) and minute of the day in New York; date 0 when the
// time zone is not available.
struct NewYorkNow
{
    qint64 date = 0;
    int minute = 0;
};

// Minutes of the day, both ends included; an empty list accepts every minute.
using MinuteRanges = QList<std::pair<int, int>>;

// The section of trading day D starts at `minute` on D + `dayOffset`.
struct StartBoundary
{
    int minute = 0;
    int dayOffset = 0;
};

struct Series
{
    QList<ZRTimeSharePoint> points;
    QList<ZRTimeShareSection> sections;
};

struct SlotTimes
{
    int count = 0;
    QList<qint64> times;
};

// The codes' tables. Prefixes are compared case-sensitively: "us" (one
// session, 391 slots), the mainland's "cn", "sh", "sz" and "bj" (242), any
// other Hong Kong hours (332).
ZRUIKIT_EXPORT ZRTradingHours tradingHours(const QString &code);
ZRUIKIT_EXPORT ZRSectionSpec sectionSpec(const QString &code, int section);
// The push topics of a subscription, in subscription order.
ZRUIKIT_EXPORT QStringList topicsFor(int section, int dayCount);

// HHmm to minutes of the day (13:05 gives 785) and back.
ZRUIKIT_EXPORT qint64 minuteOfDay(qint64 hhmm);
ZRUIKIT_EXPORT qint64 hhmmOf(qint64 minuteOfDay);
// The slot of a minute of the day within one day of the trading hours; -1 outside them.
ZRUIKIT_EXPORT int tradingSlot(qint64 minuteOfDay, const ZRTradingHours &hours);

ZRUIKIT_EXPORT MinuteRanges sessionRanges(bool isUs, int section, const ZRTradingHours &hours);
ZRUIKIT_EXPORT std::optional<StartBoundary> sessionStartBoundary(bool isUs, int section);
// The date moved by whole days; 0 when it is no calendar day (unless days is 0).
ZRUIKIT_EXPORT qint64 shiftDate(qint64 date, qint64 days);
// The calendar date of a minute: a night minute from 20:00 on happened the
// evening before its trading day.
ZRUIKIT_EXPORT qint64 naturalDateOf(const ZRHistoryMinData &day, const ZRMinuteData &minute);
// Stable, by natural date and time: last evening's minutes come first.
ZRUIKIT_EXPORT void sortDayMinutes(ZRHistoryMinData &day);
ZRUIKIT_EXPORT bool minuteInSession(const ZRMinuteData &minute, const MinuteRanges &ranges, bool isUs, int section);
ZRUIKIT_EXPORT int countSessionMinutes(const ZRHistoryMinData &day, const MinuteRanges &ranges, bool isUs,
                                       int section);
// Whether the section of a trading day has begun in New York; always for
// other markets, an unknown zone or a date that is no calendar day.
ZRUIKIT_EXPORT bool isDayStarted(qint64 tradingDate, bool isUs, int section, NewYorkNow now);
// Milliseconds until it begins; 0 once begun or when not known.
ZRUIKIT_EXPORT qint64 msUntilSessionStart(qint64 tradingDate, bool isUs, int section, NewYorkNow now);
// The gate timer's interval for a wait: 1 s for none, else 1 s to 6 h.
ZRUIKIT_EXPORT int gateIntervalMs(qint64 waitMs);

// The days to draw: all cached days for two or more, else the newest started
// day with minutes of the section (an older one when it has none).
ZRUIKIT_EXPORT QList<ZRHistoryMinData> pickDays(const QList<ZRHistoryMinData> &cached, int dayCount,
                                                const MinuteRanges &ranges, bool isUs, int section, NewYorkNow now);
// The points and runs of the picked days; `section` is the subscribed one.
ZRUIKIT_EXPORT Series buildSeries(const QList<ZRHistoryMinData> &picked, const ZRSectionSpec &sectionTemplate,
                                  const MinuteRanges &ranges, const ZRTradingHours &hours, bool isUs, int section);
// The x slots' times from the picked days and the subscribed section's template.
ZRUIKIT_EXPORT SlotTimes buildSlotTimes(const QList<ZRHistoryMinData> &picked, const ZRSectionSpec &sectionTemplate,
                                        const ZRTradingHours &hours);
// Same time, price, average, volume and amount at every place (two NaNs are
// equal); slots are not compared.
ZRUIKIT_EXPORT bool samePoints(const QList<ZRTimeSharePoint> &a, const QList<ZRTimeSharePoint> &b);

// New York's date and minute at a moment; date 0 without the zone's data.
ZRUIKIT_EXPORT NewYorkNow newYorkNowAt(qint64 msecsSinceEpoch);

} // namespace zrtimeshare
