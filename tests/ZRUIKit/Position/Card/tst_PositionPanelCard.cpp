/*
 * Checks how positions and orders turn into rows of the position panel, and how the card showing
 * them loads, refreshes and acts on them. Some tests call the conversion functions directly on
 * hand-built records; others build a ZRPositionPanelCard over fake services. The card is never
 * handed those fakes, so a test creates them first and the card finds them by itself. A fake
 * answers at once, or holds its requests until the test releases them in a chosen order, while
 * outside events reach the card as synchronous messages. Texts, colours, language and preferences
 * are process-wide and outlast a single test.
 */
#include "common/ZRNumberedTextsEnvironment.h"

#include "ZRStdUI/StdUI/Popup/ZRPopupTitleBar.h"
#include "ZRStdUI/StdUI/ZROverlayScrollView.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Account/ZRCurrencyAmountLookup.h"
#include "ZRUIKit/Position/ZRPositionListWidget.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"
#include "ZRUIKit/Position/ZRPositionPanelRows.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"
#include "ZRUIKit/Position/ZRPositionSearchBox.h"
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/Support/ZRFakeSecuritySearchService.h"
#include "ZRUIKit/Support/ZRFakeTradeDataService.h"
#include "ZRUIKit/Support/ZRFakeTradeOrderService.h"
#include "ZRUIKit/Support/ZRFixedTokenColours.h"
#include "ZRUIKit/Support/ZRTableTopBarTabText.h"
#include "common/ZRTestWait.h"

#include "ZRBizData/Trade/Order/ZROrderSubmitter.h"
#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "ZRStdUI/StdUI/ZRPageTabs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include <gtest/gtest.h>

namespace {

// Gives the whole test program predictable texts. A listed id reads as 文 followed by its number,
// so 60469 becomes 文60469, while 60192 gets a template with a place for the count, because a later
// test reads the number out of the orders tab's title. A test that expects a new numbered text
// needs its id added here.
class PositionCardEnvironment : public zrtest::NumberedTextsEnvironment
{
public:
    PositionCardEnvironment()
        : zrtest::NumberedTextsEnvironment({60469u, 60089u, 60208u, 30136u, 60548u, 60446u, 60447u, 60784u, 60785u, 60429u, 40005u, 60610u, 60611u},
                                           {{60192u, QStringLiteral("Orders(%1)")}})
    {
    }

    void SetUp() override
    {
        zrtest::NumberedTextsEnvironment::SetUp();
        // A fatal failure here keeps googletest from running the tests at all, so none of them
        // compares colours against tokens that did not load.
        ASSERT_TRUE(zrtest::useFixedTokenColours());
    }
};

// Googletest takes ownership of the environment and deletes it, so nothing here may. Environments
// have to be registered before the tests are run, which the initializer of a namespace-scope
// variable achieves; the variable itself is not read, hence maybe_unused.
[[maybe_unused]] ::testing::Environment *const kPositionCardEnvironment =
    ::testing::AddGlobalTestEnvironment(new PositionCardEnvironment);

// Builds a holding with product type 5, one of the two types that make a row tradable. Tests that
// want another type overwrite it afterwards, and the fields not set here keep their defaults.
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
    // An explicit symbol wins over the key built from market and code: the expected key is
    // hk00700x, not hk00700.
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
    // Without a symbol the key is the market's prefix plus the code, so market "a" with 600000
    // gives sh600000. With an empty market there is no prefix and the bare code X1 remains.
    EXPECT_EQ(set.keys, (QList<QString>{"hk00700x", "sh600000", "hk00005", "usAAPL", "X1"}));
    // The us row has product type 0 as well and still carries the flag, so that type alone does
    // not clear it; the row without a market is the one that comes out false.
    EXPECT_EQ(set.securitiesFlags, (QList<bool>{true, true, true, true, false}));
    // The sign of the quantity picks the side: 100 gives 1, -200 gives 2, and both zero and the
    // unreadable "--" give 0.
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
    // This row fails on both counts, quantity "--" and product type 0. The next one has the
    // readable quantity 5, so its type alone makes it not tradable.
    EXPECT_FALSE(set.rows.at(3).tradable);
    EXPECT_FALSE(set.rows.at(4).tradable);
    EXPECT_EQ(set.rows.at(0).cell0, QStringLiteral("文60469"));
}

// Texts that are no usable amount, or amount to zero, must not pick a side or a trend. The same
// text goes into the quantity, both profits and the market value, so each parser meets each case.
TEST(PositionPanelRows, HostileTextsGiveDashesAndFlatTrends)
{
    ZRListBase<ZRHoldPosition> page;
    // "1e308" is the odd one here: it is a finite double, yet far beyond any amount the panel
    // shows, so it is treated like unreadable text and its cell6 is "--". "-0" checks that a minus
    // sign before zero does not count as a loss or a short side.
    for (const char *text : {"--", "", "1e308", "abc", "-0", "0"}) {
        ZRHoldPosition hold = cardHolding("hk", "", text);
        hold.holdingProfitLoss = hold.todayProfitLoss = hold.marketValue = text;
        // A name of 5000 characters rides along in each row; nothing is asserted about its text,
        // just that six rows still come back.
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
    // With an empty code the key is the prefix alone.
    EXPECT_EQ(set.keys.at(0), QStringLiteral("hk"));
}

// The next page is asked for when this one was full, the total reaches past it and the next start
// is still within the bound. From 0 with 999 rows the next start is 999: a total of 1000 leaves
// one row to fetch, a total of 999 leaves none.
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

// Trends follow the sign of the parsed number: an explicit plus and a thousands comma are
// accepted, and zero in any spelling is flat, as is text that is no number.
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
    // The market "a" maps to the Shanghai prefix; the other markets tried here are just put in
    // lower case.
    EXPECT_EQ(zrPositionMarketPrefix("a"), QStringLiteral("sh"));
    EXPECT_EQ(zrPositionMarketPrefix("HK"), QStringLiteral("hk"));
    EXPECT_EQ(zrPositionMarketPrefix("SZ"), QStringLiteral("sz"));
}

