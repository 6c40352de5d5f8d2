#include "common/ZRNumberedTextsEnvironment.h"

#include "ZRStdUI/StdUI/Popup/ZRPopupTitleBar.h"
#include "ZRStdUI/StdUI/ZROverlayScrollView.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Account/ZRCurrencyAmountLookup.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"
#include "ZRUIKit/Position/ZRPositionPanelRows.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRFakeTradeOrderService.h"
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "common/ZRTestWait.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include <gtest/gtest.h>

namespace {

class PositionCardEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    PositionCardEnvironment()
        : zrtest::NumberedTextsEnvironment({60469u, 60089u, 60208u, 30136u, 60548u})
    {
    }

    void SetUp() override
    {
        zrtest::NumberedTextsEnvironment::SetUp();
        ASSERT_TRUE(zrtest::useFixedTokenColours());
    }
};

[[maybe_unused]] ::testing::Environment *const kPositionCardEnvironment =
    ::testing::AddGlobalTestEnvironment(new PositionCardEnvironment);

ZRHoldPosition cardHolding(const std::string &market, const std::string &code, const std::string &quantity)
{
    ZRHoldPosition hold;
    hold.marketCode = market;
    hold.stockCode = code;
    hold.quantity = quantity;
    hold.productType = 5;
    return hold;
}

} // namespace

