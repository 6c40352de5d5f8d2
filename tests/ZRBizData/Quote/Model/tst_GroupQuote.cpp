// The group quote with every nested part, and the merge of newer quote fields
// over older ones.
#include "ModelFixtures.h"
#include "common/ZRTestJson.h"

#include "ZRBizData/Quote/Model/ZRGroupQuote.h"
#include "ZRBizData/Quote/Model/ZRMergeQuoteFields.h"
#include "ZRBizData/Quote/ZRSessionType.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

TEST(GroupQuote, FullFixtureFillsEveryPart)
{
    const QString code = QStringLiteral("hk00700C400");
    const QJsonObject o = loadFixture(QStringLiteral("group_quote.json"));
    const ZRGroupQuote g = ZRGroupQuote::fromJson(o, code);

    EXPECT_EQ(g.quote.code, code);
    EXPECT_EQ(g.quote.price, 12345);
    EXPECT_EQ(g.quote.raw, o.value(QLatin1StringView("quote")).toObject());
    ASSERT_TRUE(g.quote.optionData.has_value());

    EXPECT_EQ(g.orderbook.code, code);
    EXPECT_EQ(g.orderbook.buyOrders.size(), 2);
    EXPECT_EQ(g.orderbook.sellOrders.at(0).exchange, QStringLiteral("HKFE"));

    EXPECT_EQ(g.label.permission, 2);
    EXPECT_EQ(g.label.exchange, QStringLiteral("HKFE"));

    EXPECT_EQ(g.brokerList.code, code);
    EXPECT_EQ(g.brokerList.sellBrokers.size(), 2);

    EXPECT_EQ(g.ipoCalendar.issueDate, QStringLiteral("2026-03-20"));
    EXPECT_EQ(g.ipoCalendar.greyMarketEndTime, QStringLiteral("18:30"));
    EXPECT_EQ(g.ipoCalendar.canApply, 1);

    EXPECT_EQ(g.realStatus.newSession, static_cast<qint32>(zrSessionTypeFromStatus(QStringLiteral("HK_TRADING_OPEN"))));
    EXPECT_EQ(g.realStatus.qtTime, 93000000);
    EXPECT_TRUE(g.status.delay);
    EXPECT_EQ(g.status.market, QStringLiteral("hk"));
    EXPECT_TRUE(g.delay);

    EXPECT_EQ(g.targetRawSymbol, QStringLiteral("00700"));
    EXPECT_EQ(g.targetMarket, QStringLiteral("hk"));
    EXPECT_EQ(g.targetName, QStringLiteral("腾讯控股"));
    EXPECT_EQ(g.targetPrice, 1234);
    EXPECT_DOUBLE_EQ(g.targetChgPct, 1.55);
    EXPECT_EQ(g.targetChgVal, 19);
    EXPECT_EQ(g.targetPower, 2);
    EXPECT_EQ(g.targetTs, QStringLiteral("1773625805123"));
    EXPECT_FALSE(g.targetDelay);

    ASSERT_EQ(g.optOrderBooks.size(), 3);
    EXPECT_EQ(g.optOrderBooks.at(0).rawSymbol, QStringLiteral("TCH260330C400000"));
    EXPECT_EQ(g.optOrderBooks.at(0).legQuote.code, QStringLiteral("TCH260330C400000"));
    EXPECT_EQ(g.optOrderBooks.at(0).legQuote.price, 5250);
    EXPECT_EQ(g.optOrderBooks.at(1).legQuote.code, QStringLiteral("TCH260330P380000")); // null: parsed from {}
    EXPECT_TRUE(g.optOrderBooks.at(2).legQuote.code.isEmpty()); // absent: default

    EXPECT_EQ(g.toDisplayString(), readFixtureText(QStringLiteral("group_quote.display.txt")));
}

TEST(GroupQuote, OnlyQuoteGivesDefaults)
{
    const ZRGroupQuote g = ZRGroupQuote::fromJson(zrtest::jsonObject(R"({"quote":{"price":5,"power":0}})"), QStringLiteral("c"));
    EXPECT_EQ(g.quote.price, 5);
    EXPECT_EQ(g.label.permission, -1);
    EXPECT_EQ(g.realStatus.newSession, 0);
    EXPECT_EQ(g.realStatus.oldSession, 0);
    EXPECT_EQ(g.status.newSession, 0);
    EXPECT_TRUE(g.targetRawSymbol.isEmpty());
    EXPECT_EQ(g.targetPrice, 0);
    EXPECT_TRUE(g.optOrderBooks.isEmpty());
    EXPECT_EQ(g.orderbook.code, QStringLiteral("c"));
    EXPECT_TRUE(g.toDisplayString().endsWith(QStringLiteral("\n  optOrderBooks: 0 腿")));

    // Without "quote" the snapshot holds only its code and is not tradable.
    const ZRGroupQuote none = ZRGroupQuote::fromJson(QJsonObject(), QStringLiteral("c"));
    EXPECT_EQ(none.quote.code, QStringLiteral("c"));
    EXPECT_FALSE(none.quote.tradable);
    EXPECT_EQ(none.quote.price, 0);
}

