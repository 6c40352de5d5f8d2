// Order books and broker queues: levels, exchanges, broker ids, option legs
// and their inspection texts.
#include "ModelFixtures.h"
#include "common/ZRTestJson.h"

#include "ZRBizData/Quote/Model/ZRBrokerHold.h"
#include "ZRBizData/Quote/Model/ZRBrokerNameItem.h"
#include "ZRBizData/Quote/Model/ZRBrokerQueue.h"
#include "ZRBizData/Quote/Model/ZROptOrderBook.h"
#include "ZRBizData/Quote/Model/ZROrderbook.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

TEST(Orderbook, LevelReadingTable)
{
    const struct {
        const char *json;
        qint64 price;
        qint64 volume;
        qint32 count;
        const char *exchange;
    } cases[] = {
        {R"({"p":10299.9,"v":300,"o":2})", 10299, 300, 2, ""},
        {R"({"p":-5.5,"v":-0.9,"o":2.0})", -5, 0, 2, ""},
        {R"({"p":"10300","v":"1","o":"2"})", 0, 0, 0, ""},
        {R"({"o":1.5})", 0, 0, 0, ""},
        {R"({"o":2147483648})", 0, 0, 0, ""},
        {R"({"ex":"","exchange":"SEHK"})", 0, 0, 0, "SEHK"},
        {R"({"ex":"HKEX","exchange":"SEHK"})", 0, 0, 0, "HKEX"},
        {R"({"ex":5,"exchange":"SEHK"})", 0, 0, 0, "SEHK"},
        {R"({"exchange":7})", 0, 0, 0, ""},
    };
    for (const auto &c : cases) {
        const ZROrderbookItem level = ZROrderbookItem::fromJson(zrtest::jsonObject(c.json));
        EXPECT_EQ(level.price, c.price) << c.json;
        EXPECT_EQ(level.volume, c.volume) << c.json;
        EXPECT_EQ(level.orderCount, c.count) << c.json;
        EXPECT_EQ(level.exchange, QString::fromUtf8(c.exchange)) << c.json;
    }
}

TEST(Orderbook, BookFromFixture)
{
    const ZROrderbook book = ZROrderbook::fromJson(loadFixture(QStringLiteral("orderbook.json")), QStringLiteral("hk00700"));
    EXPECT_EQ(book.code, QStringLiteral("hk00700"));
    EXPECT_EQ(book.qtTime, 93005123);
    EXPECT_EQ(book.qtDate, 20260316);
    EXPECT_EQ(book.power, 3);
    EXPECT_DOUBLE_EQ(book.buyPct, 6250.5);
    EXPECT_DOUBLE_EQ(book.sellPct, 3749.5);
    ASSERT_EQ(book.buyOrders.size(), 12);
    ASSERT_EQ(book.sellOrders.size(), 2);
    EXPECT_EQ(book.buyOrders.at(0).exchange, QStringLiteral("HKEX"));
    EXPECT_EQ(book.buyOrders.at(1).volume, 3400);
    EXPECT_EQ(book.buyOrders.at(1).exchange, QStringLiteral("SEHK"));
    // A number among the levels gives a level of zeros in its place.
    EXPECT_EQ(book.buyOrders.at(2).price, 0);
    EXPECT_EQ(book.buyOrders.at(2).volume, 0);
    EXPECT_EQ(book.buyOrders.at(3).price, 387800);
    EXPECT_EQ(book.buyOrders.at(5).orderCount, 0); // 1.5 is no integer
    EXPECT_EQ(book.sellOrders.at(0).exchange, QStringLiteral("SEHK"));
}

TEST(Orderbook, PowerCodeAndMissingSides)
{
    EXPECT_EQ(ZROrderbook::fromJson(zrtest::jsonObject(R"({"power":"2"})"), QString()).power, 0);
    EXPECT_EQ(ZROrderbook::fromJson(zrtest::jsonObject(R"({"power":2.0})"), QString()).power, 2);
    const ZROrderbook b = ZROrderbook::fromJson(zrtest::jsonObject(R"({"code":"other","buyOrders":[{"p":1}],"sellOrders":{}})"), QString());
    EXPECT_TRUE(b.code.isEmpty());
    EXPECT_EQ(b.buyOrders.size(), 1);
    EXPECT_TRUE(b.sellOrders.isEmpty());
    EXPECT_EQ(ZROrderbook::fromJson(zrtest::jsonObject(R"({"code":"x"})"), QStringLiteral("y")).code, QStringLiteral("y"));
}

TEST(Orderbook, EmptyBookText)
{
    EXPECT_EQ(ZROrderbook().toDisplayString(),
              QStringLiteral("=== ZROrderbook ===\n  code: (空)\n  power: 0\n  buyPercent: 0.00%\n"
                             "  sellPercent: 0.00%\n--- 买盘 (0 档) ---\n--- 卖盘 (0 档) ---"));
}

