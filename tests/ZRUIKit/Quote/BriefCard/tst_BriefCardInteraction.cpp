// What the brief card does on pointing and clicking: its own tooltips, the
// watch-list star and group menu, metric hints with the market-value popup,
// the about buttons, the expand control and the new-group dialog; and the
// market-value popup on its own.
#include "ZRBriefCardSamples.h"

#include "ZRUIKit/Quote/ZRQuoteBriefMarketCapPopup.h"

#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRFunctionTooltip.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "common/ZRComposeTestKit.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QInputDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

// Reads the menu's own placement and items.
struct ZRMenuPopupPeer
{
    // The peer struct reaches members of the menu that the tests cannot get at through its public
    // interface.
    static QRect panelGlobalRect(const ZRMenuPopup &p) { return p.panelGlobalRect(); }
    static const QList<ZRMenuPopup::Item> &items(const ZRMenuPopup &p) { return p.m_items; }
};

using namespace zrbriefcard;

namespace {

// Each test gets its own shown card. The helpers send pointer events to its children and find the
// tooltip, menu or hint button that results.
class BriefCardInteraction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        card.setGeometry(200, 200, 390, 620);
        card.show();
        // The tests rely on isVisible() and on global positions, which mean something only once
        // the window is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    }

    void enter(QWidget *target)
    {
        const QPoint centre = target->mapToGlobal(target->rect().center());
        // The cursor is moved as well as the event sent, so code that reads either one finds the
        // pointer at the target's centre.
        QCursor::setPos(centre);
        QEnterEvent event(target->rect().center(), target->rect().center(), centre);
        // sendEvent() delivers directly, so the enter handler has finished when this helper
        // returns.
        QCoreApplication::sendEvent(target, &event);
    }

    ZRFunctionTooltip *tooltip() const { return part<ZRFunctionTooltip>(card, "zrQuoteBriefTooltip"); }

    ZRMenuPopup *openMenu() const
    {
        // A closed menu can still be a child of the card, so only a visible one counts as open;
        // null means that none is.
        for (ZRMenuPopup *menu : card.findChildren<ZRMenuPopup *>())
            if (menu->isVisible())
                return menu;
        return nullptr;
    }

    QPushButton *hintButton(int kind) const
    {
        // The hint buttons share one object name, so the kind is read from the zrHintKind
        // property. Cells that are not in use are passed over by the visibility test.
        for (QPushButton *b : card.findChildren<QPushButton *>(QStringLiteral("briefMetricHint")))
            if (b->isVisibleTo(&card) && b->property("zrHintKind").toInt() == kind)
                return b;
        return nullptr;
    }

    // Built without a watch list; the content comes from the snapshots that the tests set.
    ZRQuoteBriefWidget card{nullptr};
};

TEST_F(BriefCardInteraction, TooltipAfterDelayThenSwitchesAtOnce)
{
    ZRQuoteBriefSnapshot s = stockSnapshot();
    card.setSnapshot(s);
    auto *star = part<QPushButton>(card, "briefFavorite");
    auto *expand = part<QPushButton>(card, "briefExpand");
    // The timer has no name to search for. Looking at direct children only keeps timers owned by
    // nested widgets out of the result.
    auto *delay = card.findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(delay);
    EXPECT_EQ(delay->interval(), 100);

    enter(star);
    // Straight after the enter event the delay is running and nothing shows yet, which proves that
    // the first tooltip waits.
    EXPECT_FALSE(tooltip()->isVisible());
    EXPECT_TRUE(delay->isActive());
    ASSERT_TRUE(waitUntil([&] { return tooltip()->isVisible(); }));
    // The expected text carries its number from the environment's list, so the check tells which
    // text was chosen without depending on any wording.
    EXPECT_EQ(tooltip()->text(), QStringLiteral("文31043"));

    // While a tooltip is open the next target takes over without a delay: the text changes within
    // the event and the timer stays idle.
    enter(expand);
    EXPECT_TRUE(tooltip()->isVisible());
    EXPECT_FALSE(delay->isActive());
    EXPECT_EQ(tooltip()->text(), QStringLiteral("文31041"));

    // A target hidden under the tooltip ends it.
    expand->hide();
    EXPECT_FALSE(tooltip()->isVisible());
}

