// The whole page loop over 10 000 orders against the local platform: a
// logged-in client (signed, encrypted requests, sealed replies) asks the trade
// gateway for every page by 999 and reads them. Anchor, in the same
// iteration: the same eleven page requests sent through ZRNetwork::request
// with the same hooks, each reply parsed by QJsonDocument and nothing else.
#include "ZRBizData/Trade/Service/ZRTradeDataService.h"
#include "ZRBizData/Trade/Transport/ZRTradeHttpManager.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "platform/Trade/ZRTestGatewayShapedOrders.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include "ZRBenchPlatformSession.h"

#include <memory>

namespace {

constexpr qint64 kUin = 100000001; // alice of the platform's standard users
constexpr int kOrders = 10000;

// The platform session with alice's account and orders, alice logged in.
class LoggedInClient
{
public:
    LoggedInClient()
    {
        platform.gateway.withBrokerage([](ZRTestBrokerage &b) {
            b.addAccount(kUin, {kUin * 10 + 1, kUin * 10 + 2, "S-alice-01", 1, 1});
            zrAddGatewayShapedOrders(b, kUin, kOrders, QDate(2024, 6, 28), 9007199254740000LL, 11);
        });
        loggedIn = platform.login("alice@example.com", "Alice#Pass-2024");
    }

    zrbench::PlatformSession platform;
    bool loggedIn = false;
};

void BM_TradeOrdersAllOver10000(benchmark::State &state)
{
    LoggedInClient client;
    if (!client.loggedIn) {
        state.SkipWithError("login against the platform failed");
        return;
    }
    auto user = std::make_shared<ZRUserInfo>();
    user->uin = kUin;
    ZRUserAccount account;
    account.acctId = kUin * 10 + 1;
    account.cltId = kUin * 10 + 2;
    account.subAcctId = "S-alice-01";
    account.type = account.acctStatus = 1;
    user->accounts = {account};
    ZRTradeDataService service(user);
    service.onLogin();
    const qint64 from = QDateTime(QDate(2000, 1, 1), QTime(12, 0)).toMSecsSinceEpoch();
    const qint64 to = QDateTime(QDate(2024, 6, 28), QTime(12, 0)).toMSecsSinceEpoch();

    // The anchor's requests: the very bodies the loop posts, one per page.
    std::vector<ZRHttpRequest> pages;
    for (int start = 0; start < kOrders; start += 999) {
        QJsonObject params = service.baseParams({});
        params.insert("fromDate", QDateTime::fromMSecsSinceEpoch(from).date().toString(Qt::ISODate));
        params.insert("toDate", QDateTime::fromMSecsSinceEpoch(to).date().toString(Qt::ISODate));
        params.insert("start", start);
        params.insert("count", 999);
        pages.push_back(
            ZRTradeHttpManager::buildRequest("/trade/v5/OrderList", params, EnZRTradeEncTag::User, QString(), 10000));
    }

    QEventLoop loop;
    QElapsedTimer clock;
    double anchorNs = 0;
    double loopNs = 0;
    bool failed = false;
    for (auto _ : state) {
        clock.start();
        size_t index = 0;
        std::function<void()> next = [&] {
            ZRNetwork::request(pages[index], [&](ZRHttpResponse r) {
                const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.body));
                failed = failed || !r.ok || !doc.isObject();
                if (++index == pages.size())
                    loop.quit();
                else
                    next();
            });
        };
        next();
        loop.exec();
        anchorNs += double(clock.nsecsElapsed());

        clock.start();
        size_t rows = 0;
        service.fetchOrdersAll(
            [&](bool ok, const ZRListBase<ZROrder> &all) {
                failed = failed || !ok;
                rows = all.list.size();
                loop.quit();
            },
            from, to, {}, 0);
        loop.exec();
        const double ns = double(clock.nsecsElapsed());
        loopNs += ns;
        state.SetIterationTime(ns / 1e9);
        failed = failed || rows != size_t(kOrders);
    }
    if (failed)
        state.SkipWithError("a page or the loop failed");
    state.SetItemsProcessed(state.iterations() * kOrders);
    state.counters["anchor_ms"] = anchorNs / double(state.iterations()) / 1e6;
    state.counters["ratio"] = anchorNs > 0 ? loopNs / anchorNs : 0;
}
BENCHMARK(BM_TradeOrdersAllOver10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
