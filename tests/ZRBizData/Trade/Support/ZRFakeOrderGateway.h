#pragma once

// An order gateway whose answers the test scripts: every call is recorded with
// its callback, to be answered (or never) when the test says so.
#include "ZRBizData/Trade/Order/IZROrderGateway.h"

#include <deque>
#include <utility>

class ZRFakeOrderGateway final : public IZROrderGateway
{
public:
    using FundsCallback = std::function<void(bool, const ZROrderFundsContext &)>;
    using OpenOrdersCallback = std::function<void(bool, const std::vector<ZROrder> &)>;
    using SnapshotCallback = std::function<void(bool, const ZROrder &)>;
    using PrepareCallback = std::function<void(const ZROrderPrepareResult &)>;

    struct Write
    {
        std::string kind; // "create", "modify" or "cancel"
        QJsonObject params;
        ZROrderRequest request;
        ZROrder order;
        std::string orderId; // cancel
        ReceiptCallback callback;
        std::string clientOrderId; // cancel; a write's is its request's
    };

    bool ready = true;
    bool session = true;
    std::deque<Write> writes;
    std::deque<std::pair<ZROrderRequest, PrepareCallback>> prepares;
    std::deque<std::pair<ZROrderRequest, FundsCallback>> funds;
    std::deque<OpenOrdersCallback> polls;
    std::deque<OpenOrdersCallback> dayReads;
    std::deque<std::pair<std::string, SnapshotCallback>> snapshots;
    int pollCount = 0;

    using IZROrderGateway::createOrder;
    using IZROrderGateway::modifyOrder;

    void createOrder(const QJsonObject &params, const ZROrderRequest &request, ReceiptCallback callback) override
    {
        writes.push_back({"create", params, request, {}, {}, std::move(callback)});
    }
    void prepareOrder(const ZROrderRequest &request, PrepareCallback callback) override
    {
        prepares.emplace_back(request, std::move(callback));
    }
    void modifyOrder(const QJsonObject &params, const ZROrder &order, const ZROrderRequest &request,
                     ReceiptCallback callback) override
    {
        writes.push_back({"modify", params, request, order, {}, std::move(callback)});
    }
    void modifyOrder(const QJsonObject &params, ReceiptCallback callback) override
    {
        writes.push_back({"modify", params, {}, {}, {}, std::move(callback)});
    }
    void cancelOrder(const std::string &orderId, const std::string &clientOrderId, ReceiptCallback callback) override
    {
        writes.push_back({"cancel", {}, {}, {}, orderId, std::move(callback), clientOrderId});
    }
    void fetchFunds(const ZROrderRequest &request, FundsCallback callback) override
    {
        funds.emplace_back(request, std::move(callback));
    }
    void fetchOpenOrders(OpenOrdersCallback callback) override
    {
        ++pollCount;
        polls.push_back(std::move(callback));
    }
    void fetchDayOrders(OpenOrdersCallback callback) override { dayReads.push_back(std::move(callback)); }
    void fetchOrderSnapshot(const std::string &orderId, SnapshotCallback callback) override
    {
        snapshots.emplace_back(orderId, std::move(callback));
    }
    bool isReady() const override { return ready; }
    bool isTradeSessionAvailable() const override { return session; }

    // Each answers the oldest waiting call of its kind.
    void answerPrepare(const ZROrderPrepareResult &result)
    {
        auto callback = std::move(prepares.front().second);
        prepares.pop_front();
        callback(result);
    }
    void answerFunds(bool ok, const ZROrderFundsContext &context)
    {
        auto callback = std::move(funds.front().second);
        funds.pop_front();
        callback(ok, context);
    }
    void answerWrite(bool ok, const ZROrderReceipt &receipt)
    {
        auto callback = std::move(writes.front().callback);
        writes.pop_front();
        callback(ok, receipt);
    }
    void answerPoll(bool ok, const std::vector<ZROrder> &orders)
    {
        auto callback = std::move(polls.front());
        polls.pop_front();
        callback(ok, orders);
    }
    void answerDayRead(bool ok, const std::vector<ZROrder> &orders)
    {
        auto callback = std::move(dayReads.front());
        dayReads.pop_front();
        callback(ok, orders);
    }
    void answerSnapshot(bool ok, const ZROrder &order)
    {
        auto callback = std::move(snapshots.front().second);
        snapshots.pop_front();
        callback(ok, order);
    }
};
