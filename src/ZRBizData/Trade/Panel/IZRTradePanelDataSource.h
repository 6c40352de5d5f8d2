#pragma once

#include "ZRBizData/Trade/Model/ZRAccountOrder.h"
#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"
#include "ZRBizData/Trade/Model/ZRHoldPosition.h"
#include "ZRBizData/Trade/Model/ZRListBase.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Model/ZRUSValuationOptions.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QDate>

#include <cstdint>
#include <functional>
#include <string>

// What the trade-panel data store needs of the logged-in account: whose data
// it is, and one page of each of the four lists it shows. Every load calls its
// callback exactly once, on the main thread, possibly inside the call.
class ZRBIZDATA_EXPORT IZRTradePanelDataSource
{
public:
    template <typename T>
    using Callback = std::function<void(bool ok, const T &value)>;

    virtual ~IZRTradePanelDataSource();

    // The logged-in user and current account as one text; empty without an
    // account. The store resets its snapshots whenever it changes.
    virtual std::string userKey() const = 0;
    virtual bool isReady() const = 0;
    // The sub-account of the current account; empty without one.
    virtual std::string defaultAccountId() const = 0;

    virtual void fetchHoldings(int32_t costType, int32_t start, int32_t count,
                               Callback<ZRListBase<ZRHoldPosition>> callback, ZRUSValuationOptions options) = 0;
    virtual void fetchSummary(int32_t costType, Callback<ZRAssetsDetail> callback, ZRUSValuationOptions options,
                              const std::string &accountId) = 0;
    // Today's orders from local midnight of `date` to `endMs`; otherwise the
    // account's open orders, newest first (date and end unused).
    virtual void fetchOrders(bool today, const QDate &date, int64_t endMs, int32_t start, int32_t count,
                             Callback<ZRListBase<ZROrder>> callback) = 0;
    // Wealth orders of the last 24 hours with today, else the older ones.
    virtual void fetchWealthOrders(bool today, const QDate &date, int32_t start, int32_t count,
                                   Callback<ZRAccountOrderResult> callback) = 0;
};
