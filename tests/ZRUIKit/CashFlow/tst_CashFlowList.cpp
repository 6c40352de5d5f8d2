/*
 * Tests the cash-flow list widget from the load state of the shared store down to single cells,
 * column widths and the detail popup. A fake trade service answers the store's requests; a test
 * can hold an answer back, let it fail and release it, and so stop the list in each state it wants
 * to look at. The fixture resets the store around every test, because the store outlives the
 * widget. The tests of cell texts and symbol cells need neither store nor service and run on plain
 * tables of cases.
 */
#include "ZRCashFlowTestSupport.h"

#include "../../ZRStdUI/Menu/ZRMenuFixture.h"

#include "ZRStdUI/Feedback/CZRLoadingIndicator.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRMarketTag.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/CashFlow/ZRCashFlowActionCell.h"
#include "ZRUIKit/CashFlow/ZRCashFlowDetailContent.h"
#include "ZRUIKit/CashFlow/ZRCashFlowDetailPopup.h"
#include "ZRUIKit/CashFlow/ZRCashFlowListWidget.h"
#include "ZRUIKit/CashFlow/ZRCashFlowSymbolCell.h"
#include "ZRUIKit/CashFlow/ZRCashFlowTexts.h"
#include "ZRUIKit/List/ZRTradeListState.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestWait.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QJsonArray>
#include <QSignalSpy>

using zrtest::CashFlowRow;
using zrtest::cashFlowReply;

namespace {

QString numberedText(unsigned int id)
{
    return QStringLiteral("文%1").arg(id);
}

class CashFlowList : public zrtest::CashFlowStoreTest
{
protected:
    // The store is reset before the list is built, so the list never sees rows of an earlier test.
    // It has to be shown, because isVisible() is false for every child of a hidden window.
    void SetUp() override
    {
        CashFlowStoreTest::SetUp();
        list = std::make_unique<ZRCashFlowListWidget>();
        list->resize(900, 500);
        list->show();
    }
    // The list goes first, while the store and the fake service it depends on still exist; the
    // reset then finds no widget listening.
    void TearDown() override
    {
        list.reset();
        CashFlowStoreTest::TearDown();
    }

    // The label and the retry button are found by object name, so renaming them in the indicator
    // makes these return null.
    QLabel *indicatorText() const { return list->loadingIndicator()->findChild<QLabel *>("zrLoadingText"); }
    QAbstractButton *retry() const { return list->loadingIndicator()->findChild<QAbstractButton *>("zrLoadingRetry"); }
    QHeaderView *header() const { return list->tableView()->horizontalHeader(); }
    // Gives null when the cell has no widget of its own or the index lies outside the model.
    QWidget *cellWidget(int row, int column) const
    {
        ZRTableView *view = list->tableView();
        return view->indexWidget(view->model()->index(row, column));
    }
    // Every row can be told apart by its index: row 3 has the amount "4", the code "00703" and the
    // name "Row 3".
    static std::vector<ZRCashFlowItem> rowsOf(int count)
    {
        std::vector<ZRCashFlowItem> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(CashFlowRow{"HKD", std::to_string(i + 1), "2024-05-06 09:30:00", 10,
                                       "0070" + std::to_string(i), "Row " + std::to_string(i), "HK"});
        return rows;
    }

    std::unique_ptr<ZRCashFlowListWidget> list;
};

} // namespace

// One walk through the states, each step starting from where the last one ended, so the steps
// cannot be reordered.
TEST_F(CashFlowList, WithoutRowsItShowsTheLoadState)
{
    // Idle before the first load.
    EXPECT_TRUE(list->emptyState()->isVisible());
    // A list that never loaded and one that loaded nothing carry different texts, 60076 here and
    // 60481 at the end.
    EXPECT_EQ(list->emptyState()->label()->text(), numberedText(60076));
    EXPECT_FALSE(list->loadingIndicator()->isVisible());
    EXPECT_TRUE(list->tableView()->isVisible());

    // Loading: the spinner over everything.
    service.requests().hold({zrtest::kCashFlowFetch});
    list->start();
    EXPECT_TRUE(list->loadingIndicator()->isVisible());
    EXPECT_EQ(list->loadingIndicator()->state(), CZRLoadingIndicator::kLoading);
    EXPECT_EQ(indicatorText()->text(), numberedText(31079));
    EXPECT_EQ(list->loadingIndicator()->geometry(), list->rect());
    EXPECT_FALSE(list->tableView()->isVisible());
    EXPECT_FALSE(list->emptyState()->isVisible());

    // Failed: the error with its retry, which asks again.
    service.requests().setFailing(zrtest::kCashFlowFetch);
    service.requests().releaseAll();
    EXPECT_EQ(list->loadingIndicator()->state(), CZRLoadingIndicator::kError);
    EXPECT_EQ(indicatorText()->text(), numberedText(60267));
    ASSERT_TRUE(retry()->isVisible());
    EXPECT_EQ(retry()->text(), numberedText(31045));
    EXPECT_FALSE(list->emptyState()->isVisible());
    // Counted just before the click, so the check does not depend on how many requests the start
    // made.
    const qsizetype asked = cashFlowCalls().size();
    retry()->click();
    EXPECT_EQ(cashFlowCalls().size(), asked + 1);

    // Loaded, nothing in it.
    service.requests().setFailing(zrtest::kCashFlowFetch, false);
    service.requests().releaseAll();
    EXPECT_FALSE(list->loadingIndicator()->isVisible());
    EXPECT_TRUE(list->emptyState()->isVisible());
    EXPECT_EQ(list->emptyState()->label()->text(), numberedText(60481));
    EXPECT_TRUE(list->tableView()->isVisible());
    // The empty text begins below the header, which keeps the column titles readable.
    EXPECT_EQ(list->emptyState()->geometry().top(), header()->height());
}

