#pragma once

// Shared pieces of the list tests: a metrics table for the layout managers, a
// text adapter with counters, a data source that counts its requests, and
// input events built directly.

#include "ZRStdUI/List/ZRListAdapter.h"
#include "ZRStdUI/List/ZRListDataSource.h"
#include "ZRStdUI/List/ZRListMetrics.h"
#include "ZRStdUI/List/ZRListViewHolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>

namespace zrtest {

struct TableMetrics : ZRListMetrics
{
    QList<int> heights;
    QList<int> widths;
    int viewWidth = 300;
    int viewHeight = 100;
    int rev = 0;

    int itemCount() const override { return int(heights.size()); }
    int itemHeight(int i) const override { return heights.value(i); }
    int itemWidth(int i) const override { return widths.value(i); }
    int viewportWidth() const override { return viewWidth; }
    int viewportHeight() const override { return viewHeight; }
    int revision() const override { return rev; }
};

// A label whose size hint is fixed, so measured rows have a known height.
class HintLabel : public QLabel
{
public:
    explicit HintLabel(int height)
        : m_height(height)
    {
    }
    QSize sizeHint() const override { return {100, m_height}; }

private:
    int m_height;
};

// Rows of "Row n"; a fixed height unless it is 0, then rows measure to
// measuredHeight.
class CountingAdapter : public ZRListAdapter
{
public:
    int count = 0;
    int fixedHeight = 48;
    int measuredHeight = 30;
    int created = 0;
    int bound = 0;
    int unbound = 0;

    int itemCount() const override { return count; }
    int viewType(int) const override { return 0; }
    ZRListViewHolder *createViewHolder(int viewType, QWidget *parent) override
    {
        ++created;
        auto *holder = new ZRListViewHolder(viewType, parent);
        holder->setItemView(new HintLabel(measuredHeight));
        return holder;
    }
    void bindViewHolder(ZRListViewHolder *holder, int position) override
    {
        ++bound;
        if (auto *label = qobject_cast<QLabel *>(holder->itemView()))
            label->setText(QStringLiteral("Row %1").arg(position));
    }
    void onUnbindViewHolder(ZRListViewHolder *) override { ++unbound; }
    int itemHeight(int) const override { return fixedHeight; }

    void insert(int start, int n)
    {
        count += n;
        notifyItemsInserted(start, n);
    }
    void remove(int start, int n)
    {
        count -= n;
        notifyItemsRemoved(start, n);
    }
    void update(int start, int n) { notifyItemsUpdated(start, n); }
    void move(int from, int to) { notifyItemsMoved(from, to, 1); }
};

class CountingSource : public ZRListDataSource
{
public:
    int refreshes = 0;
    int loads = 0;
    void refresh() override { ++refreshes; }
    void loadMore() override { ++loads; }
};

inline QString holderText(ZRListViewHolder *holder)
{
    auto *label = holder ? qobject_cast<QLabel *>(holder->itemView()) : nullptr;
    return label ? label->text() : QString();
}

// Lets the monotonic clock advance a little (a touchpad sample needs time
// between events to have a speed).
inline void letClockAdvance(int ms = 3)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
    }
}

inline void sendWheel(QWidget *target, QPoint pixel, QPoint angle, Qt::ScrollPhase phase)
{
    QWheelEvent event(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), pixel, angle, Qt::NoButton,
                      Qt::NoModifier, phase, false);
    QApplication::sendEvent(target, &event);
}

inline void sendMouse(QWidget *target, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace zrtest
