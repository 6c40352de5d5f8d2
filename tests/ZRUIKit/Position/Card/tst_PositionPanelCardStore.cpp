#include "ZRBizData/Trade/Panel/CZRTradePanelDataStore.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRTableTopBarTabText.h"
#include "common/ZRTestWait.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

// The account behind the real shared store: pages of the sizes the test sets,
// answered a turn of the event loop later or only when released.
struct CardStoreScript
{
    std::string userKey = R"(["7","70","71","S-1"])";
    int holdings = 3;
    int orders = 4;
    bool held = false;
    std::vector<std::function<void()>> waiting;

    void answer(std::function<void()> reply)
    {
        if (held)
            waiting.push_back(std::move(reply));
        else
            QTimer::singleShot(0, std::move(reply));
    }
    void release()
    {
        std::vector<std::function<void()>> now = std::move(waiting);
        waiting.clear();
        for (auto &reply : now)
            reply();
    }
};

class CardStoreSource : public IZRTradePanelDataSource
{
public:
    explicit CardStoreSource(std::shared_ptr<CardStoreScript> script)
        : s(std::move(script))
    {
    }
    std::string userKey() const override { return s->userKey; }
    bool isReady() const override { return true; }
    std::string defaultAccountId() const override { return "S-1"; }

    void fetchHoldings(int32_t, int32_t start, int32_t count, Callback<ZRListBase<ZRHoldPosition>> callback,
                       ZRUSValuationOptions) override
    {
        ZRListBase<ZRHoldPosition> page;
        page.start = start;
        page.total = s->holdings;
        for (int i = start; i < std::min(start + count, s->holdings); ++i) {
            ZRHoldPosition hold;
            hold.marketCode = "HK";
            hold.stockCode = std::to_string(i);
            hold.quantity = "100";
            page.list.push_back(hold);
        }
        page.count = int32_t(page.list.size());
        s->answer([callback, page] { callback(true, page); });
    }
    void fetchSummary(int32_t, Callback<ZRAssetsDetail> callback, ZRUSValuationOptions,
                      const std::string &accountId) override
    {
        ZRAssetsDetail detail;
        detail.subAccountId = accountId;
        s->answer([callback, detail] { callback(true, detail); });
    }
    void fetchOrders(bool, const QDate &, int64_t, int32_t start, int32_t count,
                     Callback<ZRListBase<ZROrder>> callback) override
    {
        ZRListBase<ZROrder> page;
        page.start = start;
        page.total = s->orders;
        for (int i = start; i < std::min(start + count, s->orders); ++i) {
            ZROrder order;
            order.orderId = std::to_string(i + 1);
            order.marketCode = "HK";
            order.stockCode = "00700";
            page.list.push_back(order);
        }
        s->answer([callback, page] { callback(true, page); });
    }
    void fetchWealthOrders(bool, const QDate &, int32_t, int32_t, Callback<ZRAccountOrderResult> callback) override
    {
        s->answer([callback] { callback(true, ZRAccountOrderResult{}); });
    }

private:
    std::shared_ptr<CardStoreScript> s;
};

// The store answers only cost types 1 and 2, so the fixture opens the
// server's client setting; it goes back to none afterwards.
struct CardStoreCostSetting
{
    CardStoreCostSetting()
    {
        ZRServerClientSetting setting;
        setting.costType = kZRTradeCostType1;
        setting.opened = true;
        ZRTradePreferences::applyServerClientSetting(setting);
    }
    ~CardStoreCostSetting() { ZRTradePreferences::applyServerClientSetting({}); }
};

// The store before the card: the card follows the store it finds when built.
struct CardStoreFixture
{
    CardStoreCostSetting cost;
    std::shared_ptr<CardStoreScript> script = std::make_shared<CardStoreScript>();
    std::shared_ptr<std::atomic<int64_t>> now = std::make_shared<std::atomic<int64_t>>(1000);
    ZRFakeTradeDataService service;
    CZRTradePanelDataStore store{std::make_unique<CardStoreSource>(script), [now = now] { return now->load(); }};
    ZRPositionPanelCard card;

    CardStoreFixture() { service.setTradeSessionAvailable(true); }