// A percent column reads to one place whatever places the gateway sent:
// "+4%" and "-2.2%" never stand beside "+22.29%", on the card or the list.
TEST(PositionPanelRows, PercentFiguresOfAColumnReadToTheSamePlace)
{
    // Digits past the second place are cut, not rounded: 12.3456 reads 12.34, where rounding would
    // give 12.35. A value cut to zero also loses its plus, so 0.004 reads 0.00% in the signed
    // columns too.
    const struct
    {
        const char *sent;
        const char *signedText;
        const char *ratioText;
    } cases[] = {
        {"183", "+183.00%", "183.00%"}, {"-2.2", "-2.20%", "-2.20%"}, {"22.29", "+22.29%", "22.29%"},
        {"4", "+4.00%", "4.00%"},       {"0.004", "0.00%", "0.00%"},  {"12.3456", "+12.34%", "12.34%"},
    };
    ZRListBase<ZRHoldPosition> page;
    for (const auto &c : cases) {
        ZRHoldPosition hold = cardHolding("HK", "00700", "100");
        // One text feeds three fields so that the signed columns, cell7 and cell22, can be
        // compared with the unsigned ratio in cell10. The ratio drops the plus but keeps a minus.
        hold.holdingPlPercentage = hold.todayProfitLossPercentage = hold.positionRatio = c.sent;
        page.list.push_back(hold);
    }
    const ZRPositionRowSet set = zrPositionHoldingRows(page);
    ASSERT_EQ(set.rows.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ZRPositionPanelView::Row &row = set.rows.at(qsizetype(i));
        EXPECT_EQ(row.cell7, QLatin1String(cases[i].signedText)) << cases[i].sent;
        EXPECT_EQ(row.cell22, QLatin1String(cases[i].signedText)) << cases[i].sent;
        EXPECT_EQ(row.cell10, QLatin1String(cases[i].ratioText)) << cases[i].sent;
        const ZRHoldPosition &hold = page.list.at(i);
        // Columns 4 and 5 of the list widget build their text separately under the key "s" and
        // must agree with the card's signed cells.
        EXPECT_EQ(ZRPositionListWidget::cellValue(hold, 4).value(QStringLiteral("s")).toString(),
                  QLatin1String(cases[i].signedText));
        EXPECT_EQ(ZRPositionListWidget::cellValue(hold, 5).value(QStringLiteral("s")).toString(),
                  QLatin1String(cases[i].signedText));
    }
}

// A wealth order reaches the panel in two ways, converted to an ordinary order and turned directly
// into a row, and the two treat the same fields differently.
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
    // The wealth status 6 becomes 100 in the ordinary order's numbering, so the two status fields
    // must not be compared directly.
    EXPECT_EQ(order.orderStatus, 100);
    // The currency applied for wins over the order's own HKD. The conversion keeps it as sent,
    // "usd", while the row below puts it in upper case.
    EXPECT_EQ(order.currency, "usd");
    const ZRPositionPanelView::Row row = zrPositionWealthOrderRow(wealth, false);
    EXPECT_EQ(row.cell12, QStringLiteral("USD"));
    EXPECT_EQ(row.cell3, QStringLiteral("10")); // a sell in status 6 shows what was applied
    EXPECT_EQ(row.cell16, QStringLiteral("2026/12/17 10:00:00"));
    EXPECT_FALSE(row.hasDetail);
    wealth.applyCurrency.clear();
    // Once applyCurrency is empty, this order's result is the text of its currency field.
    EXPECT_EQ(zrAccountOrderDisplayName(wealth), QStringLiteral("HKD"));
}

// With one market chosen the figures come from that market's group of positions; with none they
// come from the summary's amounts in one currency. The test data differs between the two, 1000
// against 2000 in USD, so a figure taken from the wrong source shows.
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

    // The fourth case has no market and no display currency: HKD has no amount, so the choice
    // moves on to USD and its 2000. A display currency that is given is kept even without an
    // amount, after trimming and upper-casing, so " eur " yields EUR with "--".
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
        // No detail at all differs from a detail lacking the amount: the first leaves the text
        // empty, the second shows "--". Both have flat trends.
        const std::optional<ZRAssetsDetail> input = c.withDetail ? std::optional(detail) : std::nullopt;
        const ZRPositionSummaryResult result = zrPositionSummaryOf(input, c.markets, c.display);
        EXPECT_EQ(result.currency, c.currency) << c.display.toStdString();
        EXPECT_EQ(result.summary.text1, c.text1) << c.currency.toStdString();
        EXPECT_EQ(result.summary.trend2, c.trend2) << c.currency.toStdString();
        EXPECT_EQ(result.summary.trend3, c.trend3) << c.currency.toStdString();
    }
    const ZRPositionSummaryResult all = zrPositionSummaryOf(detail, {}, {});
    // Profits carry an explicit plus, and a text that is no number, here "abc", reads "--" instead
    // of zero.
    EXPECT_EQ(all.summary.text2, QStringLiteral("+3.00"));
    EXPECT_EQ(all.summary.text3, QStringLiteral("--"));
    // No amount in any of HKD, USD, CNH: "--" under HKD.
    const ZRPositionSummaryResult none = zrPositionSummaryOf(ZRAssetsDetail{}, {}, {});
    EXPECT_EQ(none.currency, QStringLiteral("HKD"));
    EXPECT_EQ(none.summary.text1, QStringLiteral("--"));
}

// The lookup neither trims nor folds case, so callers have to pass the exact code. CNY finds
// nothing although CNH has an amount, as the two are not treated as aliases.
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

// The card has two looks: its own title bar above the table, or the account page's look without
// one. The children are found by object name, so renaming one in the card stops this test at the
// assertion below.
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

    // The checks follow without running the event loop, so the switch has to hide the bar, move
    // the table to the top and recolour it within this call.
    card.setAccountPagePresentation(true);
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(scroll->y(), 0);
    EXPECT_EQ(scroll->palette().color(QPalette::Window),
              *ZRUiResProvider::instance().color(QStringLiteral("ct-block-primary")));

    bar->setRange(0, 0);
    // Events are run first so that layout work waiting in the queue counts as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->height(), 0);
    // The bar is inset by 16 pixels on each side, as a later test measures. At 30 wide that would
    // leave less than nothing, so the width has to stop at 0.
    card.resize(30, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->width(), 0);
    // The size hint stays at the default size and does not follow the resize to 30 by 300.
    EXPECT_EQ(card.sizeHint(), QSize(992, 672));
}

// No fake is created here, so the reload finds no trade service and has to end without rows. The
// display currency still takes effect without data, trimmed and in upper case.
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

// Size and total are separate so that a page can be one part of a longer list. Ids run on from the
// start: cardOrderPage(1, 1000, 999) holds the single order 1000, which follows the last id of a
// first page of 999.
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

// The codes are the running numbers 0, 1, 2 and so on, which keeps the holdings' keys distinct.
ZRListBase<ZRHoldPosition> cardHoldingPage(int size)
{
    ZRListBase<ZRHoldPosition> page;
    for (int i = 0; i < size; ++i)
        page.list.push_back(cardHolding("HK", std::to_string(i), "100"));
    page.total = size;
    return page;
}

