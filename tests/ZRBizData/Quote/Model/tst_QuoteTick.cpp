// The quote snapshot read from fixture replies of each kind of security.
#include "ModelFixtures.h"
#include "common/ZRTestJson.h"

#include "ZRBizData/Quote/Model/ZRQuoteTick.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

// Reads whole fixture replies for a stock, a warrant, an option, a fund and a crypto pair into
// ZRQuoteTick and checks the fields that come out. The common members sit in the tick itself, and
// the members of one kind sit in an optional extension that is engaged by the classification
// numbers first, second and third. Later tests use short inline objects for defaults, date
// readings, extension choice, nested members and copying. The display text is checked line by line
// for a few values and then in full against stored texts. An expected value must follow its
// fixture, so a change in one needs a change in the other.
TEST(QuoteTick, StockFixture)
{
    const QJsonObject o = loadFixture(QStringLiteral("stock.json"));
    // Stops here if the fixture did not load, since the checks below would otherwise report a long
    // row of misleading differences.
    ASSERT_FALSE(o.isEmpty());
    const ZRQuoteTick q = ZRQuoteTick::fromJson(QStringLiteral("hk00700"), o);

    EXPECT_EQ(q.raw, o);
    EXPECT_EQ(q.code, QStringLiteral("hk00700"));
    EXPECT_EQ(q.name, QStringLiteral("腾讯控股"));
    EXPECT_EQ(q.mkt, QStringLiteral("hk"));
    EXPECT_TRUE(q.favorited);
    EXPECT_EQ(q.first, 1);
    EXPECT_EQ(q.second, 101);
    EXPECT_EQ(q.third, 10101);
    EXPECT_EQ(q.displayerSymbol, QStringLiteral("00700"));
    EXPECT_EQ(q.listDate, 20040616); // sent as a string of digits
    EXPECT_EQ(q.lastTradingDate, 20261216);
    EXPECT_EQ(q.qtTime, 161008123);
    EXPECT_EQ(q.calcSendtime, 1765872608123); // whole: fraction dropped
    EXPECT_EQ(q.calcSendtime2, q.calcSendtime);
    EXPECT_EQ(q.power, 3);
    // Whole-number members drop a fraction, unlike the integer members further down, which refuse
    // one and become 0.
    EXPECT_EQ(q.price, 385200); // 385200.9 truncated
    EXPECT_EQ(q.chgVal, -2400);
    EXPECT_DOUBLE_EQ(q.chgPct, -0.62);
    EXPECT_EQ(q.pClose, 387600);
    EXPECT_EQ(q.vol, 18234500);
    EXPECT_EQ(q.turnover, 7023456789);
    // An integer member accepts 2.0 because its value is whole. It neither truncates 1.5 nor
    // clamps a number that is too large: both give 0, which then looks the same as a member that
    // was not sent.
    EXPECT_EQ(q.tradeStatus, 2);   // integer sent as 2.0
    EXPECT_EQ(q.connType, 0);      // integer sent as 1.5
    EXPECT_EQ(q.spreadCode, 0);    // integer beyond the int32 range
    EXPECT_EQ(q.minTradeUnit, 100);
    EXPECT_EQ(q.eps, 21034);
    EXPECT_EQ(q.mktStatus, QStringLiteral("HK_TRADING_OPEN"));

    // These flags are set by a JSON true alone; 1 and the text "true" both leave them false.
    EXPECT_TRUE(q.nightTrading);
    EXPECT_FALSE(q.alphaNightTrading);     // flag sent as 1
    EXPECT_TRUE(q.alphaFractionalTrading);
    EXPECT_FALSE(q.betaFractionalTrading); // flag sent as "true"

    EXPECT_DOUBLE_EQ(q.amp, 1.91);
    EXPECT_DOUBLE_EQ(q.tor, 0.19);
    EXPECT_DOUBLE_EQ(q.bidAskRatio, -15.2);
    EXPECT_DOUBLE_EQ(q.peTTM, 18.32);
    EXPECT_DOUBLE_EQ(q.mktCap, 3612345678900.0);
    EXPECT_DOUBLE_EQ(q.dyrTTM, 0.87);
    EXPECT_DOUBLE_EQ(q.dyrStatic, 0.75);
    EXPECT_DOUBLE_EQ(q.dyrStatic2, 0.75);
    EXPECT_DOUBLE_EQ(q.dpsTTM, 3.4); // as sent
    EXPECT_TRUE(q.tradable);

    // The nested prepost quote and prePostRank hold similar figures but are filled separately: the
    // first from its own object, the second from top-level keys such as pPrice.
    EXPECT_EQ(q.prepost.price, 386000);
    EXPECT_DOUBLE_EQ(q.prepost.chgPct, -0.41);
    EXPECT_EQ(q.prepost.type, 0); // only 2 and 3 are kept
    EXPECT_EQ(q.prepost.rawSymbol, QStringLiteral("00700"));
    EXPECT_EQ(q.nightQuote.type, 3);
    EXPECT_EQ(q.nightQuote.qtDate, 20261217);

    EXPECT_EQ(q.prePostRank.pPrice, 386000);
    EXPECT_EQ(q.prePostRank.pChgVal, -1600);
    EXPECT_DOUBLE_EQ(q.prePostRank.pChgPct, -0.41);
    EXPECT_EQ(q.prePostRank.pVol, 120000);

    EXPECT_EQ(q.cas.IEV, 52000);
    EXPECT_EQ(q.cas.IEP, 385000);
    EXPECT_EQ(q.cas.imbDirection, 1);

    // This must be an ASSERT, because the reference taken below dereferences the optional, which
    // is undefined when it is empty. The other four checks show that a plain stock engages no
    // further extension.
    ASSERT_TRUE(q.stockExt.has_value());
    EXPECT_FALSE(q.warrantExt.has_value());
    EXPECT_FALSE(q.optionData.has_value());
    EXPECT_FALSE(q.fundData.has_value());
    EXPECT_FALSE(q.cryptoData.has_value());

    const ZRStockExt &s = *q.stockExt;
    EXPECT_TRUE(s.isProfit);
    EXPECT_TRUE(s.isVie);
    EXPECT_TRUE(s.isDeriv); // integer 2
    EXPECT_EQ(s.className, QStringLiteral("软件服务"));
    EXPECT_DOUBLE_EQ(s.classChgPct, -0.35);
    EXPECT_EQ(s.board, 1);
    EXPECT_EQ(s.ahQuote.type, 2);
    EXPECT_EQ(s.ahQuote.power, 2);
    EXPECT_DOUBLE_EQ(s.ahQuote.premium, 2.5);
    EXPECT_EQ(s.adrQuote.type, 0); // 4 is not a marked session
    EXPECT_DOUBLE_EQ(s.adrQuote.premium, -0.12);
    EXPECT_EQ(s.dualCounterQuote.price, 49400);
    EXPECT_EQ(s.crossMarketRank.hkPrice, 385200);
    EXPECT_DOUBLE_EQ(s.crossMarketRank.hkChgPct, -0.62);
    EXPECT_EQ(s.crossMarketRank.cnPower, 2);
    EXPECT_DOUBLE_EQ(s.crossMarketRank.adrChgVal, 0.21); // as sent
    EXPECT_DOUBLE_EQ(s.crossMarketRank.adrChgPct, 0.43); // divided
    EXPECT_DOUBLE_EQ(s.stockConnect.tradeRatio, 12.5);
    EXPECT_DOUBLE_EQ(s.stockConnect.holdRatio, 8.12);
    EXPECT_DOUBLE_EQ(s.margin.marginRatio, 50.0); // as sent here
    EXPECT_DOUBLE_EQ(s.margin.stockLongInitialMargin, 55.0);
    EXPECT_DOUBLE_EQ(s.issuePrice, 3.7);
    EXPECT_DOUBLE_EQ(s.firstDayChgPct, 11.0);
    EXPECT_EQ(s.issueShares, 420000000);
    EXPECT_EQ(s.raiseCnt, 812);
    // The size is asserted first because the checks below index up to 2. An element that cannot be
    // read is not dropped: it stays as a default bucket, so the later buckets keep their
    // positions.
    ASSERT_EQ(s.raiseDetail.size(), 3);
    EXPECT_EQ(s.raiseDetail[0].range, QStringLiteral("0~3%"));
    EXPECT_EQ(s.raiseDetail[0].count, 500);
    EXPECT_DOUBLE_EQ(s.raiseDetail[0].barHeight, 0.75);
    EXPECT_EQ(s.raiseDetail[1].count, 0); // the element 7 gives a default bucket
    EXPECT_TRUE(s.raiseDetail[1].range.isEmpty());
    EXPECT_EQ(s.raiseDetail[2].count, 0); // 3.5 is no integer
    EXPECT_EQ(s.fallDetail.size(), 1);
}

