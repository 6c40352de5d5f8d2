#pragma once

// The demo user logged in against the local platform, its profile fetched by
// the user manager, its brokerage opened, and a trade data service that reads
// that profile: the trade login and the order writes run over real sockets.
#include "ZRTradeTestEnv.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBizData/Trade/Service/ZRTradeCache.h"
#include "ZRBizData/Trade/Service/ZRTradeDataService.h"
#include "ZRBizData/User/ZRUserManager.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include <QJsonArray>

#include <optional>
#include <string>
#include <utility>

class ZRTradeWriteEnv : public ZRTradeTestEnv
{
protected:
    static constexpr qint64 kDemo = 100009999;
    static constexpr char kTradePassword[] = "246810";
    static constexpr char kCreate[] = "/trade/v4/OrderCreate";
    static constexpr char kModify[] = "/trade/v4/OrderModify";
    static constexpr char kCancel[] = "/trade/v4/OrderCancel";
    static constexpr char kBatchCancel[] = "/trade/v4/BatchOrderCancel";
    static constexpr char kDetail[] = "/trade/v4/OrderDetail";
    static constexpr char kOpenOrders[] = "/trade/v5/OpenOrder";
    static constexpr char kOrderList[] = "/trade/v5/OrderList";

    void SetUp() override
    {
        ZRTradeTestEnv::SetUp();
        centre.addDemoUser();
        gateway.withBrokerage([](ZRTestBrokerage &b) { b.addDemoUser(kDemo); });
        ZRLoginManager::instance().doLogoutLocal({});
        ASSERT_EQ(login("demo@velmora.test", "velmora-demo").result, Success);
        ASSERT_TRUE(refreshProfile());
        service = std::make_unique<ZRTradeDataService>();
        service->onLogin();
    }
    void TearDown() override
    {
        service.reset();
        ZRUserManager::instance().reset();
        ZRTradeTestEnv::TearDown();
    }

    static bool refreshProfile()
    {
        std::optional<bool> ok;
        ZRUserManager::instance().refreshUserDetail([&ok](bool r, const std::string &) { ok = r; });
        return waitFor([&] { return ok.has_value(); }, 30000) && *ok;
    }

    // Runs a call to its one answer; `inside` tells whether it came inside the call.
    template <typename T, typename Send>
    std::pair<bool, T> run(Send send, bool *inside = nullptr)
    {
        auto got = std::make_shared<std::optional<std::pair<bool, T>>>();
        auto count = std::make_shared<int>(0);
        send([got, count](bool ok, const T &v) {
            ++*count;
            *got = std::make_pair(ok, v);
        });
        if (inside)
            *inside = got->has_value();
        EXPECT_TRUE(waitFor([&] { return got->has_value(); }, 40000));
        EXPECT_EQ(*count, 1);
        return got->value_or(std::make_pair(false, T{}));
    }
    std::pair<bool, QJsonObject> write(std::function<void(IZRTradeDataService::WriteCallback)> send,
                                       bool *inside = nullptr)
    {
        return run<QJsonObject>(std::move(send), inside);
    }
    std::pair<bool, std::string> unlock(ZRTradeDataService &s, const std::string &password = kTradePassword,
                                        bool *inside = nullptr)
    {
        return run<std::string>(
            [&](IZRTradeDataService::TradeLoginCallback cb) { s.tradeLogin(zrSecureBytes(password), cb); }, inside);
    }
    std::pair<bool, std::string> unlock(const std::string &password = kTradePassword, bool *inside = nullptr)
    {
        return unlock(*service, password, inside);
    }

    // A Hong Kong limit order of the demo user's cash account.
    static QJsonObject hkOrder(const char *quantity = "200")
    {
        return QJsonObject{{"marketCode", "hk"}, {"stockCode", "00700"}, {"orderType", 3}, {"direction", 1},
                           {"price", "385.2"},  {"quantity", quantity},  {"currency", "HKD"}, {"expType", 1}};
    }
    static QJsonObject usOrder(int direction, const char *quantity, int timeInForce = 0)
    {
        return QJsonObject{{"marketCode", "us"},   {"stockCode", "AAPL"},  {"orderType", 3},
                           {"direction", direction}, {"price", "190.5"},  {"quantity", quantity},
                           {"currency", "USD"},    {"expType", 1},        {"timeInForce", timeInForce}};
    }
    static QJsonObject lastParams(const ZRTestTradeGateway &g, const char *path)
    {
        const auto calls = g.calls(path);
        return calls.isEmpty() ? QJsonObject() : calls.back().params;
    }
    // The gateway's view of one of the demo user's orders.
    std::optional<QJsonObject> brokerageOrder(const QString &orderId)
    {
        std::optional<QJsonObject> out;
        gateway.withBrokerage([&](ZRTestBrokerage &b) { out = b.order(kDemo, orderId.toUtf8()); });
        return out;
    }
    static int localCheck(const QJsonObject &reply) { return reply.value("localOrderCheck").toInt(-1); }

    std::unique_ptr<ZRTradeDataService> service;
};