TEST(OptOrderBook, LegQuoteOnlyWhenPresent)
{
    const ZROptOrderBook absent = ZROptOrderBook::fromJson(zrtest::jsonObject(R"({"rawSymbol":"C1","power":3})"));
    EXPECT_EQ(absent.rawSymbol, QStringLiteral("C1"));
    EXPECT_TRUE(absent.legQuote.code.isEmpty());
    EXPECT_TRUE(absent.legQuote.tradable); // still the default value

    const ZROptOrderBook null = ZROptOrderBook::fromJson(zrtest::jsonObject(R"({"rawSymbol":"C1","legQuote":null})"));
    EXPECT_EQ(null.legQuote.code, QStringLiteral("C1"));
    EXPECT_FALSE(null.legQuote.tradable); // parsed from {}
    EXPECT_TRUE(null.legQuote.raw.isEmpty());

    const ZROptOrderBook full = ZROptOrderBook::fromJson(
        zrtest::jsonObject(R"({"rawSymbol":"C1","qtDate":20260316,"qtTime":93005000,"buyPct":6000,"sellPct":4000,
                   "buyOrders":[{"p":5200}],"sellOrders":[{},{}],"legQuote":{"price":5250,"power":3}})"));
    EXPECT_EQ(full.qtDate, 20260316);
    EXPECT_EQ(full.qtTime, 93005000);
    EXPECT_EQ(full.legQuote.code, QStringLiteral("C1"));
    EXPECT_EQ(full.legQuote.price, 5250);
    EXPECT_EQ(full.toDisplayString(),
              QStringLiteral("--- 组合期权腿 ---\n  rawSymbol: C1\n  buyPct: 6000.00%\n  sellPct: 4000.00%\n"
                             "  buyOrders: 1 档\n  sellOrders: 2 档"));
}

TEST(BrokerQueue, GroupsAndIds)
{
    const ZRBrokerItem g = ZRBrokerItem::fromJson(zrtest::jsonObject(R"({"num":2,"ids":["1234","5678"]})"));
    EXPECT_EQ(g.spread, 2);
    EXPECT_EQ(g.ids, QStringList({QStringLiteral("1234"), QStringLiteral("5678")}));
    EXPECT_EQ(g.toDisplayString(), QStringLiteral("  spread=2 ids=[1234, 5678]"));

    const ZRBrokerItem mixed = ZRBrokerItem::fromJson(zrtest::jsonObject(R"({"num":1,"ids":["4321",9,null,"8765"]})"));
    EXPECT_EQ(mixed.ids, QStringList({QStringLiteral("4321"), QString(), QString(), QStringLiteral("8765")}));

    const ZRBrokerItem none = ZRBrokerItem::fromJson(zrtest::jsonObject(R"({"num":"3","ids":"1234"})"));
    EXPECT_EQ(none.spread, 0);
    EXPECT_TRUE(none.ids.isEmpty());
    EXPECT_EQ(none.toDisplayString(), QStringLiteral("  spread=0 ids=[]"));

    const ZRBrokerQueue q = ZRBrokerQueue::fromJson(loadFixture(QStringLiteral("broker_queue.json")), QStringLiteral("hk00700"));
    EXPECT_EQ(q.code, QStringLiteral("hk00700"));
    EXPECT_EQ(q.qtTime, 93005000);
    EXPECT_EQ(q.qtDate, 20260316);
    ASSERT_EQ(q.buyBrokers.size(), 15);
    EXPECT_EQ(q.buyBrokers.at(1).ids.at(1), QString());
    ASSERT_EQ(q.sellBrokers.size(), 2);
    EXPECT_TRUE(q.sellBrokers.at(1).ids.isEmpty()); // null element: a default group
    EXPECT_EQ(ZRBrokerQueue::fromJson(zrtest::jsonObject(R"({"code":"x"})"), QString()).code, QString());
}

TEST(BrokerNames, RowsAndRanking)
{
    const ZRBrokerNameItem row = ZRBrokerNameItem::fromJson(zrtest::jsonObject(R"({"id":"6999","zhTc":"甲證券","zhCn":"甲证券"})"));
    EXPECT_EQ(row.id, QStringLiteral("6999"));
    EXPECT_EQ(row.zhTc, QStringLiteral("甲證券"));
    EXPECT_EQ(row.zhCn, QStringLiteral("甲证券"));
    EXPECT_TRUE(row.en.isEmpty());

    const ZRBrokerHold hold = ZRBrokerHold::fromJson(loadFixture(QStringLiteral("broker_hold.json")));
    ASSERT_EQ(hold.buyTop.size(), 2);
    ASSERT_EQ(hold.sellTop.size(), 1);
    EXPECT_EQ(hold.buyTop.at(1).netBuyVol, 830000);
    EXPECT_EQ(hold.sellTop.at(0).netBuyVol, -1500);
    EXPECT_EQ(hold.updateTime, 1773625805000);
}

// The order-book family's texts: the book caps each side at 10 levels, the
// broker queue and ranking show everything.
TEST(DepthModels, GoldenText)
{
    const QStringList texts{
        ZROrderbook::fromJson(loadFixture(QStringLiteral("orderbook.json")), QStringLiteral("hk00700")).toDisplayString(),
        ZROptOrderBook::fromJson(loadFixture(QStringLiteral("group_quote.json"))
                                     .value(QLatin1StringView("optOrderBooks")).toArray().at(0).toObject())
            .toDisplayString(),
        ZRBrokerQueue::fromJson(loadFixture(QStringLiteral("broker_queue.json")), QStringLiteral("hk00700")).toDisplayString(),
        ZRBrokerHold::fromJson(loadFixture(QStringLiteral("broker_hold.json"))).toDisplayString(),
    };
    EXPECT_EQ(texts.join(QLatin1Char('\n')), readFixtureText(QStringLiteral("depth.display.txt")));
}