TEST_F(BriefCardInteraction, EmptyTextShowsNothingAndQtTooltipIsConsumed)
{
    ZRQuoteBriefSnapshot s = stockSnapshot();
    // A badge with an icon but neither text nor tooltip leaves its chip with an empty tooltip.
    ZRQuoteBriefAttributeSnapshot silent;
    silent.icon = QStringLiteral("badge_night_16.svg");
    s.attributes = {silent};
    card.setSnapshot(s);
    QWidget *chip = part<QWidget>(card, "briefAttributes")->findChildren<QWidget *>(QString(),
                                                                                    Qt::FindDirectChildrenOnly)[0];
    EXPECT_TRUE(chip->toolTip().isEmpty());
    enter(chip);
    // Twice the 100 ms delay, so a tooltip that had been scheduled would be up by now.
    quietFor(200);
    EXPECT_FALSE(tooltip()->isVisible());

    // Every target swallows the toolkit's tooltip request and answers it with its own at once.
    auto *star = part<QPushButton>(card, "briefFavorite");
    auto *expand = part<QPushButton>(card, "briefExpand");
    // The order matters: the chip comes last, while the tooltip of the expand button is still
    // open, so its empty text must also hide what is showing.
    for (QWidget *target : {static_cast<QWidget *>(star), static_cast<QWidget *>(expand), chip}) {
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(target, &help);
        EXPECT_EQ(tooltip()->isVisible(), !target->toolTip().isEmpty()) << target->objectName().toStdString();
        if (tooltip()->isVisible())
            EXPECT_EQ(tooltip()->text(), target->toolTip());
        EXPECT_FALSE(QToolTip::isVisible());
    }
}

TEST_F(BriefCardInteraction, StarByNumberOfGroups)
{
    QSignalSpy requested(&card, &ZRQuoteBriefWidget::groupRequested);
    auto *star = part<QPushButton>(card, "briefFavorite");
    ZRQuoteBriefSnapshot s = stockSnapshot();

    // With no groups a click asks for nothing and opens nothing.
    s.groups.clear();
    card.setSnapshot(s);
    star->click();
    EXPECT_EQ(requested.count(), 0);
    EXPECT_EQ(openMenu(), nullptr);

    // With a single group there is nothing to choose, so the click requests group 9 directly and
    // no menu opens.
    s.groups = {group(9, QStringLiteral("AI"), false)};
    card.setSnapshot(s);
    star->click();
    ASSERT_EQ(requested.count(), 1);
    // takeFirst() also empties the spy, so the next count starts from zero.
    EXPECT_EQ(requested.takeFirst().at(0).toInt(), 9);
    EXPECT_EQ(openMenu(), nullptr);

    // Three groups bring up the menu, with one checkable row per group in snapshot order.
    card.setSnapshot(stockSnapshot());
    star->click();
    ZRMenuPopup *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const QList<ZRMenuPopup::Item> &items = ZRMenuPopupPeer::items(*menu);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].text, QStringLiteral("HK"));
    EXPECT_TRUE(items[0].checkable);
    EXPECT_TRUE(items[0].checked);
    EXPECT_FALSE(items[1].checked);
    const QRect starRect(star->mapToGlobal(QPoint(0, 0)), star->size());
    const QRect panel = ZRMenuPopupPeer::panelGlobalRect(*menu);
    // QRect's right() and bottom() are the last pixels inside. Equal right edges mean
    // right-aligned, and bottom() + 1 is the row directly below the star, with no gap.
    EXPECT_EQ(panel.right(), starRect.right());
    EXPECT_EQ(panel.top(), starRect.bottom() + 1);

    // A toggled row asks for its group.
    Q_EMIT menu->itemToggled(QVariant(10), false);
    // The signal is emitted by hand in place of a click on a row. The value it carries is the
    // group's id, 10, and not its row index, 2.
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.takeFirst().at(0).toInt(), 10);

    // A new snapshot moves the check marks; one without the watch list closes it.
    s = stockSnapshot();
    s.groups[1].checked = true;
    card.setSnapshot(s);
    EXPECT_TRUE(ZRMenuPopupPeer::items(*menu)[1].checked);
    // While a save is running the star is disabled and the open menu keeps its marks: the snapshot
    // says group 1 is unchecked, yet the row stays checked.
    s.saving = true;
    s.groups[1].checked = false;
    card.setSnapshot(s);
    EXPECT_TRUE(ZRMenuPopupPeer::items(*menu)[1].checked);
    EXPECT_FALSE(star->isEnabled());
    s.saving = false;
    s.watchListEnabled = false;
    // Closing may delete the menu, so a guarded pointer is used and either outcome, gone or
    // hidden, is accepted.
    QPointer<ZRMenuPopup> guarded(menu);
    card.setSnapshot(s);
    EXPECT_TRUE(waitUntil([&] { return !guarded || !guarded->isVisible(); }));
}