    // Loads holdings as another widget would, with the card's own options.
    void loadHoldings(std::function<void(bool)> done)
    {
        const ZRUSValuationOptions options{ZRTradePreferences::usPreMarketPriceEnabled(),
                                           ZRTradePreferences::usPostMarketPriceEnabled(),
                                           ZRTradePreferences::usOvernightPriceEnabled()};
        store.fetchHoldings(int32_t(ZRTradePreferences::costType()),
                            [done](bool ok, const ZRListBase<ZRHoldPosition> &) { done(ok); }, options);
    }
};

} // namespace

TEST(PositionPanelCardStore, SharedPagesRebuildOnlyWhenNew)
{
    CardStoreFixture f;
    f.card.show();
    f.card.reload();
    ASSERT_TRUE(waitUntil([&] { return f.card.view()->rowCount() == 3; }, 5000));

    // The same stored page announced again is not taken again.
    f.script->holdings = 5;
    Q_EMIT f.store.snapshotChanged(EnZRTradePanelDataKind::Holdings);
    EXPECT_EQ(f.card.view()->rowCount(), 3);

    // A new page loaded by anyone shows at once while the card is visible.
    f.now->fetch_add(4000);
    bool loaded = false;
    f.loadHoldings([&](bool ok) { loaded = ok; });
    ASSERT_TRUE(waitUntil([&] { return loaded; }, 5000));
    EXPECT_EQ(f.card.view()->rowCount(), 5);

    // A hidden card leaves its rows until it is shown again.
    f.card.hide();
    f.script->holdings = 2;
    f.now->fetch_add(4000);
    loaded = false;
    f.loadHoldings([&](bool ok) { loaded = ok; });
    ASSERT_TRUE(waitUntil([&] { return loaded; }, 5000));
    EXPECT_EQ(f.card.view()->rowCount(), 5);
}

TEST(PositionPanelCardStore, AccountChangeEmptiesRowsAndCountFirst)
{
    CardStoreFixture f;
    f.card.show();
    f.card.reload();
    ASSERT_TRUE(waitUntil([&] { return f.card.view()->rowCount() == 3; }, 5000));

    f.script->userKey = R"(["8","80","81","S-2"])";
    f.script->holdings = 6;
    f.script->held = true;
    f.card.reload();
    EXPECT_EQ(f.card.view()->rowCount(), 0); // nothing of the old account
    f.script->release();
    ASSERT_TRUE(waitUntil(
        [&] {
            f.script->release();
            return f.card.view()->rowCount() == 6;
        },
        5000));
}

// A new account's orders are not known yet: the orders tab's title says so
// rather than counting none, until the count of that account's orders comes;
// then the tab opens on as many rows as it counts.
TEST(PositionPanelCardStore, ANewAccountsCountIsUnknownUntilItsOrdersCome)
{
    CardStoreFixture f;
    const auto title = [&] { return ZRTableTopBarPeer::tabText(*f.card.view()->topBar(), 2); };
    f.card.show();
    f.card.reload();
    ASSERT_TRUE(waitUntil([&] { return title() == QLatin1String("Orders(4)"); }, 5000)) << title().toStdString();

    f.script->userKey = R"(["8","80","81","S-2"])";
    f.script->orders = 6;
    f.script->held = true;
    f.card.reload();
    EXPECT_EQ(title().toStdString(), "Orders(--)") << "no order of the new account is known";
    ASSERT_TRUE(waitUntil(
        [&] {
            f.script->release();
            return title() == QLatin1String("Orders(6)");
        },
        5000))
        << title().toStdString();
    f.card.view()->setCurrentTabId(2);
    f.card.reload();
    EXPECT_EQ(f.card.view()->rowCount(), 6);
    EXPECT_EQ(title().toStdString(), "Orders(6)");
}

TEST(PositionPanelCardStore, Tab2ShowsSharedOrdersAtOnce)
{
    CardStoreFixture f;
    bool loaded = false;
    f.store.fetchOrders(false, QDate::currentDate(),
                        [&](bool ok, const ZRListBase<ZROrder> &) { loaded = ok; });
    ASSERT_TRUE(waitUntil([&] { return loaded; }, 5000));

    f.script->held = true;
    f.card.view()->setCurrentTabId(2);
    f.card.show();
    f.card.reload();
    EXPECT_EQ(f.card.view()->rowCount(), 4); // from the shared snapshot, before any reply
}
