/*
 * Pins down the geometry of the popup menu: window against panel size, shadow plate, width
 * presets, scrolling, row reuse and placement. The tests set a style first, then call prepare()
 * where only sizes matter, or popupAt() and popupUnder() to open a real window; Peer reads state
 * that the popup's own interface does not give. Most expected numbers rest on the default row
 * height of 32 and an inset of 4 above and below. The placement rule is checked as a static
 * function on plain rectangles, and then again through windows on the primary screen.
 */
#include "ZRMenuFixture.h"

#include "../../common/ZRTestLogCapture.h"

#include "ZRStdUI/StdUI/ZROverlayShadow.h"

#include <QGraphicsDropShadowEffect>
#include <QScreen>
#include <QWheelEvent>

namespace {

using zrtest::MenuFixture;
using Item = ZRMenuPopup::Item;
using Style = ZRMenuPopup::ZRMenuPopupStyle;
using Peer = ZRMenuPopupPeer;

// The number in each text equals the row index, so the last row of numbered(8) reads "Item 7" and
// is row 7.
QList<Item> numbered(int n, const QString &prefix = QStringLiteral("Item "))
{
    QList<Item> items;
    for (int i = 0; i < n; ++i)
        items << zrtest::item(prefix + QString::number(i), i);
    return items;
}

// The available geometry leaves out what the desktop reserves for itself, so it need not start at
// (0, 0). Positions are therefore built from its edges.
QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST_F(MenuFixture, PopupWindowLeavesRoomForTheShadow)
{
    ZRMenuPopup popup;
    popup.prepare(numbered(3));
    // Two insets of 4 and three rows of 32 make 104.
    EXPECT_EQ(popup.panelSize().height(), 2 * 4 + 3 * 32);
    // The margins are totals of both sides. The width grows by twice the default blur of 40.
    EXPECT_EQ(popup.size(), popup.panelSize() + QSize(80, 48));

    Style flat;
    flat.shadowEnabled = false;
    // The size is read only after another prepare(), which lays the panel out with the new style.
    popup.setPopupStyle(flat);
    popup.prepare(numbered(3));
    EXPECT_EQ(popup.size(), popup.panelSize());

    popup.prepare({});
    EXPECT_EQ(popup.panelSize().height(), 8) << "no rows: the insets only";
    EXPECT_GE(popup.panelSize().width(), 12);
}

// The shadow plate under the panel follows a later style: the card preset's
// corner radius and another blur reach it.
TEST_F(MenuFixture, LaterStyleReachesTheShadowPlate)
{
    ZRMenuPopup popup;
    popup.prepare(numbered(3));
    // Looked up anew for every check, because a pointer kept across a style change could belong to
    // a replaced plate. Only direct children count, so an effect deeper in the panel cannot be
    // taken for the plate.
    const auto plates = [&popup] {
        QList<QWidget *> found;
        for (QWidget *child : popup.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<QGraphicsDropShadowEffect *>(child->graphicsEffect()))
                found.append(child);
        }
        return found;
    };
    // The plate's own corner, without its shadow: pixel (1, 1) lies inside a
    // radius of 4 and outside one of 8.
    const auto cornerAlpha = [](QWidget *plate) {
        QGraphicsEffect *effect = plate->graphicsEffect();
        effect->setEnabled(false);
        // With radius 4 the pixel's centre (1.5, 1.5) is about 3.5 from the arc's centre (4, 4),
        // so it is painted. With radius 8 it is about 9.2 from (8, 8), so it stays clear.
        const int alpha = qAlpha(zrtest::grab(*plate).pixel(1, 1));
        effect->setEnabled(true);
        return alpha;
    };
    // The static cast holds because plates() lets through only widgets whose effect is a drop
    // shadow.
    const auto blurOf = [](QWidget *plate) {
        return static_cast<QGraphicsDropShadowEffect *>(plate->graphicsEffect())->blurRadius();
    };
    ASSERT_EQ(plates().size(), 1);
    // The effect's blur is expected to grow with the screen's pixel ratio: at a ratio of 2 the
    // style's 40 becomes 80.
    const double ratio = zroverlay::devicePixelRatioFor(plates().front());
    EXPECT_DOUBLE_EQ(blurOf(plates().front()), 40 * ratio);
    EXPECT_GT(cornerAlpha(plates().front()), 0) << "the default radius 4";

