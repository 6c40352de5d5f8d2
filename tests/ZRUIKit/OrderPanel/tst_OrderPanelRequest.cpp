// The form as the order pipeline reads it: the request, the market facts
// with the best prices of the book, and the fee preview's context.
#include "ZROrderPanelFixture.h"

#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"

namespace zrtest {
namespace {

// Checks how a form becomes the data an order is checked and sent with. The tests fill a
// ZROrderPanelState by hand, without typing into the widget, and have it write a request, the
// market facts and the funds in one call. The last test takes a request on to the preview context,
// the object by which two orders count as the same for a fee estimate.
class OrderPanelRequest : public OrderPanelFixture
{
protected:
    struct Built
    {
        ZROrderRequest request;
        ZROrderMarketContext market;
        ZROrderFundsContext funds;
    };
    // Starts from new output objects on each call, so no field can be left over from an earlier
    // form.
    static Built build(const ZROrderPanelState &state)
    {
        Built b;
        state.buildOrderRequest(b.request, b.market, b.funds);
        return b;
    }
};

TEST_F(OrderPanelRequest, FieldsOfTheForm)
{
    // The account of kind 2 is what makes the funds come out as margin below.
    user.info().accounts = {panelAccount("S-margin-1", 2, 1)};
    ZROrderPanelState s;
    s.code = QStringLiteral("hk00700");
    s.orderType = 9;
    s.priceText = QStringLiteral("385.200");
    s.quantityText = QStringLiteral("100");
    s.timeInForce = 4;
    s.direction = 2;
    Built b = build(s);
    EXPECT_EQ(b.request.stockCode, "00700");
    EXPECT_EQ(b.request.marketCode, "hk");
    EXPECT_EQ(b.request.currency, "HKD");
    EXPECT_EQ(b.request.applyAccountId, "S-margin-1");
    EXPECT_EQ(b.request.price, "") << "a market order sends no price";
    EXPECT_EQ(b.request.quantity, "100");
    EXPECT_EQ(b.request.timeInForce, 0) << "the session is a US field";
    EXPECT_EQ(b.request.direction, 2);
    EXPECT_TRUE(b.funds.margin);
    // Without hasBidAsk the funds count as unknown, not as zero.
    EXPECT_FALSE(b.funds.available);
    EXPECT_EQ(b.market.lotSize, 100) << "no quote: the market's lot";

    s.code = QStringLiteral("usAAPL");
    // The price text has not changed since the market order; type 3 is what lets it into the
    // request, as the US code does for the session.
    s.orderType = 3;
    s.hasBidAsk = true;
    s.bidAsk = panelFunds("10", "20", "5", 0);
    b = build(s);
    EXPECT_EQ(b.request.price, "385.200");
    EXPECT_EQ(b.request.timeInForce, 4);
    EXPECT_EQ(b.request.currency, "USD");
    EXPECT_TRUE(b.funds.available);
    EXPECT_EQ(b.funds.maxBuyCash, "10");
    EXPECT_EQ(b.funds.maxSell, "5");
    // There is still no quote, so the lot is the market's own: 1 in the US and 100 in Hong Kong.
    EXPECT_EQ(b.market.lotSize, 1);
}

TEST_F(OrderPanelRequest, BestPricesUseTheBooksRealPower)
{
    // A power of 6 or more used to be clamped to 5 before dividing: prices 10x and more too large.
    const struct
    {
        qint64 bid;
        qint64 ask;
        int power;
        const char *bidText;
        const char *askText;
    } cases[] = {
        {385000, 385400, 3, "385.000", "385.400"},
        {385000000, 385400000, 6, "385.00000", "385.40000"},
        {38500000000, 38540000000, 8, "385.00000", "385.40000"},
        {3850, 3854, 0, "3850", "3854"},
    };
    for (const auto &c : cases) {
        ZROrderPanelState s;
        s.code = QStringLiteral("hk00700");
        s.hasOrderbook = true;
        // The integer is divided by the full power and then cut to five decimals: 385400000 at
        // power 6 is 385.400000 and reads "385.40000". With power 0 it is the price as it stands.
        s.orderbook = panelBook("hk00700", c.bid, c.ask, c.power);
        const Built b = build(s);
        EXPECT_EQ(b.market.bidPrice, c.bidText) << c.power;
        EXPECT_EQ(b.market.askPrice, c.askText) << c.power;
    }
}

TEST_F(OrderPanelRequest, PreviewContextIgnoresTrailingZeros)
{
    ZROrderRequest r;
    r.stockCode = "00700";
    r.marketCode = "hk";
    r.currency = "HKD";
    r.orderType = 3;
    r.direction = 1;
    r.quantity = "100";
    r.price = "10.50";
    // Built from "10.50" and then compared with the context for "10.5". If they differed, retyping
    // the same price would ask for the fees again.
    const QJsonObject typed = zrPreviewContextOf(r, "S-alice-8821", 100000001);
    r.price = "10.5";
    EXPECT_EQ(zrPreviewContextOf(r, "S-alice-8821", 100000001), typed);
    EXPECT_EQ(typed.value("price").toString(), "10.5");
    EXPECT_EQ(typed.value("applyAccountId").toString(), "S-alice-8821");
    EXPECT_EQ(typed.value("subAccountId").toString(), "S-alice-8821");
    EXPECT_EQ(typed.value("previewUserId").toString(), "100000001");
    // An empty context means there is nothing to estimate.
    r.quantity = "0";
    EXPECT_TRUE(zrPreviewContextOf(r, "S-alice-8821", 100000001).isEmpty());

    // Only zeros after a decimal point go, and the point with them when nothing follows it:
    // "3.000" becomes "3", while "100" keeps its zeros.
    for (const auto &[in, out] : {std::pair{"12.500", "12.5"}, std::pair{"3.000", "3"}, std::pair{"100", "100"},
                                  std::pair{"0.0", "0"}, std::pair{"10.", "10"}, std::pair{"", ""}})
        EXPECT_EQ(zrTrimDecimalZeros(QLatin1String(in)), QLatin1String(out)) << in;
}

} // namespace
} // namespace zrtest
