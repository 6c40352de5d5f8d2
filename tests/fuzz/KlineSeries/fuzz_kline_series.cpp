// K-line bars and disk-record times from outside: normalised times keep
// their form's meaning, merges give sorted, bounded series in which the newest
// bar of each time wins, and a fetch plan stays within its bounds.
//
// Input: {"base": [bars], "newer": [bars], "from": n, "to": n,
//         "savedAt": n, "lastBar": n, "now": n, "type": n}.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Kline/ZRKlineMerge.h"
#include "ZRBizData/Quote/Kline/ZRKlinePlan.h"
#include "ZRBizData/Quote/Kline/ZRKlineTime.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QList<ZRKlineItem> barsOf(const QJsonValue &value)
{
    return zrListFromJson(value.toArray(), [](const QJsonObject &o) { return ZRKlineItem::fromJson(o); });
}

bool sameBar(const ZRKlineItem &a, const ZRKlineItem &b)
{
    return a.time == b.time && a.open == b.open && a.close == b.close && a.high == b.high && a.low == b.low
        && a.vol == b.vol && a.turnover == b.turnover;
}

bool sorted(const QList<ZRKlineItem> &list, bool strictly)
{
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (strictly ? list[i - 1].time >= list[i].time : list[i - 1].time > list[i].time)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject input = QJsonDocument::fromJson(zrfuzz::bytes(data, size)).object();
    const QList<ZRKlineItem> base = barsOf(input.value(QLatin1StringView("base")));
    const QList<ZRKlineItem> newer = barsOf(input.value(QLatin1StringView("newer")));

    // Times: ms and seconds pass through; a calendar form gives a moment on
    // that local date (an early year lies before the epoch) or 0.
    for (const ZRKlineItem &bar : base + newer) {
        const qint64 t = bar.time;
        const qint64 ms = zrNormalizeKlineTime(t);
        if (t <= 0) {
            ZR_FUZZ_CHECK(ms == 0);
        } else if (t >= 1000000000000) {
            ZR_FUZZ_CHECK(ms == t);
        } else if (t >= 1000000000 && t <= 99999999999) {
            ZR_FUZZ_CHECK(ms == t * 1000);
        } else if (ms != 0) {
            const qint64 day = t >= 100000000000 ? t / 10000 : t;
            const QDate local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).date();
            ZR_FUZZ_CHECK(qint64(local.year()) * 10000 + local.month() * 100 + local.day() == day);
        }
    }

    // Merge: one bar per time, the last one sent for it.
    QList<ZRKlineItem> merged = base;
    zrMergeKlineItems(merged, newer);
    if (newer.isEmpty()) {
        ZR_FUZZ_CHECK(merged.size() == base.size());
    } else {
        ZR_FUZZ_CHECK(merged.size() <= kZRKlineMaxBars);
        ZR_FUZZ_CHECK(sorted(merged, true));
        QHash<qint64, ZRKlineItem> last;
        for (const ZRKlineItem &bar : base + newer)
            last.insert(bar.time, bar);
        ZR_FUZZ_CHECK(merged.size() == std::min<qsizetype>(last.size(), kZRKlineMaxBars));
        for (const ZRKlineItem &bar : std::as_const(merged))
            ZR_FUZZ_CHECK(sameBar(bar, last.value(bar.time)));
    }

    // Range replacement keeps the bars outside the range and adds all newer ones.
    const qint64 from = zrJsonWhole(input.value(QLatin1StringView("from")));
    const qint64 to = zrJsonWhole(input.value(QLatin1StringView("to")));
    QList<ZRKlineItem> replaced = base;
    zrReplaceKlineRange(replaced, newer, from, to);
    if (from <= 0 || to < from) {
        ZR_FUZZ_CHECK(replaced.size() == base.size());
    } else {
        ZR_FUZZ_CHECK(sorted(replaced, false));
        const qsizetype kept = std::count_if(base.cbegin(), base.cend(),
                                             [&](const ZRKlineItem &b) { return b.time < from || b.time > to; });
        ZR_FUZZ_CHECK(replaced.size() == std::min<qsizetype>(kept + newer.size(), kZRKlineMaxBars));
    }

    // The cache's series merge: sorted after any addition, bounded, never empty.
    ZRQuotePushDataCache store;
    ZRQuoteCache cache(&store);
    const QString code = QStringLiteral("hk00700");
    cache.mergeKlineBars(code, ZRKlineType::Day, ZRAdjustType::None, base);
    const bool merges = cache.mergeKlineBars(code, ZRKlineType::Day, ZRAdjustType::None, newer);
    ZR_FUZZ_CHECK(merges == !newer.isEmpty());
    if (const std::optional<ZRKlineData> series = cache.getKline(code, ZRKlineType::Day, ZRAdjustType::None)) {
        ZR_FUZZ_CHECK(series->list.size() <= kZRKlineMaxBars);
        ZR_FUZZ_CHECK(!series->list.isEmpty());
    }

    const ZRKlinePlan plan = zrPlanKlineFetch(input.contains(QLatin1StringView("savedAt")),
                                              zrJsonWhole(input.value(QLatin1StringView("savedAt"))),
                                              zrJsonWhole(input.value(QLatin1StringView("lastBar"))),
                                              static_cast<ZRKlineType>(zrJsonWhole32(input.value(QLatin1StringView("type")))),
                                              zrJsonWhole(input.value(QLatin1StringView("now"))), 10);
    ZR_FUZZ_CHECK(plan.kind >= ZRKlinePlan::Keep && plan.kind <= ZRKlinePlan::Full);
    ZR_FUZZ_CHECK(plan.num >= 0 && plan.num <= 500);
    ZR_FUZZ_CHECK(plan.kind != ZRKlinePlan::Keep || plan.num == 0);
    return 0;
}