TEST(QuoteTick, WarrantFixture)
{
    const ZRQuoteTick q = ZRQuoteTick::fromJson(QStringLiteral("hk12345"), loadFixture(QStringLiteral("warrant.json")));
    EXPECT_FALSE(q.tradable); // sent as 0
    EXPECT_FALSE(q.stockExt.has_value());
    // Asserted before the dereference on the next line. The warrant's own figures are then found
    // in data, those of the linked security in leading.
    ASSERT_TRUE(q.warrantExt.has_value());
    const ZRWarrantExt &w = *q.warrantExt;
    EXPECT_EQ(w.data.maturityDate, 20270630);
    EXPECT_EQ(w.data.entRatio, 0); // 0.5 with its fraction dropped
    EXPECT_DOUBLE_EQ(w.data.outstandingPct, 12.5);
    EXPECT_DOUBLE_EQ(w.data.delta, 45.23);
    EXPECT_DOUBLE_EQ(w.data.moneyness, -9.04);
    EXPECT_EQ(w.data.linkSymbol, QStringLiteral("hk00700"));
    EXPECT_EQ(w.data.wrntCharacter, 1);
    EXPECT_EQ(w.leading.price, 385200);
    EXPECT_EQ(w.leading.power, 3);
    EXPECT_DOUBLE_EQ(w.leading.chgVal, -2.4);
    EXPECT_DOUBLE_EQ(w.leading.chgPct, -0.62);
    EXPECT_DOUBLE_EQ(w.leading.peTTM, 18.32);
    EXPECT_EQ(w.leading.rawSymbol, QStringLiteral("00700"));
    EXPECT_EQ(w.linksTarget, QStringLiteral("hk00700"));
}