// A parameter given as nullopt is left unset in the body, which is not the same as sending 0; one
// test sends p1 as 0 on purpose.
std::shared_ptr<ZRMessageBody> cardBody(std::optional<uint64_t> p1, std::optional<uint64_t> p2 = std::nullopt)
{
    auto body = std::make_shared<ZRMessageBody>();
    if (p1)
        body->set_p1(*p1);
    if (p2)
        body->set_p2(*p2);
    return body;
}

// The card shown on today's orders and loaded: true once it shows `rows` rows.
bool cardShowsTodaysOrders(ZRPositionPanelCard &card, int rows)
{
    card.resize(1200, 600);
    // The tab is chosen before the card is shown and loaded, so the load is for the orders and not
    // for the holdings of the first tab.
    card.view()->setCurrentTabId(2);
    card.show();
    card.reload();
    return waitUntil([&] { return card.view()->rowCount() == rows; }, 5000);
}

// Lists the start of each request in the order the requests were made. A call without that
// parameter reads as 0.
QList<int> cardStarts(const ZRFakeTradeDataService &fake, const QString &op)
{
    QList<int> starts;
    for (const ZRFakeCall &call : fake.callsOf(op))
        starts.append(call.params.value(QStringLiteral("start")).toInt());
    return starts;
}

} // namespace

// Rows of several pages are published together: the number of rows has to reach the sum over the
// pages, and the recorded starts show which pages were asked for.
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
        // The second page is available in all three cases, so a needless request would be answered
        // and show up as an extra 999 in the starts.
        fake.setOpenOrdersAnswer(cardOrderPage(1, c.total, 999), 999);
        ZRPositionPanelCard card;
        card.view()->setCurrentTabId(2);
        card.show();
        card.reload();
        ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == c.rows; }, 5000)) << c.total;
        EXPECT_EQ(cardStarts(fake, QStringLiteral("fetchOpenOrders")), c.starts) << c.total;
        // Today's orders must come from the open orders alone; the account's order query is not
        // touched on this tab.
        EXPECT_TRUE(fake.callsOf(QStringLiteral("fetchAccountOrders")).isEmpty());
    }
}

namespace {

// What the card's today's-orders tab says.
QString cardOrdersTitle(const ZRPositionPanelCard &card)
{
    return ZRTableTopBarPeer::tabText(*card.view()->topBar(), 2);
}

// A click on the card's tab of that id, as the trader clicks it.
void clickCardTab(ZRPositionPanelCard &card, int id)
{
    auto *tabs = card.view()->topBar()->findChild<ZRPageTabs *>();
    ASSERT_NE(tabs, nullptr);
    // Tab ids count from 1 and the tab rectangles from 0, so id 2 is clicked at rectangle 1. A
    // failing ASSERT in this helper leaves the helper but not the test that called it.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(id - 1).center());
    ASSERT_EQ(card.view()->currentTabId(), id);
}

} // namespace

// The count in the orders tab's title and the rows it titles come from one
// answer: a count asked for while another tab showed, answered before or
// after the tab's own rows and older than they are, never titles them.
TEST(PositionPanelCardLoading, TheOrdersTabCountsTheRowsItShowsWhicheverAnswerComesFirst)
{
    for (const bool countFirst : {false, true}) {
        SCOPED_TRACE(countFirst ? "the count first" : "the rows first");
        ZRFakeTradeDataService fake;
        fake.setHoldingsAnswer(cardHoldingPage(2));
        fake.setOpenOrdersAnswer(cardOrderPage(3, 3));
        // From here on the requests for orders are recorded but stay unanswered until they are
        // released by id, while the holdings are still answered at once.
        fake.requests().hold({QStringLiteral("fetchOpenOrders")});
        ZRPositionPanelCard card;
        card.resize(1200, 600);
        card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
        card.reload();
        ASSERT_EQ(card.view()->rowCount(), 2);
        // Loading the holdings also asks for the orders, just for the number in the other tab's
        // title. That is the request that can go stale.
        const QList<ZRFakeCall> counted = fake.callsOf(QStringLiteral("fetchOpenOrders"));
        ASSERT_EQ(counted.size(), 1) << "the count asked for on the holdings";
        clickCardTab(card, 2);
        const QList<ZRFakeCall> asked = fake.callsOf(QStringLiteral("fetchOpenOrders"));
        ASSERT_EQ(asked.size(), 2) << "the tab's own rows";
        // The answer is replaced right before the release, so that two held requests for the same
        // operation can bring 3 and 4 orders. This relies on the fake reading its answer when it
        // releases a request, not when the request is made.
        const auto answer = [&](quint64 request, int orders) {
            fake.setOpenOrdersAnswer(cardOrderPage(orders, orders));
            ASSERT_TRUE(fake.requests().release(request));
        };
        // Meanwhile a fourth order came in: the tab's rows know it, the older count does not.
        if (countFirst) {
            answer(counted.at(0).requestId, 3);
            answer(asked.at(1).requestId, 4);
        } else {
            answer(asked.at(1).requestId, 4);
            answer(counted.at(0).requestId, 3);
        }
        ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == 4; }, 5000));
        // The queue is drained before the title is read, so that a late change by the older count
        // would be caught.
        QCoreApplication::processEvents();
        EXPECT_EQ(cardOrdersTitle(card).toStdString(), "Orders(4)");
    }
}

// A reply counts only if it belongs to the latest reload and the card is visible when it arrives.
// Otherwise an old answer could overwrite newer rows.
TEST(PositionPanelCardLoading, StaleRepliesAreDropped)
{
    ZRFakeTradeDataService fake;
    fake.setHoldingsAnswer(cardHoldingPage(3));
    fake.requests().hold({QStringLiteral("fetchHoldings")});
    ZRPositionPanelCard card;
    card.show();
    card.reload();
    // The second reload replaces the first while both are still held, so releasing the first
    // delivers an answer nobody waits for any more.
    card.reload();
    const QList<ZRFakeCall> calls = fake.callsOf(QStringLiteral("fetchHoldings"));
    ASSERT_EQ(calls.size(), 2);
    ASSERT_TRUE(fake.requests().release(calls.at(0).requestId));
    EXPECT_EQ(card.view()->rowCount(), 0); // an older generation
    ASSERT_TRUE(fake.requests().release(calls.at(1).requestId));
    EXPECT_EQ(card.view()->rowCount(), 3);

    card.reload();
    const quint64 hiddenId = fake.callsOf(QStringLiteral("fetchHoldings")).last().requestId;
    // Five holdings against the three on show, so that a reply wrongly taken would change the row
    // count.
    fake.setHoldingsAnswer(cardHoldingPage(5));
    card.hide();
    ASSERT_TRUE(fake.requests().release(hiddenId));
    EXPECT_EQ(card.view()->rowCount(), 3); // a hidden card takes no reply
}