TEST_F(CashFlowList, RowsStayThroughAFailedReload)
{
    service.setCashFlowAnswer(cashFlowReply({{"HKD", rowsOf(3)}}));
    list->start();
    // Nothing is held yet, so the rows are already there when start() returns.
    ASSERT_EQ(list->tableView()->model()->rowCount(), 3);
    service.requests().hold({zrtest::kCashFlowFetch});
    ZRCashFlowStore::instance()->refresh();
    EXPECT_FALSE(list->loadingIndicator()->isVisible()) << "rows show while they reload";
    service.requests().setFailing(zrtest::kCashFlowFetch);
    service.requests().releaseAll();
    // The store does record the failure; it is the list that keeps quiet about it as long as it
    // has rows to show.
    EXPECT_EQ(ZRCashFlowStore::instance()->loadState(), ZRCashFlowLoadState::kFailed);
    EXPECT_EQ(list->tableView()->model()->rowCount(), 3);
    EXPECT_FALSE(list->loadingIndicator()->isVisible());
    EXPECT_FALSE(list->emptyState()->isVisible());
    EXPECT_TRUE(list->tableView()->isVisible());
}

TEST(CashFlowTexts, CellsOfEveryShape)
{
    struct Case
    {
        const char *name;
        ZRCashFlowItem row;
        int column;
        QString text;
        QString color;
    };
    // The rows are filled by position, in the order of the fields of CashFlowRow, so inserting a
    // field there shifts these values. "-0.00" loses its sign in the text but keeps the colour of
    // money out, and a currency is trimmed without being upper-cased. The name falls back to the
    // business type and then to the placeholder.
    const Case cases[] = {
        {"money in", CashFlowRow{"HKD", "1234.5"}, kZRCashFlowAmountColumn, "+1,234.50 HKD", "ct-text-h1"},
        {"money out", CashFlowRow{"USD", "-20"}, kZRCashFlowAmountColumn, "-20.00 USD", "ct-text-highlight"},
        {"an amount that does not read", CashFlowRow{"USD", "abc"}, kZRCashFlowAmountColumn, "--", "ct-text-h1"},
        {"an empty amount", CashFlowRow{"USD", ""}, kZRCashFlowAmountColumn, "--", "ct-text-h1"},
        {"minus zero", CashFlowRow{"HKD", "-0.00"}, kZRCashFlowAmountColumn, "0.00 HKD", "ct-text-highlight"},
        {"a padded currency", CashFlowRow{" eur ", "5"}, kZRCashFlowAmountColumn, "+5.00 eur", "ct-text-h1"},
        {"no currency", CashFlowRow{"", "5"}, kZRCashFlowAmountColumn, "+5.00", "ct-text-h1"},
        {"a full time", CashFlowRow{"", "", "2024-05-06 09:30:00"}, kZRCashFlowTimeColumn, "2024/05/06 09:30:00", ""},
        {"a bare date", CashFlowRow{"", "", "2024-05-06"}, kZRCashFlowTimeColumn, "2024/05/06", ""},
        {"a month", CashFlowRow{"", "", " 2024-03 "}, kZRCashFlowTimeColumn, "2024/03", ""},
        {"no time", CashFlowRow{"", "", "  "}, kZRCashFlowTimeColumn, "--", ""},
        {"the name", CashFlowRow{"", "", "", 10, "00700", " 腾讯控股 ", "", "", "证券买入"}, kZRCashFlowNameColumn,
         "腾讯控股", ""},
        {"the business type", CashFlowRow{"", "", "", 4, "", "", "", "", "资金存入"}, kZRCashFlowNameColumn,
         "资金存入", ""},
        {"neither", CashFlowRow{}, kZRCashFlowNameColumn, "--", ""},
    };
    for (const Case &c : cases) {
        const QVariantMap cell = zrCashFlowCellValue(c.row, c.column);
        EXPECT_EQ(cell.value("p").toString(), c.text) << c.name;
        EXPECT_EQ(cell.value("color").toString(), c.color) << c.name;
        EXPECT_EQ(cell.value("align").toString(), c.column == kZRCashFlowNameColumn ? "" : "right") << c.name;
    }
    // The action and symbol columns are drawn by cell widgets, and -1 and 5 are no columns at all;
    // all four give an empty map rather than placeholder text.
    for (const int column : {int(kZRCashFlowActionColumn), int(kZRCashFlowSymbolColumn), -1, 5})
        EXPECT_TRUE(zrCashFlowCellValue(CashFlowRow{"HKD", "1"}, column).isEmpty()) << column;
}

