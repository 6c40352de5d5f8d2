/*
 * Checks how a ZRMenuPopup and its sub-menu act as one chain: hovering, keys, choosing, toggling
 * and closing. Most tests open the same three-row menu, whose row 1 has children, and steer it
 * with synthetic events. Keys are sent to the head popup even while the sub-menu is open, and the
 * effect is read from the sub-menu. A choice travels from the sub-menu to the head and closes
 * both, whereas a toggle leaves both open and updates the parent's items. The sub-menu object is
 * kept between openings, so the tests go on using the same pointer.
 */
#include "ZRMenuFixture.h"

#include <QPointer>
#include <QScreen>
#include <QSignalSpy>

namespace {

using zrtest::MenuFixture;
using Item = ZRMenuPopup::Item;
using Peer = ZRMenuPopupPeer;

// Starts 100 pixels inside the available area, so that the sub-menu has room to open on the right.
QPoint origin()
{
    return QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(100, 100);
}

// "Open" has a sub-menu with a plain item, a checkable item and a disabled one.
QList<Item> chainItems()
{
    Item open = zrtest::item(QStringLiteral("Open"));
    open.children << zrtest::item(QStringLiteral("Recent")) << zrtest::item(QStringLiteral("Wrap"))
                  << zrtest::item(QStringLiteral("Gone"), {}, false);
    // Children are addressed by position, so they must be appended before this: 0 is "Recent", 1
    // "Wrap" and 2 the disabled "Gone".
    open.children[1].checkable = true;
    open.children[1].leading = ZRMenuRow::kCheck;
    // The list takes a copy of "open", so its children have to be complete by now.
    return {zrtest::item(QStringLiteral("New")), open, zrtest::item(QStringLiteral("Quit"))};
}

// Moves the mouse (no button) over the row's centre.
void hover(ZRMenuPopup &popup, int row)
{
    // The row's rectangle is in the coordinates of its parent widget, which is why the move is
    // sent to that parent and not to the row or the popup.
    const QPoint local = popup.rowGeometry(row).center();
    QWidget *panel = Peer::row(popup, row)->parentWidget();
    zrtest::sendMouse(*panel, QEvent::MouseMove, local);
}

TEST_F(MenuFixture, ChoiceInASubMenuReachesEveryPopupOnceThenTheChainCloses)
{
    ZRMenuPopup head;
    head.popupAt(origin(), chainItems());
    hover(head, 1);
    ZRMenuPopup *sub = Peer::sub(head);
    ASSERT_TRUE(sub && sub->isVisible()) << "hovering a row with children opens its sub-menu";
    EXPECT_EQ(Peer::currentRow(head), 1);

    // The spies are attached after the hover, so they record nothing but the click.
    QSignalSpy headChosen(&head, &ZRMenuPopup::itemChosen);
    QSignalSpy subChosen(sub, &ZRMenuPopup::itemChosen);
    QSignalSpy headClosed(&head, &ZRMenuPopup::closed);
    zrtest::click(*Peer::row(*sub, 0), QPoint(10, 10));
    ASSERT_EQ(subChosen.count(), 1);
    ASSERT_EQ(headChosen.count(), 1);
    // The head reports the child's own data, "Recent", not that of the row "Open" it was reached
    // through.
    EXPECT_EQ(headChosen.at(0).at(0).toString(), QLatin1String("Recent"));
    EXPECT_FALSE(sub->isVisible());
    EXPECT_FALSE(head.isVisible());
    EXPECT_EQ(headClosed.count(), 1);

    // The rows still exist after closing, so a late move can reach the panel; it must neither set
    // a current row nor open the sub-menu.
    hover(head, 1);
    EXPECT_EQ(Peer::currentRow(head), -1) << "a closed chain no longer follows the mouse";
    EXPECT_FALSE(sub->isVisible());
}

TEST_F(MenuFixture, SubMenuOpensBesideItsRowOrToTheLeftNearTheEdge)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ZRMenuPopup head;
    head.popupAt(origin(), chainItems());
    hover(head, 1);
    ZRMenuPopup *sub = Peer::sub(head);
    ASSERT_TRUE(sub && sub->isVisible());
    const QRect headPanel = Peer::panelGlobalRect(head);
    QRect subPanel = Peer::panelGlobalRect(*sub);
    // QRect::right() is the last column inside the rectangle. A panel with left 100 and width 200
    // has right() = 299, so the sub-menu starts at 300, touching without overlap.
    EXPECT_EQ(subPanel.left(), headPanel.right() + 1);
    EXPECT_EQ(subPanel.top(), headPanel.top() + head.rowGeometry(1).top()) << "level with the row";

    hover(head, 0);
    EXPECT_FALSE(sub->isVisible()) << "another row of the same popup closes it";
    head.close();