// A burst of order updates ends in a single reload, because each update starts the wait again.
TEST(PositionPanelCardLoading, OrderUpdatesAreDebounced)
{
    ZRFakeTradeDataService fake;
    fake.setHoldingsAnswer(cardHoldingPage(2));
    ZRPositionPanelCard card;
    card.show();
    // Showing the card has not loaded anything by itself: the count is still 0 after the burst, so
    // the load counted later comes from the updates.
    const auto holdingsCalls = [&] { return fake.callsOf(QStringLiteral("fetchHoldings")).size(); };

    // The updates go out at about 0, 100 and 200 ms and the check comes at about 300. A wait
    // counted from the first update would have ended at 200; restarted by the third it ends at
    // 400, so no call may be seen yet.
    for (int i = 0; i < 3; ++i) {
        IZRMessageDispatch::sendSync(kZRMsg_OrderUpdate, cardBody(std::nullopt, 2));
        quietFor(100);
    }
    EXPECT_EQ(holdingsCalls(), 0); // 200 ms after the last one, not before
    ASSERT_TRUE(waitUntil([&] { return holdingsCalls() == 1; }, 5000));
    // Another 300 ms is longer than the 200 ms wait, so a second reload left over from the burst
    // would have shown itself.
    quietFor(300);
    EXPECT_EQ(holdingsCalls(), 1);

    // A tracking change on tab 1 and any update to a hidden card do nothing.
    IZRMessageDispatch::sendSync(kZRMsg_OrderUpdate, cardBody(std::nullopt, 1));
    card.hide();
    IZRMessageDispatch::sendSync(kZRMsg_OrderUpdate, cardBody(std::nullopt, 2));
    quietFor(300);
    EXPECT_EQ(holdingsCalls(), 1);
}

// Clearing and reloading are separate steps: a hidden card drops rows that no longer hold at once
// but leaves the fetch until it is seen.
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
    // Counted after the card is hidden, so that the difference below holds just the fetch made by
    // the next show and none made on the message itself.
    const auto before = fake.callsOf(QStringLiteral("fetchHoldings")).size();
    IZRMessageDispatch::sendSync(kZRMsg_TradePrefChanged, cardBody(1));
    EXPECT_EQ(card.view()->rowCount(), 0);
    card.show();
    ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == 4; }, 5000));
    EXPECT_EQ(fake.callsOf(QStringLiteral("fetchHoldings")).size(), before + 1);

    // A lost trade session clears everything, also while hidden.
    card.hide();
    // The message body is empty and does not say whether a session exists, so the fake's state has
    // to change before the message is sent.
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
    // The fake answers at once, so an empty table here also shows that the new load starts after
    // the message has been handled and not within it. Otherwise the four rows would already be
    // back.
    EXPECT_EQ(card.view()->rowCount(), 0);
    ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == 4; }, 5000)) << "the card stays loading";
}

// The card is registered with the order service as a tracker while it is visible and a trade
// session exists; losing either ends the tracking.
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
    // Tracking returns with the reload, which comes after the message has been handled, hence the
    // wait here and none after the lock above.
    ASSERT_TRUE(waitUntil([&] { return orders.isTrackedBy(&card); }, 5000));

    card.hide();
    EXPECT_FALSE(orders.isTrackedBy(&card));
}

// A hidden card remembers that it owes a load, whether the cause came while it was hidden or its
// own request was cut off by hiding.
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
    // A different number of rows tells the dropped reply from the old rows, and the later refetch
    // from both.
    fake.setHoldingsAnswer(cardHoldingPage(5));
    ASSERT_TRUE(fake.requests().release(dropped));
    EXPECT_EQ(card.view()->rowCount(), 2);
    // Holding has to end before the card is shown again, or the new request would be held as well
    // and the wait below would run out.
    fake.requests().answerAtOnce();
    card.show();
    ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == 5; }, 5000));
}

namespace {

// One value sets both gateway flags, so that a test can put them at odds with what the service
// decides. Status 20 is one in which an order can still be cancelled and modified.
ZROrder cardActionOrder(const std::string &id, const std::string &market, const std::string &code, int productType,
                        int serverFlags)
{
    ZROrder order;
    order.orderId = id;
    order.marketCode = market;
    order.stockCode = code;
    order.productType = productType;
    order.orderType = 3;
    order.orderStatus = 20;
    order.canCancel = serverFlags;
    order.canModify = serverFlags;
    return order;
}

QList<ZRSvgWidget *> cardShownIcons(const ZRPositionPanelCard &card, const char *name)
{
    QList<ZRSvgWidget *> shown;
    // Icons that exist but are hidden are left out. Visibility is taken relative to the view, so
    // the result does not depend on whether the window itself is on screen.
    for (ZRSvgWidget *icon : card.view()->findChildren<ZRSvgWidget *>(QLatin1String(name)))
        if (icon->isVisibleTo(card.view()))
            shown.append(icon);
    return shown;
}

} // namespace

