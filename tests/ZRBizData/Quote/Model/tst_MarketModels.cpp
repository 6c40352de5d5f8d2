// Stock connect, short selling, margin, rankings, spreads, option, warrant,
// fund, crypto and forex models.
#include "ZRBizData/Quote/Model/ZRCasData.h"
#include "ZRBizData/Quote/Model/ZRCrossMarketRankData.h"
#include "ZRBizData/Quote/Model/ZRCryptoExt.h"
#include "ZRBizData/Quote/Model/ZRForexPriceItem.h"
#include "ZRBizData/Quote/Model/ZRFundExt.h"
#include "ZRBizData/Quote/Model/ZRMarginData.h"
#include "ZRBizData/Quote/Model/ZRMarginRank.h"
#include "ZRBizData/Quote/Model/ZROptionExt.h"
#include "ZRBizData/Quote/Model/ZRPrePostRankData.h"
#include "ZRBizData/Quote/Model/ZRScAccFlow.h"
#include "ZRBizData/Quote/Model/ZRScCapflow.h"
#include "ZRBizData/Quote/Model/ZRScQuota.h"
#include "ZRBizData/Quote/Model/ZRScTurnover.h"
#include "ZRBizData/Quote/Model/ZRShortCostItem.h"
#include "ZRBizData/Quote/Model/ZRShortPosition.h"
#include "ZRBizData/Quote/Model/ZRShortRatioItem.h"
#include "ZRBizData/Quote/Model/ZRSpreadItem.h"
#include "ZRBizData/Quote/Model/ZRStockConnectData.h"
#include "ZRBizData/Quote/Model/ZRTradeCountRank.h"
#include "ZRBizData/Quote/Model/ZRUpDownElement.h"
#include "ZRBizData/Quote/Model/ZRWarrantBasic.h"
#include "ZRBizData/Quote/Model/ZRWarrantExt.h"
#include "common/ZRTestJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Feeds hand-written JSON to the market-data models and compares parsed fields and display texts
// with exact values. The inputs mix complete, partial and wrongly typed members, so the expected
// values show how a field is read: truncated whole number, strict integer, hundredth or plain
// double. Short texts are compared in full; longer ones are split by linesOf, so a test can look
// for one line without fixing the rest. The items helper builds lists longer than the rankings
// print. The tests share no state and can run in any order.
QStringList linesOf(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}

// The copies are identical, so tests built on them can check sizes and line counts but not which
// entries were chosen or in what order.
QJsonArray items(int count, const QJsonObject &item)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(item);
    return array;
}

} // namespace