TEST(QuoteTick, OptionFixture)
{
    const ZRQuoteTick q = ZRQuoteTick::fromJson(QStringLiteral("usAAPL270115C200000"), loadFixture(QStringLiteral("option.json")));
    EXPECT_FALSE(q.stockExt.has_value());
    EXPECT_FALSE(q.warrantExt.has_value());
    ASSERT_TRUE(q.optionData.has_value());
    const ZROptionData &d = *q.optionData;
    // Both members get 12.5 and show the two number readings side by side: the whole reading gives
    // 12, the integer reading gives 0.
    EXPECT_EQ(d.bidPrice, 12);  // whole: 12.5 truncated
    EXPECT_EQ(d.expireDays, 0); // integer: 12.5 refused
    EXPECT_EQ(d.contractSize, 100);
    EXPECT_EQ(d.putOrCall, QStringLiteral("CALL"));
    EXPECT_DOUBLE_EQ(d.iv, 3.52);
    EXPECT_DOUBLE_EQ(d.gamma, 0.05);
    EXPECT_DOUBLE_EQ(d.theta, -0.04);
    EXPECT_DOUBLE_EQ(d.minPriceIncrement2, 0.05);
    EXPECT_EQ(d.permission, 2);
    EXPECT_EQ(d.targetRawSymbol, QStringLiteral("AAPL"));
    EXPECT_EQ(d.targetPrice, 21240);
    // Unlike the strict flags of the tick, which stay false for a 1, this one is set by it.
    EXPECT_TRUE(d.isNoStandOpt); // sent as 1
}

TEST(QuoteTick, FundFixture)
{
    const ZRQuoteTick q = ZRQuoteTick::fromJson(QStringLiteral("hk02822"), loadFixture(QStringLiteral("fund.json")));
    ASSERT_TRUE(q.fundData.has_value());
    const ZRFundData &f = *q.fundData;
    // nav is kept as a whole number, so 1.0234 leaves 1; latestNav is a floating-point member and
    // keeps the decimals.
    EXPECT_EQ(f.nav, 1); // 1.0234 truncated
    EXPECT_DOUBLE_EQ(f.latestNav, 1.0234);
    EXPECT_EQ(f.ISIN, QStringLiteral("HK0000217422"));
    EXPECT_DOUBLE_EQ(f.returnY1, 1.23);
    EXPECT_DOUBLE_EQ(f.drawDownY1, -18.9);
    EXPECT_DOUBLE_EQ(f.sharpeRatioY1, 123.0);
    EXPECT_DOUBLE_EQ(f.minInitial, 1000.0);
    EXPECT_FALSE(q.stockExt.has_value());
    EXPECT_FALSE(q.cryptoData.has_value());
}

TEST(QuoteTick, CryptoFixture)
{
    const ZRQuoteTick q = ZRQuoteTick::fromJson(QStringLiteral("BTCUSD"), loadFixture(QStringLiteral("crypto.json")));
    ASSERT_TRUE(q.cryptoData.has_value());
    const ZRCryptoData &c = *q.cryptoData;
    EXPECT_EQ(c.high24H, 125);
    EXPECT_EQ(c.low24H, -5);
    // Price and volume carry separate powers, and the fixture gives them different values so that
    // a mix-up of the two would show.
    EXPECT_EQ(c.pxPower, 2);
    EXPECT_EQ(c.volPower, 4);
    EXPECT_DOUBLE_EQ(c.chgPct24H, 1.15);
    EXPECT_EQ(c.market, QStringLiteral("global"));
    EXPECT_TRUE(c.otcExchangeable);
    EXPECT_FALSE(q.fundData.has_value());
}

