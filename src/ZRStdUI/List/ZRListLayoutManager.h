#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <utility>

class ZRListMetrics;

// Decides where each item of a list lies in content coordinates, how large the
// content is, which items a viewport shows and which item lies under a point.
// Orientation and reverse order only store: the owner resets the view after
// changing them.
class ZRSTDUI_EXPORT ZRListLayoutManager
{
public:
    virtual ~ZRListLayoutManager();

    virtual QSize totalContentSize(const ZRListMetrics &metrics) = 0;
    // First and last logical index, inclusive; (0, -1) when nothing shows.
    virtual std::pair<int, int> visibleRange(int scrollX, int scrollY, const ZRListMetrics &metrics) = 0;
    virtual QRect itemRect(int index, const ZRListMetrics &metrics) = 0;
    // -1 for none.
    virtual int indexAtPoint(QPoint contentPoint, const ZRListMetrics &metrics) = 0;

    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const;
    void setReverseLayout(bool reverse);
    bool reverseLayout() const;

protected:
    // Logical index to layout position and back, one mapping both ways: the
    // order reversed when the layout is reversed.
    int mapRow(int row, int count) const;
    // Extent of item i along the main axis, at least 1.
    int extentOf(int index, const ZRListMetrics &metrics) const;
    // (smaller, larger) of two layout positions converted to logical indices.
    std::pair<int, int> logicalRange(int firstLayout, int lastLayout, int count) const;
    // The line holding value, given the ascending start offsets of the lines:
    // max(min(number of offsets <= value, lines) - 1, 0).
    static int lineAt(const QList<int> &offsets, int lines, int value);

private:
    Qt::Orientation m_orientation = Qt::Vertical;
    bool m_reverse = false;
};
