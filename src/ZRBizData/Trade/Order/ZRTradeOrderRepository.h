#pragma once

#include "ZRBizData/Trade/Order/IZROrderGateway.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QObject>

// The order gateway over the trade data service: looks the service up on
// every call, forwards with fixed query parameters (never from the cache),
// and turns its replies into receipts and funds contexts. Without a service
// every call answers inside the call. A reply that arrives after the
// repository was destroyed calls nothing. Main thread only.
class ZRBIZDATA_EXPORT ZRTradeOrderRepository : public QObject, public IZROrderGateway
{
    Q_OBJECT
public:
    explicit ZRTradeOrderRepository(QObject *parent = nullptr);
    ~ZRTradeOrderRepository() override;

    using IZROrderGateway::createOrder;
    using IZROrderGateway::modifyOrder;

    void createOrder(const QJsonObject &params, const ZROrderRequest &request, ReceiptCallback callback) override;
    void prepareOrder(const ZROrderRequest &request,
                      std::function<void(const ZROrderPrepareResult &)> callback) override;
    void modifyOrder(const QJsonObject &params, const ZROrder &order, const ZROrderRequest &request,
                     ReceiptCallback callback) override;
    void modifyOrder(const QJsonObject &params, ReceiptCallback callback) override;
    void cancelOrder(const std::string &orderId, const std::string &clientOrderId,
                     ReceiptCallback callback) override;
    void fetchFunds(const ZROrderRequest &request,
                    std::function<void(bool ok, const ZROrderFundsContext &funds)> callback) override;
    void fetchOpenOrders(std::function<void(bool ok, const std::vector<ZROrder> &orders)> callback) override;
    void fetchDayOrders(std::function<void(bool ok, const std::vector<ZROrder> &orders)> callback) override;
    void fetchOrderSnapshot(const std::string &orderId,
                            std::function<void(bool ok, const ZROrder &order)> callback) override;
    bool isReady() const override;
    bool isTradeSessionAvailable() const override;

    // The receipt of a write or cancel the gateway refused: the service's
    // last error while the trade session lives, else a Relogin receipt.
    static ZROrderReceipt fillError();
};
