#include "ZRBizData/Trade/Service/ZRTradeCache.h"
#include "common/ZRTestLogCapture.h"

#include <gtest/gtest.h>

namespace {

ZROrder order(const std::string &id, int status = 20)
{
    ZROrder o;
    o.orderId = id;
    o.orderStatus = status;
    return o;
}

TEST(TradeCache, OrderDetailsKeepThe32StoredLast)
{
    ZRTestLogCapture log;
    ZRTradeCache cache;
    for (int i = 1; i <= 33; ++i)
        cache.putOrderDetail("id" + std::to_string(i), order("id" + std::to_string(i)));
    EXPECT_EQ(cache.orderDetailCount(), 32u);
    EXPECT_FALSE(cache.hasOrderDetail("id1"));
    EXPECT_TRUE(cache.hasOrderDetail("id2"));
    EXPECT_TRUE(cache.hasOrderDetail("id33"));
    EXPECT_TRUE(log.contains("[cache] order detail evicted: id=id1 (cap=32)"));

    // Storing an id again makes it the newest; an existing id overwrites without eviction.
    ZRTradeCache again;
    again.putOrderDetail("A", order("A"));
    again.putOrderDetail("B", order("B"));
    again.putOrderDetail("A", order("A", 50));
    for (int i = 0; i < 30; ++i)
        again.putOrderDetail("n" + std::to_string(i), order("n"));
    EXPECT_EQ(again.orderDetailCount(), 32u);
    again.putOrderDetail("A", order("A", 70));
    EXPECT_TRUE(again.hasOrderDetail("B"));
    EXPECT_EQ(again.findOrderDetail("A")->orderStatus, 70);
    again.putOrderDetail("new", order("new"));
    EXPECT_FALSE(again.hasOrderDetail("B"));
    EXPECT_TRUE(again.hasOrderDetail("A"));

    again.putOrderDetail("", order(""));
    EXPECT_EQ(again.orderDetailCount(), 32u);
    EXPECT_EQ(again.findOrderDetail("missing"), nullptr);
}

TEST(TradeCache, SlotsAnswerOnlyTheirOwnParameters)
{
    ZRTradeCache cache;
    const QJsonObject a{{"uin", 1}, {"fromDate", "2024-03-01"}};
    const QJsonObject b{{"uin", 1}, {"fromDate", "2024-03-02"}};
    ZRListBase<ZROrder> page;
    page.total = 1;
    page.list.push_back(order("1"));
    cache.putOrders(ZRTradeCache::OrderList, a, page);
    ASSERT_NE(cache.findOrders(ZRTradeCache::OrderList, a), nullptr);
    EXPECT_EQ(cache.findOrders(ZRTradeCache::OrderList, a)->list.size(), 1u);
    EXPECT_EQ(cache.findOrders(ZRTradeCache::OrderList, b), nullptr);
    EXPECT_EQ(cache.findOrders(ZRTradeCache::OpenOrders, a), nullptr);
    cache.putTradeStartDate(a, {"2019-01-02"});
    EXPECT_EQ(cache.findTradeStartDate(b), nullptr);
    EXPECT_EQ(cache.findTradeStartDate(a)->startDate, "2019-01-02");

    ZRTestLogCapture log;
    cache.clearOrders(ZRTradeCache::OrderList);
    EXPECT_TRUE(log.contains("[cache] clearOrders: all"));
    EXPECT_EQ(cache.findOrders(ZRTradeCache::OrderList, a), nullptr);

    cache.putOrders(ZRTradeCache::OpenOrders, a, page);
    cache.putOrderDetail("1", order("1"));
    cache.clear();
    EXPECT_TRUE(log.contains("[cache] clear all: orderDetails=1, bidAsk=0"));
    EXPECT_EQ(cache.findOrders(ZRTradeCache::OpenOrders, a), nullptr);
    EXPECT_EQ(cache.findTradeStartDate(a), nullptr);
    EXPECT_EQ(cache.orderDetailCount(), 0u);
}

TEST(TradeCache, AWriteDropsOrderListsAndFundsOnly)
{
    ZRTradeCache cache;
    const QJsonObject params{{"start", 0}};
    ZRListBase<ZROrder> open;
    open.list = {order("7"), order("8")};
    ZRListBase<ZROrder> listed;
    listed.list = {order("9", 50), order("8")};
    cache.putOrders(ZRTradeCache::OpenOrders, params, open);
    cache.putOrders(ZRTradeCache::OrderList, params, listed);
    cache.putOrderDetail("7", order("7"));
    cache.putBidAskInfo("k", ZRBidAskInfo());
    cache.putTradeStartDate(params, ZRTradeStartDate{"2024-01-02"});

    // An order is found by id in the open orders first, then in the order list.
    ASSERT_NE(cache.findListedOrder("8"), nullptr);
    EXPECT_EQ(cache.findListedOrder("8"), &cache.findOrders(ZRTradeCache::OpenOrders, params)->list[1]);
    ASSERT_NE(cache.findListedOrder("9"), nullptr);
    EXPECT_EQ(cache.findListedOrder("9")->orderStatus, 50);
    EXPECT_EQ(cache.findListedOrder("10"), nullptr);

    cache.clearBidAskInfo();
    EXPECT_EQ(cache.findOrders(ZRTradeCache::OpenOrders, params), nullptr);
    EXPECT_EQ(cache.findOrders(ZRTradeCache::OrderList, params), nullptr);
    EXPECT_EQ(cache.findListedOrder("8"), nullptr);
    EXPECT_EQ(cache.bidAskCount(), 0u);
    EXPECT_TRUE(cache.hasOrderDetail("7"));
    EXPECT_NE(cache.findTradeStartDate(params), nullptr);
}

} // namespace
