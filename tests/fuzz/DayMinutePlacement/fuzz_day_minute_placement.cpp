// Time-share days from a reply and points from pushes: the cache keeps at most
// 16 days in date order with every day's points in trading order, and a
// pushed point is either placed into exactly one day or changes nothing.
//
// Input: {"days": [day objects], "qtDate": n, "points": [point objects]}.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <climits>
#include <tuple>

namespace {

const QString kCode = QStringLiteral("usAAPL");

// Trading order written out again, independently of the cache: the evening
// (from 20:00, neither pre- nor after-hours) counts to the day before.
std::tuple<__int128, int, qint32> orderKey(const ZRHistoryMinData &day, const ZRMinuteData &p)
{
    qint64 date = day.date;
    if (p.time >= 2000 && p.period != ZRMinutePeriod::Pre && p.period != ZRMinutePeriod::Post) {
        if (day.preDate > 0) {
            date = day.preDate;
        } else {
            const qint64 y = day.date / 10000;
            const QDate d = (y >= INT_MIN && y <= INT_MAX)
                ? QDate(int(y), int((day.date / 100) % 100), int(day.date % 100)) : QDate();
            if (d.isValid()) {
                const QDate before = d.addDays(-1);
                date = qint64(before.year()) * 10000 + before.month() * 100 + before.day();
            }
        }
    }
    return {__int128(date) * 10000 + p.time, p.period == ZRMinutePeriod::Night ? 0 : 1, qint32(p.period)};
}

void checkDays(const QList<ZRHistoryMinData> &days)
{
    ZR_FUZZ_CHECK(days.size() <= ZRQuotePushDataCache::kMaxDays);
    for (qsizetype i = 0; i < days.size(); ++i) {
        ZR_FUZZ_CHECK(i == 0 || days[i - 1].date < days[i].date);
        const ZRHistoryMinData &d = days[i];
        for (qsizetype j = 1; j < d.data.size(); ++j)
            ZR_FUZZ_CHECK(!(orderKey(d, d.data[j]) < orderKey(d, d.data[j - 1])));
    }
}

bool samePoint(const ZRMinuteData &a, const ZRMinuteData &b)
{
    return a.time == b.time && a.period == b.period && a.price == b.price && a.vol == b.vol
        && a.turnover == b.turnover && a.avg == b.avg;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject input = QJsonDocument::fromJson(zrfuzz::bytes(data, size)).object();
    ZRQuotePushDataCache cache;
    QList<ZRHistoryMinData> days;
    for (const QJsonValue &v : input.value(QLatin1StringView("days")).toArray())
        days << ZRHistoryMinData::fromJson(v.toObject());
    cache.putDayMinutes(kCode, days);
    if (input.contains(QLatin1StringView("qtDate")))
        cache.putQuote(kCode, ZRQuoteTick::fromJson(kCode, QJsonObject{{QStringLiteral("qtDate"), input.value(QLatin1StringView("qtDate"))}}));
    checkDays(cache.getDayMinutes(kCode, 0));

    for (const QJsonValue &v : input.value(QLatin1StringView("points")).toArray()) {
        const ZRMinuteData point = ZRMinuteData::fromJson(v.toObject());
        const QList<ZRHistoryMinData> before = cache.getDayMinutes(kCode, 0);
        const bool placed = cache.mergeDayMinutePoint(kCode, point);
        const QList<ZRHistoryMinData> after = cache.getDayMinutes(kCode, 0);
        checkDays(after);
        ZR_FUZZ_CHECK(after.size() == before.size());
        int changed = 0;
        for (qsizetype i = 0; i < after.size(); ++i) {
            ZR_FUZZ_CHECK(after[i].date == before[i].date);
            if (after[i].data.size() == before[i].data.size() && std::equal(after[i].data.cbegin(), after[i].data.cend(),
                                                                             before[i].data.cbegin(), samePoint))
                continue;
            ++changed;
            // The day gained the point or had its minute of the same period replaced.
            const qsizetype grown = after[i].data.size() - before[i].data.size();
            ZR_FUZZ_CHECK(grown == 0 || grown == 1);
            ZR_FUZZ_CHECK(std::any_of(after[i].data.cbegin(), after[i].data.cend(),
                                      [&](const ZRMinuteData &p) { return samePoint(p, point); }));
        }
        // A replacement by an identical point changes nothing visible.
        ZR_FUZZ_CHECK(placed ? changed <= 1 : changed == 0);
    }
    return 0;
}
