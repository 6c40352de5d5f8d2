#pragma once

#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderPrepareResult.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Order/ZROrderReceipt.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <functional>
#include <string>
#include <vector>

// The order submitter's only way to the trade gateway. Callbacks are called
// at most once, on the main thread; an empty one is allowed.
class ZRBIZDATA_EXPORT IZROrderGateway
{
public:
    using ReceiptCallback = std::function<void(bool ok, const ZROrderReceipt &receipt)>;

    virtual ~IZROrderGateway();

    virtual void createOrder(const QJsonObject &params, const ZROrderRequest &request, ReceiptCallback callback) = 0;
    virtual void createOrder(const QJsonObject &params, ReceiptCallback callback);
    virtual void prepareOrder(const ZROrderRequest &request,
                              std::function<void(const ZROrderPrepareResult &)> callback) = 0;
    virtual void modifyOrder(const QJsonObject &params, const ZROrder &order, const ZROrderRequest &request,
                             ReceiptCallback callback) = 0;
    virtual void modifyOrder(const QJsonObject &params, const ZROrder &order, ReceiptCallback callback);
    virtual void modifyOrder(const QJsonObject &params, ReceiptCallback callback) = 0;
    // `clientOrderId`: the request id a resent cancellation keeps; empty: a new one.
    virtual void cancelOrder(const std::string &orderId, const std::string &clientOrderId,
                             ReceiptCallback callback) = 0;
    virtual void fetchFunds(const ZROrderRequest &request,
                            std::function<void(bool ok, const ZROrderFundsContext &funds)> callback) = 0;
    virtual void fetchOpenOrders(std::function<void(bool ok, const std::vector<ZROrder> &orders)> callback) = 0;
    // The orders of every status of the trading days still running in some
    // market (yesterday's, today's and tomorrow's dates of this machine).
    virtual void fetchDayOrders(std::function<void(bool ok, const std::vector<ZROrder> &orders)> callback) = 0;
    virtual void fetchOrderSnapshot(const std::string &orderId,
                                    std::function<void(bool ok, const ZROrder &order)> callback) = 0;
    virtual bool isReady() const = 0;
    virtual bool isTradeSessionAvailable() const = 0;
};
