/*
 * Checks ZRMenu, with its check box indicators laid over the actions, and ZRComboBox, which shows
 * its list in a ZRMenuPopup. The menu tests open a real menu, change its actions and look at
 * indicator state, geometry, polish counts and paint counts. The combo box tests share a fixture
 * with a visible three-item box, open its list, act on the popup's rows and compare signals and
 * properties. Because the box refuses to open again right after a close, tests that reopen it
 * first expire that guard through the peer.
 */
#include "ZRMenuFixture.h"

#include "ZRStdUI/StdUI/ZRCheckBox.h"
#include "ZRStdUI/StdUI/ZRComboBox.h"
#include "ZRStdUI/StdUI/ZRMenu.h"

#include <QProxyStyle>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <limits>

// Hands out the menu's live list by reference, so a test that keeps it sees indicators added later
// without asking again.
struct ZRMenuPeer
{
    static const QList<ZRCheckBox *> &indicators(const ZRMenu &m) { return m.m_indicators; }
};

struct ZRComboBoxPeer
{
    static ZRMenuPopup *menu(const ZRComboBox &b) { return b.m_menu; }
    // The reopen guard on the test's terms: held until expired.
    static void holdReopenGuard(ZRComboBox &b) { b.m_reopenGuardMs = std::numeric_limits<qint64>::max(); }
    // Dropping the close time ends the guard at once whatever its length, so no test has to sleep.
    static void expireReopenGuard(ZRComboBox &b) { b.m_closeTime.invalidate(); }
};

