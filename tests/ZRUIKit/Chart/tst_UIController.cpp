/*
 * Drives the controller that moves and zooms the x window, and checks what follows from it: which
 * candles are in use, how the price axis is fitted and when signals are sent. Some tests use a
 * full pane with its 600 px plot, where a bar is 8 px wide at first; the fitting test uses a bare
 * view with layers that give canned answers.
 */
#include "ZRChartTestPane.h"

#include "ZRUIKit/Chart/ZRChartKLineItem.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace zrcharttest;

namespace {

// A layer that reports a fixed range, or none.
class RangeLayer : public ZRChartLayerBase
{
public:
    // Whether it answers is set apart from the bounds, so a layer can refuse and still have
    // numbers to offer.
    RangeLayer(ZRChartView *view, bool answers, double lo, double hi)
        : ZRChartLayerBase(view)
        , m_answers(answers)
        , m_lo(lo)
        , m_hi(hi)
    {
    }
    bool valueRange(double out[2]) override
    {
        // The bounds are written even when the answer is no, so a caller that ignores the return
        // value would be caught using them.
        out[0] = m_lo;
        out[1] = m_hi;
        return m_answers;
    }
    // Nothing is drawn; these layers exist for their range alone.
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

private:
    bool m_answers;
    double m_lo;
    double m_hi;
};

void expectRange(const ZRAxis &axis, double min, double max)
{
    EXPECT_NEAR(axis.min(), min, 1e-9);
    EXPECT_NEAR(axis.max(), max, 1e-9);
}

void mouse(ZRChartView &view, QEvent::Type type, double x, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF pos(x, 150);
    QMouseEvent event(type, pos, view.viewport()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    // sendEvent() delivers at once, so the handlers have run when this returns and tests can check
    // results without an event loop.
    QApplication::sendEvent(view.viewport(), &event);
}

} // namespace

TEST(ChartUIController, ScrollsToTheNewestBarsAndDragsThroughHistory)
{
    ZRChartTestPane pane;
    const QList<ZRQuoteBar> bars = dailyBars(500);
    pane.setBars(bars);
    // 600 px at 8 px a bar is a span of 75. It ends at 501, two bars beyond the newest, 499, and
    // so starts at 426.
    expectRange(*pane.x, 426, 501);
    int first = 0;
    int last = 0;
    ASSERT_TRUE(pane.layer->visibleIndexRange(first, last));
    EXPECT_EQ(first, 426);
    EXPECT_EQ(last, 499);
    EXPECT_EQ(pane.layer->itemsInUseCount(), 74);
    EXPECT_EQ(pane.layer->visibleItems().size(), 74);
    EXPECT_DOUBLE_EQ(pane.x->pixelOf(499), 672 - 16) << "the newest bar two widths from the right edge";

    // One drag step of 80 px runs the whole chain inside the mouse event:
    // range, candles, vertical fit and repaint, without the event loop.
    QSignalSpy yChanged(pane.y, &ZRAxis::rangeChanged);
    // The spy is in place before the press, so it counts every fit of the drag. Moving 80 px to
    // the right is 10 bars back in time: 426 becomes 416.
    mouse(*pane.view, QEvent::MouseButtonPress, 300, Qt::LeftButton, Qt::LeftButton);
    // A move reports no button of its own; the held one is in the last argument.
    mouse(*pane.view, QEvent::MouseMove, 380, Qt::NoButton, Qt::LeftButton);
    expectRange(*pane.x, 416, 491);
    ASSERT_TRUE(pane.layer->visibleIndexRange(first, last));
    EXPECT_EQ(first, 416);
    EXPECT_EQ(last, 491);
    // Bar 491 sits exactly on the right edge and counts as visible, so 416 to 491 makes 76
    // candles.
    EXPECT_EQ(pane.layer->itemsInUseCount(), 76);
    EXPECT_EQ(pane.layer->itemsInUseCount() + pane.layer->freeItemCount(), 76) << "two more from the pool or made";
    EXPECT_EQ(pane.layer->visibleItems().first()->bar().time, bars[416].time);
    EXPECT_DOUBLE_EQ(pane.layer->visibleItems().first()->pos().x(), pane.x->pixelOf(416));
    double lo = 1e9;
    double hi = -1e9;
    for (int i = 416; i <= 491; ++i) {
        lo = std::min(lo, bars[i].low);
        hi = std::max(hi, bars[i].high);
    }
    EXPECT_EQ(yChanged.count(), 1);
    expectRange(*pane.y, lo, hi);
    const ZRChartKLineItem *item = pane.layer->visibleItems().first();
    // A candle places a price at yForZero() minus the price times priceToY(); both must have been
    // renewed along with the axis.
    EXPECT_NEAR(item->yForZero() - hi * item->priceToY(), pane.y->pixelOf(hi), 1e-9) << "candles follow the new prices";
    EXPECT_TRUE(pane.controller->userInteracted());
    mouse(*pane.view, QEvent::MouseButtonRelease, 380, Qt::LeftButton, Qt::NoButton);

    // Past either end the window stops and keeps its span.
    pane.controller->drag(pane.view.get(), 1e6);
    expectRange(*pane.x, 0, 75);
    pane.controller->drag(pane.view.get(), -1e7);
    // At this end the newest bar stops at the left edge. One candle stays in use and the other 75
    // of the 76 wait in the pool.
    expectRange(*pane.x, 499, 574);
    EXPECT_EQ(pane.layer->itemsInUseCount(), 1);
    EXPECT_EQ(pane.layer->freeItemCount(), 75);

    // Nothing loaded: the window starts at bar 0 and shows at least one bar.
    pane.controller->setBarCount(0);
    pane.controller->applyRange(pane.x, 8, 40, 40.5);
    // The start is pulled from 40 to 0 and the span of 0.5 raised to 1.
    expectRange(*pane.x, 0, 1);
    pane.controller->setBarCount(-3);
    EXPECT_EQ(pane.controller->barCount(), 0);
}

TEST(ChartUIController, ZoomsAboutThePointerWithinItsLimits)
{
    ZRChartTestPane pane;
    pane.setBars(dailyBars(500));
    // The pixel of 450.5, worked out by hand: 72 + 24.5 * 8 = 268.
    const double pointer = pane.x->rect().left() + (450.5 - pane.x->min()) * pane.x->barWidth();
    pane.controller->zoom(pane.view.get(), true, QPointF(pointer, 100), 1.12);
    EXPECT_DOUBLE_EQ(pane.x->barWidth(), 8 * 1.12);
    EXPECT_NEAR(pane.x->valueAt(pointer), 450.5, 1e-9) << "the bar under the pointer stays there";
    pane.controller->zoom(pane.view.get(), false, QPointF(pointer, 100), 1.12);
    EXPECT_NEAR(pane.x->valueAt(pointer), 450.5, 1e-9);

    // The width is multiplied or divided by the factor, capped at a third of the plot and then
    // raised to at least 2. So 2.1 / 1.12 = 1.875 becomes 2, 9.5 * 1.12 = 10.64 becomes 30 / 3 =
    // 10, and 1.5 * 1.12 = 1.68 becomes 2 although a third of 5 px is less.
    struct Case
    {
        const char *name;
        double width;
        double plotWidth;
        bool zoomIn;
        double expected;
    } cases[] = {
        {"zoom in", 2.5, 600, true, 2.8},
        {"the floor", 2.1, 600, false, 2.0},
        {"a third of the plot", 9.5, 30, true, 10.0},
        {"2 px wins over a third of a narrow plot", 1.5, 5, true, 2.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pane.x->setRect(QRectF(72, 0, c.plotWidth, 300), 0);
        pane.controller->applyRange(pane.x, c.width, 100, 100 + c.plotWidth / c.width);
        pane.controller->zoom(pane.view.get(), c.zoomIn, QPointF(80, 10), 1.12);
        EXPECT_NEAR(pane.x->barWidth(), c.expected, 1e-12);
    }

    // At the floor a zoom out changes nothing but counts as the user's.
    ZRChartTestPane fresh;
    fresh.setBars(dailyBars(500));
    fresh.controller->applyRange(fresh.x, 2, 100, 400);
    // Setting a range from code does not count as the user's doing.
    EXPECT_FALSE(fresh.controller->userInteracted());
    QSignalSpy changed(fresh.x, &ZRAxis::rangeChanged);
    fresh.controller->zoom(fresh.view.get(), false, QPointF(300, 10), 1.12);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(fresh.controller->userInteracted());
    // Without a view the zoom does nothing, though there would be room to grow from 2 px, and
    // neither does a drag of 0 px.
    fresh.controller->zoom(nullptr, true, QPointF(), 1.12);
    fresh.controller->drag(fresh.view.get(), 0);
    EXPECT_EQ(changed.count(), 0);
}

TEST(ChartUIController, FitsTheValueAxisToTheLayersThatAnswer)
{
    // Declared before the layers built on it, so that it is destroyed after them.
    ZRChartView view(ZRChartView::kMainPane);
    ZRChartUIController controller;
    ZRAxis y(1);
    y.setRange({1, 2});
    QSignalSpy changed(&y, &ZRAxis::rangeChanged);

    RangeLayer silent(&view, false, 5, 6);
    controller.addLayer(&silent);
    controller.autoscaleY(&y);
    EXPECT_EQ(changed.count(), 0) << "no layer answered";

    RangeLayer a(&view, true, 10, 20);
    RangeLayer b(&view, true, 15, 30);
    // Its 7 lies below the low of the other layers, so the fit to 10 would fail if a layer without
    // a span were counted.
    RangeLayer empty(&view, true, 7, 7);
    controller.addLayer(&a);
    // Adding a layer twice or adding null must leave the result as it is.
    controller.addLayer(&a);
    controller.addLayer(nullptr);
    controller.addLayer(&empty);
    controller.addLayer(&b);
    controller.autoscaleY(&y);
    EXPECT_EQ(changed.count(), 1);
    expectRange(y, 10, 30);

    y.setRange({10 + 1e-10, 30 - 1e-10});
    changed.clear();
    controller.autoscaleY(&y);
    EXPECT_EQ(changed.count(), 0) << "within 1e-9 of the data";

    ZRChartUIController only;
    only.addLayer(&empty);
    only.autoscaleY(&y);
    expectRange(y, 0, 0); // found, never widened
}
