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

} // namespace
