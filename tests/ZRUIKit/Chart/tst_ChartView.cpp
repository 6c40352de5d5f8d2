/*
 * Drives chart panes offscreen and checks their geometry, painting, input handling and label
 * cache. Most tests build a pane with its own axes, send it synthetic Qt events or render it to an
 * image, then read the axes, signal spies or pixels. Events are delivered synchronously, so the
 * spies can be read right after a send. The cache tests instead hand a layer a function that
 * counts how often bar times are read, which tells a fresh layout from a reused one. Widgets need
 * a running QApplication.
 */
#include "ZRChartTestPane.h"
#include "ZRChartTestTheme.h"

#include "ZRUIKit/Chart/ZRChartLayerBase.h"
#include "common/ZRScreenPixels.h"

#include <QApplication>
#include <QPainter>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace zrcharttest;

namespace {

// A pane of a given kind with its own axes, shown offscreen at a size.
struct BarePane
{
    // The axes go in before the resize and show, so the geometry those bring can reach them. The
    // widget counts as shown without a window appearing. withAxes = false leaves the pane with no
    // axes at all.
    BarePane(int kind, const QSize &size, bool withAxes = true)
        : view(kind)
        , x(0)
        , y(1)
    {
        if (withAxes)
            view.setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{&x, &y}));
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(size);
        view.show();
    }
    // Starts from a transparent image, so pixels the pane leaves unpainted cannot pass for its
    // background colour.
    QImage render()
    {
        QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.viewport()->render(&image);
        return image;
    }
    ZRChartView view;
    ZRAxis x;
    ZRAxis y;
};

// Counts the time-of-bar calls a layout makes.
class LabelLayer : public ZRChartLayerBase
{
public:
    using ZRChartLayerBase::ZRChartLayerBase;
    // Has no area and draws nothing: the tests use it for the label and price functions it
    // inherits, and the calls are counted in their own timeAt.
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

// A layer over the whole pane that counts its paints.
class CountingLayer : public ZRChartLayerBase
{
public:
    using ZRChartLayerBase::ZRChartLayerBase;
    // Larger than the 300 x 120 pane it is used in, so whatever band the scene redraws meets this
    // layer and shows up in paints.
    QRectF boundingRect() const override { return QRectF(0, 0, 1000, 1000); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        ++paints;
        painter->fillRect(QRectF(10, 10, 200, 80), QColor(200, 40, 40));
    }
    int paints = 0;
};

// Position (300, 100) is the point a zoom signal must report back. Empty deltas with a begin or
// end phase mark the bounds of a touchpad gesture.
void sendWheel(ZRChartView &view, QPoint pixelDelta, QPoint angleDelta, Qt::ScrollPhase phase,
               Qt::MouseEventSource source = Qt::MouseEventNotSynthesized)
{
    const QPointF pos(300, 100);
    QWheelEvent event(pos, view.viewport()->mapToGlobal(pos), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier,
                      phase, false, source);
    QApplication::sendEvent(view.viewport(), &event);
}

// Goes to the view itself, where wheel and mouse events go to its viewport. sendEvent returns
// whether the event was handled, so even the pinches that must not zoom have to be consumed.
void sendPinch(ZRChartView &view, Qt::NativeGestureType type, double value)
{
    const QPointF pos(250, 80);
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, pos, pos, view.mapToGlobal(pos), value,
                              QPointF(), 0);
    EXPECT_TRUE(QApplication::sendEvent(&view, &event)) << "consumed";
}

