#pragma once

#include "ZRUIKit/Chart/ZRChartTime.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>

#include <array>

// The last time-label layouts and the keys they were made for. The panes of
// a chart share one through their horizontal axis, so a zoom or drag step
// lays the labels out once for all of them; two keys are kept, as a
// time-share chart asks with two. The key holds the x of the first and the
// last bar too: a drag by less than a bar moves the labels. Main thread only.
class ZRUIKIT_EXPORT ZRTimeLabelCache
{
public:
    // The labels of bars first..last, laid out again only when the key
    // changes; an invalid key empties the cache and gives none.
    const QList<ZRTimeLabel> &labels(int count, int first, int last, double left, double right, bool intraday,
                                     bool hourly, const zrcharttime::TimeAt &timeAt, const zrcharttime::XOf &xOf);

private:
    struct Entry
    {
        bool valid = false;
        int count = 0;
        int first = 0;
        int last = 0;
        double left = 0.0;
        double right = 0.0;
        bool intraday = false;
        bool hourly = false;
        qint64 firstTime = 0;
        qint64 lastTime = 0;
        double firstX = 0.0;
        double lastX = 0.0;
        QList<ZRTimeLabel> labels;
    };

    std::array<Entry, 2> m_entries;
    // The entry the next new key replaces.
    size_t m_next = 0;
    const QList<ZRTimeLabel> m_none{};
};
