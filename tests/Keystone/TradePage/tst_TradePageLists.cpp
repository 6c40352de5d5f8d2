// The trade page's lists in the client's own skin, fonts and language, at
// the window sizes traders use: today's order list under the position card
// cuts no column; what does not fit scrolls sideways with its bar in sight.
#include "Keystone/ZRMainWindow.h"
#include "Keystone/ZRTradePage.h"
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRStdUI/StdUI/ZRNavList.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRUIKit/Support/ZRClientLookEnvironment.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRFakeTradeOrderService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "ZRUIKit/Support/ZRTradeListSamples.h"
#include "common/ZRTestWait.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The initializer runs before main, so gtest knows the environment before the first test and sets
// it up once for the run. gtest owns the object and deletes it; deleting it here too would free it
// twice.
[[maybe_unused]] ::testing::Environment *const kClientLook =
    ::testing::AddGlobalTestEnvironment(new zrtest::ClientLookEnvironment);

// Each test runs once per language. The fakes are members, so they exist before SetUp and outlive
// the window, which is local to the test body.
class TradePageLists : public ::testing::TestWithParam<EnZRLanguage>
{
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(CZRPluginCenter::init());
        ASSERT_TRUE(IZRLang::switchLanguage(GetParam()));
        // A logged-in user with an opened account.
        user.info().uin = 1001;
        user.info().hlId = 1001;
        user.info().clientStatus = 31;
        trade.setTradeSessionAvailable(true);
    }
    void TearDown() override
    {
        // The language belongs to no object of the fixture and would otherwise carry over into the
        // next test.
        IZRLang::switchLanguage(kZRLangZhCn);
        CZRPluginCenter::unInit();
    }

    ZRFakeUserDataService user;
    ZRFakeTradeDataService trade;
    ZRFakeTradeOrderService orders;
};

} // namespace

TEST_P(TradePageLists, TodaysOrdersUnderTheCardCutNoColumn)
{
    const std::vector<ZROrder> all = zrtest::typicalOrders();
    // Both answers are set before the window exists, so its first request finds them. The two
    // tables get the same orders, which is why one row count serves for both below.
    trade.setOpenOrdersAnswer(zrFakePage(all));
    trade.setDoneOrdersAnswer(zrFakePage(all));
    ZRMainWindow window;
    window.resize(1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.navList()->setCurrentIndex(ZRMainWindow::kTradePageIndex);
    ZRTradePage *page = window.tradePage();
    // The list pointer can be null at first, so it is tested before it is used.
    ASSERT_TRUE(waitUntil([&] { return page->orderList() && page->orderList()->isVisible(); }, 5000));
    ZROrderListWidget *list = page->orderList();
    // Column widths mean something only with the rows in place, so both tables must be filled
    // before anything is measured.
    ASSERT_TRUE(waitUntil([&] { return list->segment(0).visibleRows.size() == all.size()
                                       && list->segment(1).visibleRows.size() == all.size(); }, 5000));

    for (const QSize size : {QSize(1280, 800), QSize(1440, 900)}) {
        // A resize only posts the layout work. Without the two calls below, the widths read next
        // could be those of the previous size.
        window.resize(size);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (const int which : {0, 1}) {
            const ZROrderSegment &s = list->segment(which);
            const std::string where = std::to_string(size.width()) + " x " + std::to_string(size.height()) + ", table "
                                      + std::to_string(which);
            EXPECT_EQ(zrtest::cutOrderListColumns(s), QStringList()) << where;
            const QHeaderView *header = s.table->horizontalHeader();
            int columns = 0;
            for (int c = 0; c < header->count(); ++c)
                if (!header->isSectionHidden(c))
                    columns += header->sectionSize(c);
            // Columns of 1100 pixels in a viewport of 1000 overflow by 100, so the bar must end at
            // exactly 100. Columns that fit give a negative number, which the max turns into 0.
            // The equality holds only while the table scrolls by pixel and not by column.
            const int overflow = columns - s.table->viewport()->width();
            const QScrollBar *bar = s.table->horizontalScrollBar();
            EXPECT_EQ(bar->maximum(), std::max(0, overflow)) << where << ": the bar reaches the last column";
            if (overflow > 0) {
                EXPECT_TRUE(bar->isVisible()) << where;
                EXPECT_GT(bar->height(), 0) << where;
                // A widget can count as visible while it lies beyond the window's edge, so its
                // rectangle is mapped to window coordinates and checked against the window as
                // well.
                const QRect shown(bar->mapTo(&window, QPoint(0, 0)), bar->size());
                EXPECT_TRUE(window.rect().contains(shown)) << where << ": the bar inside the window";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ClientLanguages, TradePageLists, ::testing::Values(kZRLangZhCn, kZRLangZhTc),
                         [](const ::testing::TestParamInfo<EnZRLanguage> &info) {
                             // The result becomes part of the test's name, where gtest accepts
                             // only letters, digits and underscores and wants no duplicates.
                             return std::string(zrLanguageName(info.param));
                         });
