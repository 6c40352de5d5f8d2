// The US order gate's road of a US buy whose providers answer at once:
// prepare (user stage, statement check, keep under a request id) and the one
// confirmation before the write. The anchor does the bare bookkeeping such a
// gate cannot avoid: the request's compact JSON key and a map entry stored
// and taken out again.
#include "ZRBizData/Order/CZRUSOrderGate.h"
#include "ZRBizData/Trade/Order/ZROrderReceiptMapper.h"

#include "ZRBenchPair.h"

#include <QJsonDocument>

#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kGateBatch = 100;

ZROrderRequest usBuy(int i)
{
    ZROrderRequest r;
    r.stockCode = "AAPL";
    r.marketCode = "us";
    r.currency = "USD";
    r.applyAccountId = "S-1";
    r.orderType = 3;
    r.direction = 1;
    r.price = "190.5";
    r.quantity = std::to_string(1 + i % 50);
    r.expType = 1;
    return r;
}

void BM_USOrderGatePrepareConfirm(benchmark::State &state)
{
    ZRUserInfo profile;
    profile.uin = 7;
    profile.quotationTag = 1;
    auto gate = std::make_shared<CZRUSOrderGate>(
        [] { return std::string("scope"); },
        [](const ZROrderRequest &, std::function<void(const ZROrderMarketContext &)> done) {
            done(ZROrderMarketContext());
        },
        [&profile](std::function<void(bool, const ZRUserInfo &)> done) { done(true, profile); },
        [](const ZROrderRequest &, std::function<void(const ZROrderFundsContext &)> done) {
            done(ZROrderFundsContext());
        },
        [] { return uint64_t(1); });
    std::vector<ZROrderRequest> requests;
    for (int i = 0; i < kGateBatch; ++i)
        requests.push_back(usBuy(i));

    std::map<uint64_t, std::string> kept;
    uint64_t nextId = 0;
    zrbench::PairedRun pair(state, kGateBatch);
    for (auto _ : state) {
        pair.run(
            [&] {
                for (const ZROrderRequest &r : requests) {
                    uint64_t id = 0;
                    gate->prepare(r, [&id](const ZROrderPrepareResult &result) { id = result.requestId; });
                    benchmark::DoNotOptimize(gate->confirmPrepared(r, id));
                }
            },
            [&] {
                for (const ZROrderRequest &r : requests) {
                    const std::string key =
                        QJsonDocument(zrOrderCreateParams(r)).toJson(QJsonDocument::Compact).toStdString();
                    kept.emplace(++nextId, key);
                    const auto it = kept.find(nextId);
                    benchmark::DoNotOptimize(it->second == key);
                    kept.erase(it);
                }
            });
    }
}
BENCHMARK(BM_USOrderGatePrepareConfirm)->UseManualTime();

} // namespace
