/*
 * Forwards the trade panel's loads to whichever trade data service is published at the time of the
 * call, and derives the user key and default account from the user manager's current profile. Each
 * load first passes serviceOrRefuse, which answers the callback itself when there is no service.
 * For orders and wealth orders the today flag selects the kind of query.
 */
#include "ZRBizData/Trade/Panel/CZRTradePanelDataSource.h"

#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/Trade/Service/ZRTradeDataService.h"
#include "ZRBizData/User/ZRUserManager.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr int32_t kSummaryPageType = 18;

// The service, or null after answering the callback with (false, empty).
template <typename T>
IZRTradeDataService *serviceOrRefuse(const IZRTradePanelDataSource::Callback<T> &callback)
{
    // A refusal runs the callback before the fetch returns, so callers must be ready for an answer
    // inside their own call. The callback is taken by reference and moved on only once a service
    // is found.
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service && callback)
        callback(false, T{});
    return service;
}

} // namespace

const std::vector<int32_t> &CZRTradePanelDataSource::wealthStatuses(bool today)
{
    // The two lists share no status, so a wealth order of a given status is asked for by one of
    // them at most. They are static, so the returned reference stays valid.
    static const std::vector<int32_t> kToday = {2, 6, 7, 9, 10};
    static const std::vector<int32_t> kEarlier = {0, 1, 3, 5};
    return today ? kToday : kEarlier;
}

std::string CZRTradePanelDataSource::userKey() const
{
    const ZRUserInfo &info = ZRUserManager::instance().userInfo();
    const std::optional<ZRUserAccount> account = ZRTradeDataService::defaultTradeAccount(info);
    // Without an account or a uin the key is empty, which the store takes as nobody being signed
    // in.
    if (!account || info.uin == 0)
        return {};
    // A JSON array keeps the parts apart where plain joining would not: "1","23" and "12","3" stay
    // different keys.
    const QJsonArray key{QString::number(info.uin), QString::number(account->acctId), QString::number(account->cltId),
                         QString::fromStdString(account->subAcctId)};
    return QJsonDocument(key).toJson(QJsonDocument::Compact).toStdString();
}

bool CZRTradePanelDataSource::isReady() const
{
    const IZRTradeDataService *service = IZRTradeDataService::instance();
    return service && service->isReady();
}

std::string CZRTradePanelDataSource::defaultAccountId() const
{
    const std::optional<ZRUserAccount> account =
        ZRTradeDataService::defaultTradeAccount(ZRUserManager::instance().userInfo());
    return account ? account->subAcctId : std::string();
}

void CZRTradePanelDataSource::fetchHoldings(int32_t costType, int32_t start, int32_t count,
                                            Callback<ZRListBase<ZRHoldPosition>> callback, ZRUSValuationOptions options)
{
    if (IZRTradeDataService *service = serviceOrRefuse(callback))
        service->fetchHoldings(std::move(callback), false, {}, {}, start, count, costType, options);
}

void CZRTradePanelDataSource::fetchSummary(int32_t costType, Callback<ZRAssetsDetail> callback,
                                           ZRUSValuationOptions options, const std::string &accountId)
{
    if (IZRTradeDataService *service = serviceOrRefuse(callback))
        service->fetchAssetsDetail(std::move(callback), 0, {}, kSummaryPageType, false, accountId, costType, options);
}

void CZRTradePanelDataSource::fetchOrders(bool today, const QDate &date, int64_t endMs, int32_t start, int32_t count,
                                          Callback<ZRListBase<ZROrder>> callback)
{
    IZRTradeDataService *service = serviceOrRefuse(callback);
    if (!service)
        return;
    if (today) {
        // The range starts at the first moment of the date in local time and ends at the caller's
        // endMs.
        const int64_t startMs = date.startOfDay().toMSecsSinceEpoch();
        service->fetchOrders(std::move(callback), startMs, endMs, false, {}, {}, 0, start, count);
    } else {
        // Open orders are asked for without a time range, so date and endMs have no effect here.
        service->fetchOpenOrders(std::move(callback), false, 0, {}, 0, start, count, "desc");
    }
}

void CZRTradePanelDataSource::fetchWealthOrders(bool today, const QDate &, int32_t start, int32_t count,
                                                Callback<ZRAccountOrderResult> callback)
{
    IZRTradeDataService *service = serviceOrRefuse(callback);
    if (!service)
        return;
    // The date is not used: the 24-hour flag and the status list, both chosen by today, define the
    // query.
    ZRAccountOrderQuery query;
    query.within24Hours = today ? 1 : 0;
    query.orderStatus = wealthStatuses(today);
    query.start = start;
    query.count = count;
    service->fetchAccountOrders(std::move(callback), query);
}
