/*
 * Builds a whole quote page on fake quote data and checks how its three cards share the window and
 * the current security. The fixture registers the quote components, creates the page, and undoes
 * both in reverse order, so each test starts with a fresh page that has not been shown. Layout
 * tests go through showAt(), because widths and visibility are settled only once the window is
 * exposed and its posted events have run. Selection tests enter either by the watch list's signal
 * or by applying a code to the cards of link group 1, then read the current code back from the
 * cards.
 */
#include "ZRQuote/Components/ZRQuoteComponents.h"
#include "ZRQuote/Detail/ZRQuoteDetailPanelWidget.h"
#include "ZRQuote/Module/ZRQuoteMainWidget.h"
#include "ZRQuote/WatchList/Page/ZRWatchListPage.h"
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"
#include "ZRUIKit/Quote/ZRQuoteCardHeader.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class QuotePage : public ::testing::Test
{
protected:
    // Registration comes before construction so that the component types are known by the time the
    // page exists.
    void SetUp() override
    {
        registerQuoteComponents();
        page = std::make_unique<ZRQuoteMainWidget>();
    }
    void TearDown() override
    {
        // The page goes first: its cards belong to registered components, so the registry entries
        // must outlast it.
        page.reset();
        unregisterQuoteComponents();
    }

    // A failed ASSERT here returns from this helper only; the calling test goes on with its own
    // checks.
    void showAt(int width)
    {
        page->resize(width, 900);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        // Runs the layout requests posted by the resize and show, so that the geometry read next
        // is the final one.
        QCoreApplication::sendPostedEvents();
    }

    // Without a button the name is empty. Two empty names compare equal, so the test that expects
    // a changed icon after a click fails instead of passing by accident.
    QString collapseIcon() const
    {
        const auto *button = page->chartHeader()->findChild<ZRIconButton *>();
        return button ? button->svgIconName() : QString();
    }

    // Declared before the page, so it is destroyed after it even if the page were still alive when
    // the fixture goes.
    ZRFakeQuoteDataService fake;
    std::unique_ptr<ZRQuoteMainWidget> page;
};

} // namespace

TEST_F(QuotePage, BuildsThreeLinkedCardsWithTheHeaderInTheChartsTitleBar)
{
    EXPECT_EQ(page->watchListCard()->type(), QStringLiteral("quote.watchlist"));
    EXPECT_EQ(page->chartCard()->type(), QStringLiteral("quote.chart"));
    EXPECT_EQ(page->detailCard()->type(), QStringLiteral("quote.detail"));
    for (ZRCardFrame *card : {page->watchListCard(), page->chartCard(), page->detailCard()})
        EXPECT_EQ(card->groupId(), 1);
    EXPECT_EQ(page->chartHeader()->parentWidget(), page->chartCard()->titleBar());
    EXPECT_TRUE(page->chartHeader()->currentCode().isEmpty()) << "no quote feed before the page shows";
    EXPECT_FALSE(page->chartCard()->titleBar()->testAttribute(Qt::WA_SetCursor));
    // The card paints the detail column in either skin; the panel fills nothing.
    const auto *panel = page->detailCard()->findChild<ZRQuoteDetailPanelWidget *>();
    // Stops the test here, since the next line dereferences the panel.
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->autoFillBackground());
    showAt(1600);
    EXPECT_TRUE(page->chartCard()->titleBar()->isVisible());
    EXPECT_FALSE(page->watchListCard()->titleBar()->isVisible());
    EXPECT_FALSE(page->detailCard()->titleBar()->isVisible());
    EXPECT_TRUE(page->chartHeader()->isVisible());
    EXPECT_EQ(page->chartHeader()->currentCode(), QStringLiteral("hk00700"));
    page->hide(); // another page of the window: the header's feed stops
    EXPECT_TRUE(page->chartHeader()->currentCode().isEmpty());
    page->show();
    EXPECT_EQ(page->chartHeader()->currentCode(), QStringLiteral("hk00700"));
}

TEST_F(QuotePage, OnlyTheChartColumnGrowsWithTheWindow)
{
    // Goes from wide to narrow on the same page, so the second pass also shows that the chart
    // column gives width back.
    for (int width : {1600, 1200}) {
        SCOPED_TRACE(width);
        showAt(width);
        EXPECT_EQ(page->watchListCard()->width(), 344);
        EXPECT_EQ(page->detailCard()->width(), 390);
        // Two outer margins and two gaps of 8 px, and the two fixed columns, come off the window:
        // 1600 - 32 - 734 = 834, and 1200 - 32 - 734 = 434.
        EXPECT_EQ(page->chartCard()->width(), width - 2 * 8 - 2 * 8 - 344 - 390);
        EXPECT_EQ(page->watchListCard()->x(), 8);
        // QRect::right() is x + width - 1, hence the extra 1: at 1600 the last column of pixels of
        // the detail card is 1591.
        EXPECT_EQ(page->detailCard()->geometry().right(), width - 1 - 8);
    }
}