// A row offers cancel and modify exactly when its action would run them: the
// trade order service decides, never the gateway's own flags.
TEST(PositionPanelRows, OrderActionsFollowWhatTheActionAllows)
{
    // The flags are mostly set against the expected result: the first order has none and offers
    // both actions, while the refused, A-share, wealth and history orders have them and offer
    // neither.
    const struct
    {
        const char *name;
        ZROrder order;
        bool history;
        bool cancel;
        bool modify;
    } cases[] = {
        {"hong kong, no gateway flags", cardActionOrder("1", "HK", "00700", 5, 0), false, true, true},
        {"us", cardActionOrder("2", "US", "AAPL", 6, 1), false, true, true},
        {"refused by the service", cardActionOrder("3", "HK", "00005", 5, 1), false, false, false},
        {"a-share with gateway flags", cardActionOrder("4", "SH", "600519", 7, 1), false, false, false},
        {"wealth", cardActionOrder("5", "", "F001", 3, 1), false, false, false},
        {"history", cardActionOrder("6", "HK", "00700", 5, 1), true, false, false},
    };
    {
        // This has to run before the fake below is created. The row function takes no service as
        // an argument and looks one up, so from the fake's construction on there is one to find.
        const ZRPositionPanelView::Row row = zrPositionOrderRow(cases[0].order, false);
        EXPECT_FALSE(row.canCancel) << "no trade order service: no action";
        EXPECT_FALSE(row.canModify);
    }
    ZRFakeTradeOrderService service;
    service.setNotCancellable({"3"});
    service.setNotModifiable({"3"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ZRPositionPanelView::Row row = zrPositionOrderRow(c.order, c.history);
        EXPECT_EQ(row.canCancel, c.cancel);
        EXPECT_EQ(row.canModify, c.modify);
        // The function asks about the order alone and does not know it is shown as history. The
        // history order is therefore cancellable here although its row offers no action.
        EXPECT_EQ(zrPositionOrderCancellable(c.order), c.cancel || c.history);
    }
}

// On the orders tab the A-share row shows no cancel icon; the Hong Kong row's
// icon, clicked, cancels, and a cancellation without a verdict is told as
// such and the rows are read again at once.
TEST(PositionPanelCardActions, CancelIconsAndAnUnknownCancellation)
{
    ZRFakeTradeDataService fake;
    fake.setTradeSessionAvailable(true);
    ZRFakeTradeOrderService orders;
    // With the confirmation off, the click below leads straight to the cancel call and no dialog
    // stands in between.
    ZRTradePreferences::setCancelConfirmEnabled(false);
    ZRListBase<ZROrder> page;
    // The flags are the reverse of the outcome: the A-share order has them and must offer nothing,
    // the Hong Kong order lacks them and must offer both actions.
    page.list = {cardActionOrder("41", "SH", "600519", 7, 1), cardActionOrder("42", "HK", "00700", 5, 0)};
    page.total = 2;
    fake.setOpenOrdersAnswer(page);
    ZRPositionPanelCard card;
    ASSERT_TRUE(cardShowsTodaysOrders(card, 2));
    const QList<ZRPositionPanelView::Row> &rows = card.view()->rows();
    // The order of the rows is not assumed. The Hong Kong row is found by its code and, as there
    // are exactly two rows, the other one is at 1 - hk.
    const int hk = rows.at(0).cell1 == QStringLiteral("00700") ? 0 : 1;
    EXPECT_FALSE(rows.at(1 - hk).canCancel);
    EXPECT_FALSE(rows.at(1 - hk).canModify);
    EXPECT_TRUE(rows.at(hk).canCancel);
    const QList<ZRSvgWidget *> icons = cardShownIcons(card, "zrPositionOrderCancel");
    ASSERT_EQ(icons.size(), 1);
    EXPECT_EQ(cardShownIcons(card, "zrPositionOrderModify").size(), 1);

    ZROrderSubmitResult unknown;
    unknown.status = EnZROrderSubmitStatus::ResultUnknown;
    unknown.message = "撤单结果未知";
    // The result has to be queued before the click, because the cancel call that the click
    // triggers takes it from there.
    orders.queueWriteResult(unknown);
    const qsizetype readsBefore = fake.callsOf(QStringLiteral("fetchOpenOrders")).size();
    // The click goes to the view at the icon's centre. An icon's geometry is given in its parent's
    // coordinates, so the point is right as long as the icons sit directly in the view.
    QTest::mouseClick(card.view(), Qt::LeftButton, {}, icons.first()->geometry().center());
    QCoreApplication::processEvents();
    const QList<ZRFakeTradeOrderService::Call> cancels = orders.callsOf(QStringLiteral("cancel"));
    ASSERT_EQ(cancels.size(), 1);
    EXPECT_EQ(cancels.first().order.orderId, "42");
    auto *popup = card.findChild<CZRNotificationPopup *>(QStringLiteral("zrPositionCancelResult"));
    ASSERT_TRUE(popup);
    // The popup shows the client's own numbered texts for heading and message, not the message
    // that came with the result.
    EXPECT_EQ(popup->headingLabel()->text(), IZRLang::tr(60784));
    EXPECT_EQ(popup->messageLabel()->text(), IZRLang::tr(60785));
    EXPECT_GT(fake.callsOf(QStringLiteral("fetchOpenOrders")).size(), readsBefore) << "read again at once";
    popup->close();

    // The data layer's notice of a write of unknown result reloads at once, not after the debounce.
    const qsizetype readsAfter = fake.callsOf(QStringLiteral("fetchOpenOrders")).size();
    // The count is read straight after the send without any wait, so a reload put off by the usual
    // 200 ms would fail here.
    IZRMessageDispatch::sendSync(kZRMsg_OrderUpdate, cardBody(std::nullopt, ZROrderSubmitter::kOrderUpdateResultUnknown));
    EXPECT_GT(fake.callsOf(QStringLiteral("fetchOpenOrders")).size(), readsAfter);
}

// With the real order service, a row being cancelled or modified, or a final
// one, offers neither action though the gateway's flags allow both; every row
// offers what the order list offers for the same order.
TEST(PositionPanelCardActions, RowsOfferWhatTheOrderListOffers)
{
    ZRFakeTradeDataService fake;
    fake.setTradeSessionAvailable(true);
    ZRTradeOrderService service(nullptr);
    const struct
    {
        const char *id;
        int status;
        bool modify;
        bool cancel;
    } cases[] = {
        {"61", 20, true, true},   {"62", 22, false, false}, {"63", 23, false, false},
        {"64", 50, false, false}, {"65", 70, false, false},
    };
    ZRListBase<ZROrder> page;
    for (const auto &c : cases) {
        ZROrder order = cardActionOrder(c.id, "HK", "00700", 5, 1);
        order.orderStatus = c.status;
        // Together with the flags set by the helper this makes all five orders look open and
        // changeable to the gateway. They differ in status alone, so the status has to be what
        // rules an action out.
        order.isOpenOrder = 1;
        order.hasCanCancel = true;
        order.hasCanModify = true;
        page.list.push_back(order);
    }
    page.total = int(page.list.size());
    fake.setOpenOrdersAnswer(page);
    ZRPositionPanelCard card;
    ASSERT_TRUE(cardShowsTodaysOrders(card, int(page.list.size())));
    int modifiable = 0;
    int cancellable = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        const auto order = std::find_if(page.list.begin(), page.list.end(),
                                        [&](const ZROrder &o) { return o.orderId == c.id; });
        // In the list of actions 0 stands for modify and 1 for cancel.
        const QList<int> listed = zrOrderListActions(*order);
        EXPECT_EQ(listed.contains(0), c.modify);
        EXPECT_EQ(listed.contains(1), c.cancel);
        EXPECT_EQ(zrPositionOrderModifiable(*order), c.modify);
        EXPECT_EQ(zrPositionOrderCancellable(*order), c.cancel);
        modifiable += c.modify ? 1 : 0;
        cancellable += c.cancel ? 1 : 0;
    }
    // The card's rows are compared by totals, so their order does not matter; with this table each
    // total is 1, from order 61.
    int rowsModifiable = 0;
    int rowsCancellable = 0;
    for (const ZRPositionPanelView::Row &row : card.view()->rows()) {
        rowsModifiable += row.canModify ? 1 : 0;
        rowsCancellable += row.canCancel ? 1 : 0;
    }
    EXPECT_EQ(rowsModifiable, modifiable);
    EXPECT_EQ(rowsCancellable, cancellable);
    EXPECT_EQ(cardShownIcons(card, "zrPositionOrderModify").size(), modifiable);
    EXPECT_EQ(cardShownIcons(card, "zrPositionOrderCancel").size(), cancellable);
}

