/*
 * Covers the tab bar, its rename editor and the tab widget that pairs pages with tabs. Rule tests
 * run an action on a fresh bar and compare captions, current index and callback counts. Painting
 * tests render the bar and sample pixels, while mouse tests aim at rectangles that a peer struct
 * reads from the bar. Menus and drags go through real events, so a press that opens a menu does
 * not return until the menu is gone. Renames need the bar and the editor joined by callbacks,
 * which the tests wire up themselves.
 */
#include "ZRChromeFixture.h"

#include "../../common/ZRTestLogCapture.h"

#include "ZRStdUI/StdUI/ZRTabBar.h"
#include "ZRStdUI/StdUI/ZRTabRenameEdit.h"
#include "ZRStdUI/StdUI/ZRTabWidget.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

// Reads computed rectangles and internal state from the bar, so that tests need not repeat the
// layout sums to aim the mouse. It stays outside the anonymous namespace, because a type in there
// would differ from a ZRTabBarPeer named in a header.
struct ZRTabBarPeer
{
    static QRect tabRect(const ZRTabBar &bar, int i) { return bar.tabRect(i); }
    static QRect closeRect(const ZRTabBar &bar, int i) { return bar.closeButtonRect(i); }
    static QRect addRect(const ZRTabBar &bar) { return bar.addButtonRect(); }
    static QRect moreRect(const ZRTabBar &bar) { return bar.moreButtonRect(); }
    static int visibleCount(const ZRTabBar &bar) { return bar.computeVisibleCount(); }
    static int hoverIndex(const ZRTabBar &bar) { return bar.m_hoverIndex; }
    // The tokens read here are the resolved ones, after any fallback; colors() returns the set as
    // it was given.
    static QString selectedBgToken(const ZRTabBar &bar) { return bar.m_selectedBg.token(); }
    static QString hoverToken(const ZRTabBar &bar) { return bar.m_hover.token(); }
    static QString backgroundToken(const ZRTabBar &bar) { return bar.m_background.token(); }
};