TEST(CashFlowTexts, SymbolCellsTagTheirMarket)
{
    struct Case
    {
        const char *market;
        const char *code;
        bool tagged;
        QString tagText;
        QString label;
    };
    // The market is matched without regard to case and the code is trimmed. SG gets no tag
    // although its market is known, and a missing code drops the tag even for HK.
    const Case cases[] = {
        {"BJ", "430047", true, "BJ", "430047"}, {"bj", "430047", true, "BJ", "430047"},
        {"SG", "D05", false, "", "D05"},         {"hk", " 00700 ", true, "HK", "00700"},
        {"US", "AAPL", true, "US", "AAPL"},      {"SH", "600519", true, "SH", "600519"},
        {"SZ", "000858", true, "SZ", "000858"},  {"", "03690", false, "", "03690"},
        {"HK", "", false, "", "--"},
    };
    // One cell serves all cases, so each call has to clear what the last one left: the tag of "bj"
    // must be gone when SG follows.
    ZRCashFlowSymbolCell cell;
    for (const Case &c : cases) {
        CashFlowRow row;
        row.marketCode = c.market;
        row.stockCode = c.code;
        cell.setItem(row);
        // The cell itself is never shown, so visibility is asked relative to it; isVisible() would
        // be false in every case.
        EXPECT_EQ(cell.tag()->isVisibleTo(&cell), c.tagged) << c.market << c.code;
        if (c.tagged) {
            EXPECT_EQ(cell.tag()->text(), c.tagText) << c.market;
        }
        EXPECT_EQ(cell.label()->text(), c.label) << c.market << c.code;
    }
    // Mouse events pass through the cell, which leaves hovering and selecting to what lies beneath
    // it.
    EXPECT_TRUE(cell.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(CashFlowList, TheDetailIconOpensThatRowsDetail)
{
    service.setCashFlowAnswer(cashFlowReply({{"HKD", rowsOf(5)}}));
    list->start();
    QSignalSpy clicked(list.get(), &ZRCashFlowListWidget::detailClicked);
    auto *cell = qobject_cast<ZRCashFlowActionCell *>(cellWidget(3, kZRCashFlowActionColumn));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->row(), 3);
    ASSERT_TRUE(cell->icon()->isVisibleTo(cell));
    const QRect icon = cell->icon()->geometry();
    EXPECT_EQ(icon.left(), 16);

    // The clickable area reaches four pixels past the icon's right edge: five pixels away misses
    // here, and four hits further down. A right click on the icon's centre does nothing either.
    zrtest::sendMouse(*cell, QEvent::MouseButtonRelease, QPoint(icon.right() + 5, icon.center().y()), Qt::NoButton,
                      Qt::LeftButton);
    zrtest::sendMouse(*cell, QEvent::MouseButtonRelease, icon.center(), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0);
    // The popup is built on the first accepted click, so until then there is none.
    EXPECT_EQ(list->detailPopup(), nullptr);

    zrtest::sendMouse(*cell, QEvent::MouseButtonRelease, QPoint(icon.right() + 4, icon.center().y()), Qt::NoButton,
                      Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 3);
    ZRCashFlowDetailPopup *popup = list->detailPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->content()->titleText(), QStringLiteral("Row 3"));
    EXPECT_EQ(popup->title(), numberedText(60477));
    EXPECT_FALSE(popup->isVisible()) << "presented on the next turn";
    ASSERT_TRUE(waitUntil([&] { return popup->isVisible(); }, 5000));
    EXPECT_EQ(popup->size(), QSize(520, 389));

    // Closing hides it for the next detail; stop hides it too.
    popup->close();
    EXPECT_FALSE(popup->isVisible());
    // Emitting the signal by hand takes the same path as a click, since the list opens the detail
    // from its own signal. The pointer compared next proves that closing hid the popup without
    // deleting it.
    Q_EMIT list->detailClicked(0);
    EXPECT_EQ(list->detailPopup(), popup);
    EXPECT_EQ(popup->content()->titleText(), QStringLiteral("Row 0"));
    ASSERT_TRUE(waitUntil([&] { return popup->isVisible(); }, 5000));
    list->stop();
    EXPECT_FALSE(popup->isVisible());

    ZRTestLogCapture log;
    // Five rows allow 0 to 4. Row 9 has to be turned down with a log line before any row is read.
    Q_EMIT list->detailClicked(9);
    EXPECT_TRUE(log.contains("[cash-flow-list] detail row out of range: row=9, rows=5"));
}

