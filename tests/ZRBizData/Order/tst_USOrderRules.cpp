// US order rules: the market context of a group quote per US channel, the
// latest price per session, trading periods, fractional quantities, the
// checks around the agreement step and which orders pass the US order gate.
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Quote/Model/ZRGroupQuote.h"

#include "ZRBizData/ModelSupport/ZRModelFixtures.h"

#include <QJsonValue>

#include <gtest/gtest.h>

#include <map>

namespace {

QJsonObject usFixture()
{
    return loadModelFixture(QStringLiteral("Order/fixtures/us_group_quote.json"));
}

ZRGroupQuote groupQuote(const QJsonObject &o, const char *code = "usAAPL")
{
    return ZRGroupQuote::fromJson(o, QString::fromLatin1(code));
}

// marketContext turns one quote and a channel code into the flags that the order checks further
// down take as input. The quote is the same for the whole table, so a difference between rows
// comes from the channel alone.
TEST(USOrderRules, MarketContextPerChannel)
{
    const QJsonObject o = usFixture();
    ASSERT_FALSE(o.isEmpty());
    const ZRGroupQuote quote = groupQuote(o);

    struct Case
    {
        const char *upstream;
        bool fractional;
        bool overnight;
        bool nightQuote;
    };
    // AL is the one row with fractional support and the one row without overnight trading or a
    // night quote. The empty, lower-case and unknown codes give the same flags as BT.
    const Case cases[] = {
        {"AL", true, false, false}, // the alpha channel has no overnight trading here
        {"BT", false, true, true},
        {"", false, true, true},    // neither channel: the general overnight flag
        {"al", false, true, true},  // channel codes match exactly
        {"XX", false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.upstream);
        const ZROrderMarketContext ctx = CZRUSOrderRules::marketContext(quote, c.upstream);
        EXPECT_TRUE(ctx.hasQuote);
        EXPECT_EQ(ctx.marketCode, "us");
        EXPECT_EQ(ctx.fractionalSupported, c.fractional);
        EXPECT_EQ(ctx.overnightSupported, c.overnight);
        EXPECT_EQ(ctx.nightQuoteAvailable, c.nightQuote);
        EXPECT_EQ(ctx.latestPrice, "189.625"); // pre-market session with a pre-market block
        // Left to the order panel.
        EXPECT_EQ(ctx.spreadCode, 0);
        EXPECT_EQ(ctx.lotSize, 0);
        EXPECT_TRUE(ctx.tradableNow);
        EXPECT_TRUE(ctx.priceStep.empty());
    }

    // "nightQuote" must be an object in the raw quote.
    for (const QJsonValue &night : {QJsonValue(QJsonValue::Null), QJsonValue(QStringLiteral("x"))}) {
        QJsonObject changed = o;
        QJsonObject q = changed.value(QLatin1StringView("quote")).toObject();
        q.insert(QLatin1StringView("nightQuote"), night);
        // toObject() returned a copy, so the changed inner object has to be put back before the
        // outer one carries the change.
        changed.insert(QLatin1StringView("quote"), q);
        // Asked for BT because AL reports no night quote even with a good one, and would let this
        // check pass for the wrong reason.
        EXPECT_FALSE(CZRUSOrderRules::marketContext(groupQuote(changed), "BT").nightQuoteAvailable);
    }

    // Without "mkt" the code's first two characters name the market.
    QJsonObject noMarket = o;
    QJsonObject q = noMarket.value(QLatin1StringView("quote")).toObject();
    q.remove(QLatin1StringView("mkt"));
    noMarket.insert(QLatin1StringView("quote"), q);
    // The prefix of USAAPL is upper case and the market comes out as us, so the derived code is
    // lowered as well as cut to two characters.
    EXPECT_EQ(CZRUSOrderRules::marketContext(groupQuote(noMarket, "USAAPL"), "BT").marketCode, "us");

    // A Hong Kong group quote: no US flags, its own price.
    const ZRGroupQuote hk = groupQuote(loadModelFixture(QStringLiteral("Quote/Model/fixtures/group_quote.json")),
                                       "hk00700C400");
    // BT gives a night quote for the US fixture, so the false flag below does not come from the
    // channel.
    const ZROrderMarketContext hkCtx = CZRUSOrderRules::marketContext(hk, "BT");
    EXPECT_EQ(hkCtx.marketCode, "hk");
    EXPECT_FALSE(hkCtx.nightQuoteAvailable);
    EXPECT_EQ(hkCtx.latestPrice, "12.345");

    // No quote code: no quote.
    EXPECT_FALSE(CZRUSOrderRules::marketContext(ZRGroupQuote(), "AL").hasQuote);
}

// Prices are whole numbers with a power of ten: 1501 with power 2 gives 15.01, and 14000 with
// power 3 gives 14.000, trailing zeros kept. The session picks the source: 1 the pre-market block,
// 2 the post-market block, 3 the night quote, 4 the tick's own price. A block of the other type,
// or a night price of 0, falls back to the tick's own price.
TEST(USOrderRules, LatestPricePerSession)
{
    struct Case
    {
        const char *label;
        const char *mktStatus;
        int session;
        int prepostType;
        int64_t prepostPrice;
        int32_t prepostPower;
        int64_t nightPrice;
        int32_t nightPower;
        int64_t price;
        int32_t power;
        const char *expected;
    };
    // The override row shows the status at work: session 1 with a type 3 block would give 14.000
    // as in the second row, but US_AFTER_HOURS counts as session 2 and gives 15.02. The night
    // power row reads 16090 with the tick's power 3, hence 16.090. Powers 19 and -1 and a price of
    // 0 give an empty text, which a caller can tell from a real price.
    const Case cases[] = {
        {"pre with pre block", "", 1, 2, 1501, 2, 0, 0, 14000, 3, "15.01"},
        {"pre with post block", "", 1, 3, 1501, 2, 0, 0, 14000, 3, "14.000"},
        {"after with post block", "", 2, 3, 1502, 2, 0, 0, 14000, 3, "15.02"},
        {"after with pre block", "", 2, 2, 1502, 2, 0, 0, 14000, 3, "14.000"},
        {"night", "", 3, 0, 0, 0, 1609, 2, 14000, 3, "16.09"},
        {"night price 0", "", 3, 0, 0, 0, 0, 2, 14000, 3, "14.000"},
        {"night power 0 takes the tick's", "", 3, 0, 0, 0, 16090, 0, 14000, 3, "16.090"},
        {"regular", "", 4, 2, 1501, 2, 1609, 2, 14000, 3, "14.000"},
        {"status overrides the argument", "US_AFTER_HOURS", 1, 3, 1502, 2, 0, 0, 14000, 3, "15.02"},
        {"night status", "us_night_trading", 4, 0, 0, 0, 1609, 2, 14000, 3, "16.09"},
        {"unmapped status lets the argument decide", "XYZ", 1, 2, 1501, 2, 0, 0, 14000, 3, "15.01"},
        {"no price", "", 4, 0, 0, 0, 0, 0, 0, 2, ""},
        {"power out of range", "", 4, 0, 0, 0, 0, 0, 5, 19, ""},
        {"negative power", "", 4, 0, 0, 0, 0, 0, 5, -1, ""},
        {"small", "", 4, 0, 0, 0, 0, 0, 5, 3, "0.005"},
        {"whole", "", 4, 0, 0, 0, 0, 0, 7, 0, "7"},
        {"scaled", "", 4, 0, 0, 0, 0, 0, 12345, 2, "123.45"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ZRQuoteTick tick;
        tick.code = QStringLiteral("usTSLA");
        tick.mkt = QStringLiteral("US");
        tick.mktStatus = QString::fromLatin1(c.mktStatus);
        tick.prepost.type = quint8(c.prepostType);
        tick.prepost.price = c.prepostPrice;
        tick.prepost.power = c.prepostPower;
        tick.nightQuote.price = c.nightPrice;
        tick.nightQuote.power = c.nightPower;
        tick.price = c.price;
        tick.power = c.power;
        EXPECT_EQ(CZRUSOrderRules::latestPrice(tick, c.session), c.expected);
    }
    // A night price is held and session 3 is asked for, yet the result is 3805 with power 1,
    // 380.5: the night quote is passed over for the hk market.
    ZRQuoteTick hk;
    hk.mkt = QStringLiteral("hk");
    hk.price = 3805;
    hk.power = 1;
    hk.nightQuote.price = 99;
    EXPECT_EQ(CZRUSOrderRules::latestPrice(hk, 3), "380.5");
}

TEST(USOrderRules, TradingPeriods)
{
    // Order type 9 gets 0 before the session counts: in session 1 type 3 gets 2, while type 9
    // still gets 0.
    EXPECT_EQ(CZRUSOrderRules::defaultTradingPeriod(9, 1, true), 0);
    EXPECT_EQ(CZRUSOrderRules::defaultTradingPeriod(3, 4, true), 0);
    // In session 3 the last argument matters: with overnight trading the default is 4, without it
    // 2.
    EXPECT_EQ(CZRUSOrderRules::defaultTradingPeriod(3, 3, true), 4);
    EXPECT_EQ(CZRUSOrderRules::defaultTradingPeriod(3, 3, false), 2);
    EXPECT_EQ(CZRUSOrderRules::defaultTradingPeriod(3, 1, true), 2);
    EXPECT_EQ(CZRUSOrderRules::defaultTradingPeriod(3, 7, false), 2);

    // For the US market the first argument decides: 2 hands back the last argument, 1 turns it
    // into 4. Order type 9 gives 0 here too.
    EXPECT_EQ(CZRUSOrderRules::restoreTradingPeriod(2, "us", 3, 1), 1);
    EXPECT_EQ(CZRUSOrderRules::restoreTradingPeriod(1, "US", 3, 1), 4);
    EXPECT_EQ(CZRUSOrderRules::restoreTradingPeriod(1, "us", 9, 2), 0);
    // For hk the last argument comes back unchanged, even with order type 9. Markets are given in
    // both spellings, so they are compared without regard to case.
    EXPECT_EQ(CZRUSOrderRules::restoreTradingPeriod(1, "HK", 3, 1), 1);
    EXPECT_EQ(CZRUSOrderRules::restoreTradingPeriod(1, "hk", 9, 2), 2);
}

TEST(USOrderRules, FractionalQuantities)
{
    // The value decides, not the decimal point: 2.000 is whole. Zero and text that is no number
    // count as not fractional.
    EXPECT_TRUE(CZRUSOrderRules::isFractional("0.5"));
    EXPECT_FALSE(CZRUSOrderRules::isFractional("2.000"));
    EXPECT_FALSE(CZRUSOrderRules::isFractional("0.000"));
    EXPECT_FALSE(CZRUSOrderRules::isFractional("x"));

    // Digits past the limit are cut, not rounded: rounding 0.123456 to five places would give
    // 0.12346, more than was entered. Trailing zeros go, and -1 means no limit.
    EXPECT_EQ(CZRUSOrderRules::formatQuantity("0.123456", 5), "0.12345");
    EXPECT_EQ(CZRUSOrderRules::formatQuantity("1.50000", 5), "1.5");
    EXPECT_EQ(CZRUSOrderRules::formatQuantity("2.000", 5), "2");
    EXPECT_EQ(CZRUSOrderRules::formatQuantity("100", 5), "100");
    EXPECT_EQ(CZRUSOrderRules::formatQuantity("1.123456", -1), "1.123456");
    EXPECT_EQ(CZRUSOrderRules::formatQuantity("abc", 5), "");

    // 1.99 times 0.5 is 0.995 and is cut to 0.99; rounding would lift it to 1.00, an amount the
    // check after the agreement accepts. Unlike quantities, amounts keep the asked number of
    // decimals, as in 1.0000.
    EXPECT_EQ(CZRUSOrderRules::amount("1.99", "0.5", 2), "0.99");
    EXPECT_EQ(CZRUSOrderRules::amount("2", "0.5", 4), "1.0000");
    EXPECT_EQ(CZRUSOrderRules::amount("0", "0.5", 2), "");
    EXPECT_EQ(CZRUSOrderRules::amount("2", "", 2), "");

    ZROrderRequest r;
    r.marketCode = "US";
    r.orderType = 3;
    ZROrderMarketContext ctx;
    ctx.fractionalSupported = true;
    EXPECT_TRUE(CZRUSOrderRules::allowsFractionalInput(r));
    EXPECT_TRUE(CZRUSOrderRules::fractionalMode(r, ctx));
    // fractionalMode also looks at the period: the same order and the same offer stop qualifying
    // once timeInForce is 2.
    r.timeInForce = 2;
    EXPECT_FALSE(CZRUSOrderRules::fractionalMode(r, ctx));
    r.orderType = 4;
    EXPECT_FALSE(CZRUSOrderRules::allowsFractionalInput(r));
    r.orderType = 9;
    r.marketCode = "hk";
    EXPECT_FALSE(CZRUSOrderRules::allowsFractionalInput(r));
}

struct AgreementCase
{
    const char *label;
    const char *market;
    int orderType;
    int direction;
    const char *price;
    const char *quantity;
    int timeInForce;
    int expType;
    bool fractionalSupported;
    bool overnightSupported;
    bool nightQuote;
    bool fundsAvailable;
    // Counts only when fundsAvailable is set: a sell of 0.5 with 5 here but no funds data is still
    // refused.
    const char *maxSell;
    int instrument; // expected codes, 0 for Pass
    int before;
    int after;
};

// The three checks refuse for different reasons. instrumentSupport looks at what is offered for
// the instrument (306, 502); beforeAgreement repeats that and adds the form of the order (304,
// 305, 503); afterAgreement looks at amount and sellable quantity (307, 308, 504) and answers 305
// for a fraction that does not meet the fractional mode.
TEST(USOrderRules, ChecksAroundTheAgreement)
{
    // Text id of each refusal (the test language pack writes "文<id>").
    const std::map<int32_t, unsigned int> kTextIds = {{304, 60236}, {305, 60237}, {306, 60238}, {307, 60239},
                                                      {308, 60240}, {502, 60242}, {503, 60243}, {504, 60244}};
    // Worked rows: 1.99 times 0.5 is 0.995, under 1, so 308, while 2 times 0.5 passes. A sell of
    // 0.5 with 0.5 sellable passes and 0.6 gives 307. Overnight, 5.5 against 5 gives 504, because
    // the sellable quantity is tested before the fraction; 0.5 against 5 clears that test and ends
    // at 305. An hk order passes even with a fraction in period 4.
    const AgreementCase cases[] = {
        // label, mkt, type, dir, price, qty, tif, exp, frac, night, nightQ, funds, maxSell -> instrument, before, after
        {"whole-share regular buy", "us", 3, 1, "10", "5", 0, 1, false, false, false, false, "", 0, 0, 0},
        {"fractional buy 0.995", "us", 3, 1, "1.99", "0.5", 0, 1, true, false, false, false, "", 0, 0, 308},
        {"fractional buy 1.00", "us", 3, 1, "2", "0.5", 0, 1, true, false, false, false, "", 0, 0, 0},
        {"fractional without offer", "us", 3, 1, "2", "0.5", 0, 1, false, false, false, false, "", 306, 306, 305},
        {"fractional six decimals", "us", 3, 1, "200", "0.123456", 0, 1, true, false, false, false, "", 0, 304, 0},
        {"fractional extended hours", "us", 3, 1, "200", "0.5", 2, 1, true, false, false, false, "", 0, 305, 305},
        {"fractional other validity", "us", 3, 1, "200", "0.5", 0, 2, true, false, false, false, "", 0, 305, 305},
        {"fractional market buy, no latest price", "us", 9, 1, "", "0.5", 0, 1, true, false, false, false, "", 0, 0,
         308},
        {"fractional sell within", "us", 3, 2, "10", "0.5", 0, 1, true, false, false, true, "0.5", 0, 0, 0},
        {"fractional sell above", "us", 3, 2, "10", "0.6", 0, 1, true, false, false, true, "0.5", 0, 0, 307},
        {"fractional sell without funds", "us", 3, 2, "10", "0.5", 0, 1, true, false, false, false, "5", 0, 0, 307},
        {"fractional sell, zero sellable", "us", 3, 2, "10", "0.5", 0, 1, true, false, false, true, "0", 0, 0, 307},
        {"overnight without offer", "us", 3, 1, "10", "5", 4, 1, false, false, false, false, "", 502, 502, 0},
        {"overnight without night quote", "us", 3, 1, "10", "5", 4, 1, false, true, false, false, "", 0, 503, 0},
        {"overnight buy", "us", 3, 1, "10", "5", 4, 1, false, true, true, false, "", 0, 0, 0},
        {"overnight sell above", "us", 3, 2, "10", "6", 4, 1, false, true, true, true, "5", 0, 0, 504},
        {"overnight fractional sell above", "us", 3, 2, "10", "5.5", 4, 1, true, true, true, true, "5", 0, 0, 504},
        {"overnight fractional sell within", "us", 3, 2, "10", "0.5", 4, 1, true, true, true, true, "5", 0, 0, 305},
        {"hk order, any period", "hk", 3, 1, "10", "0.5", 4, 1, false, false, false, false, "", 0, 0, 0},
        {"hk whole-share order", "HK", 3, 2, "10", "500", 0, 1, false, false, false, false, "", 0, 0, 0},
    };
    for (const AgreementCase &c : cases) {
        SCOPED_TRACE(c.label);
        ZROrderRequest r;
        r.stockCode = "AAPL";
        r.marketCode = c.market;
        r.orderType = c.orderType;
        r.direction = c.direction;
        r.price = c.price;
        r.quantity = c.quantity;
        r.timeInForce = c.timeInForce;
        r.expType = c.expType;
        // latestPrice is not filled from the table, so the market buy has no price to work with
        // and ends at 308.
        ZROrderMarketContext ctx;
        ctx.marketCode = c.market;
        ctx.fractionalSupported = c.fractionalSupported;
        ctx.overnightSupported = c.overnightSupported;
        ctx.nightQuoteAvailable = c.nightQuote;
        ZROrderFundsContext funds;
        funds.available = c.fundsAvailable;
        funds.maxSell = c.maxSell;
        const ZROrderCheckResult instrument = CZRUSOrderRules::instrumentSupport(r, ctx);
        const ZROrderCheckResult before = CZRUSOrderRules::beforeAgreement(r, ctx);
        const ZROrderCheckResult after = CZRUSOrderRules::afterAgreement(r, ctx, funds);
        EXPECT_EQ(instrument.checkCode, c.instrument);
        EXPECT_EQ(before.checkCode, c.before);
        EXPECT_EQ(after.checkCode, c.after);
        for (const ZROrderCheckResult *result : {&instrument, &before, &after}) {
            EXPECT_EQ(result->level, result->checkCode ? EnZROrderCheckLevel::Block : EnZROrderCheckLevel::Pass);
            // A code without an entry in the map is expected to have an empty message, so a new
            // refusal code needs its text id added there.
            const auto id = kTextIds.find(result->checkCode);
            EXPECT_EQ(result->message, id == kTextIds.end() ? "" : "文" + std::to_string(id->second));
        }
    }

    // Texts come from the language tables by id.
    ZROrderRequest r;
    r.marketCode = "us";
    r.orderType = 3;
    // Period 4 with an empty context means overnight trading is asked for and not offered: code
    // 502, text 60242.
    r.timeInForce = 4;
    EXPECT_EQ(CZRUSOrderRules::instrumentSupport(r, {}).message, "文60242");

    // A fractional market buy prices itself at the session's latest price.
    r.orderType = 9;
    // The request still has no price, so the amount must come from the context. 2.00 times 0.5 is
    // 1.00 and passes; 1.98 times 0.5 is 0.99 and gives 308. The empty funds do not matter for a
    // buy.
    r.direction = 1;
    r.timeInForce = 0;
    r.quantity = "0.5";
    ZROrderMarketContext ctx;
    ctx.fractionalSupported = true;
    ctx.latestPrice = "2.00";
    EXPECT_EQ(CZRUSOrderRules::afterAgreement(r, ctx, {}).checkCode, 0);
    ctx.latestPrice = "1.98";
    EXPECT_EQ(CZRUSOrderRules::afterAgreement(r, ctx, {}).checkCode, 308);
}

// Read together, the rows give the rule: a US buy passes the gate even for one whole share, and a
// US sell does so when the agreement applies to it. An overnight sell of whole shares needs the
// agreement when new but not when modified; a fractional sell needs it in both cases, as long as
// the order type takes fractions, which type 4 does not.
TEST(USOrderRules, WhichOrdersNeedTheGate)
{
    struct Case
    {
        const char *label;
        const char *market;
        int orderType;
        int direction;
        const char *quantity;
        int timeInForce;
        const char *orderId;
        bool agreementNew;
        bool agreementModify;
        bool newOrderAgreement;
        bool gate;
    };
    const Case cases[] = {
        {"US buy, one whole share", "us", 3, 1, "1", 0, "", false, false, false, true},
        {"US buy modify, one whole share", "us", 3, 1, "1", 0, "77", false, false, false, true},
        {"US overnight sell, new", "us", 3, 2, "10", 4, "", true, false, true, true},
        {"US overnight sell, modify", "us", 3, 2, "10", 4, "77", true, false, false, false},
        {"US fractional sell, new", "US", 3, 2, "0.5", 0, "", true, true, true, true},
        {"US fractional sell, modify", "us", 3, 2, "0.5", 0, "77", true, true, false, true},
        {"US fractional enhanced-limit sell", "us", 4, 2, "0.5", 0, "", false, false, false, false},
        {"US whole sell", "us", 3, 2, "10", 2, "", false, false, false, false},
        {"HK buy", "hk", 3, 1, "100", 0, "", false, false, false, false},
        {"HK overnight", "hk", 3, 2, "0.5", 4, "", false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ZROrderRequest r;
        r.marketCode = c.market;
        r.orderType = c.orderType;
        r.direction = c.direction;
        r.quantity = c.quantity;
        r.timeInForce = c.timeInForce;
        r.orderId = c.orderId;
        // The argument, not the order id, says whether a modification is meant, so both answers
        // are checked for each row: the overnight sell with id 77 still answers true when asked as
        // a new order.
        EXPECT_EQ(r.needsUsAgreement(false), c.agreementNew);
        EXPECT_EQ(r.needsUsAgreement(true), c.agreementModify);
        EXPECT_EQ(r.needsNewOrderAgreement(), c.newOrderAgreement);
        EXPECT_EQ(r.needsUsGate(), c.gate);
    }
}

} // namespace
