#include "ZRBizData/Quote/Cache/ZRTimeShareDays.h"

#include <QDate>

#include <algorithm>
#include <limits>

namespace {

// Dates and times come from the server: keys are computed wide so that no
// value can overflow.
using Key = __int128;

constexpr qint64 kEveningFrom = 2000; // 20:00

int sessionOrder(ZRMinutePeriod period)
{
    switch (period) {
    case ZRMinutePeriod::Night:
        return 0;
    case ZRMinutePeriod::Pre:
        return 1;
    case ZRMinutePeriod::Intraday:
        return 2;
    case ZRMinutePeriod::Post:
        return 3;
    default:
        return -1;
    }
}

bool isNight(const ZRMinuteData &point)
{
    return point.period == ZRMinutePeriod::Night;
}

// Evening part of a night session before the part after midnight: 20:15 is
// 12015, 01:30 is 20130.
Key nightTimeKey(qint64 time)
{
    return Key(time) + (time >= kEveningFrom ? 10000 : 20000);
}

// The calendar day before a yyyyMMdd date; the date itself when it is none.
qint64 dayBefore(qint64 date)
{
    const qint64 year = date / 10000;
    if (year < std::numeric_limits<int>::min() || year > std::numeric_limits<int>::max())
        return date;
    const QDate day{int(year), int((date / 100) % 100), int(date % 100)};
    if (!day.isValid())
        return date;
    const QDate before = day.addDays(-1);
    return qint64(before.year()) * 10000 + before.month() * 100 + before.day();
}

class SortKey
{
public:
    explicit SortKey(const ZRHistoryMinData &day)
        : m_date(day.date), m_eveningDate(day.preDate > 0 ? day.preDate : dayBefore(day.date))
    {
    }

    Key operator()(const ZRMinuteData &point) const
    {
        const bool evening = point.time >= kEveningFrom && point.period != ZRMinutePeriod::Pre
            && point.period != ZRMinutePeriod::Post;
        return Key(evening ? m_eveningDate : m_date) * 10000 + point.time;
    }

    bool less(const ZRMinuteData &a, const ZRMinuteData &b) const
    {
        const Key ka = (*this)(a);
        const Key kb = (*this)(b);
        if (ka != kb)
            return ka < kb;
        if (isNight(a) != isNight(b))
            return isNight(a);
        return qint32(a.period) < qint32(b.period);
    }

private:
    qint64 m_date;
    qint64 m_eveningDate;
};

int highestSessionOrder(const ZRHistoryMinData &day)
{
    int highest = -1;
    for (const ZRMinuteData &point : day.data)
        highest = std::max(highest, sessionOrder(point.period));
    return highest;
}

} // namespace

void zrSortTimeSharePoints(ZRHistoryMinData &day)
{
    const SortKey key(day);
    const auto less = [&key](const ZRMinuteData &a, const ZRMinuteData &b) { return key.less(a, b); };
    if (!std::is_sorted(day.data.cbegin(), day.data.cend(), less))
        std::stable_sort(day.data.begin(), day.data.end(), less);
}

void zrMergeTimeSharePoints(ZRHistoryMinData &day, const QList<ZRMinuteData> &points)
{
    const SortKey key(day);
    const auto less = [&key](const ZRMinuteData &a, const ZRMinuteData &b) { return key.less(a, b); };
    for (const ZRMinuteData &point : points) {
        // A point of the same time and period sorts equal to this one; a new
        // point goes after its equals, where appending and a stable sort put it.
        const auto [first, last] = std::equal_range(day.data.begin(), day.data.end(), point, less);
        const auto same = std::find_if(first, last, [&point](const ZRMinuteData &p) {
            return p.time == point.time && p.period == point.period;
        });
        if (same != last)
            *same = point;
        else
            day.data.insert(last, point);
    }
}

ZRTimeSharePlacement zrPlaceTimeSharePoint(const ZRTimeShareDayMap &days, qint64 quoteDate, const ZRMinuteData &point)
{
    const int order = sessionOrder(point.period);
    if (days.isEmpty())
        return {ZRTimeSharePlacement::NoDays, order};
    const auto firstCandidate = days.lowerBound(quoteDate);
    if (firstCandidate == days.cend())
        return {ZRTimeSharePlacement::AllDaysOlder, order};

    auto chosen = days.cend();
    if (order == 0) {
        // The day whose night session has run up to this point.
        const Key key = nightTimeKey(point.time);
        for (auto it = firstCandidate; it != days.cend(); ++it) {
            bool hasNight = false;
            Key latest = 0;
            for (const ZRMinuteData &p : it->data) {
                if (!isNight(p))
                    continue;
                latest = hasNight ? std::max(latest, nightTimeKey(p.time)) : nightTimeKey(p.time);
                hasNight = true;
            }
            if (hasNight && latest <= key)
                chosen = it;
        }
        if (chosen == days.cend())
            return {ZRTimeSharePlacement::NoNightDay, order};
    } else if (order > 0) {
        // The point opens the next session of a day ...
        for (auto it = firstCandidate; it != days.cend(); ++it) {
            if (highestSessionOrder(*it) == order - 1)
                chosen = it;
        }
        // ... or continues the session a day is in.
        if (chosen == days.cend()) {
            for (auto it = firstCandidate; it != days.cend(); ++it) {
                const auto latest = std::find_if(it->data.crbegin(), it->data.crend(),
                                                 [order](const ZRMinuteData &p) { return sessionOrder(p.period) == order; });
                if (latest != it->data.crend() && latest->time <= point.time)
                    chosen = it;
            }
        }
        if (chosen == days.cend())
            return {ZRTimeSharePlacement::NoDayInSequence, order};
    } else {
        chosen = std::prev(days.cend());
    }
    return {ZRTimeSharePlacement::Placed, order, chosen.key()};
}