TEST_F(CashFlowList, AUserResizeEndsTheFitting)
{
    service.setCashFlowAnswer(cashFlowReply({{"HKD", rowsOf(3)}}));
    list->start();
    int total = 0;
    for (int c = 0; c < kZRCashFlowColumnCount; ++c)
        total += header()->sectionSize(c);
    // The fitted columns leave 16 pixels of the viewport free.
    EXPECT_EQ(total, list->tableView()->viewport()->width() - 16) << "the columns fill the width";
    EXPECT_GE(header()->sectionSize(kZRCashFlowNameColumn), 160);
    EXPECT_FALSE(list->widthsUserSet());

    QSignalSpy state(list.get(), &ZRCashFlowListWidget::viewStateChanged);
    header()->resizeSection(kZRCashFlowNameColumn, 300); // as a drag of the border does
    EXPECT_TRUE(list->widthsUserSet());
    // Fitting would share out the 400 extra pixels among the columns; the name column staying at
    // 300 shows that it no longer runs.
    list->resize(1300, 500);
    EXPECT_EQ(header()->sectionSize(kZRCashFlowNameColumn), 300);
    // The spy waits for an emission that comes after this call, so the signal has to be raised
    // from the event loop, not inside the resize.
    ASSERT_TRUE(state.wait(2000));
    EXPECT_TRUE(list->saveState().value("widths_user_set").toBool());
}

TEST_F(CashFlowList, ARestoredStateKeepsTheColumnOrder)
{
    // The saved state mixes four cases: a usable width, a hidden column, an unknown key, and a
    // width of 0. Time comes first in it, yet the loop below expects the columns in their own
    // order.
    const QJsonObject saved{
        {"view", QJsonObject{{"columns", QJsonArray{QJsonObject{{"key", "time"}, {"visible", true}, {"width", 170}},
                                                    QJsonObject{{"key", "name"}, {"visible", false}, {"width", 0}},
                                                    QJsonObject{{"key", "nonsense"}, {"width", 50}},
                                                    QJsonObject{{"key", "amount"}, {"width", 0}}}}}},
        {"widths_user_set", true}};
    const int amountBefore = header()->sectionSize(kZRCashFlowAmountColumn);
    list->restoreState(saved);
    for (int visual = 0; visual < kZRCashFlowColumnCount; ++visual)
        EXPECT_EQ(header()->logicalIndex(visual), visual);
    EXPECT_EQ(header()->sectionSize(kZRCashFlowTimeColumn), 170);
    EXPECT_EQ(header()->sectionSize(kZRCashFlowAmountColumn), amountBefore) << "a width of 0 changes nothing";
    EXPECT_TRUE(header()->isSectionHidden(kZRCashFlowNameColumn));
    EXPECT_TRUE(list->widthsUserSet());

    // Visible columns in their visual order, then the hidden ones.
    header()->moveSection(kZRCashFlowTimeColumn, 0);
    // The defaults list the columns in their own order and all visible, so the order and the
    // hidden mark expected below can only come from the saved state.
    QList<ZRTradeListSupport::ColumnState> defaults;
    for (const char *key : {"action", "symbol", "name", "amount", "time"})
        defaults.append({QLatin1String(key), true, 100});
    const ZRTradeListSupport::ListState state =
        ZRTradeListSupport::readListState(list->saveState().value("view").toObject(), defaults);
    QStringList keys;
    for (const ZRTradeListSupport::ColumnState &column : state.columns)
        keys << column.key + (column.visible ? "" : "(hidden)");
    EXPECT_EQ(keys, QStringList({"time", "action", "symbol", "amount", "name(hidden)"}));

    // Garbage reads as the defaults.
    list->restoreState(QJsonObject{{"view", "garbage"}, {"widths_user_set", "yes"}});
    EXPECT_FALSE(list->widthsUserSet());
    EXPECT_FALSE(header()->isSectionHidden(kZRCashFlowNameColumn));
}

// Starting twice counts as one view, and the list gives that view back in its destructor even
// though stop() was never called.
TEST_F(CashFlowList, AListThatGoesWhileShownLetsTheStoreGo)
{
    list->start();
    list->start();
    EXPECT_EQ(ZRCashFlowStorePeer::attachedViews(*ZRCashFlowStore::instance()), 1);
    list.reset();
    EXPECT_EQ(ZRCashFlowStorePeer::attachedViews(*ZRCashFlowStore::instance()), 0);
}
