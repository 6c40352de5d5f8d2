/*
 * Orders trade ticks newest first with one entry per key, and merges pages and pushes into such
 * lists. Page merges build a new list through a hash and a sort. A push is instead merged into the
 * caller's list: the result for the head is planned as slots first, compared with the list, and
 * only then written, so that the returned change can tell which ticks stayed in place.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTickOrder.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr uint8_t kTickIntradayOnlyClass = 4;

// Compares the whole tick, not its key: a repeat that matches keeps its slot, while the same key
// with, say, another volume counts as new.
bool sameTick(const ZRTradeDetail &a, const ZRTradeDetail &b)
{
    return a.id == b.id && a.time == b.time && a.price == b.price && a.volume == b.volume && a.dir == b.dir
           && a.type == b.type && a.period == b.period && a.flg == b.flg && a.code == b.code;
}

// One key per tick and the larger keys first: what mergeTicks makes.
bool keyedNewestFirst(const QList<ZRTradeDetail> &ticks, qsizetype count)
{
    // Equal keys fail as well, so a list that passes has no duplicates; zero or one tick passes.
    for (qsizetype i = 1; i < count; ++i)
        if (tickKey(ticks.at(i - 1)) <= tickKey(ticks.at(i)))
            return false;
    return true;
}

// One tick of a merged head: a kept tick that stays as it is (its index), or a new value.
struct MergedSlot {
    qsizetype kept = -1;
    const ZRTradeDetail *value = nullptr;
};

} // namespace

int tickPeriodOfCode(const QString &code)
{
    if (!IZRQuoteDataService::instance() || marketPrefixOfCode(code) != kZRMarketUs)
        return 0;
    if (securityClassOfCode(code) == kTickIntradayOnlyClass)
        return 0;
    const int session = usSessionOfCode(code);
    // A session outside 1 to 3 gives period 0.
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
                // Overwriting in the first slot keeps one entry per key. Base keys 9, 7 with
                // incoming 8, 7 give 9, 7, 8 here, the 7 being the incoming one, and the sort
                // makes it 9, 8, 7.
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

std::optional<ZRTickListChange> mergePushedTicksInto(QList<ZRTradeDetail> &kept, const QList<ZRTradeDetail> &incoming,
                                                    qsizetype head)
{
    if (incoming.isEmpty())
        return std::nullopt;
    if (kept.isEmpty()) {
        kept = mergeTicks({}, incoming);
        return ZRTickListChange{kept.size(), 0, 0};
    }
    const qsizetype headCount = qBound<qsizetype>(0, head, kept.size());
    // The merged head, slot by slot, before anything kept is touched.
    std::vector<MergedSlot> slots;
    QList<ZRTradeDetail> merged;
    // The slot merge below relies on strictly falling keys. A head that breaks this goes through
    // mergeTicks instead, and all its slots then count as new.
    if (keyedNewestFirst(kept, headCount)) {
        // As mergeTicks would: the incoming ticks go in by key, the last of a key winning.
        std::vector<qsizetype> order(size_t(incoming.size()));
        // Sorts indexes, so no tick is copied. The stable sort keeps equal keys in arrival order,
        // which lets the later one win: incoming keys 5, 8, 5 give the order 1, 0, 2, and the
        // indexes 1 and 2 remain.
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(order.begin(), order.end(), [&incoming](qsizetype a, qsizetype b) {
            return tickKey(incoming.at(a)) > tickKey(incoming.at(b));
        });
        std::vector<qsizetype> last;
        for (const qsizetype i : order) {
            if (!last.empty() && tickKey(incoming.at(last.back())) == tickKey(incoming.at(i)))
                last.back() = i;
            else
                last.push_back(i);
        }
        slots.reserve(size_t(headCount) + last.size());
        // Both sides fall by key, so one pass is enough. Kept 9, 7, 5 with incoming 8 and an
        // identical 7 gives kept 0, new 8, kept 1, kept 2.
        qsizetype k = 0;
        for (const qsizetype i : last) {
            const ZRTradeDetail &tick = incoming.at(i);
            const qint64 key = tickKey(tick);
            for (; k < headCount && tickKey(kept.at(k)) > key; ++k)
                slots.push_back({k, &kept.at(k)});
            if (k < headCount && tickKey(kept.at(k)) == key) {
                slots.push_back(sameTick(kept.at(k), tick) ? MergedSlot{k, &kept.at(k)} : MergedSlot{-1, &tick});
                ++k;
            } else {
                slots.push_back({-1, &tick});
            }
        }
        for (; k < headCount; ++k)
            slots.push_back({k, &kept.at(k)});
    } else {
        merged = mergeTicks(kept.first(headCount), incoming);
        slots.reserve(size_t(merged.size()));
        for (const ZRTradeDetail &tick : std::as_const(merged))
            slots.push_back({-1, &tick});
    }

    const qsizetype mergedCount = qsizetype(slots.size());
    // There is at least one slot, because incoming was not empty.
    const qint64 oldestMerged = tickKey(*slots.back().value);
    qsizetype tailStart = headCount;
    while (tailStart < kept.size() && tickKey(kept.at(tailStart)) == oldestMerged)
        ++tailStart;
    // The length the list would have is worked out before anything is written, so returning
    // nothing leaves the list untouched.
    const qsizetype candidateCount = mergedCount + kept.size() - tailStart;
    if (candidateCount == kept.size() && slots.front().value->id == kept.constFirst().id)
        return std::nullopt;

    // The kept list from `replaced` on stays; the ticks in front of it become the first `fresh` slots.
    qsizetype fresh = mergedCount;
    // Without dropped repeats, the slots after the last new one are an unbroken run of kept ticks
    // that joins the tail. In the example above the last new slot is 1, so fresh is 2 and replaced
    // is 1: the 9 is written again, while 7 and 5 stay.
    qsizetype replaced = tailStart;
    if (tailStart == headCount) {
        fresh = 0;
        for (qsizetype i = 0; i < mergedCount; ++i)
            if (slots[size_t(i)].kept < 0)
                fresh = i + 1;
        replaced = fresh < mergedCount ? slots[size_t(fresh)].kept : headCount;
    }
    std::vector<ZRTradeDetail> front;
    front.reserve(size_t(fresh));
    // Detaching may move the list, so kept ticks are reached by index from here on. The value
    // pointers still read belong to incoming or to the merged copy.
    kept.detach();
    for (qsizetype i = 0; i < fresh; ++i) {
        const MergedSlot &slot = slots[size_t(i)];
        if (slot.kept >= 0)
            front.push_back(std::move(kept[slot.kept]));
        else
            front.push_back(*slot.value);
    }
    // The front ticks were taken out first because this shifts the indexes. With fresh 2 and
    // replaced 1 one place is added, and the list ends as 9, 8, 7, 5 with the change 2, 1, 2.
    if (fresh > replaced)
        kept.insert(0, fresh - replaced, ZRTradeDetail());
    else if (fresh < replaced)
        kept.remove(0, replaced - fresh);
    std::move(front.begin(), front.end(), kept.begin());
    return ZRTickListChange{fresh, replaced, kept.size() - fresh};
}

QList<ZRTradeDetail> appendOlderTicks(const QList<ZRTradeDetail> &kept, const ZRTickPage &page)
{
    const QList<ZRTradeDetail> older = mergeTicks({}, page.ticks);
    if (kept.isEmpty())
        return older;
    QList<ZRTradeDetail> result = kept;
    // The comparison is strict, so an overlap between page and list is dropped: with 50 as the
    // oldest kept key, a page of 52, 50, 48 adds just 48.
    const qint64 oldest = tickKey(kept.constLast());
    // Newest first: everything older than the oldest kept tick is at the end.
    const auto firstOlder = std::find_if(older.cbegin(), older.cend(),
                                         [oldest](const ZRTradeDetail &tick) { return tickKey(tick) < oldest; });
    result.reserve(kept.size() + (older.cend() - firstOlder));
    for (auto it = firstOlder; it != older.cend(); ++it)
        result.append(*it);
    return result;
}