TEST(QuoteTick, EmptyObjectAndDefaults)
{
    // A tick made by hand and one parsed from an empty object are not equal: the first is
    // tradable, the second is not. Code that replaces one with the other changes that flag.
    const ZRQuoteTick made;
    EXPECT_TRUE(made.tradable); // the one flag that defaults to true
    EXPECT_TRUE(made.raw.isEmpty());
    EXPECT_TRUE(made.code.isEmpty());

    const ZRQuoteTick q = ZRQuoteTick::fromJson(QStringLiteral("hk00700"), loadFixture(QStringLiteral("empty.json")));
    EXPECT_EQ(q.code, QStringLiteral("hk00700"));
    EXPECT_FALSE(q.tradable); // a parsed object without the key is not tradable
    EXPECT_EQ(q.price, 0);
    EXPECT_EQ(q.listDate, 0);
    EXPECT_DOUBLE_EQ(q.chgPct, 0.0);
    EXPECT_TRUE(q.name.isEmpty());
    EXPECT_TRUE(q.prepost.rawSymbol.isEmpty());
    EXPECT_EQ(q.cas.IEV, 0);
    // Tests only whether an extension is engaged, not what it holds. An object without
    // classification numbers engages none of the five.
    EXPECT_FALSE(q.stockExt || q.warrantExt || q.optionData || q.fundData || q.cryptoData);
}

