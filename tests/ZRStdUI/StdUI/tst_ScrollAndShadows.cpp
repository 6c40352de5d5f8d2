/*
 * Covers the auto-hiding scroll bar, the scroll areas that use it, and the drop shadows put on or
 * behind a widget. The scroll bar tests follow its idle state through reveal, hover and timeout,
 * and compare its painting with that of a plain QScrollBar. The shadow tests cover two forms: an
 * effect set on the widget itself, and a separate plate widget that sits beside the target under
 * the same parent and follows it. The last test starts this same program again under another scale
 * factor.
 */
#include "ZRStdUITestSupport.h"

#include "ZRStdUI/StdUI/ZROverlayScrollView.h"
#include "ZRStdUI/StdUI/ZROverlayShadow.h"
#include "ZRStdUI/StdUI/ZRScrollArea.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Finds the countdown timer as a QTimer child of the bar, so it relies on the bar owning no other
// timer. The result is null if there is none.
QTimer *idleTimerOf(ZRScrollBar &bar)
{
    return bar.findChild<QTimer *>();
}

TEST(ScrollBar, HidesAfterTheLastRevealUnlessHoveredAndPaintsNothingWithoutRange)
{
    // Away from the pointer, which the offscreen platform keeps at the origin.
    QWidget window;
    window.resize(300, 300);
    ZRScrollBar bar(Qt::Vertical, &window);
    bar.setGeometry(200, 50, 10, 200);
    // With minimum equal to maximum there is nothing to scroll, so even an explicit reveal leaves
    // the bar idle and unpainted.
    bar.setRange(0, 0);
    window.show();
    EXPECT_TRUE(bar.isIdle());
    bar.reveal();
    EXPECT_TRUE(bar.isIdle()) << "no range: nothing to show";
    EXPECT_TRUE(zrtest::inkRows(zrtest::grab(bar)).isEmpty());

    bar.setRange(0, 100);
    bar.reveal();
    EXPECT_FALSE(bar.isIdle());
    ASSERT_TRUE(idleTimerOf(bar)->isActive());
    EXPECT_EQ(idleTimerOf(bar)->interval(), ZRScrollBar::kIdleTimeoutMs);
    // Lets the real timeout run out, so the bar is idle again before the hover steps begin.
    EXPECT_TRUE(zrtest::waitFor([&bar] { return bar.isIdle(); }));

    // Entering shows the bar by itself. While it is hovered, reveal must not start the countdown,
    // or the bar would vanish under the pointer; leaving starts it.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&bar, &enter);
    EXPECT_FALSE(bar.isIdle());
    bar.reveal();
    EXPECT_FALSE(idleTimerOf(bar)->isActive()) << "hovered: no countdown";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &leave);
    EXPECT_TRUE(idleTimerOf(bar)->isActive());

    // Switching auto hide off shows the bar with no reveal, and switching it on again makes it
    // idle at once instead of after a countdown.
    bar.setAutoHide(false);
    EXPECT_FALSE(bar.isIdle());
    bar.setAutoHide(true);
    EXPECT_TRUE(bar.isIdle());
    // A negative step is stored by its size, so -7 becomes 7.
    bar.itemviewChangeSingleStep(-7);
    EXPECT_EQ(bar.singleStep(), 7);
}

// A shown bar paints what a plain scroll bar of its state paints: groove and
// handle, not an empty box.
TEST(ScrollBar, AShownBarPaintsLikeAPlainOne)
{
    QWidget window;
    window.resize(400, 100);
    ZRScrollBar slim(Qt::Horizontal, &window);
    QScrollBar plain(Qt::Horizontal, &window);
    // The cast gives both list entries one pointer type, without which the list's type could not
    // be deduced. Both bars need identical range, page step and value, since the images are
    // compared pixel for pixel.
    for (QScrollBar *bar : {static_cast<QScrollBar *>(&slim), &plain}) {
        bar->setRange(0, 500);
        bar->setPageStep(300);
        bar->setValue(120);
    }
    slim.setGeometry(20, 20, 300, 16);
    plain.setGeometry(20, 60, 300, 16);
    slim.setAutoHide(false);
    window.show();
    const QImage expected = zrtest::grab(plain);
    ASSERT_FALSE(zrtest::inkRows(expected).isEmpty());
    EXPECT_EQ(zrtest::grab(slim), expected) << "auto hide off";
    slim.setAutoHide(true);
    // Turning auto hide on makes the bar idle, so it has to be revealed before its painting can
    // match again.
    slim.reveal();
    ASSERT_FALSE(slim.isIdle());
    EXPECT_EQ(zrtest::grab(slim), expected) << "revealed";
}