TEST_F(BriefCardInteraction, MetricHintsAboutAndExpand)
{
    ZRQuoteBriefSnapshot s = stockSnapshot();
    s.metricColumns[1].groups[0].metrics[0] = metric(QStringLiteral("P/B"), QStringLiteral("3.45"), 0,
                                                     kZRBriefHintPriceToBook);
    // The night block needs a title, since the about signal checked further down carries it.
    s.night = session(QStringLiteral("Night"));
    card.setSnapshot(s);
    QSignalSpy hints(&card, &ZRQuoteBriefWidget::metricHintClicked);
    QPushButton *marketCap = hintButton(kZRBriefHintMarketCap);
    QPushButton *priceToBook = hintButton(kZRBriefHintPriceToBook);
    ASSERT_TRUE(marketCap && priceToBook);

    marketCap->click();
    auto *popup = card.findChild<ZRQuoteBriefMarketCapPopup *>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    ASSERT_EQ(hints.count(), 1);
    EXPECT_EQ(hints.takeFirst().at(0).value<EnZRBriefHint>(), kZRBriefHintMarketCap);
    // The second click closes the popup but still reports the hint: takeFirst() had emptied the
    // spy, so the count of 1 is a new signal.
    marketCap->click();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(hints.count(), 1);
    hints.clear();
    // Other hint kinds send the signal but leave the market-value popup closed.
    priceToBook->click();
    EXPECT_FALSE(popup->isVisible());
    ASSERT_EQ(hints.count(), 1);
    EXPECT_EQ(hints.takeFirst().at(0).value<EnZRBriefHint>(), kZRBriefHintPriceToBook);

    QSignalSpy about(&card, &ZRQuoteBriefWidget::aboutClicked);
    QList<QPushButton *> aboutButtons = card.findChildren<QPushButton *>(QStringLiteral("briefAbout"));
    // findChildren() ignores visibility, so the four include buttons in blocks that this snapshot
    // does not show.
    ASSERT_EQ(aboutButtons.size(), 4);
    aboutButtons.last()->click(); // built last: the night block's
    ASSERT_EQ(about.count(), 1);
    EXPECT_EQ(about.at(0).at(0).value<EnZRBriefAboutTarget>(), kZRBriefAboutNight);
    EXPECT_EQ(about.at(0).at(1).toString(), QStringLiteral("Night"));

    QSignalSpy expanded(&card, &ZRQuoteBriefWidget::expandToggledByUser);
    auto *expand = part<QPushButton>(card, "briefExpand");
    // The card starts expanded, so the first click reports false and the second true, which leaves
    // it expanded again.
    expand->click();
    expand->click();
    ASSERT_EQ(expanded.count(), 2);
    EXPECT_FALSE(expanded.at(0).at(0).toBool());
    EXPECT_TRUE(expanded.at(1).at(0).toBool());
    EXPECT_TRUE(card.expanded());
}

