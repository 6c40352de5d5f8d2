// The default widths of the trade lists' columns, in the client's own skin,
// fonts and language: a 1 280 px window shows every column of the order list,
// and no default column cuts its own header or a typical value.
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Model/ZRAccountOrder.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/CashFlow/ZRCashFlowListWidget.h"
#include "ZRUIKit/List/ZRTableTopBar.h"
#include "ZRUIKit/List/ZRTradeListLayout.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRUIKit/Position/ZRPositionPanelRows.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"
#include "ZRUIKit/Support/ZRClientLookEnvironment.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRFakeTradeOrderService.h"
#include "ZRUIKit/Support/ZRTradeListSamples.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] ::testing::Environment *const kClientLook =
    ::testing::AddGlobalTestEnvironment(new zrtest::ClientLookEnvironment);

using zrtest::typicalOrders;

class DefaultColumnWidths : public ::testing::TestWithParam<EnZRLanguage>
{
protected:
    void SetUp() override { ASSERT_TRUE(IZRLang::switchLanguage(GetParam())); }
    void TearDown() override { IZRLang::switchLanguage(kZRLangZhCn); }

    ZRFakeTradeDataService trade;
    ZRFakeTradeOrderService orders;
};

TEST_P(DefaultColumnWidths, OrderListFitsA1280WindowAndCutsNothing)
{
    trade.setTradeSessionAvailable(true);
    std::vector<ZROrder> all = typicalOrders();
    trade.setOpenOrdersAnswer(zrFakePage(all));
    trade.setDoneOrdersAnswer(zrFakePage(all));
    ZROrderListWidget list;
    list.resize(1280, 800);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.start();
    for (const int which : {0, 1}) {
        const ZROrderSegment &s = list.segment(which);
        ASSERT_EQ(s.visibleRows.size(), all.size());
        QCoreApplication::processEvents();
        EXPECT_EQ(s.table->horizontalScrollBar()->maximum(), 0) << "table " << which << " scrolls sideways";
        EXPECT_EQ(zrtest::cutOrderListColumns(s), QStringList()) << "table " << which;
    }
    list.stop();
}

// The position card's order tab: its columns fit the card's design width,
// and a double click on a column's edge, which fits the column to its widest
// cell, widens none of them.
TEST_P(DefaultColumnWidths, PositionCardOrderColumnsCutNothing)
{
    for (const bool wealth : {false, true}) {
        ZRPositionPanelView view;
        view.resize(1400, 900);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.setCurrentTabId(2);
        view.setOrdersWealthMode(wealth);
        QList<ZRPositionPanelView::Row> rows;
        if (wealth) {
            for (int status = -1; status <= 10; ++status) {
                ZRAccountOrder order;
                order.orderId = std::to_string(900 + status);
                order.productCode = "HK0000447948";
                order.productName = "Global Income Fund I";
                order.productType = 1 + (status + 1) % 3;
                order.orderDirection = 1 + (status + 1) % 2;
                order.orderStatus = status;
                order.applyGrossAmount = "1234567.50";
                order.applyQuantity = "12.5834";
                order.submitTime = "2026-12-18 11:30:00";
                rows.append(zrPositionWealthOrderRow(order, false));
            }
        } else {
            for (const ZROrder &order : typicalOrders())
                rows.append(zrPositionOrderRow(order, false));
        }
        view.setRows(rows.mid(0, 24));
        QCoreApplication::processEvents();
        int total = 0;
        for (int i = 0; i < view.columnCount(); ++i)
            total += view.columnWidth(i);
        // At the card's design width the columns fit, or the table scrolls
        // sideways over all of them with its bar shown (times carry their
        // zone's label).
        view.resize(ZRPositionPanelView::designPanelWidth(), 900);
        QCoreApplication::processEvents();
        const int overflow = total - ZRPositionPanelView::designViewportWidth();
        const auto *bar = view.findChild<QScrollBar *>(QStringLiteral("zrPositionHorizontalScroll"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->isVisible(), overflow > 0) << (wealth ? "wealth: " : "") << overflow;
        EXPECT_EQ(bar->maximum(), std::max(0, overflow)) << (wealth ? "wealth" : "");
        if (overflow > 0) {
            view.setHorizontalOffset(bar->maximum());
            const int last = view.columnCount() - 1;
            EXPECT_EQ(view.headerRect(last).right(), view.width() - 16 - 1) << "the last column shows whole";
        }
        view.resize(1400, 900);
        QCoreApplication::processEvents();
        const int headerY = view.findChild<ZRTableTopBar *>()->barHeight() + 16;
        for (int i = 0; i < view.columnCount(); ++i) {
            const int shown = view.columnWidth(i);
            int edge = 16;
            for (int k = 0; k <= i; ++k)
                edge += view.columnWidth(k);
            QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(edge, headerY));
            EXPECT_GE(shown, view.columnWidth(i)) << (wealth ? "wealth " : "") << "column " << i;
        }
    }
}

// A cash flow narrower than its columns (679 px) scrolls sideways with its
// bar in sight, and dragging the bar brings the time column in whole.
TEST_P(DefaultColumnWidths, ANarrowCashFlowScrollsWithItsBarInSight)
{
    trade.setTradeSessionAvailable(true);
    ZRCashFlowRecord record;
    record.date = "2026-12-28";
    record.currency = "USD";
    for (int i = 0; i < 30; ++i) {
        ZRCashFlowItem row;
        row.currency = "USD";
        row.amount = "-18602.70";
        row.tradeDate = "2026-12-28 11:57:44";
        row.stockCode = "AAPL250117C200000";
        row.marketCode = "US";
        row.stockName = "AAPL 250117 200.0C";
        record.list.push_back(row);
    }
    ZRCashFlowResult result;
    result.records.push_back(record);
    trade.setCashFlowAnswer(result);
    ZRCashFlowListWidget list;
    list.resize(679, 500);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.start();
    QCoreApplication::processEvents();
    ZRTableView *view = list.tableView();
    QScrollBar *bar = view->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the columns are wider than 679 px";
    ASSERT_TRUE(bar->isVisible());

    // The bar's handle shows against the list's surface: most of the bar
    // (the handle spans the shown share of the columns) is painted.
    const QImage image = list.grab().toImage();
    const QColor surface = zrColorOf(QStringLiteral("ct-block-primary"));
    int painted = 0;
    for (int x = 0; x < bar->width(); ++x)
        painted += image.pixelColor(bar->mapTo(&list, QPoint(x, bar->height() / 2))) != surface;
    EXPECT_GT(painted, bar->width() / 2);

    // Drag the handle to the right end.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(20, bar->height() / 2));
    QTest::mouseMove(bar, QPoint(bar->width() - 2, bar->height() / 2));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() - 2, bar->height() / 2));
    EXPECT_EQ(bar->value(), bar->maximum());
    const QHeaderView *header = view->horizontalHeader();
    const int time = 4;
    EXPECT_LE(header->sectionViewportPosition(time) + header->sectionSize(time), view->viewport()->width())
        << "the time column whole";
    list.stop();
}

// The languages the client offers.
INSTANTIATE_TEST_SUITE_P(ClientLanguages, DefaultColumnWidths, ::testing::Values(kZRLangZhCn, kZRLangZhTc),
                         [](const auto &info) { return std::string(info.param == kZRLangZhTc ? "zhTc" : "zhCn"); });

} // namespace