TEST(StockConnect, QuotaTurnoverAndFlows)
{
    const ZRScQuota q = ZRScQuota::fromJson(zrtest::jsonObject(R"({"totalUsed":12,"totalNetBuy":-3,"quotaLimits":[
        {"mkt":"SH","limit":52000000000,"balance":51000000000,"used":1000000000,"netBuy":5,"status":1.5},
        {"mkt":"SZ"},{"mkt":"HK"}]})"));
    ASSERT_EQ(q.quotaLimits.size(), 3);
    // 52000000000 does not fit in 32 bits, so this also holds the limit to a 64-bit reading.
    EXPECT_EQ(q.quotaLimits[0].limit, 52000000000);
    // status is a strict integer: 1.5 falls back to 0 instead of being cut to 1.
    EXPECT_EQ(q.quotaLimits[0].status, 0);
    // Entries that carry only mkt still get a full line of zeros. The status is parsed but has no
    // place in the text.
    EXPECT_EQ(q.toDisplayString(), QStringLiteral("--- 沪深港通额度 ---\n总已用: 12  总净买: -3\n"
                                                  "  SH: limit=52000000000 balance=51000000000 used=1000000000 netBuy=5\n"
                                                  "  SZ: limit=0 balance=0 used=0 netBuy=0\n"
                                                  "  HK: limit=0 balance=0 used=0 netBuy=0"));
    // With no entries the text ends right after the totals, without a trailing line break.
    EXPECT_EQ(ZRScQuota::fromJson(zrtest::jsonObject(R"({"quotaLimits":[]})")).toDisplayString(),
              QStringLiteral("--- 沪深港通额度 ---\n总已用: 0  总净买: 0"));

    // Six different values make a mix-up of two fields visible, whether it happens in reading or
    // in the text.
    EXPECT_EQ(ZRScTurnover::fromJson(zrtest::jsonObject(R"({"buyTO":1,"sellTO":2,"buySellTO":3,"buyRatio":4,"sellRatio":5,"netBuy":-6})"))
                  .toDisplayString(),
              QStringLiteral("--- 沪深港通换手 ---\nbuyTO=1 sellTO=2 buySellTO=3 buyRatio=4 sellRatio=5 netBuy=-6"));

    const ZRScCapflow flow = ZRScCapflow::fromJson(zrtest::jsonObject(R"({"total":2,"date":"20261216","sc":{
        "sh":[{"time":930,"flowed":1},{"time":931,"flowed":2},{"time":932},{"time":933}],"sz":5},
        "index":{"hsi":[{"time":930,"flowed":-4.7}]}})"));
    ASSERT_EQ(flow.sc.size(), 2);
    EXPECT_EQ(flow.sc.value(QStringLiteral("sh")).size(), 4);
    // The number 5 under "sz" is not a list, but the key is kept with an empty one, which is why
    // sc has two entries.
    EXPECT_TRUE(flow.sc.value(QStringLiteral("sz")).isEmpty());
    EXPECT_EQ(flow.index.value(QStringLiteral("hsi")).at(0).flowed, -4);
    const QStringList flowLines = linesOf(flow.toDisplayString());
    // Four lines are the title, the date line and one for each of the two sc keys; the index
    // series is parsed but adds no line.
    ASSERT_EQ(flowLines.size(), 4);
    EXPECT_EQ(flowLines[0], QStringLiteral("--- 沪深港通资金流 ---"));
    EXPECT_EQ(flowLines[1], QStringLiteral("date=20261216 total=2"));
    // Looked up with contains, so the test does not depend on the order in which the keys are
    // printed.
    EXPECT_TRUE(flowLines.contains(QStringLiteral("sh: 4 条")));
    EXPECT_TRUE(flowLines.contains(QStringLiteral("sz: 0 条")));

    const ZRScAccFlow acc = ZRScAccFlow::fromJson(zrtest::jsonObject(R"({"date":"20261216","acc":{"north":{"day5":1.9,"day20":2,"day60":3}}})"));
    ASSERT_EQ(acc.acc.size(), 1);
    EXPECT_EQ(acc.acc.value(QStringLiteral("north")).day5, 1);
    EXPECT_EQ(acc.acc.value(QStringLiteral("north")).day60, 3);
    // The date is in the input but not in this text, and day5 shows 1 because 1.9 was truncated.
    EXPECT_EQ(acc.toDisplayString(), QStringLiteral("--- 账户资金流 ---\nnorth: day5=1 day20=2 day60=3"));
    // An array where an object keyed by name belongs reads as no entries at all.
    EXPECT_TRUE(ZRScAccFlow::fromJson(zrtest::jsonObject(R"({"acc":[1]})")).acc.isEmpty());

    const ZRStockConnectData sc = ZRStockConnectData::fromJson(zrtest::jsonObject(R"({"tradeRatio":12.345,"holdVol":7})"));
    // Checked on its own because holdVol has no line in the display text below.
    EXPECT_DOUBLE_EQ(sc.holdVol, 7.0);
    // tradeRatio is already a percentage, so 12.345 is only rounded to 12.35 and not divided by
    // 100. Absent amounts print as 0.00.
    EXPECT_EQ(sc.toDisplayString(), QStringLiteral("--- 沪深港通 ---\n  netFlowCap: 0.00\n  netBuyVol: 0.00\n"
                                                   "  tradeRatio: 12.35%\n  buyAmt: 0.00\n  sellAmt: 0.00\n"
                                                   "  holdRatio: 0.00%\n  holdAmt: 0.00"));
}