TEST_F(BriefCardInteraction, CreateGroupAcceptsATrimmedName)
{
    QSignalSpy created(&card, &ZRQuoteBriefWidget::createGroupRequested);
    const auto answer = [](const QString &text, bool accept) {
        // createGroup() does not return until its modal dialog is closed, so the answer must be
        // queued beforehand; the zero timer fires inside the dialog's own event loop. The text is
        // captured by value because answer() has returned by then.
        QTimer::singleShot(0, [text, accept] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("文31052"));
            EXPECT_EQ(dialog->labelText(), QStringLiteral("文31053"));
            dialog->setTextValue(text);
            accept ? dialog->accept() : dialog->reject();
        });
    };
    // A name of blanks is empty once trimmed, so accepting it sends no signal; cancelling a good
    // name sends none either. The count of 0 covers both.
    answer(QStringLiteral("   "), true);
    card.createGroup();
    answer(QStringLiteral("Banks"), false);
    card.createGroup();
    EXPECT_EQ(created.count(), 0);
    answer(QStringLiteral("  Banks  "), true);
    card.createGroup();
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created.at(0).at(0).toString(), QStringLiteral("Banks"));
}

TEST(BriefMarketCapPopup, RowsHeightsToggleAndUnknownCurrency)
{
    QWidget host;
    host.setGeometry(100, 100, 300, 200);
    host.show();
    ZRQuoteBriefMarketCapPopup popup(&host);
    // Each row is a currency number, an amount and an optional rate text. Currency 4 is the one
    // that the popup has no name for.
    const QList<ZRQuoteBriefMarketCapRow> plain = {
        {1, QStringLiteral("3.57T"), QString()}, {2, QStringLiteral("457.70B"), QString()}, {4, QStringLiteral("1"), QString()}};
    popup.setRows(plain);
    const QList<QWidget *> rows = popup.findChildren<QWidget *>(QStringLiteral("briefMarketCapFxRow"));
    ASSERT_EQ(rows.size(), 3);
    // Before the layout has run a row can report height 0, and its maximum height is read instead.
    // A row without a rate is 36 high.
    for (QWidget *row : rows)
        EXPECT_EQ(row->height() == 0 ? row->maximumHeight() : row->height(), 36);
    EXPECT_GT(popup.noteBlockHeight(), 11);
    // The panel reckons 54 for each row shown, even though these rows are 36 high: 3 * 54 + 39 =
    // 201, plus the note block.
    EXPECT_EQ(popup.panelHeight(), 3 * 54 + 39 + popup.noteBlockHeight());
    EXPECT_EQ(popup.findChild<QWidget *>(QStringLiteral("briefMarketCapFxPanel"))->maximumHeight(), popup.panelHeight());
    // Currency 4: no name, no flag.
    EXPECT_TRUE(rows[2]->findChild<ZRLabel *>(QStringLiteral("briefMarketCapFxName"))->text().isEmpty());
    EXPECT_TRUE(rows[2]->findChild<ZRSvgWidget *>(QStringLiteral("briefMarketCapFxFlag"))->isHidden());
    EXPECT_EQ(rows[0]->findChild<ZRLabel *>(QStringLiteral("briefMarketCapFxName"))->text(), QStringLiteral("文31120"));

    QList<ZRQuoteBriefMarketCapRow> rated = plain.mid(0, 2);
    rated[1].rateText = QStringLiteral("1 HKD = 0.1282 USD");
    popup.setRows(rated);
    // Only the row with a rate text grows to 54. The third row is hidden and not deleted, so the
    // pointers fetched earlier stay valid, and the panel shrinks to 2 * 54 + 39 = 147 plus the
    // note.
    EXPECT_EQ(rows[1]->maximumHeight(), 54);
    EXPECT_EQ(rows[0]->maximumHeight(), 36);
    EXPECT_TRUE(rows[2]->isHidden());
    EXPECT_EQ(popup.panelHeight(), 2 * 54 + 39 + popup.noteBlockHeight());

    // Shown, hidden by the next call, the call right after does nothing, the third shows.
    popup.showFor(&host);
    EXPECT_TRUE(popup.isVisible());
    popup.showFor(&host);
    EXPECT_FALSE(popup.isVisible());
    popup.showFor(&host);
    EXPECT_FALSE(popup.isVisible());
    popup.showFor(&host);
    EXPECT_TRUE(popup.isVisible());

    // An empty list hides a shown popup and leaves a hidden one hidden.
    popup.setRows({});
    EXPECT_FALSE(popup.isVisible());
    popup.setRows({});
    EXPECT_FALSE(popup.isVisible());
}

