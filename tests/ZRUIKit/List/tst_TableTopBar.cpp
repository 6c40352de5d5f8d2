/*
 * Builds a ZRTableTopBar for each case and checks to the pixel how it lays out its tab strip,
 * overflow arrow, controls and chips, then what it paints and signals. Small helpers make the tab
 * definitions, find the parts by object name or control id and send them mouse releases. The rule
 * the signal tests share is that setters for the current tab, the chip and the search text stay
 * silent, while the same change made by a user is signalled once. The fixture pins the token
 * colours, so that painted pixels can be compared with known values.
 */
#include "../../ZRStdUI/Menu/ZRMenuFixture.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/ZRFilterTab.h"
#include "ZRStdUI/StdUI/ZRFilterTabs.h"
#include "ZRStdUI/StdUI/ZRMenu.h"
#include "ZRStdUI/StdUI/ZRPageTabs.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRUIKit/List/ZRTableTopBar.h"
#include "ZRUIKit/Position/ZRPositionFilterTrigger.h"
#include "ZRUIKit/Position/ZRPositionSearchBox.h"
#include "ZRUIKit/Support/ZRFixedTokenColours.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QRegion>
#include <QSignalSpy>

#include "ZRListTestTexts.h"

// Reads the divider's rectangle straight from the bar, since it is kept as a plain QRect and no
// child widget could be looked up for it. An empty rectangle stands for no divider.
struct ZRTableTopBarPeer
{
    static QRect divider(const ZRTableTopBar &bar) { return bar.m_divider; }
};

