/*
 * Answers repeated requests for one time-label layout from two stored entries. All plain inputs
 * are compared; the two functions are sampled at the first and last bar instead.
 */
#include "ZRUIKit/Chart/ZRTimeLabelCache.h"

#include "ZRUIKit/Chart/ZRChartFont.h"

#include <QFontMetrics>

const QList<ZRTimeLabel> &ZRTimeLabelCache::labels(int count, int first, int last, double left, double right,
                                                   bool intraday, bool hourly, const zrcharttime::TimeAt &timeAt,
                                                   const zrcharttime::XOf &xOf)
{
    if (count <= 0 || first < 0 || !(first < last && last < count) || !timeAt || !xOf) {
        // Both layouts are dropped, so the next valid request lays out afresh.
        m_entries = {};
        return m_none;
    }
    const qint64 firstTime = timeAt(first);
    const qint64 lastTime = timeAt(last);
    const double firstX = xOf(first);
    const double lastX = xOf(last);
    for (const Entry &e : m_entries) {
        // Doubles compared exactly: any other edge or place lays out again.
        if (e.valid && e.count == count && e.first == first && e.last == last && e.left == left && e.right == right
            && e.intraday == intraday && e.hourly == hourly && e.firstTime == firstTime && e.lastTime == lastTime
            && e.firstX == firstX && e.lastX == lastX)
            return e.labels;
    }
    // The returned reference points into this entry and lasts until a later call replaces or
    // clears it. m_next runs 0, 1, 0 on misses; a hit leaves it alone.
    Entry &e = m_entries[m_next];
    m_next = (m_next + 1) % m_entries.size();
    const zrcharttime::LabelMode mode = zrcharttime::labelMode(firstTime, lastTime, intraday, hourly);
    e = {true, count, first, last, left, right, intraday, hourly, firstTime, lastTime, firstX, lastX,
         zrcharttime::layoutTimeLabels(mode, count, first, last, left, right, QFontMetrics(zrChartFont(12)), timeAt,
                                       xOf)};
    return e.labels;
}