// An order's price and average fill read in the card as in the order list:
// the one amount form, whatever the gateway's digits.
TEST(PositionPanelCardRows, OrderPricesReadAsInTheOrderList)
{
    // Prices are filled up to two places but longer ones keep their digits: 125.4 reads 125.40,
    // 252.510 reads 252.51 and 0.455 stays. An order of type 2 shows no price of its own, just
    // "--", while its average fill still reads 30.00.
    const struct
    {
        const char *market;
        int type;
        const char *price;
        const char *shown;
        const char *filled; // the card's "filled@average"
    } cases[] = {
        {"HK", 3, "125.4", "125.40", "100@125.40"},
        {"HK", 3, "252.510", "252.51", "100@252.51"},
        {"HK", 3, "0.455", "0.455", "100@0.455"},
        {"US", 3, "0.1234", "0.1234", "100@0.1234"},
        {"HK", 2, "30", "--", "100@30.00"},
    };
    ZRFakeTradeDataService fake;
    ZRListBase<ZROrder> page;
    for (const auto &c : cases) {
        // The ids run from 70 to 74, taken from the number of orders already in the page, so no
        // two orders share one.
        ZROrder order = cardActionOrder(std::to_string(page.list.size() + 70), c.market, "00700", 5, 0);
        order.orderType = c.type;
        order.price = c.price;
        order.quantity = "200";
        order.filledQuantity = "100";
        order.filledPrice = c.price;
        page.list.push_back(order);
    }
    page.total = int(page.list.size());
    fake.setOpenOrdersAnswer(page);
    ZRPositionPanelCard card;
    ASSERT_TRUE(cardShowsTodaysOrders(card, int(page.list.size())));
    // The cells are gathered first and then searched, because the card may show the orders in
    // another sequence than the page has them.
    QStringList shown;
    QStringList filled;
    for (const ZRPositionPanelView::Row &row : card.view()->rows()) {
        shown.append(row.cell4);
        filled.append(row.cell15);
    }
    for (size_t i = 0; i < page.list.size(); ++i) {
        SCOPED_TRACE(cases[i].price);
        // Column 3 of the order list holds the price under the key "p". It is checked against the
        // table first, so the card is then compared with a value known to be right.
        const QString listed = zrOrderListCellValue(page.list[i], 3).value(QStringLiteral("p")).toString();
        EXPECT_EQ(listed, QString::fromLatin1(cases[i].shown));
        EXPECT_TRUE(shown.contains(listed)) << shown.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(filled.contains(QLatin1String(cases[i].filled))) << filled.join(QLatin1Char(' ')).toStdString();
    }
}

// A new summary that changes a holding's ratio or profit re-filters the shown
// rows so their cells follow it; an unchanged one leaves the rows alone.
TEST(PositionPanelCardLoading, ANewSummaryRefreshesTheRatioAndProfitCells)
{
    ZRFakeTradeDataService fake;
    ZRListBase<ZRHoldPosition> holdings = cardHoldingPage(1);
    holdings.list.front().stockCode = "00700";
    // The holding brings neither a profit percentage nor a ratio, so what the cells show has to
    // come from the summary's entry for the same market and code.
    holdings.list.front().holdingPlPercentage.clear();
    fake.setHoldingsAnswer(holdings);
    const auto summaryWith = [](const std::string &ratio) {
        ZRAssetsDetail detail;
        ZRHoldPosition held = cardHolding("HK", "00700", "100");
        held.positionRatio = ratio;
        held.holdingPlPercentage = ratio;
        detail.positions.groupHK.holdings.push_back(held);
        return detail;
    };
    fake.setAssetsDetailAnswer(summaryWith("12.5"));
    ZRPositionPanelCard card;
    card.show();
    card.reload();
    // The rows can be there before the ratio, so the wait is for both. The row count is tested
    // first, which keeps at(0) from being reached on an empty table.
    ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == 1 && !card.view()->rows().at(0).cell10.isEmpty(); },
                          5000));
    const QString first = card.view()->rows().at(0).cell10;

    // The rows are published before the new summary comes.
    fake.setAssetsDetailAnswer(summaryWith("30"));
    // Just the summary is held back; the holdings are answered at once, which puts the new rows
    // ahead of the new summary.
    fake.requests().hold({QStringLiteral("fetchAssetsDetail")});
    const qsizetype holdingsBefore = fake.callsOf(QStringLiteral("fetchHoldings")).size();
    card.reload();
    ASSERT_TRUE(waitUntil([&] { return fake.callsOf(QStringLiteral("fetchHoldings")).size() > holdingsBefore; }, 5000));
    QCoreApplication::processEvents();
    // The freshly published row still shows the ratio of the earlier summary instead of going
    // blank until the new one arrives.
    EXPECT_EQ(card.view()->rows().at(0).cell10, first);
    // Exactly one held request also shows that the reload asked for the summary once.
    EXPECT_EQ(fake.requests().releaseAll(), 1);
    ASSERT_TRUE(waitUntil([&] { return card.view()->rows().at(0).cell10 != first; }, 5000))
        << "the new summary's ratio";
}

// As the trade page holds it: laid out before its first show, then shown
// with more columns than fit. The sideways bar spans the table under it.
TEST(PositionPanelCardLoading, TheSidewaysBarSpansTheCardLaidOutBeforeItShows)
{
    ZRFakeTradeDataService fake;
    fake.setHoldingsAnswer(cardHoldingPage(30));
    QWidget host;
    host.resize(900, 500);
    // The host window is the parent and deletes the card, so the test must not.
    auto *card = new ZRPositionPanelCard(&host);
    card->setAccountPagePresentation(true);
    card->setGeometry(0, 0, 836, 470);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    card->reload();
    ASSERT_TRUE(waitUntil([&] { return card->view()->rowCount() == 30; }, 5000));
    auto *bar = card->findChild<ZRScrollBar *>(QStringLiteral("zrPositionCardHorizontalScroll"));
    auto *scroll = card->findChild<ZROverlayScrollView *>(QStringLiteral("zrPositionPanelScroll"));
    ASSERT_TRUE(bar && scroll);
    // The columns have to need more than the card's 836 pixels, or the bar would have no range and
    // the checks below would prove nothing.
    ASSERT_GT(card->view()->requiredWidth(), card->width());
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0 && bar->height() > 0; }, 5000));
    EXPECT_TRUE(bar->isVisible());
    // The bar starts where the table ends and leaves 16 pixels free on both sides, hence the 32
    // taken off the viewport's width.
    EXPECT_EQ(bar->geometry(), QRect(16, scroll->height(), scroll->viewport()->width() - 32, bar->height()));
    // QRect::bottom() is the last row of pixels inside the rectangle, which is why it is compared
    // with height minus 1.
    EXPECT_LE(bar->geometry().bottom(), card->height() - 1);

    card->resize(700, 470);
    // Read without running the event loop, so the bar has to follow a resize within the resize
    // itself.
    EXPECT_EQ(bar->width(), scroll->viewport()->width() - 32);
}