    head.popupAt(QPoint(area.right(), area.top() + 100), chainItems());
    hover(head, 1);
    ASSERT_TRUE(sub->isVisible());
    // The head may not end up exactly where it was asked to open, so its real rectangle is read
    // back before comparing.
    const QRect edgePanel = Peer::panelGlobalRect(head);
    subPanel = Peer::panelGlobalRect(*sub);
    EXPECT_EQ(subPanel.right() + 1, edgePanel.left()) << "opens to the left";
    EXPECT_EQ(subPanel.top(), edgePanel.top() + head.rowGeometry(1).top());
    head.close();
}

TEST_F(MenuFixture, ToggledItemKeepsTheMenuOpenAndItsStateInTheParent)
{
    ZRMenuPopup head;
    QSignalSpy toggled(&head, &ZRMenuPopup::itemToggled);
    head.popupAt(origin(), chainItems());
    // From no current row, the first Down selects row 0 and the second row 1; Right then opens the
    // sub-menu and selects its row 0.
    zrtest::sendKey(head, Qt::Key_Down);
    zrtest::sendKey(head, Qt::Key_Down);
    zrtest::sendKey(head, Qt::Key_Right);
    ZRMenuPopup *sub = Peer::sub(head);
    ASSERT_TRUE(sub && sub->isVisible());
    EXPECT_EQ(Peer::currentRow(*sub), 0);
    // The head passes these keys on: Down moves the sub-menu from "Recent" to "Wrap", and Return
    // toggles it.
    zrtest::sendKey(head, Qt::Key_Down);
    zrtest::sendKey(head, Qt::Key_Return);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.at(0).at(0).toString(), QLatin1String("Wrap"));
    // The second argument is the state after the toggle; "Wrap" started unchecked.
    EXPECT_TRUE(toggled.at(0).at(1).toBool());
    EXPECT_TRUE(sub->isVisible() && head.isVisible()) << "a toggle keeps the menu open";
    EXPECT_TRUE(Peer::row(*sub, 1)->leadingChecked());
    // The sub-menu is filled from this copy at each opening, so a toggle kept only in the
    // sub-menu's row would be lost on reopening.
    EXPECT_TRUE(Peer::items(head).at(1).children.at(1).checked) << "the parent's copy follows";

    // Leave the sub-menu and open it again: it is prepared from the parent's items.
    zrtest::sendKey(head, Qt::Key_Left);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(Peer::currentRow(head), 1);
    zrtest::sendKey(head, Qt::Key_Right);
    ASSERT_TRUE(sub->isVisible());
    EXPECT_TRUE(Peer::row(*sub, 1)->leadingChecked()) << "the check mark survives reopening";

    // setItemChecked finds children one level deep and updates the open sub-menu.
    EXPECT_TRUE(head.setItemChecked(QStringLiteral("Wrap"), false));
    EXPECT_FALSE(Peer::row(*sub, 1)->leadingChecked());
    EXPECT_FALSE(head.setItemChecked(QStringLiteral("missing"), true));
    head.closeAll();
    EXPECT_FALSE(head.isVisible());
}

