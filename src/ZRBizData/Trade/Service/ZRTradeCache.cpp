/*
 * Stores the last good trade replies and returns pointers into its own storage, valid only until
 * the entry is replaced, evicted or cleared. Order lists, the start date and the account records
 * sit in slots that compare request parameters. Order details and funds answers sit in maps, each
 * with a deque of its keys that sets the eviction order, so map and deque must change together.
 */
#include "ZRBizData/Trade/Service/ZRTradeCache.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <algorithm>

const ZRListBase<ZROrder> *ZRTradeCache::findOrders(int kind, const QJsonObject &params) const
{
    return orderSlot(kind).find(params);
}

void ZRTradeCache::putOrders(int kind, const QJsonObject &params, const ZRListBase<ZROrder> &orders)
{
    orderSlot(kind).put(params, orders);
}

void ZRTradeCache::clearOrders(int kind)
{
    // A kind other than OpenOrders means the order list, as in orderSlot().
    ZRLOG_INFO(Trade, "[cache] clearOrders: {}", kind == OpenOrders ? "open" : "all");
    orderSlot(kind).reset();
}

const ZROrder *ZRTradeCache::findListedOrder(const std::string &orderId) const
{
    for (const Slot<ZRListBase<ZROrder>> *slot : {&m_openOrders, &m_orderList}) {
        if (!slot->value)
            continue;
        for (const ZROrder &order : slot->value->list)
            if (order.orderId == orderId)
                return &order;
    }
    return nullptr;
}

void ZRTradeCache::putOrderDetail(const std::string &orderId, const ZROrder &order)
{
    if (orderId.empty())
        return;
    const auto queued = std::find(m_detailOrder.begin(), m_detailOrder.end(), orderId);
    const bool known = queued != m_detailOrder.end();
    if (known)
        m_detailOrder.erase(queued);
    // Only a new id can grow the map: a 33rd id first drops the front one, while a held id has
    // just left the queue and rejoins it at the back.
    if (!known && m_details.size() >= kOrderDetailCap) {
        const std::string evicted = m_detailOrder.front();
        m_detailOrder.pop_front();
        m_details.erase(evicted);
        ZRLOG_DEBUG(Trade, "[cache] order detail evicted: id={} (cap={})", evicted, kOrderDetailCap);
    }
    m_detailOrder.push_back(orderId);
    m_details[orderId] = order;
}

const ZROrder *ZRTradeCache::findOrderDetail(const std::string &orderId) const
{
    const auto it = m_details.find(orderId);
    return it == m_details.end() ? nullptr : &it->second;
}

const ZRTradeStartDate *ZRTradeCache::findTradeStartDate(const QJsonObject &params) const
{
    return m_tradeStartDate.find(params);
}

void ZRTradeCache::putTradeStartDate(const QJsonObject &params, const ZRTradeStartDate &value)
{
    m_tradeStartDate.put(params, value);
}

const ZRBidAskInfo *ZRTradeCache::findBidAskInfo(const std::string &key) const
{
    const auto it = m_bidAsk.find(key);
    return it == m_bidAsk.end() ? nullptr : &it->second;
}

void ZRTradeCache::putBidAskInfo(const std::string &key, const ZRBidAskInfo &info)
{
    if (m_bidAsk.find(key) == m_bidAsk.end())
        m_bidAskOrder.push_back(key);
    m_bidAsk[key] = info;
    // A ninth key makes the size 9, so the front key goes and 8 remain.
    while (m_bidAskOrder.size() > kBidAskCap) {
        m_bidAsk.erase(m_bidAskOrder.front());
        m_bidAskOrder.pop_front();
    }
}

void ZRTradeCache::clearBidAskInfo()
{
    ZRLOG_INFO(Trade, "[cache] clearBidAskInfo: entries={}", m_bidAsk.size());
    m_openOrders.reset();
    m_orderList.reset();
    m_bidAsk.clear();
    m_bidAskOrder.clear();
}

void ZRTradeCache::clear()
{
    ZRLOG_INFO(Trade, "[cache] clear all: orderDetails={}, bidAsk={}", m_details.size(), m_bidAsk.size());
    m_bidAsk.clear();
    m_bidAskOrder.clear();
    m_openOrders.reset();
    m_orderList.reset();
    m_details.clear();
    m_detailOrder.clear();
    m_tradeStartDate.reset();
    // Resets each slot of the tuple in turn, so a record type added to the tuple is cleared here
    // without further code.
    std::apply([](auto &...slot) { (slot.reset(), ...); }, m_accountSlots);
    m_assetsDetails.clear();
}

int ZRTradeCache::pageTypeOf(const QJsonObject &params)
{
    // A missing or non-numeric pageType reads as 0 and uses that slot.
    return params.value(QLatin1StringView("pageType")).toInt();
}