// Scrolls sideways on Shift with a vertical wheel, as the table view does.
class SidewaysArea : public ZRScrollArea
{
protected:
    // A wheel delta of -120 moves the horizontal value up by 120. Returning before the base
    // handler keeps the vertical bar still for the same event.
    void wheelEvent(QWheelEvent *event) override
    {
        if (event->modifiers() & Qt::ShiftModifier) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - event->angleDelta().y());
            event->accept();
            return;
        }
        ZRScrollArea::wheelEvent(event);
    }
};

TEST(ScrollBar, ShiftWithAVerticalWheelRevealsOnlyTheHorizontalBar)
{
    SidewaysArea area;
    // Declared after the area, so it is destroyed first and leaves its parent before the area
    // deletes its children.
    QWidget content;
    content.setMinimumSize(2000, 2000);
    area.setWidget(&content);
    area.resize(300, 300);
    area.show();
    // Lets the pending layout work run, which gives the bars their ranges; a bar without a range
    // cannot be revealed.
    QCoreApplication::processEvents();
    auto *vertical = qobject_cast<ZRScrollBar *>(area.verticalScrollBar());
    auto *horizontal = qobject_cast<ZRScrollBar *>(area.horizontalScrollBar());
    ASSERT_TRUE(vertical && horizontal);
    ASSERT_GT(horizontal->maximum(), 0);
    ASSERT_TRUE(vertical->isIdle() && horizontal->isIdle());

    // The delta is vertical although the horizontal bar moves, so picking the bar to reveal by the
    // delta's axis would show the wrong one.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area.viewport(), &wheel);
    EXPECT_FALSE(horizontal->isIdle());
    EXPECT_TRUE(vertical->isIdle());

    QWheelEvent plain(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area.viewport(), &plain);
    EXPECT_FALSE(vertical->isIdle());
}

TEST(OverlayScrollView, TheFloatingBarFollowsTheInnerBarBothWays)
{
    ZROverlayScrollView view;
    QWidget content;
    content.setMinimumSize(100, 3000);
    view.setWidget(&content);
    view.resize(200, 300);
    view.show();
    // A slider clamps its value to its range, so the floating bar can mirror the inner one only
    // when their maxima agree.
    ASSERT_TRUE(zrtest::waitFor([&view] { return view.overlayBar()->maximum() == view.verticalScrollBar()->maximum(); }));
    EXPECT_TRUE(view.overlayBar()->isVisible());
    EXPECT_EQ(view.overlayBar()->objectName(), QLatin1String("zrOverlayScrollBar"));
    EXPECT_EQ(view.overlayBar()->geometry().right(), view.viewport()->geometry().right());
    view.verticalScrollBar()->setValue(120);
    EXPECT_EQ(view.overlayBar()->value(), 120);
    view.overlayBar()->setValue(300);
    EXPECT_EQ(view.verticalScrollBar()->value(), 300);
}