TEST(QuoteTick, ListDateReadings)
{
    // The date may come as a number or as a text of digits, and both give the same number. A text
    // with dashes is refused as a whole, giving 0 and not its leading 2004, and a JSON true does
    // not count as 1.
    const struct { const char *json; qint64 expected; } cases[] = {
        {R"({"listDate":"20040616"})", 20040616}, {R"({"listDate":20040616})", 20040616},
        {R"({"listDate":0})", 0}, {R"({})", 0}, {R"({"listDate":"2004-06-16"})", 0},
        {R"({"listDate":true})", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZRQuoteTick::fromJson(QString(), zrtest::jsonObject(c.json)).listDate, c.expected) << c.json;
}

TEST(QuoteTick, ExtensionSelection)
{
    // The extensions are not exclusive: first 1 with second 501 engages both the stock and the
    // warrant part. A third of 50102 or 50104 engages the warrant part without help from first,
    // but the neighbours 50101 and 50105 do not. The last two rows show that first must be a true
    // integer: 1.5 is not cut to 1, and the text "1" is not converted.
    const struct {
        const char *json;
        bool stock, warrant, option, fund, crypto;
    } cases[] = {
        {R"({"first":1})", true, false, false, false, false},
        {R"({"first":1,"second":501})", true, true, false, false, false},
        {R"({"first":3,"third":50102})", false, true, false, false, false},
        {R"({"third":50104})", false, true, false, false, false},
        {R"({"third":50105})", false, false, false, false, false},
        {R"({"third":50101})", false, false, false, false, false},
        {R"({"first":5})", false, false, true, false, false},
        {R"({"first":2})", false, false, false, true, false},
        {R"({"first":8})", false, false, false, false, true},
        {R"({"first":4})", false, false, false, false, false},
        {R"({"first":1.5})", false, false, false, false, false},
        {R"({"first":"1"})", false, false, false, false, false},
    };
    // All five flags are compared in each case, so an extension engaged by mistake fails as surely
    // as a missing one.
    for (const auto &c : cases) {
        const ZRQuoteTick q = ZRQuoteTick::fromJson(QString(), zrtest::jsonObject(c.json));
        EXPECT_EQ(q.stockExt.has_value(), c.stock) << c.json;
        EXPECT_EQ(q.warrantExt.has_value(), c.warrant) << c.json;
        EXPECT_EQ(q.optionData.has_value(), c.option) << c.json;
        EXPECT_EQ(q.fundData.has_value(), c.fund) << c.json;
        EXPECT_EQ(q.cryptoData.has_value(), c.crypto) << c.json;
    }
}

TEST(QuoteTick, NestedMembersReadOnlyWhenPresent)
{
    // Present but not an object: read from an empty object, so all defaults.
    const ZRQuoteTick q = ZRQuoteTick::fromJson(QString(), zrtest::jsonObject(R"({"prepost":5,"cas":null,"nightQuote":[1]})"));
    EXPECT_EQ(q.prepost.price, 0);
    EXPECT_EQ(q.cas.IEV, 0);
    EXPECT_TRUE(q.nightQuote.rawSymbol.isEmpty());
    // prePostRank always comes from the top-level keys.
    const ZRQuoteTick r = ZRQuoteTick::fromJson(QString(), zrtest::jsonObject(R"({"pChgPct":-250,"pPrice":1})"));
    // No prepost object is sent here, yet the rank is filled: -250 is divided by 100 to give -2.5,
    // and pPrice is kept as sent.
    EXPECT_DOUBLE_EQ(r.prePostRank.pChgPct, -2.5);
    EXPECT_EQ(r.prePostRank.pPrice, 1);
}

TEST(QuoteTick, CopyAndAssignFollowEngagedExtensions)
{
    // The two sources engage different extensions, so assigning one over the other has to clear a
    // part as well as fill one.
    const ZRQuoteTick stock = ZRQuoteTick::fromJson(QStringLiteral("a"), loadFixture(QStringLiteral("stock.json")));
    const ZRQuoteTick fund = ZRQuoteTick::fromJson(QStringLiteral("b"), loadFixture(QStringLiteral("fund.json")));
    ZRQuoteTick copy = stock;
    ASSERT_TRUE(copy.stockExt.has_value());
    EXPECT_EQ(copy.stockExt->raiseDetail.size(), 3);
    // Assignment replaces the whole tick. If stockExt stayed engaged, the fund would go on showing
    // the stock's details.
    copy = fund;
    EXPECT_FALSE(copy.stockExt.has_value());
    ASSERT_TRUE(copy.fundData.has_value());
    EXPECT_EQ(copy.code, QStringLiteral("b"));
    // Only the target is checked after the move; the source is not read again.
    ZRQuoteTick moved = std::move(copy);
    EXPECT_TRUE(moved.fundData.has_value());
}

TEST(QuoteTick, DisplayValues)
{
    // Covers the scaling done for the text. Power 3 turns 12345 into 12.345 and power 0 prints it
    // without a decimal point. With power 2, -5 must become -0.05, where the sign has to survive a
    // whole part of zero. The two percentages are divided by 100, so 15 shows as 0.15%.
    const struct { const char *json; const char *line; } cases[] = {
        {R"({"chgPct":123})", "  changePercent: 1.23%"},
        {R"({"price":12345,"power":3})", "  latestPrice: 12.345"},
        {R"({"price":12345,"power":0})", "  latestPrice: 12345"},
        {R"({"price":-5,"power":2})", "  latestPrice: -0.05"},
        {R"({"dyrTTM":15})", "  dividendYield: 0.15%"},
    };
    for (const auto &c : cases) {
        const QString text = ZRQuoteTick::fromJson(QString(), zrtest::jsonObject(c.json)).toDisplayString();
        // Compares complete lines, indent included, so a value with extra digits or a missing sign
        // cannot pass as part of a longer text.
        EXPECT_TRUE(text.split(QLatin1Char('\n')).contains(QString::fromUtf8(c.line))) << c.json;
    }
    const QString empty = ZRQuoteTick::fromJson(QString(), QJsonObject()).toDisplayString();
    // The pre- and post-market quote has no block when nothing was sent, but the rank block is
    // printed even for an empty object. The text ends without a line break.
    EXPECT_FALSE(empty.contains(QStringLiteral("盘前/盘后")));
    EXPECT_TRUE(empty.contains(QStringLiteral("--- 盘前盘后榜 ---")));
    EXPECT_FALSE(empty.endsWith(QLatin1Char('\n')));
}

TEST(QuoteTick, GoldenStockText)
{
    const ZRQuoteTick q = ZRQuoteTick::fromJson(QStringLiteral("hk00700"), loadFixture(QStringLiteral("stock.json")));
    // The full text is compared, so any change to a label, the order, the spacing or the number
    // format fails here until the stored text is changed with it.
    EXPECT_EQ(q.toDisplayString(), readFixtureText(QStringLiteral("stock.display.txt")));
}

TEST(QuoteTick, GoldenOptionText)
{
    const ZRQuoteTick q =
        ZRQuoteTick::fromJson(QStringLiteral("usAAPL270115C200000"), loadFixture(QStringLiteral("option.json")));
    // An option prints a different extension from a stock, so its text is fixed separately.
    EXPECT_EQ(q.toDisplayString(), readFixtureText(QStringLiteral("option.display.txt")));
}
