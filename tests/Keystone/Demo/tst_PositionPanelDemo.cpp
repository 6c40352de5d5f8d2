// The position panel demo: every state is reached offscreen and pictured,
// the keys switch the empty presentations, and the status line logs the
// view's signals.
#include "Keystone/Demo/ZRDemo.h"
#include "Keystone/Demo/ZRDemoCatalog.h"
#include "Keystone/Demo/ZRPositionPanelDemoWindow.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"

#include "common/ZRTestWait.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

TEST(PositionPanelDemo, EveryStateIsReachedAndPictured)
{
    std::unique_ptr<ZRDemo> demo = zrCreateDemo(QStringLiteral("position-panel"));
    ASSERT_NE(demo, nullptr);
    std::unique_ptr<QWidget> window(demo->createWindow({}));
    ASSERT_NE(window, nullptr);
    window->show();
    EXPECT_EQ(window->size(), QSize(992, 672));
    QStringList names;
    for (const ZRDemo::State &state : demo->states()) {
        names << state.name;
        ASSERT_TRUE(state.enter && state.reached) << state.name.toStdString();
        state.enter();
        EXPECT_TRUE(waitUntil(state.reached, 5000)) << state.name.toStdString();
    }
    EXPECT_EQ(names, QStringList({"positions", "orders", "loading", "failed", "empty"}));
}

TEST(PositionPanelDemo, KeysAndSignals)
{
    ZRPositionPanelDemoWindow window;
    window.resize(992, 672);
    window.show();
    ZRPositionPanelView *view = window.view();
    EXPECT_EQ(view->rowCount(), 200);
    auto *empty = view->findChild<ZREmptyState *>();
    ASSERT_NE(empty, nullptr);
    QTest::keyClick(&window, Qt::Key_F);
    EXPECT_EQ(view->rowCount(), 0);
    EXPECT_TRUE(empty->isVisible());
    QTest::keyClick(&window, Qt::Key_R);
    EXPECT_EQ(view->rowCount(), 200);
    EXPECT_FALSE(empty->isVisible());

    Q_EMIT view->positionTradeClicked(3, true);
    EXPECT_EQ(window.lastSignal(), QStringLiteral("positionTradeClicked(3, close)"));
    view->setCurrentTabId(2);
    window.showRows(2);
    EXPECT_EQ(view->rowCount(), 30);
}