namespace {

using zrtest::ChromeFixture;
using zrtest::countNear;
using zrtest::sendMouse;

QStringList texts(const ZRTabBar &bar)
{
    QStringList out;
    for (int i = 0; i < bar.count(); ++i)
        out << bar.tabText(i);
    return out;
}

// The first caption becomes the current tab as it is added, so a test that needs another one has
// to select it.
ZRTabBar *barWith(QWidget *parent, const QStringList &captions, bool closeable = false)
{
    auto *bar = new ZRTabBar(parent);
    for (const QString &c : captions)
        bar->addTab(c, closeable);
    return bar;
}

// One action on an empty bar with the expected outcome. A current index of -1 means that no tab is
// left.
struct ListCase
{
    const char *name;
    std::function<void(ZRTabBar &)> act;
    QStringList tabs;
    int current;
    int changes; // current-changed callbacks: only setCurrentIndex makes them
};

TEST_F(ChromeFixture, TabBarInsertRemoveAndCurrentIndexRules)
{
    const ListCase cases[] = {
        {"first add becomes current", [](ZRTabBar &b) { b.addTab("A"); }, {"A"}, 0, 0},
        {"first insert becomes current", [](ZRTabBar &b) { b.insertTab(5, "A"); }, {"A"}, 0, 0},
        {"insert beyond count appends",
         [](ZRTabBar &b) {
             b.addTab("A");
             b.addTab("B");
             // Index 9 with two tabs is limited to the end, so C becomes tab 2 and A stays
             // current.
             b.insertTab(9, "C");
         },
         {"A", "B", "C"}, 0, 0},
        {"insert in front keeps the current tab",
         [](ZRTabBar &b) {
             b.addTab("A");
             b.addTab("B");
             b.setCurrentIndex(1);
             // The current tab is followed, not its number: B was 1 and is 2 once X is in front.
             // The one change counted comes from setCurrentIndex, not from the shift.
             b.insertTab(0, "X");
         },
         {"X", "A", "B"}, 2, 1},
        {"insert at the current index keeps it",
         [](ZRTabBar &b) {
             b.addTab("A");
             b.addTab("B");
             b.setCurrentIndex(1);
             // The new tab takes position 1 and pushes B to 2, so X does not inherit the
             // selection.
             b.insertTab(1, "X");
         },
         {"A", "X", "B"}, 2, 1},
        {"negative insert goes first",
         [](ZRTabBar &b) {
             b.addTab("A");
             // -4 is limited to 0, which moves the current A from 0 to 1.
             b.insertTab(-4, "X");
         },
         {"X", "A"}, 1, 0},
        {"removing in front keeps the number",
         [](ZRTabBar &b) {
             for (const char *t : {"A", "B", "C"})
                 b.addTab(t);
             b.setCurrentIndex(1);
             // Unlike insertion, removal keeps the number: index 1 was B and is now C, and no
             // callback announces that another tab is current.
             b.removeTab(0);
         },
         {"B", "C"}, 1, 1},
        {"removing the current last tab",
         [](ZRTabBar &b) {
             for (const char *t : {"A", "B", "C"})
                 b.addTab(t);
             b.setCurrentIndex(2);
             // Index 2 no longer exists with two tabs left, so the current index drops to 1.
             b.removeTab(2);
         },
         {"A", "B"}, 1, 1},
        {"removing the only tab",
         [](ZRTabBar &b) {
             b.addTab("A");
             b.removeTab(0);
         },
         {}, -1, 0},
        {"invalid removal ignored",
         [](ZRTabBar &b) {
             b.addTab("A");
             b.removeTab(3);
             b.removeTab(-1);
         },
         {"A"}, 0, 0},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        ZRTabBar bar;
        int changes = 0;
        // Set before the action, so a callback from the very first add would be counted too.
        bar.setCurrentChangedCallback([&](int) { ++changes; });
        c.act(bar);
        EXPECT_EQ(texts(bar), c.tabs);
        EXPECT_EQ(bar.currentIndex(), c.current);
        EXPECT_EQ(changes, c.changes);
    }
}

TEST_F(ChromeFixture, TabBarGeometryAndSetters)
{
    ZRTabBar bar;
    bar.resize(600, 36);
    bar.addTab("One", true);
    bar.addTab("Two");
    const QFontMetrics fm(bar.font());
    // The row starts at x = 8. A tab with a close button is its caption plus 52 px wide, one
    // without is its caption plus 32.
    EXPECT_EQ(ZRTabBarPeer::tabRect(bar, 0), QRect(8, 0, fm.horizontalAdvance("One") + 52, 36));
    EXPECT_EQ(ZRTabBarPeer::tabRect(bar, 1).x(), 8 + fm.horizontalAdvance("One") + 52);
    EXPECT_EQ(ZRTabBarPeer::tabRect(bar, 1).width(), fm.horizontalAdvance("Two") + 32);
    const QRect r0 = ZRTabBarPeer::tabRect(bar, 0);
    // right() is the last pixel column inside the tab, so the 12 px button begins 20 px before it
    // and is centred vertically.
    EXPECT_EQ(ZRTabBarPeer::closeRect(bar, 0), QRect(r0.right() - 20, r0.center().y() - 6, 12, 12));
    EXPECT_TRUE(ZRTabBarPeer::closeRect(bar, 1).isNull());
    EXPECT_TRUE(ZRTabBarPeer::addRect(bar).isNull()) << "hidden add button";
    bar.setAddButtonVisible(true);
    // Starting at right() places the add button one column over the last tab, because right()
    // still belongs to that tab.
    EXPECT_EQ(ZRTabBarPeer::addRect(bar), QRect(ZRTabBarPeer::tabRect(bar, 1).right(), 0, 36, 36));
    // Fixed to the bar's right edge: 600 - 36 = 564. The rectangle exists even while both tabs
    // fit.
    EXPECT_EQ(ZRTabBarPeer::moreRect(bar), QRect(564, 0, 36, 36));
    EXPECT_TRUE(ZRTabBarPeer::tabRect(bar, 2).isNull());

    EXPECT_TRUE(bar.tabText(5).isEmpty());
    EXPECT_FALSE(bar.isTabCloseable(-1));
    // Hiding the button leaves the tab closeable, whereas making a tab closeable also switches its
    // button on.
    bar.setTabShowCloseButton(0, false);
    EXPECT_TRUE(bar.isTabCloseable(0));
    EXPECT_FALSE(bar.isTabShowCloseButton(0));
    bar.setTabCloseable(1, true);
    EXPECT_TRUE(bar.isTabShowCloseButton(1));
    // Setters ignore an index out of range, just as the getters above answer with empty or false.
    bar.setTabText(9, "none");
    EXPECT_EQ(texts(bar), QStringList({"One", "Two"}));

    EXPECT_EQ(bar.sizeHint(), QSize(200, 36));
    bar.setTabDirection(ZRTabBar::ZRTabDirection::kLeft);
    bar.resize(144, 300);
    EXPECT_EQ(bar.sizeHint(), QSize(144, 200));
    // In a left bar the tabs are stacked and equally tall, at least 48 px or the font height plus
    // 32. Tab 1 therefore starts at h, and caption lengths play no part.
    const int h = std::max(48, fm.height() + 32);
    EXPECT_EQ(ZRTabBarPeer::tabRect(bar, 1), QRect(0, h, 144, h));
    EXPECT_TRUE(ZRTabBarPeer::moreRect(bar).isNull());
    // A 144 px bar lies below the threshold of 200, so it turns compact and its preferred width
    // falls to 64.
    bar.setCompactThreshold(200);
    EXPECT_TRUE(bar.isCompact());
    EXPECT_EQ(bar.sizeHint(), QSize(64, 200));
}

TEST_F(ChromeFixture, TabBarOverflowPaintsNothingAndListsEveryTab)
{
    QWidget host;
    ZRTabBar *bar = barWith(&host, {"A rather long caption that cannot fit", "B", "C"});
    bar->resize(120, 36);
    host.show();
    // The first caption alone is too wide for a 120 px bar, so not even the current tab is shown.
    EXPECT_EQ(ZRTabBarPeer::visibleCount(*bar), 0);
    const QImage image = zrtest::grab(*bar);
    // Only the background and the "..." glyphs: no indicator, no active caption.
    EXPECT_EQ(countNear(image, zrtest::kIndicator), 0);
    EXPECT_EQ(countNear(image, zrtest::kActiveText, QRect(), 60), 0);
    // The overflow button takes the last 36 px, from 120 - 36 = 84 on. Left of that no caption
    // colour may appear.
    EXPECT_GT(countNear(image, zrtest::kText, QRect(84, 0, 36, 36), 60), 0) << "the \"...\" button";
    EXPECT_EQ(countNear(image, zrtest::kText, QRect(0, 0, 84, 36), 60), 0);

    int changed = -1;
    bar->setCurrentChangedCallback([&](int i) { changed = i; });
    // x = 100 is inside that button. The menu is answered by choosing "C", which makes tab 2
    // current and reports it through the callback.
    const auto entries = zrtest::runMenu([&] { sendMouse(bar, QEvent::MouseButtonPress, QPoint(100, 10)); },
                                         QStringLiteral("C"));
    QStringList listed;
    for (const auto &e : entries)
        listed << e.text;
    EXPECT_EQ(listed, QStringList({"A rather long caption that cannot fit", "B", "C"}));
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(bar->currentIndex(), 2);
}

TEST_F(ChromeFixture, TabBarEmptyAndLeftBarsPaintNoButtons)
{
    QWidget host;
    auto *empty = new ZRTabBar(&host);
    empty->setAddButtonVisible(true);
    empty->resize(200, 36);
    host.show();
    const QImage emptyImage = zrtest::grab(*empty);
    // Each of the 7200 pixels must be background: the add button is switched on but is not painted
    // for a bar without tabs.
    EXPECT_EQ(countNear(emptyImage, zrtest::kBarBg), 200 * 36) << "background only";

    auto *left = new ZRTabBar(ZRTabBar::ZRTabDirection::kLeft, &host);
    left->setAddButtonVisible(true);
    for (int i = 0; i < 12; ++i)
        left->addTab(QStringLiteral("Tab %1").arg(i));
    left->resize(144, 200);
    // Twelve tabs of at least 48 px need 576 px or more, yet all count as visible at a height of
    // 200: a left bar has no overflow.
    EXPECT_EQ(ZRTabBarPeer::visibleCount(*left), 12);
    const QImage image = zrtest::grab(*left);
    // No add icon (a block of #445566; the captions' edges may match a few pixels)
    // and the indicator on the right edge of the first tab.
    EXPECT_LT(countNear(image, QColor(0x44, 0x55, 0x66), QRect(), 2), 50);
    // The indicator ends one column short of the edge: 141 and 142 carry its colour and 143 is
    // background again.
    EXPECT_TRUE(zrtest::near(image.pixel(141, 20), zrtest::kIndicator));
    EXPECT_TRUE(zrtest::near(image.pixel(142, 20), zrtest::kIndicator));
    EXPECT_TRUE(zrtest::near(image.pixel(143, 20), zrtest::kBarBg));
}

TEST_F(ChromeFixture, TabBarCompactShowsIconsElidedCaptionsAndTooltips)
{
    QWidget host;
    auto *bar = new ZRTabBar(&host);
    // One tab for each compact case: an icon that loads, no icon at all, and an icon name that
    // does not load.
    bar->addTab(QStringLiteral("Icon"), QStringLiteral("icon_tab_20.svg"), false);
    bar->addTab(QStringLiteral("A long caption"), QString(), false);
    bar->addTab(QStringLiteral("Missing"), QStringLiteral("absent_20.svg"), false);
    // 600 px is below 2000, so the bar is compact. A threshold of 0, set further down, turns
    // compact mode off.
    bar->setCompactThreshold(2000);
    bar->resize(600, 36);
    host.show();
    ASSERT_TRUE(bar->isCompact());
    const QImage image = zrtest::grab(*bar);
    const QRect icon = ZRTabBarPeer::tabRect(*bar, 0);
    // The current tab's icon in the active icon colour, no caption.
    EXPECT_TRUE(zrtest::near(image.pixel(icon.center().x(), icon.center().y()), QColor(0x11, 0x22, 0x33)));
    EXPECT_EQ(countNear(image, zrtest::kActiveText, icon, 60), 0);
    EXPECT_GT(countNear(image, zrtest::kText, ZRTabBarPeer::tabRect(*bar, 1), 60), 0) << "caption without an icon";
    const QRect missing = ZRTabBarPeer::tabRect(*bar, 2);
    // The tab keeps its width but every pixel in it is background, so a failed icon does not bring
    // the caption back.
    EXPECT_EQ(countNear(image, zrtest::kBarBg, missing), missing.width() * missing.height())
        << "an icon that does not load: neither icon nor caption";

    QHelpEvent help(QEvent::ToolTip, icon.center(), bar->mapToGlobal(icon.center()));
    // sendEvent returns true only if the bar handled the tooltip request.
    EXPECT_TRUE(QApplication::sendEvent(bar, &help));
    bar->setCompactThreshold(0);
    EXPECT_FALSE(bar->isCompact());
}

TEST_F(ChromeFixture, TabBarIconTokensAreResolvedOncePerColourSet)
{
    QWidget host;
    auto *bar = new ZRTabBar(&host);
    bar->addTab(QStringLiteral("One"), QStringLiteral("icon_tab_20.svg"), false);
    bar->addTab(QStringLiteral("Two"), QStringLiteral("icon_tab_20.svg"), false);
    bar->setCompactThreshold(2000);
    bar->resize(600, 36);
    host.show();
    // Opened after show(), so that messages from the first layout and paint are left out.
    ZRTestLogCapture log;
    ZRTabBar::ZRTabBarColors colors = bar->colors();
    colors.icon = QStringLiteral("ct-undefined-icon");
    bar->setColors(colors);
    QImage image;
    // Resolving the token again for each paint would log up to three more warnings, and the total
    // below would be above 1.
    for (int i = 0; i < 3; ++i)
        image = zrtest::grab(*bar);
    EXPECT_EQ(log.records().size(), 1u) << "one warning for the set, none per paint: " << log.dump();
    EXPECT_TRUE(log.contains("field=icon, token=ct-undefined-icon, fallback=ct-icon-h3")) << log.dump();
    // Tab 1 is not current, so it uses the plain icon colour; the current tab uses the active one
    // and would not show the fallback.
    const QRect other = ZRTabBarPeer::tabRect(*bar, 1);
    EXPECT_TRUE(zrtest::near(image.pixel(other.center()), QColor(0x77, 0x88, 0x99))) << "the fallback's colour";
}

// The bar (and with it its menu) may go while the menu runs: a press that opened it returns safely.
TEST_F(ChromeFixture, TabBarDeletedWhileItsMenuRuns)
{
    struct Case
    {
        const char *name;
        QStringList tabs;
        int width;
        bool overflow; // else the context menu
    };
    const Case cases[] = {{"context menu", {"A", "B"}, 300, false},
                          {"overflow menu", {"A rather long caption that cannot fit", "B"}, 120, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *host = new QWidget;
        ZRTabBar *bar = barWith(host, c.tabs);
        bar->resize(c.width, 36);
        host->show();
        // QPointer becomes null when the bar is deleted, which makes the deletion visible without
        // touching the dead object.
        const QPointer<ZRTabBar> guard(bar);
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        // The press below blocks inside the menu's event loop, so only a timer can act while the
        // menu is open.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!QApplication::activePopupWidget())
                return;
            // Stopped before the deletion, so a later tick cannot delete host a second time.
            poll.stop();
            seen = true;
            delete host;
        });
        poll.start();
        // Both routes end in a running menu: x = 100 hits the overflow button of the 120 px bar,
        // and a right press on a tab opens its context menu.
        if (c.overflow)
            sendMouse(bar, QEvent::MouseButtonPress, QPoint(100, 10));
        else
            sendMouse(bar, QEvent::MouseButtonPress, ZRTabBarPeer::tabRect(*bar, 0).center(), Qt::RightButton);
        EXPECT_TRUE(seen) << "no menu opened";
        EXPECT_TRUE(guard.isNull());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(ChromeFixture, TabBarMoreButtonAreaOpensNothingWithoutOverflow)
{
    QWidget host;
    ZRTabBar *bar = barWith(&host, {"A", "B"});
    bar->resize(400, 36);
    host.show();
    // Both tabs fit in 400 px, so the area under test has a rectangle but no button.
    ASSERT_EQ(ZRTabBarPeer::visibleCount(*bar), 2);
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    // Closes a menu that should not be there. Without this the press would hang in the menu's loop
    // instead of failing the check.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    poll.start();
    sendMouse(bar, QEvent::MouseButtonPress, ZRTabBarPeer::moreRect(*bar).center());
    QCoreApplication::processEvents();
    poll.stop();
    EXPECT_FALSE(opened) << "no \"...\" button is painted, so there is none to press";
}

TEST_F(ChromeFixture, TabBarColourTokensFallBackWithOneWarning)
{
    ZRTabBar bar;
    bar.addTab("A");
    {
        ZRTestLogCapture log;
        // Tokens are given by position: the first is the background, the third the active text,
        // the fourth the hover and the sixth the selected fill. Empty members take their defaults
        // without a warning, so only the two unknown names are logged.
        bar.setColors({"ct-missing", "", "ct-text-h1", "ct-custom", "", "ct-nothing", "", ""});
        const std::string dump = log.dump();
        EXPECT_TRUE(log.contains("ZRTabBar: 颜色 token 未定义，已回退默认值。field=background, token=ct-missing, "
                                 "fallback=ct-block-card"))
            << dump;
        EXPECT_TRUE(log.contains("field=selectedBg, token=ct-nothing, fallback=")) << dump;
        EXPECT_FALSE(log.contains("field=activeText")) << "a default token is used without a lookup";
        EXPECT_FALSE(log.contains("field=hover")) << "a known token is used";
        EXPECT_EQ(log.records().size(), 2u) << dump;
    }
    EXPECT_EQ(ZRTabBarPeer::backgroundToken(bar), QLatin1String("ct-block-card"));
    EXPECT_EQ(ZRTabBarPeer::hoverToken(bar), QLatin1String("ct-custom"));
    // The selected fill has an empty token as its fallback, whereas the background falls back to a
    // named colour.
    EXPECT_TRUE(ZRTabBarPeer::selectedBgToken(bar).isEmpty()) << "an unknown selectedBg paints no fill";
    EXPECT_EQ(bar.colors().background, QLatin1String("ct-missing")) << "the stored set, not the resolved one";
    EXPECT_EQ(bar.bgColor(), zrtest::kBarBg);
    EXPECT_EQ(bar.textColor(), zrtest::kActiveText);
}

TEST_F(ChromeFixture, TabBarPaintsCurrentTabHoverAndSelectedFill)
{
    QWidget host;
    ZRTabBar *bar = barWith(&host, {"Alpha", "Beta"});
    bar->resize(400, 36);
    host.show();
    QImage image = zrtest::grab(*bar);
    const QRect r0 = ZRTabBarPeer::tabRect(*bar, 0);
    // Indicator under the current tab only, inset 16 px.
    EXPECT_TRUE(zrtest::near(image.pixel(r0.x() + 16, 34), zrtest::kIndicator));
    EXPECT_TRUE(zrtest::near(image.pixel(r0.x() + 15, 34), zrtest::kBarBg));
    EXPECT_EQ(countNear(image, zrtest::kIndicator, ZRTabBarPeer::tabRect(*bar, 1)), 0);
    // A point near the tab's top left corner, clear of caption and indicator, shows the fill
    // alone.
    EXPECT_TRUE(zrtest::near(image.pixel(r0.x() + 2, 5), zrtest::kBarBg)) << "no selected fill by default";

    // Only the sixth member, the selected fill, is given; the empty ones return to their defaults.
    bar->setColors({{}, {}, {}, {}, {}, "ct-custom", {}, {}});
    // A move without a button marks tab 1 as hovered. The grab then shows two fills side by side:
    // the selected one on tab 0 and the hover one on tab 1.
    sendMouse(bar, QEvent::MouseMove, ZRTabBarPeer::tabRect(*bar, 1).center());
    EXPECT_EQ(ZRTabBarPeer::hoverIndex(*bar), 1);
    image = zrtest::grab(*bar);
    EXPECT_TRUE(zrtest::near(image.pixel(r0.x() + 2, 5), zrtest::kCustom));
    EXPECT_TRUE(zrtest::near(image.pixel(ZRTabBarPeer::tabRect(*bar, 1).x() + 2, 5), zrtest::kHoverBg));
    // The leave event must clear the hover, or tab 1 would stay highlighted with the pointer gone.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar, &leave);
    EXPECT_EQ(ZRTabBarPeer::hoverIndex(*bar), -1);
}

TEST_F(ChromeFixture, TabBarPressSelectsAndDragDropsAtTheEnds)
{
    // The two flags replace the end point computed from moveByX by a fixed spot beyond either end
    // of the row.
    struct DragCase
    {
        const char *name;
        int source;
        // A non-zero value marks the case where nothing may move: a tab is its caption plus 32 px
        // wide, so 10 px from its centre is still inside it.
        int moveByX; // from the source tab's centre
        bool farRight;
        bool farLeft;
        QStringList tabs;
        int current;
    };
    const DragCase cases[] = {
        {"ten pixels only select", 1, 10, false, false, {"A", "B", "C"}, 1},
        {"past the last tab", 0, 0, true, false, {"B", "C", "A"}, 2},
        {"left of the first tab", 2, 0, false, true, {"C", "A", "B"}, 0},
    };
    for (const DragCase &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        ZRTabBar *bar = barWith(&host, {"A", "B", "C"});
        bar->resize(400, 36);
        bar->setTabsReorderable(true);
        host.show();
        QList<QPair<int, int>> moves;
        int changes = 0;
        bar->setTabMovedCallback([&](int f, int t) { moves.append({f, t}); });
        bar->setCurrentChangedCallback([&](int) { ++changes; });
        const QPoint press = ZRTabBarPeer::tabRect(*bar, c.source).center();
        sendMouse(bar, QEvent::MouseButtonPress, press);
        QPoint to = press + QPoint(c.moveByX, 0);
        if (c.farRight)
            to = QPoint(380, 18);
        // x = 2 lies in the 8 px margin before the first tab. A drop there puts the tab first: C
        // goes from 2 to 0.
        if (c.farLeft)
            to = QPoint(2, 18);
        // The move itself has no changed button but the left one held, and the release has the
        // left one changed and none held, as in a real drag.
        sendMouse(bar, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        sendMouse(bar, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(texts(*bar), c.tabs);
        EXPECT_EQ(bar->currentIndex(), c.current);
        // Tab 0 is already current, so pressing it changes nothing. The reorder gives the current
        // tab a new number but makes no current-changed callback.
        EXPECT_EQ(changes, c.source == 0 ? 0 : 1) << "only the press selects";
        EXPECT_EQ(moves.size(), c.moveByX ? 0 : 1);
    }
}

TEST_F(ChromeFixture, TabBarMoveTabFollowsTheCurrentTab)
{
    // The target is the final position, not a gap between tabs. With B current in A, B, C, moving
    // 0 to 2 gives B, C, A and B at 0; moving 2 to 0 gives C, A, B and B at 2. The last two rows,
    // a move onto itself and a target of 3, do nothing.
    struct MoveCase
    {
        int from, to, current, expected;
    };
    for (const MoveCase &c : {MoveCase{0, 2, 1, 0}, MoveCase{2, 0, 1, 2}, MoveCase{1, 2, 1, 2}, MoveCase{0, 0, 1, 1},
                              MoveCase{0, 3, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        ZRTabBar bar;
        for (const char *t : {"A", "B", "C"})
            bar.addTab(t);
        bar.setCurrentIndex(c.current);
        int changes = 0;
        bar.setCurrentChangedCallback([&](int) { ++changes; });
        bar.moveTab(c.from, c.to);
        EXPECT_EQ(bar.currentIndex(), c.expected);
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(ChromeFixture, TabBarCloseOperations)
{
    ZRTabBar bar;
    for (const char *t : {"A", "B", "C", "D"})
        bar.addTab(t, true);
    bar.setTabCloseable(1, false);
    QList<int> asked;
    // Stays false for the whole test, so every removal below happens in spite of the callback's
    // answer.
    bool allow = false;
    bar.setTabCloseRequestedCallback([&](int i) {
        asked << i;
        return allow;
    });
    bar.closeTab(0);
    EXPECT_EQ(bar.count(), 4) << "vetoed";
    bar.closeTab(1);
    EXPECT_EQ(asked, QList<int>({0})) << "not closeable: not even asked";
    asked.clear();
    // Tabs are closed from the back, so indices still to be visited stay valid: D (3) is asked
    // first and A (0) last. B is not closeable and survives unasked.
    bar.closeOtherTabs(2);
    EXPECT_EQ(asked, QList<int>({3, 0})) << "asked but not consulted";
    EXPECT_EQ(texts(bar), QStringList({"B", "C"}));
    // Closing all spares tabs that are not closeable, so B remains.
    bar.closeAllTabs();
    EXPECT_EQ(texts(bar), QStringList({"B"}));
}

TEST_F(ChromeFixture, TabBarContextMenuEntries)
{
    QWidget host;
    ZRTabBar *bar = barWith(&host, {"A"});
    bar->resize(300, 36);
    host.show();
    const QPoint onTab = ZRTabBarPeer::tabRect(*bar, 0).center();
    auto rightClick = [&] { sendMouse(bar, QEvent::MouseButtonPress, onTab, Qt::RightButton); };

    // Run without a choice, just to read the entries of the menu.
    auto entries = zrtest::runMenu(rightClick);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].text, QStringLiteral("关闭"));
    EXPECT_FALSE(entries[0].enabled) << "tab not closeable";
    EXPECT_EQ(entries[1].text, QStringLiteral("关闭其他"));
    EXPECT_FALSE(entries[1].enabled) << "a single tab";
    EXPECT_TRUE(entries[2].separator);

    bar->addTab("B", true);
    bar->setTabCloseable(0, true);
    // A rename-started callback is what adds the fourth entry; the separator before it is there
    // either way.
    bar->setTabRenameStartedCallback([](int, QString, QRect) {});
    entries = zrtest::runMenu(rightClick, QStringLiteral("重命名"));
    ASSERT_EQ(entries.size(), 4);
    EXPECT_TRUE(entries[0].enabled);
    EXPECT_TRUE(entries[1].enabled);
    EXPECT_EQ(entries[3].text, QStringLiteral("重命名"));
    EXPECT_EQ(bar->renameIndex(), 0);

    int menuIndex = -1;
    // Once set, this callback takes the place of the built-in menu. The press can then be sent
    // directly, as no menu loop would block it.
    bar->setTabContextMenuCallback([&](int i, QPoint) { menuIndex = i; });
    rightClick();
    EXPECT_EQ(menuIndex, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ChromeFixture, TabBarRenameFlow)
{
    QWidget host;
    ZRTabBar *bar = barWith(&host, {"Alpha", "Beta", "Gamma"});
    bar->resize(400, 36);
    host.show();
    // Without a rename-started callback a double click only selects.
    sendMouse(bar, QEvent::MouseButtonPress, ZRTabBarPeer::tabRect(*bar, 1).center());
    sendMouse(bar, QEvent::MouseButtonDblClick, ZRTabBarPeer::tabRect(*bar, 1).center());
    EXPECT_FALSE(bar->isTabRenaming());
    EXPECT_EQ(bar->currentIndex(), 1);

    QList<QPair<int, QString>> renamed;
    QRect startedRect;
    bar->setTabRenamedCallback([&](int i, QString n) { renamed.append({i, n}); });
    bar->setTabRenameStartedCallback([&](int, QString, QRect r) { startedRect = r; });
    // The callback is set now, so the same double click starts a rename and reports the tab's
    // rectangle for placing an editor.
    sendMouse(bar, QEvent::MouseButtonDblClick, ZRTabBarPeer::tabRect(*bar, 1).center());
    ASSERT_TRUE(bar->isTabRenaming());
    EXPECT_EQ(startedRect, ZRTabBarPeer::tabRect(*bar, 1));
    EXPECT_EQ(bar->renameRect(), startedRect);

    // Blank input still ends the rename; it only leaves the caption and the renamed callback
    // alone.
    bar->finishTabRename(QStringLiteral("   "));
    EXPECT_FALSE(bar->isTabRenaming());
    EXPECT_TRUE(renamed.isEmpty()) << "blank names are ignored";
    bar->startTabRename(1);
    bar->finishTabRename(QStringLiteral("  Delta  "));
    EXPECT_EQ(bar->tabText(1), QStringLiteral("Delta"));
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_EQ(renamed[0].second, QStringLiteral("Delta"));
    bar->finishTabRename(QStringLiteral("again"));
    EXPECT_EQ(renamed.size(), 1) << "no rename in progress";

    // A resize that pushes the renamed tab behind "..." cancels silently.
    bar->startTabRename(2);
    // Leaves just 20 px of tab 2 inside the bar, less than the 32 px of padding it needs, so it
    // falls into the overflow.
    bar->resize(ZRTabBarPeer::tabRect(*bar, 2).x() + 20, 36);
    EXPECT_FALSE(bar->isTabRenaming());
    EXPECT_EQ(renamed.size(), 1);
}

TEST_F(ChromeFixture, TabRenameEditCommitsTrimmedAndEscapeOnlyHides)
{
    QWidget host;
    host.resize(400, 80);
    ZRTabBar *bar = barWith(&host, {"Alpha", "Beta"});
    bar->resize(400, 36);
    // The editor is a child of host, not of the bar. The bar sits at (0, 0), so tab rectangles and
    // editor geometry can be compared directly.
    auto *edit = new ZRTabRenameEdit(bar, &host);
    QSignalSpy spy(edit, &ZRTabRenameEdit::renameFinished);
    host.show();
    edit->finishEdit(true);
    EXPECT_EQ(spy.count(), 0) << "never started";

    edit->startEdit(1);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->geometry(), ZRTabBarPeer::tabRect(*bar, 1));
    EXPECT_EQ(edit->text(), QStringLiteral("Beta"));
    // The editor takes over the bar's background and active text colour, so it blends in with the
    // tab it covers.
    EXPECT_EQ(edit->palette().color(QPalette::Base), zrtest::kBarBg);
    EXPECT_EQ(edit->palette().color(QPalette::Text), zrtest::kActiveText);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(edit, &escape);
    EXPECT_FALSE(edit->isVisible());
    // Hiding the editor takes its focus away, and that must not count as a commit after Escape.
    EXPECT_EQ(spy.count(), 0) << "Escape emits nothing, also when the hidden editor loses the focus";

    edit->startEdit(1);
    edit->setText(QStringLiteral("   "));
    // One event object serves both commits: the blank one hides the editor without a signal, the
    // next one emits tab index 1 and the trimmed name.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(spy.count(), 0);

    edit->startEdit(1);
    edit->setText(QStringLiteral(" Omega "));
    QApplication::sendEvent(edit, &enter);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_EQ(spy[0][1].toString(), QStringLiteral("Omega"));

    edit->startEdit(0);
    // False cancels: the editor hides and the count of signals stays at one.
    edit->finishEdit(false);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(spy.count(), 1);
}

// Every page a tab widget shows must be the page of the bar's current tab.
void expectPageOfCurrentTab(const ZRTabWidget &w)
{
    // Works because every test page is a label that carries its tab's caption, so equal texts mean
    // the matching page. A failed ASSERT leaves only this helper, not the calling test.
    const int current = w.currentIndex();
    ASSERT_GE(current, 0);
    auto *label = qobject_cast<QLabel *>(w.currentWidget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), w.tabBar()->tabText(current));
}

TEST_F(ChromeFixture, TabWidgetKeepsItsPagesInStepWithTheBar)
{
    ZRTabWidget w;
    QSignalSpy changed(&w, &ZRTabWidget::currentChanged);
    // QPointers, so that the end of the test can tell which pages were deleted without touching
    // them.
    QList<QPointer<QLabel>> pages;
    for (const char *t : {"A", "B", "C", "D"}) {
        auto *page = new QLabel(QLatin1String(t));
        pages << page;
        w.addTab(page, QLatin1String(t), true);
    }
    EXPECT_EQ(w.currentIndex(), 0);
    EXPECT_EQ(changed.count(), 0) << "the first addTab makes tab 0 current silently";
    expectPageOfCurrentTab(w);

    // Four tabs make 7 invalid, so the call is ignored and no signal follows.
    w.setCurrentIndex(7);
    EXPECT_EQ(changed.count(), 0);
    w.setCurrentIndex(2);
    EXPECT_EQ(changed.count(), 1);
    expectPageOfCurrentTab(w);

    // Closing a tab in front of the current one: the bar keeps number 2 (now D).
    w.tabBar()->closeTab(0);
    EXPECT_EQ(w.tabBar()->tabText(w.currentIndex()), QStringLiteral("D"));
    expectPageOfCurrentTab(w);
    EXPECT_TRUE(zrtest::waitDeleted(pages[0])) << "the closed tab's page is deleted later";

    // A moved tab takes its page along.
    w.tabBar()->moveTab(2, 0);
    expectPageOfCurrentTab(w);
    w.setCurrentIndex(1);
    expectPageOfCurrentTab(w);
    w.setCurrentIndex(2);
    expectPageOfCurrentTab(w);

    // With D removed, B and C are left and the current index falls from 2 to 1, still C.
    w.removeTab(0);
    expectPageOfCurrentTab(w);
    // -3 is limited to 0, giving E, B, C with C current at 2. E is added without being closeable.
    w.insertTab(-3, new QLabel(QStringLiteral("E")), QStringLiteral("E"));
    expectPageOfCurrentTab(w);
    w.setCurrentIndex(0);
    expectPageOfCurrentTab(w);

    // Without this E would survive both closing calls and the count below would not reach 0.
    w.tabBar()->setTabCloseable(0, true);
    w.tabBar()->closeOtherTabs(1);
    expectPageOfCurrentTab(w);
    w.tabBar()->closeAllTabs();
    EXPECT_EQ(w.count(), 0);
    // The list holds A to D, each gone by a different route: A by closing, D by removeTab, C as
    // one of the others and B with the rest.
    for (const QPointer<QLabel> &page : pages)
        EXPECT_TRUE(zrtest::waitDeleted(page)) << "closing all tabs deletes every closeable tab's page";
}

TEST_F(ChromeFixture, TabRenameFollowsItsTabThroughRemovalsAndMoves)
{
    // Every case starts a rename of C at index 2 in A, B, C, D and then disturbs the bar. Moving 0
    // to 3, for instance, gives B, C, D, A, so the rename must continue at index 1.
    struct RenameCase
    {
        const char *name;
        std::function<void(ZRTabBar &)> act;
        int renameIndex; // of the tab renamed from "C"; -1: the rename ended
        QStringList tabs; // after Enter with "X" in the editor
    };
    const RenameCase cases[] = {
        {"closing a tab in front", [](ZRTabBar &b) { b.closeTab(0); }, 1, {"B", "X", "D"}},
        {"removing a tab behind", [](ZRTabBar &b) { b.removeTab(3); }, 2, {"A", "B", "X"}},
        {"removing the renamed tab", [](ZRTabBar &b) { b.removeTab(2); }, -1, {"A", "B", "D"}},
        {"closing the others", [](ZRTabBar &b) { b.closeOtherTabs(2); }, 0, {"X"}},
        {"moving the renamed tab", [](ZRTabBar &b) { b.moveTab(2, 0); }, 0, {"X", "A", "B", "D"}},
        {"moving a tab forward across it", [](ZRTabBar &b) { b.moveTab(0, 3); }, 1, {"B", "X", "D", "A"}},
        {"moving a tab backward across it", [](ZRTabBar &b) { b.moveTab(3, 1); }, 3, {"A", "D", "B", "X"}},
    };
    for (const RenameCase &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        host.resize(600, 80);
        ZRTabBar *bar = barWith(&host, {"A", "B", "C", "D"}, true);
        bar->resize(600, 36);
        auto *edit = new ZRTabRenameEdit(bar, &host);
        // The two connections close the loop: the bar opens the editor on the tab, and the editor
        // hands the final name back to the bar.
        bar->setTabRenameStartedCallback([edit](int index, QString, QRect) { edit->startEdit(index); });
        QObject::connect(edit, &ZRTabRenameEdit::renameFinished, bar,
                         [bar](int, const QString &name) { bar->finishTabRename(name); });
        host.show();
        bar->startTabRename(2);
        ASSERT_TRUE(edit->isVisible());

        c.act(*bar);
        EXPECT_EQ(bar->renameIndex(), c.renameIndex);
        EXPECT_EQ(edit->isVisible(), c.renameIndex >= 0);
        if (c.renameIndex >= 0) {
            // The visible editor has to move with its tab; otherwise it would cover a different
            // caption than the one it changes.
            EXPECT_EQ(edit->geometry(), ZRTabBarPeer::tabRect(*bar, c.renameIndex));
        }
        // Sent even when the rename has ended and the editor is hidden. No tab may then become
        // "X".
        edit->setText(QStringLiteral("X"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        EXPECT_EQ(texts(*bar), c.tabs);
        EXPECT_FALSE(bar->isTabRenaming());
    }
}

// A callback may remove the tab itself and still return true. If the bar then removed the same
// index again, closeTab(1) would take C along with B and leave only A and D.
TEST_F(ChromeFixture, TabCloseCallbackThatRemovesTheTabItselfRemovesNoOther)
{
    struct CloseCase
    {
        const char *name;
        std::function<void(ZRTabBar &)> act;
        QStringList tabs;
    };
    const CloseCase cases[] = {
        {"closeTab", [](ZRTabBar &b) { b.closeTab(1); }, {"A", "C", "D"}},
        {"closeOtherTabs", [](ZRTabBar &b) { b.closeOtherTabs(1); }, {"B"}},
        {"closeAllTabs", [](ZRTabBar &b) { b.closeAllTabs(); }, {}},
    };
    for (const CloseCase &c : cases) {
        for (const bool selfRemoving : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (selfRemoving ? " (callback removes)" : " (bar removes)"));
            QWidget host;
            ZRTabBar *bar = barWith(&host, {"A", "B", "C", "D"}, true);
            QList<int> asked;
            bar->setTabCloseRequestedCallback([&, bar, selfRemoving](int index) {
                asked << index;
                if (selfRemoving)
                    bar->removeTab(index);
                return true;
            });
            c.act(*bar);
            EXPECT_EQ(texts(*bar), c.tabs);
            // One question for each closed tab: 1 for closeTab, 3 for closeOtherTabs, 4 for
            // closeAllTabs, whichever side does the removing.
            EXPECT_EQ(asked.size(), 4 - c.tabs.size());
        }
    }
}

TEST_F(ChromeFixture, LeftTabBarDragsAlongTheColumn)
{
    struct DragCase
    {
        const char *name;
        int source;
        int target; // tab whose centre the drag ends on; -1: below the last tab
        QStringList tabs;
    };
    const DragCase cases[] = {
        {"down onto the last tab", 0, 2, {"B", "C", "A"}},
        {"up onto the first tab", 2, 0, {"C", "A", "B"}},
        {"below the last tab", 0, -1, {"B", "C", "A"}},
        {"sideways within its own tab", 1, 1, {"A", "B", "C"}},
    };
    for (const DragCase &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        auto *bar = new ZRTabBar(ZRTabBar::ZRTabDirection::kLeft, &host);
        for (const char *t : {"A", "B", "C"})
            bar->addTab(QLatin1String(t));
        bar->resize(144, 400);
        bar->setTabsReorderable(true);
        host.show();
        // The press is 30 px left of the centre and the drop 30 px right of it. Each drag onto a
        // tab thus also shifts 60 px sideways, which must not influence the target.
        const QPoint press = ZRTabBarPeer::tabRect(*bar, c.source).center() - QPoint(30, 0);
        // The fixed point for -1 is near the bottom of the 400 px bar, far below three tabs of
        // ordinary height.
        QPoint to = c.target >= 0 ? ZRTabBarPeer::tabRect(*bar, c.target).center() + QPoint(30, 0)
                                  : QPoint(72, 380);
        sendMouse(bar, QEvent::MouseButtonPress, press);
        sendMouse(bar, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        sendMouse(bar, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(texts(*bar), c.tabs);
    }
}

} // namespace