TEST(GroupQuote, TargetAndLegs)
{
    const ZRGroupQuote g = ZRGroupQuote::fromJson(
        zrtest::jsonObject(R"({"targetStockQuote":{"price":1234,"power":2,"ts":5},"optOrderBooks":[{"rawSymbol":"a"},7,{"rawSymbol":"c"}]})"),
        QString());
    EXPECT_TRUE(g.toDisplayString().contains(QStringLiteral("\n  targetPrice: 12.34\n")));
    EXPECT_TRUE(g.targetTs.isEmpty());
    ASSERT_EQ(g.optOrderBooks.size(), 3);
    EXPECT_EQ(g.optOrderBooks.at(0).rawSymbol, QStringLiteral("a"));
    EXPECT_TRUE(g.optOrderBooks.at(1).rawSymbol.isEmpty());
    EXPECT_EQ(g.optOrderBooks.at(2).rawSymbol, QStringLiteral("c"));
    EXPECT_TRUE(g.toDisplayString().endsWith(QStringLiteral("\n  optOrderBooks: 3 腿")));

    const ZRGroupQuote notObject = ZRGroupQuote::fromJson(zrtest::jsonObject(R"({"targetStockQuote":[{"price":1}],"optOrderBooks":{}})"), QString());
    EXPECT_EQ(notObject.targetPrice, 0);
    EXPECT_TRUE(notObject.optOrderBooks.isEmpty());
}

TEST(MergeQuoteFields, Table)
{
    const struct {
        const char *older;
        const char *newer;
        const char *merged;
    } cases[] = {
        {R"({"price":1,"vol":2})", R"({"price":3})", R"({"price":3,"vol":2})"},
        {R"({"price":1,"vol":2})", R"({"price":null})", R"({"price":null,"vol":2})"},
        {R"({})", R"({"price":3,"x":null})", R"({"price":3,"x":null})"},
        {R"({"price":1})", R"({})", R"({"price":1})"},
        {R"({})", R"({})", R"({})"},
        // Shallow: a nested object is replaced as a whole.
        {R"({"prepost":{"price":1,"vol":2}})", R"({"prepost":{"price":3}})", R"({"prepost":{"price":3}})"},
        {R"({"list":[1,2,3]})", R"({"list":[4]})", R"({"list":[4]})"},
        {R"({"a":1})", R"({"b":"2"})", R"({"a":1,"b":"2"})"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrMergeQuoteFields(zrtest::jsonObject(c.older), zrtest::jsonObject(c.newer)), zrtest::jsonObject(c.merged)) << c.older << " + " << c.newer;
}

TEST(MergeQuoteFields, MergedRawParsesToTheUpdatedSnapshot)
{
    const QString code = QStringLiteral("hk00700");
    const ZRQuoteTick held = ZRQuoteTick::fromJson(code, loadFixture(QStringLiteral("stock.json")));
    const QJsonObject push = zrtest::jsonObject(R"({"price":386000,"vol":18300000,"chgPct":null,"qtTime":161010000})");

    const ZRQuoteTick updated = ZRQuoteTick::fromJson(code, zrMergeQuoteFields(held.raw, push));
    EXPECT_EQ(updated.price, 386000);
    EXPECT_EQ(updated.vol, 18300000);
    EXPECT_EQ(updated.qtTime, 161010000);
    EXPECT_DOUBLE_EQ(updated.chgPct, 0.0); // null replaces
    // Everything the push did not carry keeps its value.
    EXPECT_EQ(updated.name, held.name);
    EXPECT_EQ(updated.power, held.power);
    EXPECT_EQ(updated.pClose, held.pClose);
    EXPECT_EQ(updated.prepost.price, held.prepost.price);
    EXPECT_EQ(updated.stockExt.has_value(), held.stockExt.has_value());

    // An empty push changes nothing.
    EXPECT_EQ(ZRQuoteTick::fromJson(code, zrMergeQuoteFields(held.raw, QJsonObject())).toDisplayString(),
              held.toDisplayString());
}