TEST(ShortAndMargin, ReadingsAndTexts)
{
    EXPECT_EQ(ZRShortRatioItem::fromJson(zrtest::jsonObject(R"({"date":20261216,"shortRatio":12.345,"shortShares":100,"shortAmt":2000,"closePrice":3.1})"))
                  .toDisplayString(),
              QStringLiteral("  date=20261216 ratio=12.35% shares=100 amt=2000 close=3.10"));
    // The same 12.3456 in both fields shows their different precision: three decimals for
    // avgShort, two for avg.
    EXPECT_EQ(ZRShortCostItem::fromJson(zrtest::jsonObject(R"({"date":1,"avgShortPrice":12.3456,"avgPrice":12.3456})")).toDisplayString(),
              QStringLiteral("  date=1 avgShort=12.346 avg=12.35"));
    // The double nearest to 5.555 lies just below it, so two decimals give 5.55 and not 5.56.
    EXPECT_EQ(ZRShortPosition::fromJson(zrtest::jsonObject(R"({"date":2,"shares":3,"amt":4,"cost":5.555})")).toDisplayString(),
              QStringLiteral("最新持仓: date=2 shares=3 amt=4 cost=5.55"));

    const ZRMarginData md = ZRMarginData::fromJson(zrtest::jsonObject(R"({"marginRatio":50})"));
    // Here marginRatio is a plain percentage. ZRMarginRankItem below has a field of the same name
    // that arrives in hundredths, so there 5000 stands for the same 50.
    EXPECT_DOUBLE_EQ(md.marginRatio, 50.0);
    EXPECT_TRUE(linesOf(md.toDisplayString()).contains(QStringLiteral("  marginRatio: 50.00%")));

    const QJsonObject item = zrtest::jsonObject(R"({"power":3,"price":1500,"chgPct":523,"tor":150,"marginRatio":5000,
                                         "stockLongInitialMargin":2500,"rawSymbol":"00700","name":"腾讯","peStatic":20.5})");
    // One item mixes the reading kinds: chgPct, tor, marginRatio and stockLongInitialMargin are
    // divided by 100, while peStatic is taken as it comes.
    const ZRMarginRankItem mi = ZRMarginRankItem::fromJson(item);
    EXPECT_DOUBLE_EQ(mi.chgPct, 5.23);
    EXPECT_DOUBLE_EQ(mi.tor, 1.5);
    EXPECT_DOUBLE_EQ(mi.marginRatio, 50.0);
    EXPECT_DOUBLE_EQ(mi.stockLongInitialMargin, 25.0);
    EXPECT_DOUBLE_EQ(mi.peStatic, 20.5);
    // The integer price is scaled by power in the text: 1500 with power 3 prints as 1.500.
    EXPECT_EQ(mi.toDisplayString(), QStringLiteral("  00700 腾讯 price=1.500 marginRatio=50.00%"));

    QJsonObject rankJson;
    rankJson.insert(QStringLiteral("list"), items(15, item));
    const QStringList rankLines = linesOf(ZRMarginRank::fromJson(rankJson).toDisplayString());
    // The title plus ten entries: the text is cut short, while the title still counts all 15.
    EXPECT_EQ(rankLines.size(), 11);
    EXPECT_EQ(rankLines.first(), QStringLiteral("=== 融资排行 (15 条) ==="));

    const ZRCasData cas = ZRCasData::fromJson(zrtest::jsonObject(R"({"IEV":1,"IEP":2,"refPrice":3,"upperPrice":4,"lowerPrice":5,"imbQty":7})"));
    // The key is absent from the input, so the direction defaults to 0, and the text still prints
    // its line.
    EXPECT_EQ(cas.imbDirection, 0);
    EXPECT_EQ(cas.toDisplayString(), QStringLiteral("--- CAS 集合竞价 ---\n  IEV: 1\n  IEP: 2\n  refPrice: 3\n"
                                                    "  upperPrice: 4\n  lowerPrice: 5\n  imbDirection: 0\n  imbQty: 7"));
}