TEST_F(QuotePage, CollapseHidesTheDetailColumnAndASecondClickBringsItBack)
{
    showAt(1600);
    const QString openIcon = collapseIcon();
    Q_EMIT page->chartHeader()->collapseClicked();
    // The chart card gets its new width through posted layout events; without this pass the width
    // below could still be the old one.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(page->detailCard()->isVisible());
    EXPECT_NE(collapseIcon(), openIcon);
    // With the detail column gone one gap goes too: two margins and one gap remain, so 1600 - 24 -
    // 344 = 1232.
    EXPECT_EQ(page->chartCard()->width(), 1600 - 3 * 8 - 344);
    // The detail column's place now shows the chart card.
    const QPoint inDetail(1600 - 8 - 195, 450);
    // The point is x = 1397, the middle of the former 390 px column. The chart card now starts at
    // 8 + 344 + 8 = 360 and is 1232 wide, so it reaches x = 1591 and covers the point.
    EXPECT_TRUE(page->chartCard()->geometry().contains(inDetail));
    // Painted by the chart card: the detail panel does not fill its background,
    // so the two columns' blank areas may look alike.
    QWidget *under = page->childAt(inDetail);
    // childAt() returns the deepest visible child at the point, so a descendant of the chart card
    // is as good an answer as the card itself.
    EXPECT_TRUE(under == page->chartCard() || page->chartCard()->isAncestorOf(under));

    Q_EMIT page->chartHeader()->collapseClicked();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(page->detailCard()->isVisible());
    EXPECT_EQ(collapseIcon(), openIcon);
    EXPECT_EQ(page->detailCard()->width(), 390);
}

TEST_F(QuotePage, AChosenSecurityMovesChartHeaderAndDetailButNotTheWatchList)
{
    showAt(1600);
    auto *list = page->watchListCard()->findChild<ZRWatchListWidget *>();
    ASSERT_TRUE(list);
    // Emits the list's own signal, so no rows are needed to choose a security.
    Q_EMIT list->symbolSelected(QStringLiteral("usAAPL"));
    EXPECT_EQ(page->chartCard()->currentCode(), QStringLiteral("usAAPL"));
    EXPECT_EQ(page->chartCard()->findChild<ZRChartFrame *>()->currentCode(), QStringLiteral("usAAPL"));
    EXPECT_EQ(page->chartHeader()->currentCode(), QStringLiteral("usAAPL"));
    EXPECT_EQ(page->detailCard()->currentCode(), QStringLiteral("usAAPL"));
    const auto *panel = page->detailCard()->findChild<ZRQuoteDetailPanelWidget *>();
    ASSERT_TRUE(panel);
    // The exact size is asserted first; over an empty list the loop below would check nothing.
    ASSERT_EQ(panel->cards().size(), 4);
    for (const ZRCardFrame *card : panel->cards())
        EXPECT_EQ(card->currentCode(), QStringLiteral("usAAPL")) << card->type().toStdString();
    EXPECT_TRUE(page->watchListCard()->currentCode().isEmpty());
}

// A security opened elsewhere (the title search) goes to every card of the
// link group, as the host hands it on: the watch list highlights its row
// when it lists it, and no row when it does not.
TEST_F(QuotePage, TheWatchListHighlightsTheOpenedSecurityOnlyWhenItListsIt)
{
    auto *list = page->watchListCard()->findChild<ZRWatchListWidget *>();
    ASSERT_TRUE(list);
    ZRWatchListViewModel model;
    for (const char *code : {"usNVDA", "hk00700", "usAAPL"}) {
        ZRWatchListRowSnapshot row;
        row.code = QString::fromLatin1(code);
        model.rows.append(row);
    }
    list->setViewModel(ZRWatchListWidget::Feature::kWatchList, model);
    const ZRWatchListTable *table = list->page(ZRWatchListWidget::Feature::kWatchList)->table();
    // Reads the selection anew at each call and turns the row number into a code, so the result
    // still names the right security after the rows change order. No selection gives an empty
    // string.
    const auto highlighted = [table] {
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        return rows.isEmpty() ? QString() : table->rows().at(rows.first().row()).code;
    };
    EXPECT_EQ(highlighted(), QStringLiteral("usNVDA")) << "the first row by default";
    const auto open = [this](const QString &code) {
        for (ZRCardFrame *card : page->findChildren<ZRCardFrame *>())
            if (card->groupId() == 1)
                card->applyCode(code);
    };

    open(QStringLiteral("hk00700"));
    EXPECT_EQ(page->chartCard()->currentCode(), QStringLiteral("hk00700"));
    EXPECT_EQ(highlighted(), QStringLiteral("hk00700"));

    open(QStringLiteral("hk09988"));
    EXPECT_EQ(page->chartCard()->currentCode(), QStringLiteral("hk09988"));
    EXPECT_TRUE(highlighted().isEmpty());
    // The list's next rows select nothing that would move the chart away.
    std::swap(model.rows[0], model.rows[2]);
    // The rows now read usAAPL, hk00700, usNVDA, and the opened hk09988 is in none of them.
    // Setting new rows must not fall back to selecting the first one, as the first setViewModel()
    // above did, or the chart would follow it.
    list->setViewModel(ZRWatchListWidget::Feature::kWatchList, model);
    EXPECT_TRUE(highlighted().isEmpty());
    EXPECT_EQ(page->chartCard()->currentCode(), QStringLiteral("hk09988"));
}
