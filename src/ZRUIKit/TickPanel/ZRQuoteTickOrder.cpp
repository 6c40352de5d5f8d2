#include "ZRUIKit/TickPanel/ZRQuoteTickOrder.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

#include <QHash>

#include <algorithm>

namespace {

constexpr uint8_t kTickIntradayOnlyClass = 4;

} // namespace

int tickPeriodOfCode(const QString &code)
{
    if (!IZRQuoteDataService::instance() || marketPrefixOfCode(code) != kZRMarketUs)
        return 0;
    if (securityClassOfCode(code) == kTickIntradayOnlyClass)
        return 0;
    const int session = usSessionOfCode(code);
    return session >= 1 && session <= 3 ? session : 0;
}

QStringList tickTopics()
{
    return {QStringLiteral("qt"), QStringLiteral("tk")};
}

qint64 tickKey(const ZRTradeDetail &tick)
{
    return tick.id != 0 ? tick.id : tick.time;
}

bool tickIsNewer(const ZRTradeDetail &a, const ZRTradeDetail &b)
{
    const qint64 ka = tickKey(a);
    const qint64 kb = tickKey(b);
    return ka != kb ? ka > kb : a.time > b.time;
}

QList<ZRTradeDetail> filterTicksByPeriod(const QList<ZRTradeDetail> &ticks, int period)
{
    QList<ZRTradeDetail> kept;
    for (const ZRTradeDetail &tick : ticks)
        if (int(tick.period) == period)
            kept.append(tick);
    return kept;
}

QList<ZRTradeDetail> mergeTicks(const QList<ZRTradeDetail> &base, const QList<ZRTradeDetail> &incoming)
{
    QList<ZRTradeDetail> merged;
    merged.reserve(base.size() + incoming.size());
    QHash<qint64, qsizetype> slotOfKey;
    slotOfKey.reserve(base.size() + incoming.size());
    const auto add = [&](const QList<ZRTradeDetail> &ticks) {
        for (const ZRTradeDetail &tick : ticks) {
            const auto found = slotOfKey.constFind(tickKey(tick));
            if (found != slotOfKey.constEnd()) {
                merged[*found] = tick;
                continue;
            }
            slotOfKey.insert(tickKey(tick), merged.size());
            merged.append(tick);
        }
    };
    add(base);
    add(incoming);
    std::stable_sort(merged.begin(), merged.end(), tickIsNewer);
    return merged;
}

QList<ZRTradeDetail> appendOlderTicks(const QList<ZRTradeDetail> &kept, const ZRTickPage &page)
{
    const QList<ZRTradeDetail> older = mergeTicks({}, page.ticks);
    if (kept.isEmpty())
        return older;
    QList<ZRTradeDetail> result = kept;
    const qint64 oldest = tickKey(kept.constLast());
    // Newest first: everything older than the oldest kept tick is at the end.
    const auto firstOlder = std::find_if(older.cbegin(), older.cend(),
                                         [oldest](const ZRTradeDetail &tick) { return tickKey(tick) < oldest; });
    result.reserve(kept.size() + (older.cend() - firstOlder));
    for (auto it = firstOlder; it != older.cend(); ++it)
        result.append(*it);
    return result;
}