TEST(Rankings, CrossMarketPrePostTradeCountBucketsSpreads)
{
    const ZRCrossMarketRankData cm = ZRCrossMarketRankData::fromJson(
        zrtest::jsonObject(R"({"hkPrice":32150,"hkPower":2,"hkChgPct":125,"adrChgVal":0.35,"adrChgPct":35,"adrPrice":4931})"));
    EXPECT_EQ(cm.hkPrice, 32150);
    EXPECT_EQ(cm.hkPower, 2);
    EXPECT_DOUBLE_EQ(cm.hkChgPct, 1.25);
    // adrChgVal is a plain double and adrChgPct is in hundredths, so 0.35 and 35 end at the same
    // value.
    EXPECT_DOUBLE_EQ(cm.adrChgVal, 0.35);
    EXPECT_DOUBLE_EQ(cm.adrChgPct, 0.35);
    // Only hkPrice gets a power in this input, so 32150 prints as 321.50 while adrPrice stays
    // 4931.
    EXPECT_EQ(cm.toDisplayString(), QStringLiteral("--- 跨市场排行 ---\n  hkPrice: 321.50\n  hkChgPct: 1.25%\n"
                                                   "  cnPrice: 0\n  cnChgPct: 0.00%\n  adrPrice: 4931\n  adrChgPct: 0.35%"));

    const ZRPrePostRankData pp = ZRPrePostRankData::fromJson(zrtest::jsonObject(R"({"pPrice":100,"pChgPct":-250,"pVol":9})"));
    EXPECT_DOUBLE_EQ(pp.pChgPct, -2.5);
    // pPrice is printed as the plain integer, with no scaling.
    EXPECT_EQ(pp.toDisplayString(), QStringLiteral("--- 盘前盘后榜 ---\n  pPrice: 100\n  pChgPct: -2.50%\n  pVol: 9"));

    const QJsonObject item = zrtest::jsonObject(R"({"rank":1,"rawSymbol":"00700","name":"腾讯","power":3,"price":1500,"chgPct":-62})");
    // -62 hundredths is -0.62; the sign must survive although the whole part is zero.
    EXPECT_EQ(ZRTradeCountRankItem::fromJson(item).toDisplayString(),
              QStringLiteral("  #1 00700 腾讯 price=1.500 chgPct=-0.62%"));
    QJsonObject rankJson = zrtest::jsonObject(R"({"category":"hot","date":20261216,"tradingSession":"intraday"})");
    rankJson.insert(QStringLiteral("list"), items(12, item));
    const ZRTradeCountRank rank = ZRTradeCountRank::fromJson(rankJson);
    // The parsed list keeps all 12 entries; only the display text below stops after ten.
    EXPECT_EQ(rank.list.size(), 12);
    EXPECT_EQ(rank.tradingSession, QStringLiteral("intraday"));
    const QStringList rankLines = linesOf(rank.toDisplayString());
    EXPECT_EQ(rankLines.size(), 11);
    EXPECT_EQ(rankLines.first(), QStringLiteral("=== 热门交易排行 (hot, 12 条) ==="));

    const ZRUpDownElement b = ZRUpDownElement::fromJson(zrtest::jsonObject(R"({"range":"0~3%","count":3.5,"barHeight":0.75,"type":2})"));
    // The count is a strict integer, so 3.5 gives 0 and not 3.
    EXPECT_EQ(b.count, 0);
    EXPECT_DOUBLE_EQ(b.barHeight, 0.75);
    EXPECT_EQ(b.type, 2);

    const ZRSpreadItem s = ZRSpreadItem::fromJson(zrtest::jsonObject(R"({"from":10,"to":250.9})"));
    EXPECT_EQ(s.from, 10);
    // In contrast to the count above, this bound is truncated: 250.9 becomes 250.
    EXPECT_EQ(s.to, 250);
    EXPECT_EQ(s.value, 0);
}

