#pragma once

#include "ZRBizData/Trade/Model/ZRBidAskInfo.h"
#include "ZRBizData/Trade/Model/ZRAccountStatistics.h"
#include "ZRBizData/Trade/Model/ZRAssetSummary.h"
#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"
#include "ZRBizData/Trade/Model/ZRCashFlow.h"
#include "ZRBizData/Trade/Model/ZRHoldPosition.h"
#include "ZRBizData/Trade/Model/ZRListBase.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Model/ZRTradeStartDate.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <deque>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The last good replies of the trade queries for the logged-in session, so a
// caller asking for cached data is answered at once. A slot remembers the
// request parameters it was filled from and answers only a request with the
// same ones. Owned by the trade data service; main thread only; no expiry.
class ZRBIZDATA_EXPORT ZRTradeCache
{
public:
    enum OrderListKind { OpenOrders = 0, OrderList = 1 };
    static constexpr size_t kOrderDetailCap = 32;

    // The order list of that kind when it was filled by a request with `params`.
    const ZRListBase<ZROrder> *findOrders(int kind, const QJsonObject &params) const;
    void putOrders(int kind, const QJsonObject &params, const ZRListBase<ZROrder> &orders);
    void clearOrders(int kind);
    // The first order with that id in the open orders, else in the last order-list page.
    const ZROrder *findListedOrder(const std::string &orderId) const;

    // At most 32 orders; a new id beyond that evicts the id stored longest
    // ago (storing an id again makes it the newest, reading does not). An
    // empty id stores nothing.
    void putOrderDetail(const std::string &orderId, const ZROrder &order);
    const ZROrder *findOrderDetail(const std::string &orderId) const;
    bool hasOrderDetail(const std::string &orderId) const { return findOrderDetail(orderId) != nullptr; }
    size_t orderDetailCount() const { return m_details.size(); }

    const ZRTradeStartDate *findTradeStartDate(const QJsonObject &params) const;
    void putTradeStartDate(const QJsonObject &params, const ZRTradeStartDate &value);

    // Funds answers by request key: at most 8 keys, first in first out
    // (storing a held key again keeps its place; reading changes nothing).
    static constexpr size_t kBidAskCap = 8;
    const ZRBidAskInfo *findBidAskInfo(const std::string &key) const;
    void putBidAskInfo(const std::string &key, const ZRBidAskInfo &info);
    // After every accepted order write: the orders and the capacity figures
    // changed, so both order lists and every funds entry go (order details
    // and the account records stay).
    void clearBidAskInfo();
    size_t bidAskCount() const { return m_bidAsk.size(); }

    // The account records, one slot per type; assets details one slot per
    // "pageType" of the request.
    template <typename T>
    const T *find(const QJsonObject &params) const
    {
        if constexpr (std::is_same_v<T, ZRAssetsDetail>) {
            const auto it = m_assetsDetails.find(pageTypeOf(params));
            return it == m_assetsDetails.end() ? nullptr : it->second.find(params);
        } else {
            return std::get<Slot<T>>(m_accountSlots).find(params);
        }
    }
    template <typename T>
    void put(const QJsonObject &params, const T &value)
    {
        if constexpr (std::is_same_v<T, ZRAssetsDetail>)
            m_assetsDetails[pageTypeOf(params)].put(params, value);
        else
            std::get<Slot<T>>(m_accountSlots).put(params, value);
    }

    void clear();

private:
    template <typename T>
    struct Slot
    {
        std::optional<T> value;
        QJsonObject params;

        const T *find(const QJsonObject &p) const { return value && params == p ? &*value : nullptr; }
        void put(const QJsonObject &p, const T &v)
        {
            value = v;
            params = p;
        }
        void reset()
        {
            value.reset();
            params = QJsonObject();
        }
    };

    Slot<ZRListBase<ZROrder>> &orderSlot(int kind) { return kind == OpenOrders ? m_openOrders : m_orderList; }
    const Slot<ZRListBase<ZROrder>> &orderSlot(int kind) const
    {
        return kind == OpenOrders ? m_openOrders : m_orderList;
    }

    Slot<ZRListBase<ZROrder>> m_openOrders;
    Slot<ZRListBase<ZROrder>> m_orderList;
    std::unordered_map<std::string, ZROrder> m_details;
    std::deque<std::string> m_detailOrder; // front: next to evict
    Slot<ZRTradeStartDate> m_tradeStartDate;
    std::unordered_map<std::string, ZRBidAskInfo> m_bidAsk;
    std::deque<std::string> m_bidAskOrder; // front: next to drop

    static int pageTypeOf(const QJsonObject &params);
    std::tuple<Slot<ZRAssetSummary>, Slot<ZRTotalAssets>, Slot<std::vector<ZRCurrencyItem>>, Slot<ZRProfitLossTrend>,
               Slot<ZRTodayStatistics>, Slot<ZRWithdrawalBalance>, Slot<ZRListBase<ZRHoldPosition>>,
               Slot<ZRListBase<ZRComboHold>>, Slot<ZRListBase<ZRSimpleHolding>>, Slot<std::vector<ZRRecentStock>>,
               Slot<ZRCashFlowResult>, Slot<ZRCashFlowTypeListResult>, Slot<ZRCashStatistics>>
        m_accountSlots;
    std::unordered_map<int, Slot<ZRAssetsDetail>> m_assetsDetails;
};