TEST(PositionPanelRows, HoldingKeysSidesAndFlags)
{
    ZRListBase<ZRHoldPosition> page;
    page.list.push_back(cardHolding("HK", "00700", "100"));
    page.list.back().symbol = "hk00700x";
    page.list.push_back(cardHolding("a", "600000", "-200"));
    page.list.push_back(cardHolding("HK", "00005", "0"));
    page.list.back().delay = true;
    page.list.push_back(cardHolding("us", "AAPL", "--"));
    page.list.back().productType = 0;
    page.list.push_back(cardHolding("", "X1", "5"));
    page.list.back().productType = 0;

    const ZRPositionRowSet set = zrPositionHoldingRows(page);
    ASSERT_EQ(set.rows.size(), 5);
    ASSERT_EQ(set.keys.size(), 5);
    ASSERT_EQ(set.securitiesFlags.size(), 5);
    EXPECT_EQ(set.keys, (QList<QString>{"hk00700x", "sh600000", "hk00005", "usAAPL", "X1"}));
    EXPECT_EQ(set.securitiesFlags, (QList<bool>{true, true, true, true, false}));
    const QList<int> sides{1, 2, 0, 0, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(set.rows.at(i).side, sides.at(i)) << i;
    EXPECT_EQ(set.rows.at(0).market, 4);
    EXPECT_EQ(set.rows.at(1).market, 0);
    EXPECT_EQ(set.rows.at(3).market, 5);
    EXPECT_EQ(set.rows.at(4).market, 7);
    EXPECT_TRUE(set.rows.at(2).quoteDelayed);
    EXPECT_FALSE(set.rows.at(0).quoteDelayed);
    // Tradable needs a readable quantity and product type 5 or 6.
    EXPECT_TRUE(set.rows.at(0).tradable);
    EXPECT_FALSE(set.rows.at(3).tradable);
    EXPECT_FALSE(set.rows.at(4).tradable);
    EXPECT_EQ(set.rows.at(0).cell0, QStringLiteral("文60469"));
}

TEST(PositionPanelRows, HostileTextsGiveDashesAndFlatTrends)
{
    ZRListBase<ZRHoldPosition> page;
    for (const char *text : {"--", "", "1e308", "abc", "-0", "0"}) {
        ZRHoldPosition hold = cardHolding("hk", "", text);
        hold.holdingProfitLoss = hold.todayProfitLoss = hold.marketValue = text;
        hold.name = std::string(5000, 'n');
        page.list.push_back(hold);
    }
    const ZRPositionRowSet set = zrPositionHoldingRows(page);
    ASSERT_EQ(set.rows.size(), 6);
    for (const ZRPositionPanelView::Row &row : set.rows) {
        EXPECT_EQ(row.trend8, kZRTrendFlat) << row.cell8.toStdString();
        EXPECT_EQ(row.trend9, kZRTrendFlat);
        EXPECT_EQ(row.side, 0);
    }
    EXPECT_EQ(set.rows.at(0).cell8, QStringLiteral("--"));
    EXPECT_EQ(set.rows.at(2).cell6, QStringLiteral("--"));
    EXPECT_EQ(set.keys.at(0), QStringLiteral("hk"));
}

TEST(PositionPanelRows, PagingStopsAtAFullPageShortOfTheTotalAndAtTheBound)
{
    const struct
    {
        int start;
        int size;
        qint64 total;
        bool more;
    } cases[] = {
        {0, 999, 1000, true},
        {0, 999, 999, false},
        {0, 10, 5000, false},                // a short page ends it
        {0, 999, 2147483647, true},          // a huge total pages on ...
        {98901, 999, 2147483647, false},     // ... up to the bound
        {2147483000, 999, 2147483647, false} // no overflow past the largest int
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrPositionHasNextPage(c.start, c.size, c.total, 999), c.more) << c.start << " " << c.total;
}

TEST(PositionPanelRows, TrendsAndPrefixes)
{
    const struct
    {
        const char *text;
        uint8_t trend;
    } trends[] = {{"12.5", kZRTrendUp}, {"-0.01", kZRTrendDown}, {"0.000", kZRTrendFlat},
                  {"+3", kZRTrendUp},   {"--", kZRTrendFlat},    {"1,234", kZRTrendUp}, {"abc", kZRTrendFlat}};
    for (const auto &c : trends)
        EXPECT_EQ(zrPositionTrendOf(c.text), c.trend) << c.text;
    EXPECT_EQ(zrPositionMarketPrefix("a"), QStringLiteral("sh"));
    EXPECT_EQ(zrPositionMarketPrefix("HK"), QStringLiteral("hk"));
    EXPECT_EQ(zrPositionMarketPrefix("SZ"), QStringLiteral("sz"));
}

TEST(PositionPanelRows, WealthOrderConversionAndRow)
{
    ZRAccountOrder wealth;
    wealth.orderId = "w1";
    wealth.productCode = "F001";
    wealth.orderDirection = 2;
    wealth.orderStatus = 6;
    wealth.applyQuantity = "10";
    wealth.filledQuantity = "8";
    wealth.applyCurrency = "usd";
    wealth.currency = "HKD";
    wealth.submitTime = "2026-12-17 10:00:00";
    const ZROrder order = zrWealthOrderAsOrder(wealth);
    EXPECT_EQ(order.direction, 2);
    EXPECT_EQ(order.orderStatus, 100);
    EXPECT_EQ(order.currency, "usd");
    const ZRPositionPanelView::Row row = zrPositionWealthOrderRow(wealth, false);
    EXPECT_EQ(row.cell12, QStringLiteral("USD"));
    EXPECT_EQ(row.cell3, QStringLiteral("10")); // a sell in status 6 shows what was applied
    EXPECT_EQ(row.cell16, QStringLiteral("2026/12/17 10:00:00"));
    EXPECT_FALSE(row.hasDetail);
    wealth.applyCurrency.clear();
    EXPECT_EQ(zrAccountOrderDisplayName(wealth), QStringLiteral("HKD"));
}

TEST(PositionPanelSummary, MarketsAndDisplayCurrency)
{
    ZRAssetsDetail detail;
    detail.positions.groupUS.marketValue = "1000";
    detail.positions.groupUS.holdingProfitLoss = "-5";
    detail.positions.groupUS.todayProfitLoss = "0";
    detail.positions.groupA.currency = "cny";
    detail.positions.groupA.holdingProfitLoss = "7";
    detail.summary.stockMarketValue.USD = "2000";
    detail.summary.holdingProfitLoss.USD = "3";
    detail.summary.todayProfitLoss.USD = "abc";

    const struct
    {
        QSet<QString> markets;
        QString display;
        bool withDetail;
        QString currency;
        QString text1;
        uint8_t trend2;
        uint8_t trend3;
    } cases[] = {
        {{"us"}, {}, true, "USD", "1,000.00", kZRTrendDown, kZRTrendFlat},
        {{"a"}, {}, true, "CNY", "--", kZRTrendUp, kZRTrendFlat},
        {{"hk"}, {}, false, "HKD", "", kZRTrendFlat, kZRTrendFlat},
        {{}, {}, true, "USD", "2,000.00", kZRTrendUp, kZRTrendFlat},
        {{}, " eur ", true, "EUR", "--", kZRTrendFlat, kZRTrendFlat},
        {{}, "JPY", false, "JPY", "", kZRTrendFlat, kZRTrendFlat},
        {{}, {}, false, "HKD", "", kZRTrendFlat, kZRTrendFlat},
    };
    for (const auto &c : cases) {
        const std::optional<ZRAssetsDetail> input = c.withDetail ? std::optional(detail) : std::nullopt;
        const ZRPositionSummaryResult result = zrPositionSummaryOf(input, c.markets, c.display);
        EXPECT_EQ(result.currency, c.currency) << c.display.toStdString();
        EXPECT_EQ(result.summary.text1, c.text1) << c.currency.toStdString();
        EXPECT_EQ(result.summary.trend2, c.trend2) << c.currency.toStdString();
        EXPECT_EQ(result.summary.trend3, c.trend3) << c.currency.toStdString();
    }
    const ZRPositionSummaryResult all = zrPositionSummaryOf(detail, {}, {});
    EXPECT_EQ(all.summary.text2, QStringLiteral("+3.00"));
    EXPECT_EQ(all.summary.text3, QStringLiteral("--"));
    // No amount in any of HKD, USD, CNH: "--" under HKD.
    const ZRPositionSummaryResult none = zrPositionSummaryOf(ZRAssetsDetail{}, {}, {});
    EXPECT_EQ(none.currency, QStringLiteral("HKD"));
    EXPECT_EQ(none.summary.text1, QStringLiteral("--"));
}

TEST(PositionPanelSummary, AmountForCurrencyIsExact)
{
    ZRCurrencyAmounts amounts;
    amounts.HKD = "1";
    amounts.AED = "11";
    amounts.CNH = "2";
    EXPECT_EQ(amountForCurrency(amounts, "HKD"), "1");
    EXPECT_EQ(amountForCurrency(amounts, "AED"), "11");
    EXPECT_EQ(amountForCurrency(amounts, "CNH"), "2");
    for (const char *code : {"hkd", "HKD ", " HKD", "", "CNY", "HK"})
        EXPECT_TRUE(amountForCurrency(amounts, code).empty()) << code;
}

TEST(PositionPanelCard, PresentationLayoutAndBar)
{
    ZRPositionPanelCard card;
    card.resize(992, 672);
    card.show();
    auto *title = card.findChild<ZRPopupTitleBar *>(QStringLiteral("zrPositionPanelTitleBar"));
    auto *scroll = card.findChild<ZROverlayScrollView *>(QStringLiteral("zrPositionPanelScroll"));
    auto *bar = card.findChild<ZRScrollBar *>(QStringLiteral("zrPositionCardHorizontalScroll"));
    ASSERT_TRUE(title && scroll && bar);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(scroll->y(), ZRPositionPanelCard::kTitleBarHeight);
    EXPECT_EQ(scroll->palette().color(QPalette::Window),
              *ZRUiResProvider::instance().color(QStringLiteral("ct-block-prominent")));

    card.setAccountPagePresentation(true);
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(scroll->y(), 0);
    EXPECT_EQ(scroll->palette().color(QPalette::Window),
              *ZRUiResProvider::instance().color(QStringLiteral("ct-block-primary")));

    bar->setRange(0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->height(), 0);
    card.resize(30, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->width(), 0);
    EXPECT_EQ(card.sizeHint(), QSize(992, 672));
}

TEST(PositionPanelCard, NoTradeServiceFailsTheReload)
{
    ZRPositionPanelCard card;
    card.show();
    card.reload();
    EXPECT_EQ(card.view()->rowCount(), 0);
    card.setDisplayCurrency(QStringLiteral(" usd "));
    EXPECT_EQ(card.view()->summaryCurrency(), QStringLiteral("USD"));
}

namespace {

ZRListBase<ZROrder> cardOrderPage(int size, int total, int start = 0)
{
    ZRListBase<ZROrder> page;
    page.start = start;
    page.total = total;
    for (int i = 0; i < size; ++i) {
        ZROrder order;
        order.orderId = std::to_string(start + i + 1);
        order.marketCode = "HK";
        order.stockCode = "00700";
        page.list.push_back(order);
    }
    return page;
}

ZRListBase<ZRHoldPosition> cardHoldingPage(int size)
{
    ZRListBase<ZRHoldPosition> page;
    for (int i = 0; i < size; ++i)
        page.list.push_back(cardHolding("HK", std::to_string(i), "100"));
    page.total = size;
    return page;
}

std::shared_ptr<ZRMessageBody> cardBody(std::optional<uint64_t> p1, std::optional<uint64_t> p2 = std::nullopt)
{
    auto body = std::make_shared<ZRMessageBody>();
    if (p1)
        body->set_p1(*p1);
    if (p2)
        body->set_p2(*p2);
    return body;
}

QList<int> cardStarts(const ZRFakeTradeDataService &fake, const QString &op)
{
    QList<int> starts;
    for (const ZRFakeCall &call : fake.callsOf(op))
        starts.append(call.params.value(QStringLiteral("start")).toInt());
    return starts;
}

} // namespace

TEST(PositionPanelCardLoading, OrderPagingOnTab2)
{
    const struct
    {
        int firstSize;
        int total;
        QList<int> starts;
        int rows;
    } cases[] = {
        {999, 999, {0}, 999},        // a whole first page publishes at once
        {999, 1000, {0, 999}, 1000}, // one more asks from 999
        {10, 5000, {0}, 10},         // a short page ends the paging
    };
    for (const auto &c : cases) {
        ZRFakeTradeDataService fake;
        fake.setOpenOrdersAnswer(cardOrderPage(c.firstSize, c.total));
        fake.setOpenOrdersAnswer(cardOrderPage(1, c.total, 999), 999);
        ZRPositionPanelCard card;
        card.view()->setCurrentTabId(2);
        card.show();
        card.reload();
        ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == c.rows; }, 5000)) << c.total;
        EXPECT_EQ(cardStarts(fake, QStringLiteral("fetchOpenOrders")), c.starts) << c.total;
        EXPECT_TRUE(fake.callsOf(QStringLiteral("fetchAccountOrders")).isEmpty());
    }
}