// Rows that come after the card settled need the bar: it takes its height
// under the table without a resize, and gives it back when nothing scrolls.
TEST(PositionPanelCardLoading, TheSidewaysBarComesAndGoesWithTheRows)
{
    ZRFakeTradeDataService fake;
    fake.setHoldingsAnswer(cardHoldingPage(0));
    ZRPositionPanelCard card;
    card.setAccountPagePresentation(true);
    card.resize(836, 470);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    card.view()->setCurrentTabId(3); // no columns: nothing to scroll
    card.reload();
    QCoreApplication::processEvents();
    auto *bar = card.findChild<ZRScrollBar *>(QStringLiteral("zrPositionCardHorizontalScroll"));
    auto *scroll = card.findChild<ZROverlayScrollView *>(QStringLiteral("zrPositionPanelScroll"));
    ASSERT_TRUE(bar && scroll);
    ASSERT_EQ(bar->maximum(), 0);
    // Without anything to scroll the bar takes no height and the table fills the card.
    EXPECT_EQ(scroll->height(), card.height());

    fake.setHoldingsAnswer(cardHoldingPage(30));
    card.view()->setCurrentTabId(1);
    card.reload();
    ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == 30; }, 5000));
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_TRUE(waitUntil([&] { return bar->height() > 0; }, 2000));
    EXPECT_TRUE(bar->isVisible());
    // Table and bar share the card's height exactly, with no gap and no overlap.
    EXPECT_EQ(scroll->height() + bar->height(), card.height());
    EXPECT_EQ(bar->width(), scroll->viewport()->width() - 32);

    card.view()->setCurrentTabId(3);
    card.reload();
    // Switching to the tab without columns gives the height back after a moment, so this is waited
    // for before the table's height is read.
    ASSERT_TRUE(waitUntil([&] { return bar->height() == 0; }, 2000));
    EXPECT_EQ(scroll->height(), card.height());
}

// A failed first load of today's orders offers a retry; the click loads
// the tab again and shows its orders.
TEST(PositionPanelCardLoading, AFailedLoadRetriesOnTheButton)
{
    ZRFakeTradeDataService fake;
    fake.setOpenOrdersAnswer(cardOrderPage(3, 3));
    // The load is made to fail although three orders are ready, so the retry has something to show
    // once the failure is lifted.
    fake.requests().setFailing(QStringLiteral("fetchOpenOrders"));
    ZRPositionPanelCard card;
    card.resize(992, 672);
    card.view()->setCurrentTabId(2);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    card.reload();
    auto *empty = card.view()->findChild<ZREmptyState *>();
    ASSERT_NE(empty, nullptr);
    // The button is looked up afresh on each try and tested for null first, because it need not
    // exist until the failed state is shown.
    ASSERT_TRUE(waitUntil([&] { return empty->isVisible() && empty->actionButton()
                                       && empty->actionButton()->isVisible(); }, 5000));
    EXPECT_EQ(card.view()->rowCount(), 0);

    // The failure has to be lifted before the click, or the retry would fail like the first load.
    fake.requests().setFailing(QStringLiteral("fetchOpenOrders"), false);
    const qsizetype before = fake.callsOf(QStringLiteral("fetchOpenOrders")).size();
    QTest::mouseClick(empty->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == 3; }, 5000));
    EXPECT_GT(fake.callsOf(QStringLiteral("fetchOpenOrders")).size(), before);
    EXPECT_FALSE(empty->isVisible());
}

// Today's orders name a security as the quote page does, in the client's
// language once the directory answers, and give their times by the lists'
// one rule, with the zone's label for New York and the mainland.
TEST(PositionPanelCardLoading, OrderRowsGoByTheClientsNamesAndTheListsTimes)
{
    ZRFakeSecuritySearchService search;
    const ZRSecurityRecord apple = ZRFakeSecuritySearchService::named(
        QStringLiteral("us"), QStringLiteral("AAPL"), QStringLiteral("苹果"), QStringLiteral("蘋果"), QStringLiteral("Apple"));
    // The record is the answer for the query AAPL alone. The empty result set next answers the
    // other queries, so the directory knows nothing about the other two securities and they keep
    // the names from their orders.
    search.setResult({apple}, QStringLiteral("AAPL"));
    search.setResult({});
    ZRFakeTradeDataService fake;
    const struct
    {
        const char *market, *code, *name, *time, *zone;
    } orders[] = {
        {"US", "AAPL", "Apple", "2026-12-28 09:31:05", "EST"},
        {"SH", "600519", "贵州茅台", "2026-12-28 10:02:00", "CST"},
        {"HK", "00700", "Tencent", "2026-12-28 10:15:00", "HKT"},
    };
    ZRListBase<ZROrder> page = cardOrderPage(3, 3);
    for (size_t i = 0; i < page.list.size(); ++i) {
        page.list[i].marketCode = orders[i].market;
        page.list[i].stockCode = orders[i].code;
        page.list[i].name = orders[i].name;
        page.list[i].submittedTime = orders[i].time;
        page.list[i].timeZone = orders[i].zone;
    }
    fake.setOpenOrdersAnswer(page);
    ZRPositionPanelCard card;
    ASSERT_TRUE(cardShowsTodaysOrders(card, 3));
    // Returns a pointer into the view's current rows, so it is looked up anew for each check
    // instead of being kept, as the rows can be replaced when a name arrives.
    const auto rowOf = [&](const QString &code) -> const ZRPositionPanelView::Row * {
        for (const ZRPositionPanelView::Row &row : card.view()->rows())
            if (row.cell1 == code)
                return &row;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return rowOf(QStringLiteral("AAPL")) && rowOf(QStringLiteral("AAPL"))->cell2 == QStringLiteral("苹果"); },
                          5000))
        << rowOf(QStringLiteral("AAPL"))->cell2.toStdString();
    EXPECT_EQ(rowOf(QStringLiteral("00700"))->cell2, QStringLiteral("Tencent")) << "unknown to the directory";
    EXPECT_EQ(rowOf(QStringLiteral("600519"))->cell2, QStringLiteral("贵州茅台"));

    // The zone picks the label after the time: EST appends text 60611, CST text 60610 and HKT
    // nothing. The time itself is not converted; its date just changes from dashes to slashes.
    EXPECT_EQ(rowOf(QStringLiteral("AAPL"))->cell16, QStringLiteral("2026/12/28 09:31:05 文60611"));
    EXPECT_EQ(rowOf(QStringLiteral("600519"))->cell16, QStringLiteral("2026/12/28 10:02:00 文60610"));
    EXPECT_EQ(rowOf(QStringLiteral("00700"))->cell16, QStringLiteral("2026/12/28 10:15:00"));
    // The same cells are checked against the function that writes the lists' times, so card and
    // lists cannot drift apart unnoticed.
    for (const ZROrder &order : page.list)
        EXPECT_EQ(rowOf(QString::fromStdString(order.stockCode))->cell16, zrOrderSubmittedTimeText(order, true))
            << order.stockCode;
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
}