TEST(OptionAndWarrant, ReadingsAndTexts)
{
    const ZROptionExt ext = ZROptionExt::fromJson(zrtest::jsonObject(R"({"iv":352,"gamma":5,"isNoStandOpt":1})"));
    EXPECT_DOUBLE_EQ(ext.data.iv, 3.52);
    const QStringList lines = linesOf(ext.toDisplayString());
    EXPECT_EQ(lines.first(), QStringLiteral("--- 期权 ---"));
    EXPECT_TRUE(lines.contains(QStringLiteral("  iv: 3.52%")));
    // 5 hundredths are 0.05, printed with four decimals.
    EXPECT_TRUE(lines.contains(QStringLiteral("  gamma: 0.0500")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  isNoStandOpt: true")));
    // The flag is set by the integer 1, as above. A JSON true does not count, nor does 0 or an
    // absent key.
    for (const char *json : {R"({"isNoStandOpt":0})", R"({"isNoStandOpt":true})", R"({})"})
        EXPECT_FALSE(ZROptionData::fromJson(zrtest::jsonObject(json)).isNoStandOpt) << json;

    const ZRWarrantExt bare = ZRWarrantExt::fromJson(zrtest::jsonObject(R"({"entRatio":0.5})"));
    // The extension reads entRatio as an integer, so 0.5 is lost, whereas ZRWarrantBasic below
    // reads the same key as a double and keeps 0.5.
    EXPECT_EQ(bare.data.entRatio, 0);
    EXPECT_EQ(bare.leading.power, 0);
    EXPECT_TRUE(bare.linksTarget.isEmpty());
    const QString bareText = bare.toDisplayString();
    EXPECT_TRUE(bareText.startsWith(QStringLiteral("--- 窝轮牛熊 ---\n")));
    // The stock section is printed even though the input holds nothing for it, with a price of 0.
    EXPECT_TRUE(bareText.contains(QStringLiteral("\n--- 标的股票 ---\n  price: 0\n")));
    EXPECT_TRUE(bareText.endsWith(QStringLiteral("\n  links.target: (空)")));
    // Text under "links" and a number under "leading" must be survived, leaving the target empty
    // as if the key were absent.
    EXPECT_TRUE(ZRWarrantExt::fromJson(zrtest::jsonObject(R"({"links":"x","leading":3})")).linksTarget.isEmpty());

    EXPECT_TRUE(linesOf(ZRUnderlyingQuote::fromJson(zrtest::jsonObject(R"({"price":12345,"power":2})")).toDisplayString())
                    .contains(QStringLiteral("  price: 123.45")));
    // Without a power the price counts as unscaled, so 12345 prints without a decimal point.
    EXPECT_TRUE(linesOf(ZRUnderlyingQuote::fromJson(zrtest::jsonObject(R"({"price":12345})")).toDisplayString())
                    .contains(QStringLiteral("  price: 12345")));

    const ZRWarrantBasic basic = ZRWarrantBasic::fromJson(zrtest::jsonObject(R"({"entRatio":0.5,"delta":4523,"strike":420.5,
        "name":"W","listDate":"2026-01-02","lot":1000,"outstandingQty":12.7})"));
    EXPECT_DOUBLE_EQ(basic.entRatio, 0.5);
    EXPECT_DOUBLE_EQ(basic.delta, 45.23);
    EXPECT_EQ(basic.lot, 1000);
    EXPECT_EQ(basic.outstandingQty, 12);
    const QStringList basicLines = linesOf(basic.toDisplayString());
    EXPECT_EQ(basicLines.first(), QStringLiteral("--- 窝轮基本信息 ---"));
    // 4523 hundredths are 45.23; the text shows three decimals, while strike shows two.
    EXPECT_TRUE(basicLines.contains(QStringLiteral("  delta: 45.230")));
    EXPECT_TRUE(basicLines.contains(QStringLiteral("  strike: 420.50")));
    EXPECT_TRUE(basicLines.contains(QStringLiteral("  listDate: 2026-01-02")));
    // Absent text is shown by the placeholder instead of a blank.
    EXPECT_TRUE(basicLines.contains(QStringLiteral("  issuer: (空)")));
}

TEST(FundCryptoForex, ReadingsAndTexts)
{
    const ZRFundExt fund = ZRFundExt::fromJson(zrtest::jsonObject(R"({"returnY1":123,"sharpeRatioY1":123,"nav":1.0234,"latestNav":1.0234})"));
    EXPECT_DOUBLE_EQ(fund.data.returnY1, 1.23);
    // The same 123 is read in two ways: returnY1 is in hundredths and gives 1.23, sharpeRatioY1 is
    // a plain number and stays 123.
    EXPECT_DOUBLE_EQ(fund.data.sharpeRatioY1, 123.0);
    // nav is a whole number, so 1.0234 gives 1, while latestNav keeps its decimals in the text.
    EXPECT_EQ(fund.data.nav, 1);
    const QStringList fundLines = linesOf(fund.toDisplayString());
    EXPECT_EQ(fundLines.first(), QStringLiteral("--- 基金 ---"));
    EXPECT_TRUE(fundLines.contains(QStringLiteral("  returnY1: 1.23%")));
    EXPECT_TRUE(fundLines.contains(QStringLiteral("  sharpeRatioY1: 123.00")));
    EXPECT_TRUE(fundLines.contains(QStringLiteral("  latestNav: 1.0234")));
    EXPECT_TRUE(fundLines.contains(QStringLiteral("  nav: 1")));

    // pxPower sets the decimals of both prices: 125 is 1.25 with power 2 and 0.0125 with power 4.
    const struct { const char *json; const char *high; const char *low; } crypto[] = {
        {R"({"high24H":125,"pxPower":2,"low24H":-5})", "  high24H: 1.25", "  low24H: -0.05"},
        {R"({"high24H":125,"pxPower":4,"low24H":5})", "  high24H: 0.0125", "  low24H: 0.0005"},
    };
    for (const auto &c : crypto) {
        const QStringList l = linesOf(ZRCryptoExt::fromJson(zrtest::jsonObject(c.json)).toDisplayString());
        EXPECT_EQ(l.first(), QStringLiteral("--- 数字货币 ---"));
        EXPECT_TRUE(l.contains(QString::fromLatin1(c.high))) << c.json;
        EXPECT_TRUE(l.contains(QString::fromLatin1(c.low))) << c.json;
    }
    // This flag wants a JSON boolean and refuses 1, the reverse of isNoStandOpt.
    EXPECT_FALSE(ZRCryptoData::fromJson(zrtest::jsonObject(R"({"otcExchangeable":1})")).otcExchangeable);
    EXPECT_TRUE(ZRCryptoData::fromJson(zrtest::jsonObject(R"({"otcExchangeable":true})")).otcExchangeable);

    EXPECT_EQ(ZRForexPriceItem::fromJson(zrtest::jsonObject(R"({"code":"USDCNH","rate":7.1,"date":"20261216"})")).toDisplayString(),
              QStringLiteral("  USDCNH rate=7.1000 date=20261216"));
    // A missing date leaves nothing after "date=", without the placeholder that other texts use.
    EXPECT_EQ(ZRForexPriceItem::fromJson(zrtest::jsonObject(R"({"code":"USDHKD","rate":7.8})")).toDisplayString(),
              QStringLiteral("  USDHKD rate=7.8000 date="));
}
