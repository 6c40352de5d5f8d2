// The ticket's small rules, as tables: code prefixes, quote price texts,
// currencies, funds figures, the commission-free tag, accounts and order
// types, and the prices the private record derives from a quote and a book.
#include "ZROrderPanelFixture.h"

#include "ZRBizData/Trade/Model/ZRNoloadCoupon.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

#include <limits>

namespace zrtest {
namespace {

// Tests the ticket's rules as plain functions, mostly by tables of input and expected text. The
// first tests need no fixture; the later ones use fakes, because some rules look up the user's
// accounts or the market status by themselves. The last two fill a ZROrderPanelState with a quote
// and a book and check the price it follows and the hint on how far a typed price is from the
// latest. Many rows are edge cases: empty or malformed text, extreme powers, closed accounts and
// prices between ticks.
TEST(OrderPanelCodes, MarketPrefixTables)
{
    // Spaces and letter case do not matter. The single "a" counts as a market only with a digit
    // after it, so "a600000" has one while "ab12" and "a" have none.
    const std::pair<const char *, const char *> markets[] = {
        {"HK00700", "hk"}, {"  usAAPL ", "us"}, {"a600000", "a"}, {"ab12", ""},   {"cn000001", "cn"},
        {"", ""},          {"SZ000001", "sz"},  {"bj830799", "bj"}, {"A6", "a"},  {"a", ""},
    };
    for (const auto &[code, market] : markets)
        EXPECT_EQ(zrCodeMarket(QLatin1String(code)), QLatin1String(market)) << code;

    // Having a market does not mean that the prefix is cut: "A6" belongs to "a" but is shown
    // whole. A bare "hk" also stays, so that the shown code does not end up empty.
    const std::pair<const char *, const char *> stripped[] = {
        {"hk00700", "00700"}, {"SZ000001", "000001"}, {"a600000", "600000"}, {"hk", "hk"},
        {"abc", "abc"},       {" usAAPL ", "AAPL"},   {"A6", "A6"},          {"", ""},
    };
    for (const auto &[code, shown] : stripped)
        EXPECT_EQ(zrStripMarketPrefix(QLatin1String(code)), QLatin1String(shown)) << code;
}

TEST(OrderPanelPrices, ScaledPriceTextPlacesThePointByTheRealPower)
{
    struct Case
    {
        qint64 scaled;
        int power;
        const char *text;
    };
    // Decimals after the fifth are cut, not rounded: 123456 at power 6 is 0.123456 and reads
    // "0.12345". A negative power multiplies, so 123 at -1 is 1230, and a product too large for 64
    // bits, such as 1 at -19, gives an empty text. A negative value cut down to zero loses its
    // sign, and the smallest qint64 must print even though it has no positive counterpart.
    const Case cases[] = {
        {385200, 3, "385.200"},       {38520, 2, "385.20"},         {12345678901, 8, "123.45678"},
        {123, -1, "1230"},            {5, -3, "5000"},              {0, 3, "0.000"},
        {7, 3, "0.007"},              {7, 9, "0.00000"},            {123456, 6, "0.12345"},
        {-2500, 3, "-2.500"},         {-1, 9, "0.00000"},           {42, 0, "42"},
        {1, 2147483647, "0.00000"},   {1, -19, ""},                 {0, -2, "0"},
        {std::numeric_limits<qint64>::min(), 0, "-9223372036854775808"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zrScaledPriceText(c.scaled, c.power), QLatin1String(c.text)) << c.scaled << " " << c.power;
}

TEST(OrderPanelTexts, MarketRules)
{
    EXPECT_EQ(zrMarketCurrency("hk"), "HKD");
    EXPECT_EQ(zrMarketCurrency("us"), "USD");
    EXPECT_EQ(zrMarketCurrency("sh"), "CNH");
    EXPECT_EQ(zrMarketCurrency(""), "CNH");
    for (const auto &[market, step] : {std::pair{"us", 1}, std::pair{"hk", 100}, std::pair{"sh", 100},
                                       std::pair{"sz", 100}, std::pair{"cn", 1}, std::pair{"", 1}})
        EXPECT_EQ(zrDefaultQuantityStep(QLatin1String(market)), step) << market;

    // A negative figure is shown as 0, but one that cannot be read as "--", so that unknown is not
    // taken for none. Here too the decimals are cut after the fifth, and zeros at the end are
    // dropped.
    const std::pair<const char *, const char *> funds[] = {
        {"1200", "1,200"}, {"-300", "0"},     {"", "--"},           {"abc", "--"},
        {"0", "0"},        {"12.3456789", "12.34567"}, {"1234567.50", "1,234,567.5"},
    };
    for (const auto &[quantity, shown] : funds)
        EXPECT_EQ(zrFundsQuantityText(quantity), QLatin1String(shown)) << quantity;
}

class OrderPanelCouponTag : public OrderFixture
{
};

TEST_F(OrderPanelCouponTag, TagByMarketKindAndOrderType)
{
    ZRNoloadCoupon coupon;
    // The us item gets another type than hk and cn, so a wrong lookup between them shows up as the
    // wrong tag.
    coupon.hk.noloadType = 1;
    coupon.us.noloadType = 2;
    coupon.cn.noloadType = 1;
    coupon.usOption.noloadType = 2;
    struct Case
    {
        const char *market;
        int orderType;
        unsigned int textId; // 0: no tag
    };
    // The prefixes sh, sz, bj, a and cn all give the tag of type 1. Order type 6 has no tag even
    // where the market has a coupon, nor has an unknown or empty market.
    const Case cases[] = {
        {"hk", 3, 60265}, {"us", 3, 60694}, {"sh", 3, 60265}, {"sz", 4, 60265}, {"bj", 3, 60265}, {"cn", 3, 60265},
        {"a", 3, 60265},  {"hk", 6, 0},     {"us", 6, 0},     {"jp", 3, 0},     {"", 3, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zrNoloadCouponText(coupon, QLatin1String(c.market), c.orderType),
                  c.textId ? IZRLang::tr(c.textId) : QString())
            << c.market << " " << c.orderType;
    // A coupon type other than the two with a text gives no tag, not a default one.
    coupon.hk.noloadType = 3;
    EXPECT_TRUE(zrNoloadCouponText(coupon, "hk", 3).isEmpty());
}

class OrderPanelAccounts : public OrderFixture
{
protected:
    // The functions tested below take no account or status as an argument; they find this fake and
    // the next one by themselves, so both must exist during the calls.
    ZRFakeUserDataService user;
    ZRFakeQuoteDataService quotes;
};

TEST_F(OrderPanelAccounts, CurrentTradeAccountAndOrderTypes)
{
    // Null is a normal result, so callers have to check for it.
    EXPECT_EQ(zrCurrentTradeAccount(), nullptr);
    // The last number is the status. Status 1 wins although it comes last in the list, then status
    // 0. The account with an empty id and the one of kind 3 are passed over in spite of their
    // status 1, which is why the result is null once the last two are removed.
    user.info().accounts = {panelAccount("", 1, 1), panelAccount("S-closed", 2, 2), panelAccount("S-other", 3, 1),
                            panelAccount("S-open", 2, 0), panelAccount("S-current", 1, 1)};
    ASSERT_NE(zrCurrentTradeAccount(), nullptr);
    EXPECT_EQ(zrCurrentTradeAccount()->subAcctId, "S-current");
    user.info().accounts.pop_back();
    EXPECT_EQ(zrCurrentTradeAccount()->subAcctId, "S-open");
    user.info().accounts.pop_back();
    EXPECT_EQ(zrCurrentTradeAccount(), nullptr); // a closed account is never chosen

    EXPECT_EQ(zrOrderTypesFor("hk"), (QList<int>{3, 4, 9, 1, 2, 5}));
    EXPECT_EQ(zrOrderTypesFor("us"), (QList<int>{3, 9}));
    EXPECT_TRUE(zrOrderTypesFor("sh").isEmpty());
    // Types without a text of their own, here 6 and 0, get the text of type 3.
    for (const auto &[type, id] : {std::pair{1, 60166u}, std::pair{2, 60167u}, std::pair{3, 60162u},
                                   std::pair{4, 60164u}, std::pair{5, 60165u}, std::pair{9, 60163u},
                                   std::pair{6, 60162u}, std::pair{0, 60162u}})
        EXPECT_EQ(zrOrderTypeTextId(type), id) << type;

    EXPECT_EQ(zrDefaultOrderType("us"), 3);
    EXPECT_EQ(zrDefaultOrderType(""), 3);
    EXPECT_EQ(zrDefaultOrderType("hk"), 4); // no cached status
    // Sessions 1, 2 and 5 make the default 1 and the others stay at 4, so the default has to be
    // worked out again when the status changes.
    for (const auto &[session, type] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{5, 1}, std::pair{4, 4},
                                        std::pair{7, 4}, std::pair{0, 4}}) {
        quotes.setMarketStatus("hk", panelMarketStatus("hk", session));
        EXPECT_EQ(zrDefaultOrderType("hk"), type) << session;
    }
}

class OrderPanelDerivedPrices : public OrderFixture
{
};

TEST_F(OrderPanelDerivedPrices, FollowedPricesOnTheTickTable)
{
    ZROrderPanelState s;
    s.code = "hk00700";
    s.quote = panelQuote("hk00700", 30000); // 30.000: ticks of 0.02 from 20 to 50
    s.hasQuote = true;
    struct Case
    {
        int mode;
        int direction;
        qint64 bid;
        qint64 ask;
        const char *price;
    };
    const Case cases[] = {
        {2, 1, 30000, 30020, "30.020"}, // mid 30.010 between ticks: the tick above while buying
        {2, 2, 30000, 30020, "30.000"}, // and the tick below while selling
        {2, 1, 30000, 30040, "30.020"}, // a mid on a tick stays
        {2, 2, 30000, 30040, "30.020"},
        {3, 1, 30000, 30040, "30.000"}, // best bid
        {4, 1, 30000, 30040, "30.040"}, // best ask
        {3, 1, 30010, 30040, "30.000"}, // a bid off the table is aligned down
        {1, 1, 30000, 30040, "30.000"}, // the latest price
        {0, 1, 30000, 30040, ""},
    };
    // One state serves all the cases; mode, direction and book are set anew in each round.
    for (const Case &c : cases) {
        s.priceFollow = c.mode;
        s.direction = c.direction;
        s.orderbook = panelBook("hk00700", c.bid, c.ask);
        s.hasOrderbook = true;
        EXPECT_EQ(s.followPriceText(), QLatin1String(c.price)) << c.mode << " " << c.direction << " " << c.bid;
    }
    // Without a book, or with an empty side, only the latest price follows.
    s.priceFollow = 2;
    s.hasOrderbook = false;
    EXPECT_TRUE(s.followPriceText().isEmpty());
    // The flag is set again so that it is the empty sell side that leaves no price. A middle price
    // needs both sides.
    s.hasOrderbook = true;
    s.orderbook.sellOrders.clear();
    EXPECT_TRUE(s.followPriceText().isEmpty());
    // A book of power 6 is read by its real power.
    s.orderbook = panelBook("hk00700", 30000000, 30040000, 6);
    // The bid of 30000000 at power 6 is 30.000000 and is shown with the three decimals of its
    // tick.
    s.priceFollow = 3;
    EXPECT_EQ(s.followPriceText(), "30.000");
}

TEST_F(OrderPanelDerivedPrices, DeviationFromTheLatestPrice)
{
    ZROrderPanelState s;
    s.code = "hk00700";
    s.quote = panelQuote("hk00700", 10000);
    s.hasQuote = true;
    struct Case
    {
        const char *price;
        unsigned int textId;
        const char *percent;
    };
    // The latest price is 10.000, so 10.5 is 0.5 above it, or 5.00 percent. The percentage has no
    // sign; the text id tells above from below. A difference of 0.005 percent, as for 10.0005,
    // gives no hint and is not rounded up to 0.01.
    const Case cases[] = {
        {"10.5", 60209, "5.00"}, {"9.5", 60210, "5.00"}, {"10.0005", 0, ""}, {"10.001", 60209, "0.01"},
        {"10", 0, ""},           {"", 0, ""},            {"abc", 0, ""},     {"0", 0, ""},
    };
    for (const Case &c : cases) {
        s.priceText = QLatin1String(c.price);
        EXPECT_EQ(s.priceDeviationHint(), c.textId ? IZRLang::tr(c.textId).arg(QLatin1String(c.percent)) : QString())
            << c.price;
    }
    s.priceText = "10.5";
    // A followed price comes from the market itself, so there is no hint although the text is
    // still 5 percent off.
    s.priceFollow = 1;
    EXPECT_TRUE(s.priceDeviationHint().isEmpty());
    s.priceFollow = 0;
    // Following is off again, so it is the missing quote that leaves nothing to compare with.
    s.hasQuote = false;
    EXPECT_TRUE(s.priceDeviationHint().isEmpty());
}

} // namespace
} // namespace zrtest