    Style card = Style::cardCaliber();
    card.shadowBlur = 8;
    popup.setPopupStyle(card);
    popup.prepare(numbered(3));
    // A plate released with deleteLater() stays a child until its deferred delete event is
    // handled. Sending those events now keeps it out of the count below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(plates().size(), 1) << "one plate";
    // A style blur of 8 reaches the effect as 20, and the width margin two checks below is again
    // twice the effect's value: 40.
    EXPECT_DOUBLE_EQ(blurOf(plates().front()), 20 * ratio);
    EXPECT_EQ(cornerAlpha(plates().front()), 0) << "the card's radius 8";
    EXPECT_EQ(popup.size(), popup.panelSize() + QSize(40, 28)) << "margins and shadow agree";
}

TEST_F(MenuFixture, PopupPresetsLimitTheWidth)
{
    const QString longText(60, QLatin1Char('W'));
    // Each preset is measured with the one letter "A" and with 60 wide letters. A
    // shortWidthAtLeast of 0 sets no lower bound.
    const struct
    {
        const char *name;
        Style style;
        int shortWidthAtLeast;
        int longWidth; // -1: wider than 200
        bool clamped;
    } cases[] = {
        {"function", Style::functionCaliber(), 0, 200, true},
        {"select", Style::selectCaliber(), 0, 200, true},
        {"account", Style::accountCaliber(), 160, 160, true},
        {"currency", Style::currencyCaliber(), 170, -1, true},
        {"card", Style::cardCaliber(), 0, 200, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.style.clampToScreen, c.clamped);
        ZRMenuPopup popup;
        popup.setPopupStyle(c.style);
        popup.prepare({zrtest::item(QStringLiteral("A"))});
        EXPECT_GE(popup.panelSize().width(), c.shortWidthAtLeast);
        // A fixed width holds whatever the text: the account preset is 160 wide for the short and
        // for the long one.
        if (c.style.fixedWidth > 0) {
            EXPECT_EQ(popup.panelSize().width(), c.style.fixedWidth);
        }
        // The same popup is prepared again, so the width also has to follow a change of content
        // and not stay at the first result.
        popup.prepare({zrtest::item(longText)});
        if (c.longWidth < 0) {
            EXPECT_GT(popup.panelSize().width(), 200) << "no maximum";
        } else {
            EXPECT_EQ(popup.panelSize().width(), c.longWidth);
        }
        EXPECT_EQ(popup.panelSize().height(), 2 * c.style.insetV + c.style.row.height);
    }

    // The maximum is the stronger limit: a fixed width of 160 under a maximum of 120 gives 120.
    Style account = Style::accountCaliber();
    account.maxWidth = 120;
    ZRMenuPopup popup;
    popup.setPopupStyle(account);
    popup.prepare({zrtest::item(QStringLiteral("A"))});
    EXPECT_EQ(popup.panelSize().width(), 120) << "a lower maximum limits the fixed width too";
}