// Without a compositor the popup is its panel: an opaque window with no
// shadow margin, square, placed where the panel would be; with one the
// margin is there for the shadow.
TEST(BriefMarketCapPopup, WithoutCompositorThePopupIsItsSquarePanel)
{
    QWidget host;
    host.setGeometry(100, 100, 300, 200);
    host.show();
    // Carries the panel's place from the first pass to the second, so the composing pass must come
    // first.
    QPoint composedPanel;
    for (const bool composes : {true, false}) {
        SCOPED_TRACE(composes ? "composing" : "no compositor");
        // Set before the popup is built, so that the popup is constructed under it, and destroyed
        // after the popup because locals are destroyed in reverse order.
        zrtest::ComposeOverride compose(composes);
        ZRQuoteBriefMarketCapPopup popup(&host);
        popup.setRows({{1, QStringLiteral("3.57T"), QString()}, {2, QStringLiteral("457.70B"), QString()}});
        popup.showFor(&host);
        ASSERT_TRUE(popup.isVisible());
        EXPECT_EQ(popup.testAttribute(Qt::WA_TranslucentBackground), composes);
        const QPoint panelAt = popup.panel()->mapToGlobal(QPoint(0, 0));
        if (composes) {
            // The width has the shadow margin on both sides; the height has kTopMargin above the
            // panel and the shadow margin below.
            EXPECT_EQ(popup.size(), popup.panel()->size()
                                        + QSize(2 * ZRQuoteBriefMarketCapPopup::kShadowMargin,
                                                ZRQuoteBriefMarketCapPopup::kTopMargin
                                                    + ZRQuoteBriefMarketCapPopup::kShadowMargin));
            composedPanel = panelAt;
            continue;
        }
        EXPECT_EQ(popup.size(), popup.panel()->size());
        // The window has lost its margins, so its own position must have moved by them to leave
        // the panel where it was.
        EXPECT_EQ(panelAt, composedPanel) << "the panel in the same place";
        const QImage shown = zrtest::onUncomposedScreen(popup);
        // A point outside the image stands for no black pixel found along the edges.
        EXPECT_EQ(zrtest::firstBlackEdgePixel(shown), QPoint(-1, -1));
        // Sampled halfway down the left edge, away from the corners, where only the border can be.
        EXPECT_EQ(QColor(shown.pixel(0, shown.height() / 2)), zrtest::fixedTokenColour(QStringLiteral("ct-line-list")))
            << "the border on the window's edge";
        EXPECT_FALSE(zrtest::isNearBlack(shown.pixel(0, 0))) << "a square corner";
        // Two pixels in from the corner the border is already passed, so the panel's fill must
        // show.
        EXPECT_EQ(QColor(shown.pixel(2, 2)), zrtest::fixedTokenColour(QStringLiteral("ct-block-primary")));
    }
}

} // namespace