TEST(OverlayShadow, EffectsAndPlates)
{
    // A widget holds one graphics effect, and setting another deletes the first. An effect that is
    // already there is therefore kept and the call reports false.
    QWidget opaque;
    opaque.setGraphicsEffect(new QGraphicsOpacityEffect(&opaque));
    EXPECT_FALSE(zroverlay::applyOverlayShadow(&opaque, QString(), 3, 2, Qt::black, 1.0));
    EXPECT_TRUE(qobject_cast<QGraphicsOpacityEffect *>(opaque.graphicsEffect()));
    EXPECT_FALSE(zroverlay::applyOverlayShadow(nullptr, QString(), 3, 2, Qt::black, 1.0));

    QWidget plain;
    // The radius argument 3 gives a blur of 7 before scaling by the pixel ratio, and the opacity
    // multiplies the colour's alpha: 100 * 0.5 = 50.
    ASSERT_TRUE(zroverlay::applyOverlayShadow(&plain, QString(), 3, 2, QColor(0, 0, 0, 100), 0.5));
    auto *effect = qobject_cast<QGraphicsDropShadowEffect *>(plain.graphicsEffect());
    ASSERT_TRUE(effect);
    EXPECT_DOUBLE_EQ(effect->blurRadius(), 7.0 * zroverlay::devicePixelRatioFor(&plain));
    EXPECT_EQ(effect->color().alpha(), 50);
    zroverlay::clearOverlayShadow(&plain);
    EXPECT_FALSE(plain.graphicsEffect());

    QWidget parent;
    parent.resize(400, 400);
    auto *target = new QWidget(&parent);
    target->setGeometry(20, 30, 100, 80);
    parent.show();
    EXPECT_FALSE(zroverlay::attachLightModelShadow(&parent, QString(), 4, 6, Qt::black)) << "no parent";
    ASSERT_TRUE(zroverlay::attachLightModelShadow(target, QString(), 4, 6, QColor(10, 20, 30)));
    // Collects the parent's direct children other than the target, which here can only be shadow
    // plates.
    const auto plates = [&parent, target] {
        QList<QWidget *> out;
        for (QWidget *w : parent.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w != target)
                out << w;
        return out;
    };
    ASSERT_EQ(plates().size(), 1);
    QWidget *plate = plates().first();
    // From the target's (20, 30, 100, 80), the plate is inset by 1 at the left, right and bottom
    // and starts 16 lower: 20 + 1, 30 + 16, 100 - 2, 80 - 17. A move must shift it without
    // changing its size.
    EXPECT_EQ(plate->geometry(), QRect(21, 46, 98, 63));
    target->move(40, 50);
    EXPECT_EQ(plate->geometry(), QRect(41, 66, 98, 63));
    EXPECT_TRUE(zroverlay::attachLightModelShadow(target, QString(), 4, 6, QColor(200, 0, 0)));
    auto *plateEffect = qobject_cast<QGraphicsDropShadowEffect *>(plate->graphicsEffect());
    ASSERT_TRUE(plateEffect);
    EXPECT_EQ(plateEffect->color().red(), 10) << "a second attach keeps the first colour";
    EXPECT_EQ(plateEffect->color().alpha(), 255);

    QPointer<QWidget> gone(plate);
    zroverlay::detachLightModelShadow(target);
    // No event loop runs here, so deferred deletes have to be delivered by hand before the plate
    // can be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull()) << "the plate goes with its attachment";
    EXPECT_TRUE(plates().isEmpty());
}

TEST(OverlayShadow, BlurScalesWithTheWindowRatio)
{
    // This branch runs in the child process. It returns before the launch below, which keeps the
    // child from starting another.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("1.5")) {
        QWidget w;
        w.show();
        ASSERT_DOUBLE_EQ(zroverlay::devicePixelRatioFor(&w), 1.5);
        ASSERT_TRUE(zroverlay::applyOverlayShadow(&w, QString(), 3, 0, Qt::black, 1.0));
        EXPECT_DOUBLE_EQ(qobject_cast<QGraphicsDropShadowEffect *>(w.graphicsEffect())->blurRadius(), 10.5);
        return;
    }
    // Qt takes the scale factor from the environment when the application starts, so only a new
    // process can test 1.5. The expected blur there is 7 * 1.5 = 10.5.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=OverlayShadow.BlurScalesWithTheWindowRatio")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // gtest exits with a nonzero code on failure; the child's output is then shown as the message.
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

} // namespace