TEST_F(MenuFixture, KeysSkipDisabledRowsWithoutWrapping)
{
    // Only rows 1, 3 and 4 are enabled, so both ends and one row in the middle have to be skipped.
    QList<Item> items{zrtest::item(QStringLiteral("a"), 0, false), zrtest::item(QStringLiteral("b"), 1),
                      zrtest::item(QStringLiteral("c"), 2, false), zrtest::item(QStringLiteral("d"), 3),
                      zrtest::item(QStringLiteral("e"), 4), zrtest::item(QStringLiteral("f"), 5, false)};
    items[3].children << zrtest::item(QStringLiteral("x"), 10, false) << zrtest::item(QStringLiteral("y"), 11);
    ZRMenuPopup head;
    head.popupAt(origin(), items);

    const struct
    {
        int key;
        int current;
    } steps[] = {
        {Qt::Key_Down, 1}, {Qt::Key_Up, 1},  {Qt::Key_Down, 3}, {Qt::Key_Down, 4}, {Qt::Key_Down, 4},
        {Qt::Key_Home, 1}, {Qt::Key_End, 4}, {Qt::Key_Up, 3},   {Qt::Key_Up, 1},
    };
    // The steps build on each other. Down goes from none to 1, passing row 0; Up stays at 1; Down
    // passes row 2 to reach 3, then 4, and stays there because row 5 is disabled.
    for (const auto &s : steps) {
        zrtest::sendKey(head, s.key);
        EXPECT_EQ(Peer::currentRow(head), s.current) << "after key " << s.key;
    }
    ZRMenuPopup fromEnd;
    fromEnd.popupAt(origin(), items);
    zrtest::sendKey(fromEnd, Qt::Key_Up);
    EXPECT_EQ(Peer::currentRow(fromEnd), 4) << "Up from no row goes to the last enabled one";
    fromEnd.close();

    // The table left row 1 current, so this Down goes to row 3, the one with children.
    zrtest::sendKey(head, Qt::Key_Down);
    zrtest::sendKey(head, Qt::Key_Return);
    ZRMenuPopup *sub = Peer::sub(head);
    ASSERT_TRUE(sub && sub->isVisible()) << "Return enters the sub-menu";
    // Child 0 is disabled, so entering the sub-menu selects child 1.
    EXPECT_EQ(Peer::currentRow(*sub), 1) << "its first enabled row";
    zrtest::sendKey(head, Qt::Key_Left);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_TRUE(head.isVisible());
    zrtest::sendKey(head, Qt::Key_Left);
    EXPECT_TRUE(head.isVisible()) << "Left in the head does nothing";
    EXPECT_EQ(Peer::currentRow(head), 3);

    // While the keyboard leads, a mouse move with a button held changes nothing;
    // a plain move takes the hover back.
    zrtest::sendMouse(*Peer::row(head, 4)->parentWidget(), QEvent::MouseMove, head.rowGeometry(4).center(),
                      Qt::LeftButton);
    EXPECT_EQ(Peer::currentRow(head), 3);
    hover(head, 4);
    EXPECT_EQ(Peer::currentRow(head), 4);
    // The same held move is tried again now that the mouse leads, since the earlier check covered
    // only the keyboard's turn.
    zrtest::sendMouse(*Peer::row(head, 1)->parentWidget(), QEvent::MouseMove, head.rowGeometry(1).center(),
                      Qt::LeftButton);
    EXPECT_EQ(Peer::currentRow(head), 4) << "a move with a button held does not hover";
    hover(head, 2);
    EXPECT_EQ(Peer::currentRow(head), 4) << "a disabled row does not become current";
    head.close();
}

TEST_F(MenuFixture, ReceiverMayDeleteThePopup)
{
    // QPointer turns null when its object is destroyed, which lets the test prove the deletion
    // without touching freed memory.
    QPointer<ZRMenuPopup> popup = new ZRMenuPopup;
    // The popup is destroyed inside its own signal, so popup code that runs after emitting
    // itemChosen must not use its members unless it first makes sure the object still exists.
    QObject::connect(popup, &ZRMenuPopup::itemChosen, popup, [&popup] { delete popup.data(); });
    popup->popupAt(origin(), chainItems());
    zrtest::sendKey(*popup, Qt::Key_Down);
    zrtest::sendKey(*popup, Qt::Key_Return);
    EXPECT_TRUE(popup.isNull());

    // Chosen in a sub-menu, the head is deleted by its receiver.
    popup = new ZRMenuPopup;
    QObject::connect(popup, &ZRMenuPopup::itemChosen, popup, [&popup] { delete popup.data(); });
    popup->popupAt(origin(), chainItems());
    zrtest::sendKey(*popup, Qt::Key_Down);
    zrtest::sendKey(*popup, Qt::Key_Down);
    zrtest::sendKey(*popup, Qt::Key_Right);
    QPointer<ZRMenuPopup> sub = Peer::sub(*popup);
    ASSERT_TRUE(sub && sub->isVisible());
    // Return chooses "Recent" in the sub-menu. The head is deleted while calls of both popups may
    // still be on the stack, and the sub-menu goes with it.
    zrtest::sendKey(*popup, Qt::Key_Return);
    EXPECT_TRUE(popup.isNull());
    EXPECT_TRUE(sub.isNull());
}

TEST_F(MenuFixture, PressOutsideClosesAndPressOnTheParentActivatesItsRow)
{
    ZRMenuPopup head;
    QSignalSpy chosen(&head, &ZRMenuPopup::itemChosen);
    head.popupAt(origin(), chainItems());
    hover(head, 1);
    ZRMenuPopup *sub = Peer::sub(head);
    ASSERT_TRUE(sub && sub->isVisible());
    // Qt gives a press outside the active popup to that popup.
    const QPoint onQuit = Peer::panelGlobalRect(head).topLeft() + head.rowGeometry(2).center();
    // The press is given to the sub-menu but lies over the head's "Quit" row. It has to be traced
    // back to that row, and the press alone, with no release, chooses it and closes the chain.
    zrtest::sendMouse(*sub, QEvent::MouseButtonPress, sub->mapFromGlobal(onQuit), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_FALSE(head.isVisible());

    // A closed popup can be opened again with popupAt(), and the spy keeps its earlier count of 1.
    head.popupAt(origin(), chainItems());
    zrtest::sendMouse(head, QEvent::MouseButtonPress, QPoint(-50, -50), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(head.isVisible());
    // Closing by a press outside chooses nothing, so the count has not moved.
    EXPECT_EQ(chosen.count(), 1);
}

} // namespace
