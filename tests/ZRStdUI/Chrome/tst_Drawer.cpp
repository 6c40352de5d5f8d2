/*
 * Tests the drawer alone and inside a module host, which shows, hides and places it when it opens
 * or closes. Overlay cases render the drawer into an image and compare panel and scrim pixels with
 * the expected geometry. The others change the mode of an open drawer, replace the drawer in its
 * host, or check callbacks and fallbacks for rejected values.
 */
#include "ZRChromeFixture.h"

#include "../../common/ZRTestLogCapture.h"

#include "ZRStdUI/StdUI/ZRDrawer.h"
#include "ZRStdUI/StdUI/ZRModuleHost.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QTest>

namespace {

using zrtest::ChromeFixture;
using zrtest::countNear;

// Counts records of whatever source, so an expected total of 1 also rules out stray lines.
int linesOf(const ZRTestLogCapture &log)
{
    return int(log.records().size());
}

// A shown host with a closed overlay drawer. Mode, width and scrim are set before setDrawer, so
// tests only have to call expand().
struct OverlayHost
{
    explicit OverlayHost(int drawerWidth, QSize size = QSize(1000, 600))
    {
        host.resize(size);
        drawer = new ZRDrawer;
        drawer->setMode(kDrawerOverlay);
        drawer->setDrawerWidth(drawerWidth);
        drawer->setScrimVisible(true);
        host.setMainView(new QWidget);
        host.setDrawer(drawer);
        host.show();
    }
    ZRModuleHost host;
    ZRDrawer *drawer = nullptr;
};

TEST_F(ChromeFixture, OverlayDrawerPanelAndScrim)
{
    OverlayHost h(300);
    EXPECT_FALSE(h.drawer->isVisible()) << "closed drawers stay hidden";
    h.drawer->expand();
    ASSERT_TRUE(h.drawer->isVisible());
    EXPECT_EQ(h.drawer->geometry(), QRect(0, 0, 1000, 600));
    // The panel sits at the right edge: 1000 - 300 = 700. The drawer widget itself covers the
    // whole host, and its left margin of 700 keeps the content inside the panel.
    EXPECT_EQ(h.drawer->panelRect(), QRect(700, 0, 300, 600));
    EXPECT_EQ(h.drawer->layout()->contentsMargins().left(), 700);
    const QImage image = zrtest::grab(*h.drawer);
    // An exact count: all 420000 pixels left of the panel must have the mask colour.
    EXPECT_EQ(countNear(image, zrtest::kMask, QRect(0, 0, 700, 600)), 700 * 600);
    EXPECT_TRUE(zrtest::near(image.pixel(705, 300), zrtest::kDrawerBg));
    EXPECT_TRUE(zrtest::near(image.pixel(999, 599), zrtest::kDrawerBg));

    // A press on the scrim collapses the drawer; the host hides it.
    zrtest::sendMouse(h.drawer, QEvent::MouseButtonPress, QPoint(100, 100));
    EXPECT_FALSE(h.drawer->isOpened());
    EXPECT_FALSE(h.drawer->isVisible());

    // The host resized: the overlay follows.
    h.drawer->expand();
    h.host.resize(800, 500);
    EXPECT_EQ(h.drawer->geometry(), QRect(0, 0, 800, 500));
    // The panel keeps its width and moves with the right edge: 800 - 300 = 500.
    EXPECT_EQ(h.drawer->panelRect(), QRect(500, 0, 300, 500));
}

TEST_F(ChromeFixture, OverlayDrawerWiderThanItsHostHasNoScrim)
{
    // A 300 px panel in a 200 px host would start at -100. It starts at 0 instead and leaves no
    // column for the scrim.
    OverlayHost h(300, QSize(200, 300));
    h.drawer->expand();
    EXPECT_EQ(h.drawer->panelRect().x(), 0);
    const QImage image = zrtest::grab(*h.drawer);
    EXPECT_EQ(countNear(image, zrtest::kMask, image.rect()), 0);
    EXPECT_TRUE(zrtest::near(image.pixel(100, 150), zrtest::kDrawerBg));
}

// Each pair is the mode at expand() and the mode when Escape arrives. Only the second decides:
// inline to overlay collapses, overlay to inline stays open.
TEST_F(ChromeFixture, DrawerEscapeCollapsesOnlyInOverlayMode)
{
    // The mode may also change while the drawer is open: Escape follows the mode it has now.
    const std::pair<EnZRDrawerMode, EnZRDrawerMode> cases[] = {{kDrawerOverlay, kDrawerOverlay},
                                                               {kDrawerInline, kDrawerInline},
                                                               {kDrawerInline, kDrawerOverlay},
                                                               {kDrawerOverlay, kDrawerInline}};
    for (const auto &[openedIn, mode] : cases) {
        SCOPED_TRACE(testing::Message() << int(openedIn) << " -> " << int(mode));
        ZRModuleHost host;
        host.resize(800, 400);
        auto *drawer = new ZRDrawer;
        drawer->setMode(openedIn);
        host.setMainView(new QWidget);
        host.setDrawer(drawer);
        host.show();
        host.activateWindow();
        // The key press is sent only once the window is active, so that focus is settled when
        // Escape arrives.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        drawer->expand();
        drawer->setMode(mode);
        EXPECT_TRUE(drawer->isVisible());
        // No width was set, so this is the default of 320.
        if (mode == kDrawerInline)
            EXPECT_EQ(drawer->width(), 320);
        QTest::keyClick(&host, Qt::Key_Escape);
        EXPECT_EQ(drawer->isOpened(), mode == kDrawerInline);
        EXPECT_EQ(drawer->isVisible(), mode == kDrawerInline);
    }
}

TEST_F(ChromeFixture, DrawerCallbacksWidthsAndColours)
{
    // No host here: opening, callbacks and widths work on the drawer alone.
    ZRDrawer drawer;
    QList<bool> calls;
    drawer.setOpenedChangedCallback([&](bool open) { calls << open; });
    drawer.expand();
    drawer.expand();
    drawer.setOpened(true);
    EXPECT_EQ(calls, QList<bool>({true})) << "expand twice calls once";
    drawer.collapse();
    drawer.collapse();
    EXPECT_EQ(calls, QList<bool>({true, false}));

    // Zero and negative widths do not take effect, so the default of 320 remains.
    for (const int width : {0, -5})
        drawer.setDrawerWidth(width);
    EXPECT_EQ(drawer.drawerWidth(), 320);
    EXPECT_EQ(drawer.width(), 320);

    ZRTestLogCapture log;
    drawer.setBackgroundColorToken(QStringLiteral("ct-undefined"));
    EXPECT_EQ(linesOf(log), 1);
    EXPECT_TRUE(log.contains("ZRDrawer: 背景色 token 未定义，已回退默认。token=ct-undefined, "
                             "fallback=ct-special-drawer-bg"))
        << log.dump();
    drawer.resize(320, 100);
    const QImage image = zrtest::grab(drawer);
    EXPECT_TRUE(zrtest::near(image.pixel(10, 50), zrtest::kDrawerBg));
    // A null token selects the default again, and the getter then reports the default's name.
    drawer.setBackgroundColorToken(QString());
    EXPECT_EQ(drawer.backgroundColorToken(), QStringLiteral("ct-special-drawer-bg"));

    // QPointer turns null when the widget is deleted, which shows that replaced content is
    // destroyed and not merely detached.
    QPointer<QWidget> first = new QWidget;
    drawer.setContent(first);
    EXPECT_EQ(first->parentWidget(), drawer.contentArea());
    drawer.setContent(new QWidget);
    EXPECT_TRUE(zrtest::waitDeleted(first));
}

TEST_F(ChromeFixture, ReplacedDrawerIsHiddenAndSilenced)
{
    ZRModuleHost host;
    host.resize(800, 400);
    host.setMainView(new QWidget);
    auto *first = new ZRDrawer;
    host.setDrawer(first);
    host.show();
    first->expand();
    ASSERT_TRUE(first->isVisible());

    auto *second = new ZRDrawer;
    host.setDrawer(second);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(host.drawer(), second);
    // The old drawer was open when it was replaced, and expand() on an open drawer reports
    // nothing. Collapsing first makes the expand() a real change that would reach a host still
    // connected.
    first->collapse();
    first->expand();
    EXPECT_FALSE(first->isVisible()) << "the old drawer no longer reaches the host";
    second->expand();
    EXPECT_TRUE(second->isVisible());
    // Applies the pending layout now, so that width and x can be read without running the event
    // loop.
    host.layout()->activate();
    EXPECT_EQ(second->width(), 320);
    EXPECT_EQ(second->x(), 800 - 320) << "inline: beside the main view";
}

} // namespace
