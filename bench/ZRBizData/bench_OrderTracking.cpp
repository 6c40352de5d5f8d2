// One open-order poll of the order submitter's tracking over 999 open orders
// of which one changed status: the comparison with the previous answer, the
// event, its message and the new snapshot. Anchor: the bare library
// comparison of the same two lists (a hash map of id to status built from the
// previous list, one lookup per order of the new one) and the snapshot copy.
#include "../common/ZRBenchPair.h"

#include "ZRBizData/Trade/Order/IZROrderGateway.h"
#include "ZRBizData/Trade/Order/ZROrderSubmitter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kOrders = 999;

// Answers every open-order poll inside the call with the current list.
class ListGateway final : public IZROrderGateway
{
public:
    std::vector<ZROrder> orders;

    using IZROrderGateway::createOrder;
    using IZROrderGateway::modifyOrder;
    void createOrder(const QJsonObject &, const ZROrderRequest &, ReceiptCallback) override {}
    void prepareOrder(const ZROrderRequest &, std::function<void(const ZROrderPrepareResult &)>) override {}
    void modifyOrder(const QJsonObject &, const ZROrder &, const ZROrderRequest &, ReceiptCallback) override {}
    void modifyOrder(const QJsonObject &, ReceiptCallback) override {}
    void cancelOrder(const std::string &, const std::string &, ReceiptCallback) override {}
    void fetchFunds(const ZROrderRequest &, std::function<void(bool, const ZROrderFundsContext &)>) override {}
    void fetchOpenOrders(std::function<void(bool, const std::vector<ZROrder> &)> callback) override
    {
        callback(true, orders);
    }
    void fetchDayOrders(std::function<void(bool, const std::vector<ZROrder> &)>) override {}
    void fetchOrderSnapshot(const std::string &, std::function<void(bool, const ZROrder &)>) override {}
    bool isReady() const override { return true; }
    bool isTradeSessionAvailable() const override { return true; }
};

std::vector<ZROrder> openOrders()
{
    std::vector<ZROrder> out(kOrders);
    for (int i = 0; i < kOrders; ++i) {
        ZROrder &o = out[size_t(i)];
        o.orderId = std::to_string(9007199254740000LL + i);
        o.stockCode = std::to_string(700 + i % 50);
        o.marketCode = "HK";
        o.price = "385.200";
        o.quantity = "200";
        o.filledQuantity = "0";
        o.orderStatus = 20;
    }
    return out;
}

void BM_OrderTrackingPoll(benchmark::State &state)
{
    ListGateway gateway;
    gateway.orders = openOrders();
    ZROrderSubmitter submitter(&gateway);
    int owner = 0;
    submitter.acquireTracking(&owner); // the first comparison: every order added

    std::vector<ZROrder> previous = gateway.orders;
    std::vector<ZROrder> snapshot;
    size_t changes = 0;
    int flip = 0;
    zrbench::PairedRun pair(state, kOrders);
    for (auto _ : state) {
        ZROrder &changed = gateway.orders[size_t(flip++ % kOrders)];
        changed.orderStatus = changed.orderStatus == 20 ? 40 : 20;
        pair.run([&] { submitter.pollNow(); },
                 [&] {
                     std::unordered_map<std::string_view, int32_t> statuses;
                     statuses.reserve(previous.size());
                     for (const ZROrder &o : previous)
                         statuses.try_emplace(o.orderId, o.orderStatus);
                     for (const ZROrder &o : gateway.orders) {
                         const auto it = statuses.find(o.orderId);
                         changes += it == statuses.end() || it->second != o.orderStatus;
                     }
                     snapshot = gateway.orders;
                     benchmark::DoNotOptimize(snapshot.data());
                 });
        previous = gateway.orders;
    }
    if (submitter.trackedOrderText(gateway.orders.front().orderId).empty())
        state.SkipWithError("tracking lost the orders");
    benchmark::DoNotOptimize(changes);
}
BENCHMARK(BM_OrderTrackingPoll)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