namespace {

using zrtest::MenuFixture;
using Peer = ZRMenuPopupPeer;

// Counts the polish calls a widget receives from its style.
class PolishCounter : public QProxyStyle
{
public:
    using QProxyStyle::polish;
    // Counts first, then forwards, so the proxied style still prepares the widget. Overriding this
    // overload alone would hide the base class's other polish() overloads, hence the using
    // declaration.
    void polish(QWidget *widget) override
    {
        ++count;
        QProxyStyle::polish(widget);
    }
    int count = 0;
};

TEST_F(MenuFixture, MenuSlotPropertyFollowsCheckableActions)
{
    // A null menu must be accepted and ignored.
    ZRMenu::applySlotPolicy(nullptr);
    ZRMenu menu;
    EXPECT_EQ(menu.zrStyleName(), QLatin1String("kDefault"));
    auto *style = new PolishCounter;
    // QWidget::setStyle() does not take ownership, so the menu is made the parent and deletes the
    // style with itself.
    style->setParent(&menu);
    menu.setStyle(style);
    menu.addAction(QStringLiteral("Plain"));
    menu.addSeparator();
    menu.popup(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(50, 50));
    EXPECT_TRUE(menu.property("zrNoSlot").toBool());
    EXPECT_TRUE(ZRMenuPeer::indicators(menu).isEmpty());
    menu.hide();

    QAction *check = menu.addAction(QStringLiteral("Check"));
    check->setCheckable(true);
    // Showing the menu and making the action checkable may already have polished it; from here the
    // count belongs to applySlotPolicy() alone.
    style->count = 0;
    ZRMenu::applySlotPolicy(&menu);
    EXPECT_FALSE(menu.property("zrNoSlot").toBool());
    EXPECT_EQ(style->count, 1) << "one re-polish for the change";
    ZRMenu::applySlotPolicy(&menu);
    EXPECT_EQ(style->count, 1) << "no change, no polish";

    QMenu plain;
    plain.addAction(QStringLiteral("x"));
    ZRMenu::applySlotPolicy(&plain);
    EXPECT_TRUE(plain.property("zrNoSlot").toBool()) << "any QMenu";
}

TEST_F(MenuFixture, MenuIndicatorsAreReusedAndOnlyCheckedActionsAreCovered)
{
    ZRMenu menu;
    QList<QAction *> checks;
    for (int i = 0; i < 3; ++i) {
        QAction *a = menu.addAction(QStringLiteral("Option %1").arg(i));
        a->setCheckable(true);
        checks << a;
    }
    checks[1]->setChecked(true);
    menu.popup(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(50, 50));
    const QList<ZRCheckBox *> &indicators = ZRMenuPeer::indicators(menu);
    ASSERT_EQ(indicators.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(indicators[i]->isVisible());
        EXPECT_EQ(indicators[i]->isChecked(), i == 1);
        EXPECT_TRUE(indicators[i]->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QRect geometry = menu.actionGeometry(checks[i]);
        // The indicator is 16 by 16, 8 pixels in from the left and centred on the row. For a row
        // with top 0 and height 28, center().y() is 13, so the indicator starts at y = 5.
        EXPECT_EQ(indicators[i]->geometry(), QRect(geometry.left() + 8, geometry.center().y() - 8, 16, 16));
    }

    // The covering square, drawn by the menu itself under the indicators.
    QImage image(menu.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing it keeps leftovers from passing for the
    // covering colour.
    image.fill(Qt::transparent);
    // Without QWidget::DrawChildren the indicators are left out, so the sampled pixels show what
    // the menu itself painted beneath them.
    menu.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    for (int i = 0; i < 3; ++i) {
        const QRect square = indicators[i]->geometry();
        EXPECT_EQ(zrtest::near(image.pixel(square.center()), zrtest::kProminent), i == 1) << i;
    }
    menu.hide();

    // Taking the first entry keeps "checks" in step with the menu: the checked "Option 1" moves
    // from index 1 to 0, and two actions face three indicators.
    QAction *first = checks.takeFirst();
    menu.removeAction(first);
    // removeAction() only detaches the action, so it is deleted by hand.
    delete first;
    menu.popup(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(50, 50));
    ASSERT_EQ(ZRMenuPeer::indicators(menu).size(), 3) << "kept, not deleted";
    EXPECT_TRUE(indicators[0]->isChecked()) << "reused for the checked action now first";
    EXPECT_TRUE(indicators[1]->isVisible());
    EXPECT_TRUE(indicators[2]->isHidden()) << "the surplus indicator is hidden";
    menu.hide();
}

// Counts the paint events of the widget it filters.
class PaintCounter : public QObject
{
public:
    // Returning false lets the event go on to the widget; the filter only watches.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// Serves every posted event (paint requests included) a few times over.
void drainEvents()
{
    // Handling one event can post another, for example a paint that asks for an update, so a
    // single pass might stop too early.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

TEST_F(MenuFixture, OpenMenuWithIndicatorsStopsPainting)
{
    ZRMenu menu;
    QList<QAction *> checks;
    for (int i = 0; i < 3; ++i) {
        QAction *a = menu.addAction(QStringLiteral("Option %1").arg(i));
        a->setCheckable(true);
        checks << a;
    }
    PaintCounter counter;
    menu.installEventFilter(&counter);
    menu.popup(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(50, 50));
    // At least one paint has to arrive first, or the comparison below would pass with zero on both
    // sides.
    ASSERT_TRUE(zrtest::waitFor([&] { return counter.paints > 0; }));
    drainEvents();
    // If painting moved or changed an indicator, that would request the next paint and the count
    // would keep climbing through the second drain.
    const int settled = counter.paints;
    drainEvents();
    EXPECT_EQ(counter.paints, settled) << "nothing changed, nothing to paint";

    // The indicators still follow the actions of the open menu.
    checks[2]->setChecked(true);
    // No events are served between the change and this check, so the indicator has to follow the
    // action within the setChecked() call.
    const QList<ZRCheckBox *> &indicators = ZRMenuPeer::indicators(menu);
    ASSERT_EQ(indicators.size(), 3);
    EXPECT_TRUE(indicators[2]->isChecked());
    QAction *added = menu.addAction(QStringLiteral("Option 3"));
    added->setCheckable(true);
    ASSERT_EQ(indicators.size(), 4);
    const QRect geometry = menu.actionGeometry(added);
    EXPECT_EQ(indicators[3]->geometry(), QRect(geometry.left() + 8, geometry.center().y() - 8, 16, 16));
    EXPECT_TRUE(indicators[3]->isVisible());
    menu.hide();
}

// The box is constructed with the fixture, before SetUp loads the colour and font tables, and is
// shown only afterwards. Rows 0, 1 and 2 are "Day", "Week" and "Month".
class ComboFixture : public MenuFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, so that the tables and images exist when the box is shown.
        MenuFixture::SetUp();
        box.setGeometry(QRect(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(100, 100),
                              QSize(160, 28)));
        box.addItems({QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")});
        box.show();
    }
    // Null until the list has been opened once, so check it before the first use.
    ZRMenuPopup *menu() const { return ZRComboBoxPeer::menu(box); }

    ZRComboBox box;
};

TEST_F(ComboFixture, ListShowsRadioMarksAndDisabledRows)
{
    // The cast relies on QComboBox's default model being a QStandardItemModel; with another kind
    // of model it would yield null.
    qobject_cast<QStandardItemModel *>(box.model())->item(2)->setEnabled(false);
    box.setCurrentIndex(1);
    EXPECT_EQ(box.sizeHint(), QSize(120, 28));
    box.showPopup();
    ASSERT_TRUE(menu() && menu()->isVisible());
    EXPECT_TRUE(box.property("zrExpanded").toBool());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ZRMenuRow *row = Peer::row(*menu(), i);
        EXPECT_EQ(row->leading(), ZRMenuRow::kRadio);
        EXPECT_EQ(row->leadingChecked(), i == 1);
        EXPECT_EQ(row->rowEnabled(), i != 2);
    }
    // The panel starts 4 pixels below the 28 pixel high box: a box at global y = 100 gives a panel
    // top of 132.
    EXPECT_EQ(Peer::panelGlobalRect(*menu()).top(), box.mapToGlobal(QPoint(0, 0)).y() + 28 + 4);
    box.hidePopup();
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_FALSE(box.property("zrExpanded").toBool());
}

TEST_F(ComboFixture, ChoosingEmitsActivatedAlsoForTheCurrentItem)
{
    QSignalSpy activated(&box, qOverload<int>(&QComboBox::activated));
    QSignalSpy changed(&box, &QComboBox::currentIndexChanged);
    box.showPopup();
    ASSERT_TRUE(menu());
    zrtest::click(*Peer::row(*menu(), 2), QPoint(10, 10));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_FALSE(box.property("zrExpanded").toBool()) << "follows the list";

    // The click above has just closed the list, so without this the guard could swallow the next
    // showPopup().
    ZRComboBoxPeer::expireReopenGuard(box);
    box.showPopup();
    ASSERT_TRUE(menu()->isVisible());
    zrtest::click(*Peer::row(*menu(), 2), QPoint(10, 10));
    // activated reports every choice and reaches 2, while currentIndexChanged stays at 1 because
    // the index was already 2.
    EXPECT_EQ(activated.count(), 2) << "the current item again";
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ComboFixture, ClickOnTheOpenBoxDoesNotReopenIt)
{
    // With the longest possible guard, a slow machine cannot run past it between the close and the
    // second showPopup().
    ZRComboBoxPeer::holdReopenGuard(box);
    box.showPopup();
    ASSERT_TRUE(menu() && menu()->isVisible());
    // Qt hands the press on the box to the open popup, which closes; the box
    // then asks to open again within the same click.
    const QPoint onBox = box.mapToGlobal(QPoint(20, 10));
    // The press lands on the box, which lies outside the popup, so its position in popup
    // coordinates may be negative.
    zrtest::sendMouse(*menu(), QEvent::MouseButtonPress, menu()->mapFromGlobal(onBox), Qt::LeftButton,
                      Qt::LeftButton);
    EXPECT_FALSE(menu()->isVisible());
    box.showPopup();
    EXPECT_FALSE(menu()->isVisible()) << "no reopening right after the close";
    ZRComboBoxPeer::expireReopenGuard(box);
    box.showPopup();
    EXPECT_TRUE(menu()->isVisible()) << "opens again once the guard is over";
    box.hidePopup();
}

TEST_F(ComboFixture, EmptyBoxDoesNotOpenAndPopupWidthApplies)
{
    ZRComboBox empty;
    empty.show();
    empty.showPopup();
    // With no items the popup is not even created, so the pointer stays null rather than pointing
    // to a hidden popup.
    EXPECT_EQ(ZRComboBoxPeer::menu(empty), nullptr);
    EXPECT_FALSE(empty.property("zrExpanded").toBool());

    box.showPopup();
    ASSERT_TRUE(menu());
    // With no popup width set, the panel is at least as wide as the 160 pixel box.
    EXPECT_GE(menu()->panelSize().width(), 160);
    EXPECT_EQ(menu()->popupStyle().maxVisibleRows, 10);
    box.hidePopup();

    box.setPopupWidth(240);
    ZRComboBoxPeer::expireReopenGuard(box);
    box.showPopup();
    ASSERT_TRUE(menu()->isVisible());
    // A set width is taken exactly, here 240 in place of the 160 minimum.
    EXPECT_EQ(menu()->panelSize().width(), 240);
    box.hidePopup();

    box.setHeightLevel(ZRComboBox::kHeight36);
    EXPECT_EQ(box.height(), 36);
    EXPECT_EQ(box.zrStyleName(), QLatin1String("kDefault"));
}

} // namespace