TEST(PositionPanelCardLoading, StaleRepliesAreDropped)
{
    ZRFakeTradeDataService fake;
    fake.setHoldingsAnswer(cardHoldingPage(3));
    fake.requests().hold({QStringLiteral("fetchHoldings")});
    ZRPositionPanelCard card;
    card.show();
    card.reload();
    card.reload();
    const QList<ZRFakeCall> calls = fake.callsOf(QStringLiteral("fetchHoldings"));
    ASSERT_EQ(calls.size(), 2);
    ASSERT_TRUE(fake.requests().release(calls.at(0).requestId));
    EXPECT_EQ(card.view()->rowCount(), 0); // an older generation
    ASSERT_TRUE(fake.requests().release(calls.at(1).requestId));
    EXPECT_EQ(card.view()->rowCount(), 3);

    card.reload();
    const quint64 hiddenId = fake.callsOf(QStringLiteral("fetchHoldings")).last().requestId;
    fake.setHoldingsAnswer(cardHoldingPage(5));
    card.hide();
    ASSERT_TRUE(fake.requests().release(hiddenId));
    EXPECT_EQ(card.view()->rowCount(), 3); // a hidden card takes no reply
}

TEST(PositionPanelCardLoading, OrderUpdatesAreDebounced)
{
    ZRFakeTradeDataService fake;
    fake.setHoldingsAnswer(cardHoldingPage(2));
    ZRPositionPanelCard card;
    card.show();
    const auto holdingsCalls = [&] { return fake.callsOf(QStringLiteral("fetchHoldings")).size(); };

    for (int i = 0; i < 3; ++i) {
        IZRMessageDispatch::sendSync(kZRMsg_OrderUpdate, cardBody(std::nullopt, 2));
        quietFor(100);
    }
    EXPECT_EQ(holdingsCalls(), 0); // 200 ms after the last one, not before
    ASSERT_TRUE(waitUntil([&] { return holdingsCalls() == 1; }, 5000));
    quietFor(300);
    EXPECT_EQ(holdingsCalls(), 1);

    // A tracking change on tab 1 and any update to a hidden card do nothing.
    IZRMessageDispatch::sendSync(kZRMsg_OrderUpdate, cardBody(std::nullopt, 1));
    card.hide();
    IZRMessageDispatch::sendSync(kZRMsg_OrderUpdate, cardBody(std::nullopt, 2));
    quietFor(300);
    EXPECT_EQ(holdingsCalls(), 1);
}