// A language switch names the holdings as the new language does; a security
// the directory has no name for in it keeps the gateway's.
TEST(PositionPanelCardLoading, HoldingsTakeTheNewLanguagesNames)
{
    ZRFakeSecuritySearchService search;
    search.setResult({ZRFakeSecuritySearchService::named(QStringLiteral("hk"), QStringLiteral("00700"),
                                                         QStringLiteral("腾讯控股"), QStringLiteral("騰訊控股"),
                                                         QStringLiteral("Tencent"))},
                     QStringLiteral("00700"));
    // The last name, the English one, is left empty on purpose so that this security has a name in
    // Chinese but none in English.
    search.setResult({ZRFakeSecuritySearchService::named(QStringLiteral("hk"), QStringLiteral("09988"),
                                                         QStringLiteral("阿里巴巴"), QStringLiteral("阿里巴巴"), QString())},
                     QStringLiteral("09988"));
    ZRFakeTradeDataService fake;
    ZRListBase<ZRHoldPosition> page;
    for (const auto &[code, name] : {std::pair{"00700", "TENCENT GW"}, {"09988", "BABA GW"}}) {
        ZRHoldPosition hold = cardHolding("HK", code, "100");
        // The gateway's names end in GW and match no name in the directory, so the shown text
        // tells where it came from.
        hold.name = name;
        page.list.push_back(hold);
    }
    page.total = 2;
    fake.setHoldingsAnswer(page);
    fake.setTradeSessionAvailable(true);
    IZRLang::switchLanguage(kZRLangZhCn);
    ZRPositionPanelCard card;
    card.show();
    card.reload();
    const auto nameOf = [&](const char *code) {
        for (const ZRPositionPanelView::Row &row : card.view()->rows())
            if (row.cell1 == QLatin1String(code))
                return row.cell2;
        return QString();
    };
    ASSERT_TRUE(waitUntil([&] { return nameOf("00700") == QStringLiteral("腾讯控股")
                                       && nameOf("09988") == QStringLiteral("阿里巴巴"); }, 5000))
        << nameOf("00700").toStdString();

    IZRLang::switchLanguage(kZRLangEn);
    // Read directly after the switch without waiting: the names in the new language have to come
    // from what was already looked up, not from another search.
    EXPECT_EQ(nameOf("00700"), QStringLiteral("Tencent"));
    EXPECT_EQ(nameOf("09988"), QStringLiteral("BABA GW")) << "no English name: the gateway's";
    // Going back restores the Chinese name and also leaves the process in the language this test
    // started with.
    IZRLang::switchLanguage(kZRLangZhCn);
    EXPECT_EQ(nameOf("00700"), QStringLiteral("腾讯控股"));
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
}

namespace {

bool cardSuggestionsShown(const ZRPositionPanelCard &card)
{
    // The popups are searched as descendants of the view, which finds them in the object tree even
    // when they are separate windows.
    const QList<ZROrderSecuritySearchPopup *> popups = card.view()->findChildren<ZROrderSecuritySearchPopup *>();
    return std::any_of(popups.cbegin(), popups.cend(), [](const ZROrderSecuritySearchPopup *p) { return p->isVisible(); });
}

} // namespace

// The suggestions belong to the text typed in the search box: when the box
// is emptied by keys, or the card puts its own text back as a skin or a
// language change retranslates it, they close instead of staying over the
// summary.
TEST(PositionPanelCardSearch, SuggestionsCloseWithTheTextTheyWereFor)
{
    ZRFakeTradeDataService fake;
    ZRListBase<ZRHoldPosition> page;
    // Both codes contain the digit 0, the text typed below.
    for (const char *code : {"00700", "00005"})
        page.list.push_back(cardHolding("HK", code, "100"));
    page.total = 2;
    fake.setHoldingsAnswer(page);
    fake.setTradeSessionAvailable(true);
    ZRPositionPanelCard card;
    card.resize(992, 600);
    card.show();
    card.reload();
    ASSERT_TRUE(waitUntil([&] { return card.view()->rowCount() == 2; }, 5000));
    auto *edit = card.view()->findChild<ZRPositionSearchBox *>()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);

    const std::pair<const char *, std::function<void()>> cases[] = {
        {"keys empty the box", [&] { QTest::keyClick(edit, Qt::Key_Backspace); }},
        {"the skin changes",
         [&] {
             QEvent styleChange(QEvent::StyleChange);
             // sendEvent delivers at once and leaves ownership with the caller, so an event on the
             // stack will do and its effect can be checked straight after.
             QApplication::sendEvent(&card, &styleChange);
         }},
        {"the language changes",
         [&] {
             // Two switches make sure that the language really changes and still ends on
             // Simplified Chinese for the next round.
             IZRLang::switchLanguage(kZRLangEn);
             IZRLang::switchLanguage(kZRLangZhCn);
         }},
    };
    for (const auto &[what, change] : cases) {
        edit->setFocus();
        // Each round starts from an empty box, which the end of the round before has checked.
        QTest::keyClicks(edit, QStringLiteral("0"));
        // The suggestions have to be open before the change, or finding them closed afterwards
        // would prove nothing.
        ASSERT_TRUE(waitUntil([&] { return cardSuggestionsShown(card); }, 5000)) << what;
        change();
        // No wait here: the text has to be gone and the popup closed by the time the change
        // returns.
        EXPECT_TRUE(edit->text().isEmpty()) << what;
        EXPECT_FALSE(cardSuggestionsShown(card)) << what;
    }
}