namespace {

using Bar = ZRTableTopBar;

// The control ids run from 0 to 7. visibleControls() uses each widget without a null check, and
// controlWidget(8) is null, so this must not be larger than the number of controls the bar has.
constexpr int kAllControls = 8;

// With below set, the controls go under the strip even when the bar is wide enough to hold them
// beside it. The chips are the texts for the MarketTabs control, in index order.
Bar::TabDef tabDef(int id, const QString &text, const QList<Bar::Control> &controls, bool below = false,
                   const QStringList &chips = {})
{
    Bar::TabDef tab;
    tab.id = id;
    tab.text = text;
    tab.controls = controls;
    tab.controlsBelowTabs = below;
    tab.marketTabs = chips;
    return tab;
}

// Eight tabs without controls, far wider than a narrow bar.
QList<Bar::TabDef> eightTabs()
{
    QList<Bar::TabDef> tabs;
    for (int id = 1; id <= 8; ++id)
        tabs.append(tabDef(id, QStringLiteral("Tab number %1").arg(id), {}));
    return tabs;
}

// Found by object name, so a renamed strip gives null here, and most callers use the result
// unchecked.
ZRPageTabs *stripOf(const Bar &bar)
{
    return bar.findChild<ZRPageTabs *>(QStringLiteral("zrTableTopBarTabs"));
}

ZRSvgWidget *arrowOf(const Bar &bar)
{
    return bar.findChild<ZRSvgWidget *>(QStringLiteral("zrTableTopBarArrow"));
}

// Null for a control that is not a filter trigger, such as the search box.
ZRPositionFilterTrigger *triggerOf(const Bar &bar, Bar::Control control)
{
    return qobject_cast<ZRPositionFilterTrigger *>(bar.controlWidget(control));
}

// Asks isVisibleTo() rather than isVisible(), so the count is also right for a bar that was never
// shown: it tells what would be visible once the bar is.
int visibleControls(const Bar &bar)
{
    int n = 0;
    for (int c = 0; c < kAllControls; ++c)
        n += bar.controlWidget(c)->isVisibleTo(&bar) ? 1 : 0;
    return n;
}

// Sends the release alone, without a press before it, so what reacts here acts on the release. The
// event is delivered synchronously, and its effect can be checked on the next line.
void release(QWidget &target, const QPoint &pos, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(pos), target.mapToGlobal(QPointF(pos)), button,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// Delivers a release at a point of the bar to the child that lies there, as
// a real click would reach it.
void releaseAt(Bar &bar, const QPoint &pos, Qt::MouseButton button)
{
    // childAt() passes over hidden children and the parts a mask cuts away, which is what lets a
    // test see that a masked tab takes no click. Where no child lies at the point, the bar itself
    // gets the event.
    QWidget *target = bar.childAt(pos);
    if (!target)
        target = &bar;
    release(*target, target->mapFrom(&bar, pos), button);
}

// The tests that share this fixture run one bar each, as a local that is gone before TearDown().
class TableTopBar : public ::testing::Test
{
protected:
    // A fatal failure here skips the test's body, so no pixel is compared against colours that
    // were not pinned.
    void SetUp() override { ASSERT_TRUE(zrtest::useFixedTokenColours()); }
    void TearDown() override
    {
        // A popup left open would take the next test's input. Popups can be stacked, hence the
        // loop until none is active.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
};

} // namespace

// Has a suite name of its own because GoogleTest does not let TEST and TEST_F share one, and
// nothing here needs the pinned colours.
TEST(TableTopBarControls, StandardTabsAndWidgets)
{
    using C = Bar::Control;
    EXPECT_EQ(Bar::standardControls(Bar::PositionsTab), QList<C>({C::TypeFilter, C::MarketFilter, C::CurrencyFilter,
                                                                     C::Search}));
    EXPECT_EQ(Bar::standardControls(Bar::TodayOrdersTab),
              QList<C>({C::TypeFilter, C::MarketFilter, C::StatusFilter, C::Search}));
    EXPECT_EQ(Bar::standardControls(Bar::HistoryOrdersTab),
              QList<C>({C::TypeFilter, C::MarketFilter, C::DirectionFilter, C::StatusFilter, C::DateRange,
                        C::Search}));
    EXPECT_EQ(Bar::standardControls(Bar::CashFlowTab),
              QList<C>({C::CurrencyFilter, C::DirectionFilter, C::StatusFilter, C::DateRange, C::Search}));
    // A value that is none of the four tabs above gives an empty list rather than some default
    // row.
    EXPECT_TRUE(Bar::standardControls(Bar::StandardTab(5)).isEmpty());

    Bar bar;
    // Ordered by control id, 0 to 4, not by the order in a row: status comes before direction
    // here, while the history tab shows direction first. Reordering the Control values breaks this
    // loop.
    const char *names[] = {"zrPositionTypeFilter", "zrPositionMarketFilter", "zrPositionCurrencyFilter",
                           "zrPositionStatusFilter", "zrPositionDirectionFilter"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(bar.controlWidget(c)->objectName(), QLatin1String(names[c]));
    EXPECT_TRUE(qobject_cast<ZRPositionSearchBox *>(bar.controlWidget(Bar::Search)));
    EXPECT_EQ(bar.controlWidget(Bar::MarketTabs)->objectName(), QStringLiteral("zrTableTopBarMarketTabs"));
    // One past the last id and one before the first: both give null instead of reading outside the
    // controls.
    EXPECT_EQ(bar.controlWidget(8), nullptr);
    EXPECT_EQ(bar.controlWidget(-1), nullptr);
    // The first texts; the placeholders take the pale look.
    EXPECT_EQ(triggerOf(bar, Bar::TypeFilter)->text(), zrtest::numbered(60408));
    EXPECT_FALSE(triggerOf(bar, Bar::TypeFilter)->isPlaceholder());
    for (const auto &[control, id] : {std::pair{Bar::CurrencyFilter, 60195u}, std::pair{Bar::StatusFilter, 60417u},
                                      std::pair{Bar::DirectionFilter, 60170u}}) {
        EXPECT_EQ(triggerOf(bar, control)->text(), zrtest::numbered(id));
        EXPECT_TRUE(triggerOf(bar, control)->isPlaceholder()) << id;
    }
    EXPECT_EQ(bar.controlWidget(Bar::Search)->findChild<QLineEdit *>()->placeholderText(), zrtest::numbered(60196));
}

TEST_F(TableTopBar, HeightsOfEveryLayout)
{
    const QList<Bar::Control> row = {Bar::CurrencyFilter, Bar::Search};
    struct Case
    {
        const char *name;
        QList<Bar::TabDef> tabs;
        int width;
        int height;
        int compactHeight;
    };
    // The compact look is 8 lower in each layout: 44 becomes 36, 76 becomes 68 and 80 becomes 72.
    // It is the margin above the strip that goes, as the overflow test shows with the strip moving
    // from y 8 to y 0.
    const Case cases[] = {
        {"before any tab", {}, 900, 44, 36},
        {"no controls", {tabDef(1, "A", {})}, 900, 44, 36},
        {"one row beside the tabs", {tabDef(1, "A", row)}, 1400, 44, 36},
        {"wrapped", {tabDef(1, "A", row)}, 290, 76, 68},
        {"below the tabs", {tabDef(1, "A", row, true)}, 1400, 80, 72},
    };
    for (const Case &c : cases) {
        for (const bool compact : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (compact ? " compact" : ""));
            Bar bar;
            bar.setCompactPresentation(compact);
            // The height of 100 is deliberately none of the expected ones: the bar has to set its
            // own height, which the checks below read back.
            bar.resize(c.width, 100);
            bar.setTabs(c.tabs);
            const int expected = compact ? c.compactHeight : c.height;
            EXPECT_EQ(bar.barHeight(), expected);
            EXPECT_EQ(bar.height(), expected);
            // The hinted width is just the two side margins of 16, whatever the tabs and controls
            // need, so the bar does not force its parent to be wide.
            EXPECT_EQ(bar.sizeHint(), QSize(32, expected));
            EXPECT_EQ(visibleControls(bar), c.tabs.isEmpty() ? 0 : int(c.tabs.first().controls.size()));
        }
    }
}

TEST_F(TableTopBar, ControlsStayBesideTheTabsOnlyWhileTheRowFits)
{
    Bar bar;
    bar.setTabs({tabDef(4, "Cash", {Bar::CurrencyFilter, Bar::DirectionFilter, Bar::StatusFilter, Bar::Search})});
    // The long text makes each trigger want more than 120, so the maximum decides its width and
    // the row's width does not depend on the font.
    for (const Bar::Control c : {Bar::CurrencyFilter, Bar::DirectionFilter, Bar::StatusFilter}) {
        bar.setControlText(c, QStringLiteral("A long enough filter text to reach its maximum"));
        bar.setControlMaxWidth(4, c, 120);
    }
    bar.show(); // a hidden bar lays out when it is shown
    const int strip = stripOf(bar)->sizeHint().width();
    // Three triggers of 120, the search box of 160 and a gap of 13 between neighbours. The strip's
    // width does depend on the font, so it is measured and the threshold is worked out from it.
    const int row = 120 + 120 + 120 + 160 + 3 * 13; // 559

    // A 200 strip would need 791: 559 + 200 + 32.
    const int threshold = row + strip + 32;
    // The narrowest width at which both still share a row.
    bar.resize(threshold, 100);
    EXPECT_EQ(bar.barHeight(), 44);
    EXPECT_EQ(bar.requiredWidth(), std::max(row, strip) + 32) << "the wider of the two rows";
    // Made after the first resize, so that it counts just the change from 44 to 76 below.
    QSignalSpy heights(&bar, &Bar::barHeightChanged);
    // Beside the tabs the row is pushed to the right margin. With a strip of 200 the bar is 791
    // wide and the row starts at 791 - 16 - 559 = 216, just past the strip, which ends at 208.
    EXPECT_EQ(bar.controlWidget(Bar::CurrencyFilter)->geometry(), QRect(threshold - 16 - row, 14, 120, 24));
    EXPECT_EQ(bar.controlWidget(Bar::Search)->geometry(), QRect(threshold - 16 - 160, 14, 160, 24));

    // One pixel less and the row drops under the strip, now starting at the left margin. The
    // second trigger is at 16 + 120 + 13 = 149.
    bar.resize(threshold - 1, 100);
    EXPECT_EQ(bar.barHeight(), 76);
    EXPECT_EQ(bar.height(), 76);
    EXPECT_EQ(bar.controlWidget(Bar::CurrencyFilter)->geometry(), QRect(16, 46, 120, 24));
    EXPECT_EQ(bar.controlWidget(Bar::DirectionFilter)->geometry(), QRect(16 + 133, 46, 120, 24));
    EXPECT_EQ(heights.count(), 1);
    // Wrapping alone does not bring the arrow: the strip still has the bar's width to itself and
    // fits.
    EXPECT_FALSE(arrowOf(bar)->isVisibleTo(&bar));
}

TEST_F(TableTopBar, ANarrowBarShowsTheOverflowArrow)
{
    Bar bar;
    bar.setTabs(eightTabs());
    bar.show();
    // A precondition: with a strip that fitted into 300 there would be no overflow to test.
    ASSERT_GT(stripOf(bar)->sizeHint().width(), 400);
    bar.resize(300, 100);
    EXPECT_TRUE(arrowOf(bar)->isVisibleTo(&bar));
    EXPECT_EQ(stripOf(bar)->geometry(), QRect(8, 8, 240, 36)); // 300 - 32 = 268, less the arrow's 28
    // The arrow lies over the strip's tail, not beside it: it covers x 220 to 231 while the strip
    // reaches to 247. Clicks and painting in that tail therefore need care, which the next test
    // checks.
    EXPECT_EQ(arrowOf(bar)->geometry(), QRect(8 + 240 - 28, 20, 12, 12));
    bar.setCompactPresentation(true);
    EXPECT_EQ(stripOf(bar)->geometry(), QRect(0, 0, 240, 36));
    EXPECT_EQ(arrowOf(bar)->geometry(), QRect(240 - 28, 12, 12, 12));

    bar.resize(2000, 100);
    EXPECT_FALSE(arrowOf(bar)->isVisibleTo(&bar));
    EXPECT_EQ(stripOf(bar)->width(), stripOf(bar)->sizeHint().width());
}

// The strip keeps its place and the arrow its own, but a tab the arrow would
// cut shows nothing of itself, nor takes a click: the tabs before the arrow
// stand whole, the menu holds the rest.
TEST_F(TableTopBar, TheTabsBeforeTheArrowShowWholeAndNoneAfterIt)
{
    Bar bar;
    // Gives the tabs a known surface colour, so that a cut tab's bare background past the arrow is
    // noticed as well as its text.
    bar.setTabsBackgroundToken(QStringLiteral("ct-block-page"));
    bar.setTabs(eightTabs());
    bar.resize(300, 100);
    bar.show();
    ZRPageTabs *strip = stripOf(bar);
    const QRect arrow = arrowOf(bar)->geometry();
    ASSERT_TRUE(arrowOf(bar)->isVisibleTo(&bar));
    // The loop below reads the image by widget coordinates, which match its pixels at a device
    // pixel ratio of 1.
    const QImage image = bar.grab().toImage();
    const QColor text = zrtest::fixedTokenColour(QStringLiteral("ct-text-h1"));
    const QColor surface = zrtest::fixedTokenColour(QStringLiteral("ct-block-page"));
    // Guards the other count: a bar that painted no tabs at all would also show nothing past the
    // arrow.
    int textBefore = 0;
    int past = 0;
    // Columns under the arrow itself count for neither side, since the arrow paints there.
    for (int y = strip->y(); y < strip->geometry().bottom(); ++y) {
        for (int x = strip->x(); x <= strip->geometry().right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (x < arrow.left())
                textBefore += pixel == text ? 1 : 0;
            else if (x > arrow.right())
                past += pixel == text || pixel == surface ? 1 : 0;
        }
    }
    EXPECT_GT(textBefore, 0) << "the first tabs show";
    EXPECT_EQ(past, 0) << "nothing of a tab past the arrow";
    // QWidget::mask() is empty when no mask is set, which means the whole strip shows, not none of
    // it.
    const QRegion shown = strip->mask().isEmpty() ? QRegion(strip->rect()) : strip->mask();
    int whole = 0;
    for (int i = 0; i < strip->count(); ++i) {
        const QRect tab = strip->tabRect(i);
        if (!shown.intersects(tab))
            continue;
        ++whole;
        // A tab that shows at all must show completely; a partial overlap with the mask is the cut
        // tab this test rules out.
        EXPECT_EQ(shown.intersected(tab), QRegion(tab)) << i;
        // tabRect() is in the strip's coordinates and the arrow in the bar's, hence the shift by
        // the strip's position.
        EXPECT_LT(tab.translated(strip->pos()).right(), arrow.left()) << i;
    }
    EXPECT_GT(whole, 0);
    // A release where the cut tab would be changes no tab.
    QSignalSpy changed(&bar, &Bar::currentTabChanged);
    // Three pixels past the arrow, x 234, is still inside the strip's rectangle, so without the
    // mask this release would land on a tab.
    releaseAt(bar, QPoint(arrow.right() + 3, arrow.center().y()), Qt::LeftButton);
    EXPECT_EQ(bar.currentTabId(), 1);
    EXPECT_EQ(changed.count(), 0);
}

// A row wider than the bar goes on as many rows as its controls need, each
// control whole inside the bar's margins and none over another; the bar
// grows to hold them.
TEST_F(TableTopBar, WrappedControlsTakeTheRowsTheyNeedAndStayWhole)
{
    for (const bool below : {false, true}) {
        SCOPED_TRACE(below ? "below the tabs" : "wrapped");
        Bar bar;
        // Both rows are far wider than the 304 - 32 = 272 between the margins. The date range
        // needs 240 of that, so it cannot share a row with the search box of 160.
        const QList<Bar::Control> controls = below ? QList<Bar::Control>{Bar::MarketTabs, Bar::TypeFilter,
                                                                          Bar::MarketFilter, Bar::DateRange, Bar::Search}
                                                   : Bar::standardControls(Bar::CashFlowTab);
        bar.setTabs({tabDef(4, "Cash", controls, below, {"All", "US", "HK", "A"})});
        bar.resize(304, 100);
        bar.show();
        QList<QRect> placed;
        for (const Bar::Control control : controls) {
            const QRect box = bar.controlWidget(control)->geometry();
            EXPECT_GE(box.left(), 16) << control;
            EXPECT_LE(box.right(), 304 - 16) << control;
            EXPECT_LE(box.bottom(), bar.barHeight()) << control;
            // Each box is compared with those placed before it, so every pair is checked once.
            for (const QRect &other : std::as_const(placed))
                EXPECT_FALSE(box.intersects(other)) << control;
            placed.append(box);
        }
        EXPECT_EQ(bar.controlWidget(Bar::DateRange)->width(), 240) << "the date range whole";
        EXPECT_EQ(bar.height(), bar.barHeight());
        // 80 and 76 are the heights with a single row of controls, as in HeightsOfEveryLayout.
        EXPECT_GT(bar.barHeight(), below ? 80 : 76) << "more than one row under the tabs";
    }
}

TEST_F(TableTopBar, TheArrowOpensTheTabMenuOnALeftReleaseOnly)
{
    Bar bar;
    bar.setTabs(eightTabs());
    bar.resize(300, 100);
    bar.show();
    QSignalSpy changed(&bar, &Bar::currentTabChanged);
    const QPoint onArrow = arrowOf(bar)->geometry().center();

    // The right button has to come first: once a left release has made the menu, it can be found
    // by name and its absence would prove nothing.
    releaseAt(bar, onArrow, Qt::RightButton);
    EXPECT_EQ(bar.findChild<ZRMenu *>(QStringLiteral("zrTableTopBarMenu")), nullptr);
    EXPECT_EQ(bar.currentTabId(), 1) << "nor does the strip under the arrow take it";
    EXPECT_EQ(changed.count(), 0);

    // The call must return with the menu open. A menu that ran its own event loop here would block
    // the test.
    releaseAt(bar, onArrow, Qt::LeftButton);
    auto *menu = bar.findChild<ZRMenu *>(QStringLiteral("zrTableTopBarMenu"));
    ASSERT_NE(menu, nullptr);
    // The menu lists all eight tabs, including those still whole in the strip, so an action's
    // index is its tab's position: index 6 is the tab with id 7.
    ASSERT_EQ(menu->actions().size(), 8);
    EXPECT_EQ(menu->actions().at(6)->text(), QStringLiteral("Tab number 7"));
    menu->actions().at(6)->trigger();
    EXPECT_EQ(bar.currentTabId(), 7);
    EXPECT_EQ(stripOf(bar)->currentId(), 7);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 7);
    menu->actions().at(6)->trigger();
    EXPECT_EQ(changed.count(), 1) << "the current tab again changes nothing";
}

TEST_F(TableTopBar, TabsKeepTheCurrentOneWithoutSignals)
{
    Bar bar;
    QSignalSpy changed(&bar, &Bar::currentTabChanged);
    // With no current tab yet, the first one becomes current.
    bar.setTabs({tabDef(1, "A", {}), tabDef(2, "B", {}), tabDef(3, "C", {})});
    EXPECT_EQ(bar.currentTabId(), 1);
    bar.setCurrentTabId(3);
    // Tab 3 is in the new list too, so it stays current although it moved from last place to
    // first. The next list lacks it and falls back to its first tab, 5, and an empty list gives
    // -1.
    bar.setTabs({tabDef(3, "C", {}), tabDef(4, "D", {})});
    EXPECT_EQ(bar.currentTabId(), 3);
    bar.setTabs({tabDef(5, "E", {}), tabDef(6, "F", {})});
    EXPECT_EQ(bar.currentTabId(), 5);
    EXPECT_EQ(stripOf(bar)->currentId(), 5);
    bar.setTabs({});
    EXPECT_EQ(bar.currentTabId(), -1);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(TableTopBar, AChipIsSelectedAgainOnReturnWithoutASignal)
{
    Bar bar;
    bar.resize(1200, 100);
    bar.setTabs({tabDef(1, "A", {Bar::MarketTabs, Bar::TypeFilter}, true, {"All", "HK", "US"}),
                 tabDef(2, "B", {Bar::Search})});
    auto *chips = qobject_cast<ZRFilterTabs *>(bar.controlWidget(Bar::MarketTabs));
    ASSERT_NE(chips, nullptr);
    ASSERT_EQ(chips->count(), 3);
    // No chip is selected until one is clicked or set.
    EXPECT_EQ(chips->currentId(), -1);
    QSignalSpy clicked(&bar, &Bar::marketTabClicked);
    // The chip is looked up by its text, so the test does not rely on the order in which
    // findChildren() returns them.
    const QList<ZRFilterTab *> tabs = chips->findChildren<ZRFilterTab *>();
    ZRFilterTab *us = nullptr;
    for (ZRFilterTab *tab : tabs)
        us = tab->text() == QLatin1String("US") ? tab : us;
    ASSERT_NE(us, nullptr);
    zrtest::click(*us, QPoint(4, 4));
    ASSERT_EQ(clicked.count(), 1);
    // The signal carries the chip's index in the tab's list: "US" is third in All, HK, US, hence
    // 2.
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
    // The chips sit under the tabs with the divider after them.
    EXPECT_EQ(chips->geometry().topLeft(), QPoint(16, 44));
    // The divider stands 6 after the chips and 10 below their top, 44 + 10 = 54.
    EXPECT_EQ(ZRTableTopBarPeer::divider(bar), QRect(16 + chips->width() + 6, 54, 1, 16));

    // The second tab has no chips, so the divider has to go with them; a rectangle left over would
    // be painted beside nothing.
    bar.setCurrentTabId(2);
    EXPECT_FALSE(chips->isVisibleTo(&bar));
    EXPECT_TRUE(ZRTableTopBarPeer::divider(bar).isEmpty());
    // The chip is remembered per tab: index 2 comes back without the user clicking it again.
    bar.setCurrentTabId(1);
    EXPECT_EQ(chips->currentId(), 2);
    bar.setCurrentMarketTab(2, 0); // another tab: nothing to show now
    // For the current tab the change shows at once, and like the return above it adds no click to
    // the count.
    bar.setCurrentMarketTab(1, 1);
    EXPECT_EQ(chips->currentId(), 1);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(TableTopBar, TriggersGrowToTheirMaximumWidth)
{
    Bar bar;
    bar.resize(1600, 100);
    // Both tabs use the same trigger widget, so its width has to be worked out again on each
    // switch.
    bar.setTabs({tabDef(1, "A", {Bar::TypeFilter}), tabDef(2, "B", {Bar::TypeFilter})});
    bar.setControlText(Bar::TypeFilter, QStringLiteral("A filter text far wider than two hundred pixels here"));
    QWidget *trigger = bar.controlWidget(Bar::TypeFilter);
    // A precondition: a text that fitted into 200 would never reach the default maximum.
    ASSERT_GT(trigger->sizeHint().width(), 200);
    EXPECT_EQ(trigger->width(), 200);
    bar.setControlMaxWidth(1, Bar::TypeFilter, 120);
    EXPECT_EQ(trigger->width(), 120);
    bar.setCurrentTabId(2);
    EXPECT_EQ(trigger->width(), 200) << "the maximum is the tab's";
    bar.setCurrentTabId(1);
    EXPECT_EQ(trigger->width(), 120);
    // Zero takes the tab's own maximum away and brings back the default of 200.
    bar.setControlMaxWidth(1, Bar::TypeFilter, 0);
    EXPECT_EQ(trigger->width(), 200);
    // The maximum is a limit, not a fixed width: a short text gets just its size hint.
    bar.setControlText(Bar::TypeFilter, QStringLiteral("HK"));
    EXPECT_EQ(trigger->width(), trigger->sizeHint().width());
}

TEST_F(TableTopBar, PlaceholderTextsPaintPale)
{
    const QColor h1 = zrtest::fixedTokenColour(QStringLiteral("ct-text-h1"));
    const QColor h3 = zrtest::fixedTokenColour(QStringLiteral("ct-text-h3"));
    Bar bar;
    bar.resize(1200, 100);
    bar.setTabs({tabDef(4, "Cash", {Bar::CurrencyFilter})});
    ZRPositionFilterTrigger *trigger = triggerOf(bar, Bar::CurrencyFilter);
    // One trigger is given the placeholder texts of other filters too, because the pale look
    // follows from the text and not from the control. Text 60408, the type filter's first text, is
    // an ordinary one.
    const struct
    {
        QString text;
        bool pale;
    } cases[] = {
        {IZRLang::tr(60195), true}, {IZRLang::tr(60601), true}, {IZRLang::tr(60483), true},
        {IZRLang::tr(60417), true}, {IZRLang::tr(60170), true}, {QStringLiteral("USD"), false},
        {IZRLang::tr(60408), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        bar.setControlText(Bar::CurrencyFilter, c.text);
        EXPECT_EQ(trigger->isPlaceholder(), c.pale);
        const QImage image = zrtest::grab(*trigger);
        // Leaves 8 on the left and 24 on the right out of the count, so that the trigger's ends do
        // not add to the label's pixels.
        const QRect label(8, 0, trigger->width() - 32, trigger->height());
        // Stems of the glyphs are fully covered: their pixels are the colour itself.
        EXPECT_GT(zrtest::countNear(image, c.pale ? h3 : h1, label, 2), 0);
        // Finding the right colour would not rule out the other, so its absence is checked as
        // well.
        EXPECT_EQ(zrtest::countNear(image, c.pale ? h1 : h3, label, 2), 0);
    }
}

TEST_F(TableTopBar, UserActionsBecomeSignals)
{
    Bar bar;
    bar.resize(1400, 100);
    bar.setTabs({tabDef(3, "History", Bar::standardControls(Bar::HistoryOrdersTab)), tabDef(4, "Cash", {})});
    QSignalSpy type(&bar, &Bar::typeFilterClicked);
    QSignalSpy status(&bar, &Bar::statusFilterClicked);
    QSignalSpy search(&bar, &Bar::searchTextChanged);
    QSignalSpy tab(&bar, &Bar::currentTabChanged);
    zrtest::click(*bar.controlWidget(Bar::TypeFilter), QPoint(5, 5));
    zrtest::click(*bar.controlWidget(Bar::StatusFilter), QPoint(5, 5));
    // A right release on the same trigger must not add to the count of 1 below.
    release(*bar.controlWidget(Bar::StatusFilter), QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(type.count(), 1);
    EXPECT_EQ(status.count(), 1);

    // Text set by code can be read back but is not announced; just the key typed after it is, with
    // the whole new text.
    bar.setSearchText(QStringLiteral("00700"));
    EXPECT_EQ(search.count(), 0);
    EXPECT_EQ(bar.searchText(), QStringLiteral("00700"));
    QTest::keyClicks(bar.controlWidget(Bar::Search)->findChild<QLineEdit *>(), QStringLiteral("1"));
    ASSERT_EQ(search.count(), 1);
    EXPECT_EQ(search.at(0).at(0).toString(), QStringLiteral("007001"));

    // A click on the second tab of the strip.
    ZRPageTabs *strip = stripOf(bar);
    // Walks from the strip's right end to the left, so the second tab is met before the first.
    // Releases on empty space change nothing, and the loop ends at the first hit, which keeps the
    // signal count at one. As x stays above 0, a point that was found is never null.
    QPoint second;
    for (int x = strip->width() - 1; x > 0 && second.isNull(); --x) {
        release(*strip, QPoint(x, 18), Qt::LeftButton);
        if (bar.currentTabId() == 4)
            second = QPoint(x, 18);
    }
    EXPECT_EQ(bar.currentTabId(), 4);
    ASSERT_EQ(tab.count(), 1);
    EXPECT_EQ(tab.at(0).at(0).toInt(), 4);
    // The tab reached has no controls, so those of the history tab must all be hidden.
    EXPECT_EQ(visibleControls(bar), 0);
}
