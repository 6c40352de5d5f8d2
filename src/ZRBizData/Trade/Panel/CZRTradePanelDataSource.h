#pragma once

#include "ZRBizData/Trade/Panel/IZRTradePanelDataSource.h"

// The data source over the user manager's profile and the published trade
// data service. Holds nothing: every call reads both afresh, and every load
// bypasses the service's cache. Without a service a load answers
// (false, empty) inside the call and sends nothing.
class ZRBIZDATA_EXPORT CZRTradePanelDataSource : public IZRTradePanelDataSource
{
public:
    // The statuses of wealth orders asked for with and without today.
    static const std::vector<int32_t> &wealthStatuses(bool today);

    std::string userKey() const override;
    bool isReady() const override;
    std::string defaultAccountId() const override;

    void fetchHoldings(int32_t costType, int32_t start, int32_t count, Callback<ZRListBase<ZRHoldPosition>> callback,
                       ZRUSValuationOptions options) override;
    void fetchSummary(int32_t costType, Callback<ZRAssetsDetail> callback, ZRUSValuationOptions options,
                      const std::string &accountId) override;
    void fetchOrders(bool today, const QDate &date, int64_t endMs, int32_t start, int32_t count,
                     Callback<ZRListBase<ZROrder>> callback) override;
    void fetchWealthOrders(bool today, const QDate &date, int32_t start, int32_t count,
                           Callback<ZRAccountOrderResult> callback) override;
};