// Eight rows are 256 high and the view of five is 160, so the offset runs from 0 to 96. That is
// three rows, just what one wheel step moves.
TEST_F(MenuFixture, PopupScrollsBeyondTheVisibleRows)
{
    ZRMenuPopup popup;
    Style style;
    style.maxVisibleRows = 5;
    popup.setPopupStyle(style);
    popup.popupAt(availableArea().topLeft() + QPoint(100, 100), numbered(8));
    EXPECT_EQ(popup.panelSize().height(), 8 + 5 * 32);
    EXPECT_GE(Peer::thumbHeight(popup), 24);

    // A delta of 120 is one notch of an ordinary wheel, and the negative sign scrolls towards the
    // end. sendEvent() does not take ownership, so the same event on the stack can be sent twice.
    QWheelEvent down(QPointF(60, 60), popup.mapToGlobal(QPointF(60, 60)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&popup, &down);
    EXPECT_EQ(Peer::scrollOffset(popup), 3 * 32) << "three rows, which is also the end";
    // Row geometry includes the scroll offset, so a row scrolled out of view has a negative top,
    // here -92.
    EXPECT_EQ(popup.rowGeometry(0).top(), 4 - 96);
    // Row 7 starts at 4 + 224 - 96 = 132 and ends at 163. QRect::bottom() is the last pixel
    // inside, hence the extra 1: 168 - 4 - 1 = 163.
    EXPECT_EQ(popup.rowGeometry(7).bottom(), popup.panelSize().height() - 4 - 1) << "the last row ends the view";
    QApplication::sendEvent(&popup, &down);
    EXPECT_EQ(Peer::scrollOffset(popup), 96) << "clamped";
    QWheelEvent up(QPointF(60, 60), popup.mapToGlobal(QPointF(60, 60)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&popup, &up);
    EXPECT_EQ(Peer::scrollOffset(popup), 0);

    // Keyboard navigation keeps the current row in view.
    zrtest::sendKey(popup, Qt::Key_End);
    EXPECT_EQ(Peer::currentRow(popup), 7);
    EXPECT_EQ(Peer::scrollOffset(popup), 96);

    popup.prepare(numbered(40));
    // In proportion, an eighth of a view 160 high would be 20, so the lower limit of 24 applies.
    EXPECT_EQ(Peer::thumbHeight(popup), 24) << "5 of 40 rows would give a thinner thumb";
    popup.close();
}

TEST_F(MenuFixture, PopupShorterListHidesTheExtraRows)
{
    ZRMenuPopup popup;
    QList<Item> longer = numbered(5);
    // The widest text sits in a row that the shorter list hides. If hidden rows were still
    // measured, the panel would keep this width.
    longer[4].text = QString(24, QLatin1Char('W'));
    popup.prepare(longer);
    const int wide = popup.panelSize().width();
    ASSERT_EQ(Peer::rowCount(popup), 5);
    popup.prepare(numbered(2));
    EXPECT_EQ(Peer::rowCount(popup), 5) << "rows are kept for reuse";
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(Peer::row(popup, i)->isHidden()) << i;
    EXPECT_LT(popup.panelSize().width(), wide) << "hidden rows do not count in the width";
    // Only rows 0 to 4 were ever made, so index 5 is out of range and gives a null rectangle.
    EXPECT_TRUE(popup.rowGeometry(5).isNull());
    EXPECT_EQ(popup.panelSize().height(), 8 + 2 * 32);
}

TEST_F(MenuFixture, PanelPlacementRule)
{
    const QRect area(0, 0, 800, 600);
    // Vertically the panel goes below the trigger plus the gap: 100 + 24 + 4 = 128. If it would
    // pass the bottom it goes above: 500 - 4 - 200 = 296. If neither side has room it is pinned to
    // the bottom, 600 - 400 = 200, and the top edge wins last, so a panel of 700 starts at 0.
    const struct
    {
        const char *name;
        QRect trigger;
        QSize panel;
        // Left aligns the left edges, right the right edges (100 + 80 - 120 = 60) and centre the
        // middles (100 + 40 - 60 = 80). The area's sides are applied after that: 750 becomes 800 -
        // 120 = 680, and -70 becomes 0.
        ZRMenuPopup::ZRMenuAnchor anchor;
        QRect available;
        QPoint expected;
    } cases[] = {
        {"below", {100, 100, 80, 24}, {120, 200}, ZRMenuPopup::kLeft, area, {100, 128}},
        {"flipped above", {100, 500, 80, 24}, {120, 200}, ZRMenuPopup::kLeft, area, {100, 296}},
        {"pinned to the bottom", {100, 300, 80, 24}, {120, 400}, ZRMenuPopup::kLeft, area, {100, 200}},
        {"never above the top", {100, 300, 80, 24}, {120, 700}, ZRMenuPopup::kLeft, area, {100, 0}},
        {"pushed left at the right edge", {750, 100, 40, 24}, {120, 100}, ZRMenuPopup::kLeft, area, {680, 128}},
        {"right anchor", {100, 100, 80, 24}, {120, 100}, ZRMenuPopup::kRight, area, {60, 128}},
        {"centre anchor", {100, 100, 80, 24}, {120, 100}, ZRMenuPopup::kCenter, area, {80, 128}},
        {"kept inside the left edge", {10, 100, 40, 24}, {120, 100}, ZRMenuPopup::kRight, area, {0, 128}},
        {"no area: no clamping", {750, 500, 40, 24}, {120, 200}, ZRMenuPopup::kLeft, {}, {750, 528}},
        {"offset area", {1700, 100, 40, 24}, {120, 100}, ZRMenuPopup::kLeft, {800, 0, 1000, 600}, {1680, 128}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZRMenuPopup::panelTopLeftFor(c.trigger, c.panel, c.anchor, 4, c.available), c.expected);
    }
}

TEST_F(MenuFixture, PopupUnderUsesTheRealScreen)
{
    const QRect area = availableArea();
    QWidget trigger;
    trigger.setGeometry(area.left() + 100, area.top() + 100, 90, 24);
    trigger.show();
    ZRMenuPopup popup;
    popup.popupUnder(static_cast<QWidget *>(nullptr), numbered(2), ZRMenuPopup::kLeft, 4);
    EXPECT_FALSE(popup.isVisible()) << "a null trigger opens nothing";

    popup.popupUnder(&trigger, numbered(2), ZRMenuPopup::kLeft, 4);
    ASSERT_TRUE(popup.isVisible());
    // Global coordinates, because the panel's rectangle and the screen area it is compared with
    // are global too.
    const QRect triggerRect(trigger.mapToGlobal(QPoint(0, 0)), trigger.size());
    // The panel is compared and not the window, whose corner lies further out by the shadow
    // margin.
    EXPECT_EQ(Peer::panelGlobalRect(popup).topLeft(),
              ZRMenuPopup::panelTopLeftFor(triggerRect, popup.panelSize(), ZRMenuPopup::kLeft, 4, area));
    popup.close();

    // Near the bottom of the screen the panel opens above its trigger.
    const QRect low(area.left() + 100, area.bottom() - 30, 90, 24);
    popup.popupUnder(low, numbered(3), ZRMenuPopup::kLeft, 4);
    // Only about 6 pixels remain below the trigger, too few for a panel of 104. The last pixel row
    // of the panel lies just before the gap of 4.
    EXPECT_EQ(Peer::panelGlobalRect(popup).bottom(), low.top() - 4 - 1);
    popup.close();

    ZRTestLogCapture log;
    popup.popupUnder(QRect(), numbered(2), ZRMenuPopup::kLeft, 4);
    EXPECT_TRUE(log.contains("popupUnder 收到空触发器")) << log.dump();
    EXPECT_TRUE(log.contains("panel_top_left=")) << log.dump();
    EXPECT_TRUE(popup.isVisible()) << "an empty trigger still opens";
    popup.close();
}

TEST_F(MenuFixture, PopupAtStaysOnTheScreenUnlessTheStyleSaysNot)
{
    const QRect area = availableArea();
    ZRMenuPopup popup;
    popup.popupAt(area.bottomRight(), numbered(3));
    // The whole window with its shadow margin is held on the screen, so the panel itself ends a
    // little before the corner.
    EXPECT_EQ(popup.frameGeometry().right(), area.right());
    EXPECT_EQ(popup.frameGeometry().bottom(), area.bottom());
    popup.close();

    ZRMenuPopup card;
    card.setPopupStyle(Style::cardCaliber());
    card.popupAt(area.bottomRight(), numbered(3));
    EXPECT_EQ(Peer::panelGlobalRect(card).topLeft(), area.bottomRight()) << "the card preset is not clamped";
    card.close();
}

TEST_F(MenuFixture, MenusOfAWindowOpenWhollyInsideIt)
{
    // A window on the screen with room below it: its menus keep to the window.
    const QRect area = availableArea();
    // Declared before the popups that take it as parent. They are destroyed first and so leave its
    // list of children; in the other order the window would delete objects that live on the stack.
    QWidget window;
    window.setGeometry(area.left() + 100, area.top() + 50, 400, 300);
    auto *trigger = new QWidget(&window);
    trigger->setGeometry(40, 270, 90, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // geometry() is the client area in screen coordinates, without the window frame.
    const QRect inside = window.geometry();

    // Under a trigger at the window's bottom: above it.
    ZRMenuPopup under(&window);
    under.popupUnder(trigger, numbered(4), ZRMenuPopup::kLeft, 4);
    ASSERT_TRUE(under.isVisible());
    EXPECT_TRUE(inside.contains(Peer::panelGlobalRect(under))) << "panel outside the window";
    // The trigger ends 6 pixels above the window's bottom and four rows need 136, so the panel
    // opens upwards and starts at 270 - 4 - 136 = 130 inside the window.
    EXPECT_EQ(Peer::panelGlobalRect(under).bottom(), trigger->mapToGlobal(QPoint(0, 0)).y() - 4 - 1);
    under.close();

    // At a point near the window's bottom right, as a row's context menu opens.
    ZRMenuPopup at(&window);
    // The point leaves 20 by 10 pixels to the window's corner, so the panel has to move both ways.
    at.popupAt(window.mapToGlobal(QPoint(380, 290)), numbered(4));
    ASSERT_TRUE(at.isVisible());
    EXPECT_TRUE(inside.contains(Peer::panelGlobalRect(at))) << "panel outside the window";
    at.close();

    // A list taller than the window keeps to the screen.
    ZRMenuPopup tall(&window);
    tall.popupUnder(trigger, numbered(12), ZRMenuPopup::kLeft, 4);
    ASSERT_TRUE(tall.isVisible());
    // Twelve rows need 392 pixels against the window's 300. The window limit is given up as a
    // whole here, and the panel is not cut to fit.
    EXPECT_GT(Peer::panelGlobalRect(tall).height(), inside.height());
    EXPECT_TRUE(area.contains(Peer::panelGlobalRect(tall)));
    tall.close();
}

} // namespace