TEST(PositionPanelCardLoading, SessionLossAndPreferenceChanges)
{
    ZRFakeTradeDataService fake;
    fake.setHoldingsAnswer(cardHoldingPage(4));
    ZRPositionPanelCard card;
    card.show();
    card.reload();
    ASSERT_EQ(card.view()->rowCount(), 4);

    // Preferences other than cost and US valuation leave the rows.
    for (uint64_t which : {0u, 5u, 6u})
        IZRMessageDispatch::sendSync(kZRMsg_TradePrefChanged, cardBody(which));
    EXPECT_EQ(card.view()->rowCount(), 4);

    // A cost change clears a hidden card at once and reloads at the next show.
    card.hide();
    const auto before = fake.callsOf(QStringLiteral("fetchHoldings")).size();
    IZRMessageDispatch::sendSync(kZRMsg_TradePrefChanged, cardBody(1));
    EXPECT_EQ(card.view()->rowCount(), 0);
    card.show();
    ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == 4; }, 5000));
    EXPECT_EQ(fake.callsOf(QStringLiteral("fetchHoldings")).size(), before + 1);

    // A lost trade session clears everything, also while hidden.
    card.hide();
    fake.setTradeSessionAvailable(false);
    IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, cardBody(std::nullopt));
    EXPECT_EQ(card.view()->rowCount(), 0);
}

