// The cash-flow demo over a fake trade service: every state is reached
// offscreen and pictured, and the bar's triggers, search box and dates
// filter the list.
#include "Keystone/Demo/ZRCashFlowDemoWindow.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRUIKit/CashFlow/ZRCashFlowListWidget.h"
#include "ZRUIKit/CashFlow/ZRCashFlowStore.h"
#include "ZRUIKit/List/ZRTableTopBar.h"
#include "ZRUIKit/Position/ZRPositionFilterTrigger.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"

#include "ZRDemoTestWalk.h"
#include "common/ZRTestWait.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Rows differ only in code, signed amount and flow type; the shared date lets one date range keep
// or drop them all together.
ZRCashFlowItem demoMovement(const char *code, const char *amount, int flowType)
{
    ZRCashFlowItem row;
    row.stockCode = code;
    row.marketCode = "HK";
    row.currency = "HKD";
    row.amount = amount;
    row.flowType = flowType;
    row.tradeDate = "2024-05-06 09:30:00";
    return row;
}

class CashFlowDemo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZRCashFlowRecord day;
        day.currency = "HKD";
        // The third row has no stock code, so a code search can never match it.
        day.list = {demoMovement("00700", "-38520.00", 10), demoMovement("09988", "120.5", 6),
                    demoMovement("", "5000", 4)};
        service.setCashFlowAnswer({{day}});
        service.setCashFlowTypeListAnswer({{{100, "证券买卖", "證券買賣", {}}, {110, "股息", "股息", {}}}, {"EUR"}});
    }
    void TearDown() override
    {
        // Closing one popup can make another active, so this repeats until none is left.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // The store is a singleton that outlives each test, so filters left set here would hide
        // rows from the next one.
        ZRCashFlowStore::instance()->setFilters(ZRCashFlowFilters());
    }

    ZRFakeTradeDataService service;
};

} // namespace

TEST_F(CashFlowDemo, EveryStateIsReachedAndPictured)
{
    const zrtest::OpenedDemo opened = zrtest::openDemo(QStringLiteral("cashflow"));
    ASSERT_TRUE(opened);
    // List equality also checks the order, so adding, renaming or moving a state means updating
    // this line.
    EXPECT_EQ(zrtest::walkDemoStates(opened), QStringList({"list", "menu-type", "detail", "wrapped", "overflow"}));
}

TEST_F(CashFlowDemo, TheBarFiltersTheList)
{
    ZRCashFlowDemoWindow window;
    window.resize(1280, 800);
    window.show();
    ZRCashFlowStore *store = ZRCashFlowStore::instance();
    // The checks below count on all three rows being loaded.
    ASSERT_TRUE(waitUntil([&] { return store->rows().size() == 3; }, 5000));
    ZRTableTopBar *bar = window.topBar();
    EXPECT_EQ(bar->currentTabId(), ZRTableTopBar::CashFlowTab);

    // The status trigger opens the type menu; a choice filters and relabels it.
    Q_EMIT bar->statusFilterClicked();
    ZRMenuPopup *menu = bar->controlWidget(ZRTableTopBar::StatusFilter)->findChild<ZRMenuPopup *>();
    ASSERT_NE(menu, nullptr);
    // Type 110 keeps the row whose own flow type is 6, so menu ids are not the rows' flow types.
    Q_EMIT menu->itemChosen(110);
    EXPECT_EQ(store->filters().flowType, 110);
    // An assertion, because first() must not be called on an empty list.
    ASSERT_EQ(store->rows().size(), 1);
    EXPECT_EQ(store->rows().first().stockCode, "09988");
    auto *trigger = qobject_cast<ZRPositionFilterTrigger *>(bar->controlWidget(ZRTableTopBar::StatusFilter));
    // Both names given for type 110 are the same text, so either one satisfies this.
    EXPECT_EQ(trigger->text(), QStringLiteral("股息"));

    // The search box and the dates.
    ZRCashFlowFilters all;
    // Drops type 110, which had excluded 00700, the row searched for next.
    store->setFilters(all);
    Q_EMIT bar->searchTextChanged(QStringLiteral("0070"));
    EXPECT_EQ(store->rows().size(), 1);
    // Clears the search so that the dates alone empty the list.
    Q_EMIT bar->searchTextChanged(QString());
    // The range starts one day after the rows' 2024-05-06.
    Q_EMIT bar->dateRangeChanged(QDate(2024, 5, 7), QDate(2024, 5, 31));
    EXPECT_TRUE(store->rows().isEmpty());
    // Null dates lift the range: the start falls back to the first day and all three rows return.
    Q_EMIT bar->dateRangeChanged(QDate(), QDate());
    EXPECT_EQ(store->filters().fromDate, zrCashFlowFirstDay());
    EXPECT_EQ(store->rows().size(), 3);
}