// button is the one that changed and buttons the state after the event: a move has no button but
// keeps the held one, a release has the reverse. y stays at 100, so movement is purely horizontal.
void sendMouse(ZRChartView &view, QEvent::Type type, double x, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF pos(x, 100);
    QMouseEvent event(type, pos, view.viewport()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

// Two pixels of the column may differ, which leaves room for horizontal lines that cross it.
bool hasColumnOf(const QImage &image, int x, const QColor &color)
{
    return zrtest::countNear(image, color, QRect(x, 0, 1, image.height())) >= image.height() - 2;
}

} // namespace

TEST(ChartView, GivesEachKindOfPaneItsPlotRectangle)
{
    {
        // The plot leaves 72 px at either side: 744 - 144 = 600.
        BarePane main(ZRChartView::kMainPane, QSize(744, 300));
        EXPECT_EQ(main.x.rect(), QRectF(72, 0, 600, 300));
        EXPECT_EQ(main.x.padRatio(), 0);
        EXPECT_EQ(main.y.rect(), QRectF(72, 0, 600, 300));
        EXPECT_DOUBLE_EQ(main.y.padRatio(), 0.05);
        EXPECT_EQ(main.view.layerRect(), QRectF(0, 0, 744, 300));
        EXPECT_EQ(main.view.sceneRect(), QRectF(0, 0, 744, 300));
    }
    {
        // The pane is 20 px high, less than the 26 px above a sub pane's plot, so the height stops
        // at 1 rather than going negative.
        BarePane sub(ZRChartView::kSubPane, QSize(300, 20));
        EXPECT_EQ(sub.y.rect(), QRectF(72, 26, 156, 1)) << "1 high at y 26";
        EXPECT_DOUBLE_EQ(sub.y.padRatio(), 0.02);
        EXPECT_TRUE(sub.x.rect().isNull()) << "only the main pane sets the shared axis";
    }
    {
        // The time axis pane gives its vertical axis the full width, without side margins.
        BarePane time(ZRChartView::kTimeAxisPane, QSize(300, 24));
        EXPECT_EQ(time.y.rect(), QRectF(0, 0, 300, 24));
        EXPECT_DOUBLE_EQ(time.y.padRatio(), 0.05);
    }
    {
        BarePane bare(ZRChartView::kMainPane, QSize(200, 100), false);
        // The spy starts after the pane was first sized, so it counts just the resize below.
        QSignalSpy changed(&bare.view, &ZRChartView::layerRectChanged);
        bare.view.resize(220, 100);
        EXPECT_EQ(changed.count(), 1) << "announced without axes too";
        EXPECT_EQ(bare.view.layerRect(), QRectF(0, 0, 220, 100));
    }
}

TEST(ChartView, PaintsThePaneFrameOnlyWhereThePlotIsWideEnough)
{
    ZRChartTestTheme theme;
    {
        // 150 - 144 leaves a plot 6 px wide from x = 72, with its frame lines on columns 72 and
        // 77. At 145 px the plot is 1 px wide and loses its frame.
        BarePane wide(ZRChartView::kMainPane, QSize(150, 60));
        const QImage image = wide.render();
        EXPECT_TRUE(hasColumnOf(image, 72, kGridLine)) << "left frame line";
        EXPECT_TRUE(hasColumnOf(image, 77, kGridLine)) << "right frame line";
        EXPECT_EQ(zrtest::countNear(image, kGridLine, QRect(72, 0, 7, 1)), 7) << "top line";
        EXPECT_EQ(zrtest::countNear(image, kBackground, QRect(100, 10, 10, 10)), 100) << "scene background";
    }
    {
        BarePane narrow(ZRChartView::kMainPane, QSize(145, 60));
        const QImage image = narrow.render();
        EXPECT_EQ(zrtest::countNear(image, kGridLine), 0) << "no frame at a 1 px plot";
    }
    {
        BarePane sub(ZRChartView::kSubPane, QSize(200, 60));
        const QImage image = sub.render();
        // A sub pane's top line has a different colour from its sides, so it is sampled from x =
        // 74, clear of the left line.
        EXPECT_EQ(zrtest::countNear(image, kFrameLine, QRect(74, 0, 50, 1)), 50) << "a sub pane's top line";
        EXPECT_TRUE(hasColumnOf(image, 72, kGridLine));
    }
    {
        BarePane time(ZRChartView::kTimeAxisPane, QSize(200, 30));
        const QImage image = time.render();
        EXPECT_FALSE(hasColumnOf(image, 72, kGridLine)) << "no vertical lines in the time axis";
        // The horizontal line spans the same 200 - 144 = 56 px as a plot would, though this pane
        // has no side lines.
        EXPECT_EQ(zrtest::countNear(image, kGridLine, QRect(72, 0, 56, 1)), 56);
    }
}

TEST(ChartView, APartRepaintedAfterTheWholePaneIsCopiedFromThePicture)
{
    ZRChartTestTheme theme;
    ZRChartView view(ZRChartView::kMainPane);
    CountingLayer layer(&view);
    view.addLayer(&layer);
    view.resize(300, 120);
    view.show();
    // Lets the paints that follow the show run first. The full repaint after it fills the kept
    // picture, and then the count starts from 0.
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    layer.paints = 0;

    // An overlay moved over a band: nothing under it changed.
    view.viewport()->repaint(QRect(0, 40, 300, 20));
    EXPECT_EQ(layer.paints, 0) << "the band comes from the kept picture";
    // No paint calls is half the proof; the copied band must also match a fresh drawing pixel for
    // pixel.
    EXPECT_EQ(zrWindowOnScreen(&view), zrWindowRepainted(&view));

    // Whole repaints (a drag) draw the layers once each, and a band after them is a copy again.
    layer.paints = 0;
    // repaint() draws at once, where two update() calls could merge into a single paint and spoil
    // the count.
    view.viewport()->repaint();
    view.viewport()->repaint();
    EXPECT_EQ(layer.paints, 2);
    view.viewport()->repaint(QRect(0, 40, 300, 20));
    EXPECT_EQ(layer.paints, 2);
    EXPECT_EQ(zrWindowOnScreen(&view), zrWindowRepainted(&view));
}

TEST(ChartView, TurnsWheelTouchpadAndPinchIntoZoomAndDrag)
{
    BarePane pane(ZRChartView::kMainPane, QSize(744, 300));
    qint64 clockMs = 1000;
    // The pane reads the time through this function, so the test passes a pause by raising clockMs
    // instead of sleeping.
    pane.view.setWheelClock([&] { return clockMs; });
    QSignalSpy zooms(&pane.view, &ZRChartView::notifyZoomChartView);
    QSignalSpy drags(&pane.view, &ZRChartView::notifyDragChartView);
    // Takes the oldest recorded zoom out of the spy, so a later isEmpty() or count() sees new ones
    // alone. The arguments are zoom in or out, the position and the factor.
    const auto lastZoom = [&] { return zooms.takeFirst(); };

    // A mouse wheel notch either way.
    sendWheel(pane.view, {}, {0, 120}, Qt::NoScrollPhase);
    sendWheel(pane.view, {}, {0, -120}, Qt::NoScrollPhase);
    ASSERT_EQ(zooms.count(), 2);
    QList<QVariant> zoom = lastZoom();
    EXPECT_TRUE(zoom[0].toBool());
    EXPECT_EQ(zoom[1].toPointF(), QPointF(300, 100));
    EXPECT_DOUBLE_EQ(zoom[2].toDouble(), 1.12);
    zoom = lastZoom();
    EXPECT_FALSE(zoom[0].toBool());
    // The factor is 1.12 in both directions; the flag alone says which way to zoom.
    EXPECT_DOUBLE_EQ(zoom[2].toDouble(), 1.12);

    // Touchpad: a small move decides nothing, a sideways one locks to dragging.
    sendWheel(pane.view, {}, {}, Qt::ScrollBegin, Qt::MouseEventSynthesizedBySystem);
    sendWheel(pane.view, {1, 1}, {}, Qt::ScrollUpdate);
    EXPECT_TRUE(drags.isEmpty());
    EXPECT_TRUE(zooms.isEmpty());
    sendWheel(pane.view, {5, 1}, {}, Qt::ScrollUpdate);
    ASSERT_EQ(drags.count(), 1);
    // The drag carries this event's 5 px with the sign reversed, without the 1 px that came before
    // the lock.
    EXPECT_DOUBLE_EQ(drags.takeFirst()[0].toDouble(), -5);
    // A vertical move has no sideways part, so under the drag lock it causes neither a drag nor a
    // zoom.
    sendWheel(pane.view, {0, 30}, {}, Qt::ScrollUpdate); // still dragging: the lock holds
    EXPECT_TRUE(zooms.isEmpty());
    EXPECT_TRUE(drags.isEmpty());

    // A pause of over 500 ms without an end unlocks; then a vertical move zooms.
    clockMs += 501;
    sendWheel(pane.view, {0, 24}, {}, Qt::ScrollUpdate);
    ASSERT_EQ(zooms.count(), 1);
    zoom = lastZoom();
    EXPECT_TRUE(zoom[0].toBool());
    // 24 px of touchpad travel zoom as much as one wheel notch; 48 px would pass the limit of
    // 1.15.
    EXPECT_NEAR(zoom[2].toDouble(), 1.12, 1e-12);
    sendWheel(pane.view, {0, -48}, {}, Qt::ScrollUpdate);
    zoom = lastZoom();
    EXPECT_FALSE(zoom[0].toBool());
    EXPECT_DOUBLE_EQ(zoom[2].toDouble(), 1.15) << "capped";
    sendWheel(pane.view, {0, 48}, {}, Qt::ScrollMomentum);
    EXPECT_TRUE(zooms.isEmpty()) << "momentum never zooms";
    // Ends the gesture, so its lock does not reach the next events.
    sendWheel(pane.view, {}, {}, Qt::ScrollEnd);

    // A pixel delta marks a touchpad even without the system's mark or a phase.
    sendWheel(pane.view, {0, 24}, {0, 120}, Qt::NoScrollPhase);
    // The event has both a pixel and an angle delta but must zoom once, not once for each.
    ASSERT_EQ(zooms.count(), 1);
    EXPECT_NEAR(lastZoom()[2].toDouble(), 1.12, 1e-12);
    EXPECT_TRUE(drags.isEmpty());

    // Pinch.
    sendPinch(pane.view, Qt::BeginNativeGesture, 0);
    sendPinch(pane.view, Qt::ZoomNativeGesture, -0.2);
    ASSERT_EQ(zooms.count(), 1);
    zoom = lastZoom();
    EXPECT_FALSE(zoom[0].toBool());
    EXPECT_EQ(zoom[1].toPointF(), QPointF(250, 80));
    // A pinch of -0.2 scales by 1 - 0.2 = 0.8, reported as zooming out by 1 / 0.8 = 1.25.
    EXPECT_DOUBLE_EQ(zoom[2].toDouble(), 1.25);
    // Neither of the next two zooms: 0.0005 is too small a change, and 1 - 1.5 is negative, which
    // is no usable scale.
    sendPinch(pane.view, Qt::ZoomNativeGesture, 0.0005);
    sendPinch(pane.view, Qt::ZoomNativeGesture, -1.5);
    sendPinch(pane.view, Qt::EndNativeGesture, 0);
    EXPECT_TRUE(zooms.isEmpty());
}

TEST(ChartView, DragsOnlyWithTheLeftButton)
{
    BarePane pane(ZRChartView::kMainPane, QSize(744, 300));
    QSignalSpy drags(&pane.view, &ZRChartView::notifyDragChartView);
    QSignalSpy moves(&pane.view, &ZRChartView::mouseMoveSignal);
    QSignalSpy presses(&pane.view, &ZRChartView::mousePressSignal);
    QSignalSpy releases(&pane.view, &ZRChartView::mouseReleaseSignal);

    sendMouse(pane.view, QEvent::MouseButtonPress, 100, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(pane.view.viewport()->cursor().shape(), Qt::ClosedHandCursor);
    sendMouse(pane.view, QEvent::MouseMove, 103, Qt::NoButton, Qt::LeftButton);
    // A second move to the same x is still reported as a mouse move but drags nothing, hence 2
    // moves and 1 drag.
    sendMouse(pane.view, QEvent::MouseMove, 103, Qt::NoButton, Qt::LeftButton);
    sendMouse(pane.view, QEvent::MouseButtonRelease, 103, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(drags.count(), 1);
    // A mouse drag keeps its sign: 3 px to the right give +3, where the touchpad's +5 gave -5.
    EXPECT_DOUBLE_EQ(drags.takeFirst()[0].toDouble(), 3);
    EXPECT_EQ(moves.count(), 2);
    EXPECT_EQ(presses.count(), 1);
    EXPECT_EQ(releases.count(), 1);
    EXPECT_EQ(pane.view.viewport()->cursor().shape(), Qt::ArrowCursor);

    sendMouse(pane.view, QEvent::MouseButtonPress, 100, Qt::RightButton, Qt::RightButton);
    sendMouse(pane.view, QEvent::MouseMove, 140, Qt::NoButton, Qt::RightButton);
    sendMouse(pane.view, QEvent::MouseButtonRelease, 140, Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(drags.isEmpty()) << "a right-button drag drags nothing";
    // The spy was not cleared: two moves from the left-button drag plus this one.
    EXPECT_EQ(moves.count(), 3);
}

TEST(ChartView, TimeLabelsAreLaidOutOnlyWhenTheirKeyChanges)
{
    ZRChartView view(ZRChartView::kMainPane);
    LabelLayer layer(&view);
    const QList<ZRQuoteBar> bars = dailyBars(300);
    int calls = 0;
    const zrcharttime::TimeAt timeAt = [&](int i) {
        ++calls;
        return bars.at(i).time;
    };
    // Bars stand 2 px apart from x = 72, so the last, bar 299, is at 670, inside the right edge at
    // 672.
    const zrcharttime::XOf xOf = [](int i) { return 72 + i * 2.0; };

    const QList<ZRTimeLabel> &labels = layer.timeLabels(300, 0, 299, 72, 672, false, false, timeAt, xOf);
    EXPECT_FALSE(labels.isEmpty());
    EXPECT_GT(calls, 300) << "laid out";
    calls = 0;
    const QList<ZRTimeLabel> &again = layer.timeLabels(300, 0, 299, 72, 672, false, false, timeAt, xOf);
    // The list comes back by reference, and the same address means the cached one was returned.
    EXPECT_EQ(&again, &labels);
    EXPECT_EQ(calls, 2) << "an unchanged key reads its two times and measures nothing";

    calls = 0;
    layer.timeLabels(300, 0, 299, 72, 673, false, false, timeAt, xOf);
    EXPECT_GT(calls, 2) << "a moved edge lays out again";

    EXPECT_TRUE(layer.timeLabels(300, 5, 5, 72, 672, false, false, timeAt, xOf).isEmpty());
    calls = 0;
    // Same arguments as the last successful layout, so an intact cache would need just 2 reads.
    layer.timeLabels(300, 0, 299, 72, 673, false, false, timeAt, xOf);
    EXPECT_GT(calls, 2) << "an empty range invalidated the cache";
}

// The panes of a chart share their horizontal axis and with it the label
// layout: one step lays the labels out once, whichever pane asks first; a
// move of less than a bar lays them out again where the bars now stand.
TEST(ChartView, PanesOnOneAxisLayTheirLabelsOutOnce)
{
    // Declared before the panes, so it outlives both. Each vertical axis is instead a child of its
    // view and is deleted with it.
    ZRAxis x(0);
    ZRChartView main(ZRChartView::kMainPane);
    ZRChartView sub(ZRChartView::kSubPane);
    main.setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{&x, new ZRAxis(1, &main)}));
    sub.setAxes(QSharedPointer<ZRChartAxes>::create(ZRChartAxes{&x, new ZRAxis(1, &sub)}));
    LabelLayer candles(&main);
    LabelLayer volume(&sub);
    const QList<ZRQuoteBar> bars = dailyBars(300);
    int calls = 0;
    const zrcharttime::TimeAt timeAt = [&](int i) {
        ++calls;
        return bars.at(i).time;
    };
    double shift = 0;
    // Holds shift by reference, so changing that variable moves the bars under the same function.
    const zrcharttime::XOf xOf = [&shift](int i) { return 72 + i * 2.0 + shift; };

    // Kept as a copy, not a reference: the positions are compared again after another layout.
    const QList<ZRTimeLabel> labels = candles.timeLabels(300, 0, 299, 72, 672, false, false, timeAt, xOf);
    ASSERT_FALSE(labels.isEmpty());
    calls = 0;
    EXPECT_EQ(volume.timeLabels(300, 0, 299, 72, 672, false, false, timeAt, xOf), labels);
    EXPECT_EQ(calls, 2) << "the other pane reads its two times and measures nothing";

    shift = -0.5;
    calls = 0;
    const QList<ZRTimeLabel> moved = volume.timeLabels(300, 0, 299, 72, 672, false, false, timeAt, xOf);
    // Times, range and edges are all unchanged here, so the layout must notice the bars' new pixel
    // positions by itself.
    EXPECT_GT(calls, 2) << "half a bar to the left lays out again";
    // With more than two labels, number 1 is neither first nor last, so the plot's edges are less
    // likely to have pushed it. These are ASSERTs because at(1) needs the entry to exist.
    ASSERT_GT(moved.size(), 2);
    ASSERT_GT(labels.size(), 2);
    EXPECT_EQ(moved.at(1).index, labels.at(1).index);
    EXPECT_DOUBLE_EQ(moved.at(1).x, labels.at(1).x - 0.5);
}

TEST(ChartLayerBase, PriceDecimalsFollowTheMarket)
{
    ZRChartView view(ZRChartView::kMainPane);
    LabelLayer layer(&view);
    EXPECT_EQ(layer.priceDecimals(0.1234), 3);
    layer.setPriceMarket(kZRMarketUs);
    // For this market the fourth decimal goes to prices below 1 in size, negative ones included; 0
    // and 1 itself keep 3.
    EXPECT_EQ(layer.priceDecimals(0.1234), 4);
    EXPECT_EQ(layer.priceDecimals(-0.5), 4);
    EXPECT_EQ(layer.priceDecimals(0), 3);
    EXPECT_EQ(layer.priceDecimals(1), 3);
    layer.setPriceMarket(kZRMarketHk);
    EXPECT_EQ(layer.priceDecimals(0.1234), 3);
    EXPECT_EQ(zrChartFont(12).pixelSize(), 12);
    EXPECT_EQ(zrChartFont(12).families().value(0), QStringLiteral("Microsoft YaHei"));
}