TEST(PositionPanelCardLoading, ALockedCardShowsTheHoldingsAgain)
{
    ZRFakeTradeDataService fake;
    fake.setHoldingsAnswer(cardHoldingPage(4));
    fake.setTradeSessionAvailable(true);
    ZRPositionPanelCard card;
    card.show();
    card.reload();
    ASSERT_EQ(card.view()->rowCount(), 4);

    // Locked: the session's rows go at once, then the account's holdings come back.
    fake.setTradeSessionAvailable(false);
    IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, cardBody(std::nullopt));
    EXPECT_EQ(card.view()->rowCount(), 0);
    ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == 4; }, 5000)) << "the card stays loading";
}

TEST(PositionPanelCardLoading, TrackingFollowsSessionWhileVisible)
{
    ZRFakeTradeDataService fake;
    ZRFakeTradeOrderService orders;
    fake.setTradeSessionAvailable(true);
    ZRPositionPanelCard card;
    card.show();
    EXPECT_TRUE(orders.isTrackedBy(&card));

    fake.setTradeSessionAvailable(false);
    IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, cardBody(std::nullopt));
    EXPECT_FALSE(orders.isTrackedBy(&card));

    // Unlocked again while the card stayed visible: the reload takes tracking back.
    fake.setTradeSessionAvailable(true);
    IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, cardBody(std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return orders.isTrackedBy(&card); }, 5000));

    card.hide();
    EXPECT_FALSE(orders.isTrackedBy(&card));
}

TEST(PositionPanelCardLoading, AHiddenCardLoadsWhatItMissedAtItsNextShow)
{
    ZRFakeTradeDataService fake;
    fake.setHoldingsAnswer(cardHoldingPage(2));
    fake.setTradeSessionAvailable(true);
    ZRPositionPanelCard card;
    const auto holdingsCalls = [&] { return fake.callsOf(QStringLiteral("fetchHoldings")).size(); };

    // Unlocked while another page showed: the first show loads.
    IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, cardBody(std::nullopt));
    EXPECT_EQ(holdingsCalls(), 0);
    card.show();
    ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == 2; }, 5000));

    // Hidden while a load was on its way: the dropped reply is fetched again.
    fake.requests().hold({QStringLiteral("fetchHoldings")});
    card.reload();
    const quint64 dropped = fake.callsOf(QStringLiteral("fetchHoldings")).last().requestId;
    card.hide();
    fake.setHoldingsAnswer(cardHoldingPage(5));
    ASSERT_TRUE(fake.requests().release(dropped));
    EXPECT_EQ(card.view()->rowCount(), 2);
    fake.requests().answerAtOnce();
    card.show();
    ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == 5; }, 5000));
}
