// The trade login and the order commands of the trade data service against
// the local platform's user centre and trade gateway.
#include "../Support/ZRTradeWriteEnv.h"

#include "ZRBizData/Trade/Order/ZRTradeOrderRepository.h"
#include "common/ZRTestLogCapture.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "platform/State/ZRTestPlatformState.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

// An empty subclass gives these tests a suite name of their own while they use the inherited
// environment as it is.
class TradeWrites : public ZRTradeWriteEnv
{
};

// Counts the login requests that reached the user centre. Comparing the count before and after a
// call shows whether a refusal was made without sending anything.
int tradeLoginCalls(const ZRTestUserCentre &centre)
{
    int n = 0;
    for (const ZRTestUserCentre::Call &c : centre.calls())
        n += c.method == "TradeLogin";
    return n;
}

// Each match overwrites the one before, so the latest login wins; with no login at all the object
// stays empty.
QJsonObject lastTradeLoginParams(const ZRTestUserCentre &centre)
{
    QJsonObject params;
    for (const ZRTestUserCentre::Call &c : centre.calls())
        if (c.method == "TradeLogin")
            params = QJsonDocument::fromJson(c.plainBody).object().value("params").toObject();
    return params;
}

TEST_F(TradeWrites, TradeLoginUnlocksTradingWithTheSecretsMasked)
{
    QObject receiver;
    int sessionMessages = 0;
    IZRMessageDispatch::bind(kZRMsg_TradeSessionChanged,
                             [&](ZRMsgId, std::shared_ptr<ZRMessageBody>) { ++sessionMessages; }, &receiver);
    ZRTestLogCapture log;
    EXPECT_FALSE(service->isTradeSessionAvailable());
    EXPECT_TRUE(service->accountScopeKey().empty());

    const auto [ok, message] = unlock();
    ASSERT_TRUE(ok) << message;
    EXPECT_TRUE(message.empty());
    EXPECT_TRUE(service->isTradeSessionAvailable());

    const QJsonObject params = lastTradeLoginParams(centre);
    // QJsonObject returns its keys sorted, so this comparison pins the complete set of parameters:
    // a further field, such as the password itself, would fail it.
    EXPECT_EQ(params.keys(), QStringList({"cltId", "ticket", "type", "uin"}));
    EXPECT_EQ(params.value("uin").toInteger(), kDemo);
    EXPECT_EQ(params.value("cltId").toInteger(), kDemo * 10 + 1);
    EXPECT_EQ(params.value("type").toInt(), 10);
    const std::string ticket = params.value("ticket").toString().toStdString();
    ASSERT_FALSE(ticket.empty());

    const ZRTradeSessionData &trade = ZRSessionManager::instance().tradeSession();
    EXPECT_EQ(trade.uin, kDemo);
    EXPECT_EQ(trade.range, trade.expire - trade.timestamp);
    // 30 * 60 * 1000 is 1800000, the number the log line below prints as the range.
    EXPECT_EQ(trade.range, 30 * 60 * 1000);
    EXPECT_FALSE(trade.rndkey.empty());
    // The message may arrive after unlock() has returned, so the test first waits for at least one
    // and then checks that there was exactly one.
    EXPECT_TRUE(waitFor([&] { return sessionMessages >= 1; }));
    EXPECT_EQ(sessionMessages, 1);

    // Takes the last four characters, which the log may show. A session2 shorter than four would
    // wrap the subtraction and make substr throw.
    const std::string tail = trade.session2.substr(trade.session2.size() - 4);
    EXPECT_TRUE(log.contains("[trade] tradeLogin: ok, uin=****9999, session2=****" + tail + ", range=1800000ms"))
        << log.dump();
    // The masked line above may carry the tail, but the full session2 must not appear in anything
    // captured, and neither may the ticket or the password.
    EXPECT_FALSE(log.contains(trade.session2)) << log.dump();
    EXPECT_FALSE(log.contains(ticket));
    // The transport's request and reply lines keep only the tails.
    EXPECT_TRUE(log.contains("\"ticket\":\"****" + ticket.substr(ticket.size() - 4) + "\""));
    EXPECT_TRUE(log.contains("\"session2\":\"****" + tail + "\""));
    EXPECT_FALSE(log.contains(kTradePassword));
    EXPECT_FALSE(service->accountScopeKey().empty());
}

TEST_F(TradeWrites, TradeLoginRefusalsComeInTheirOrderBeforeSending)
{
    const ZRUserInfo &demo = ZRUserManager::instance().userInfo();
    // Changes a copy of the demo user, so one case's damage reaches neither the shared user info
    // nor the next case.
    const auto variant = [&demo](const std::function<void(ZRUserInfo &)> &change) {
        auto info = std::make_shared<ZRUserInfo>(demo);
        change(*info);
        return info;
    };
    // With loggedIn false the service never gets onLogin(), which is what makes it "not ready";
    // the user info of that case is otherwise intact.
    struct Case
    {
        const char *name;
        std::shared_ptr<ZRUserInfo> info;
        bool loggedIn;
        std::string password;
        std::string message;
    };
    // The second case shows the order of the checks: it has an empty password and also crId 0, and
    // the password message wins. The third has the same crId with a good password and gets the
    // client id message instead.
    const std::vector<Case> cases = {
        {"not ready", variant([](ZRUserInfo &) {}), false, kTradePassword, "trade service not ready"},
        {"empty password first", variant([](ZRUserInfo &i) { i.crId = 0; }), true, "", "empty trading password"},
        {"no client id", variant([](ZRUserInfo &i) { i.crId = 0; }), true, kTradePassword,
         "clientInfo.crId/salt missing"},
        {"no salt", variant([](ZRUserInfo &i) { i.clientSalt.clear(); }), true, kTradePassword,
         "clientInfo.crId/salt missing"},
        {"only type 3 rows", variant([](ZRUserInfo &i) {
             for (ZRUserAccount &a : i.accounts)
                 a.type = 3;
         }),
         true, kTradePassword, "no trade account"},
        {"only closed rows", variant([](ZRUserInfo &i) {
             for (ZRUserAccount &a : i.accounts)
                 a.acctStatus = 2;
         }),
         true, kTradePassword, "no trade account"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZRTestLogCapture log;
        // Destroys the old service before the new one is built. The assignment alone would
        // construct the new one first, and for a moment two would exist side by side.
        service.reset();
        service = std::make_unique<ZRTradeDataService>(c.info);
        if (c.loggedIn)
            service->onLogin();
        const int before = tradeLoginCalls(centre);
        bool inside = false;
        const auto [ok, message] = unlock(c.password, &inside);
        EXPECT_FALSE(ok);
        // A local refusal calls back before the call returns, so a caller must be ready for its
        // callback to run inside its own call.
        EXPECT_TRUE(inside);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(tradeLoginCalls(centre), before);
        EXPECT_TRUE(log.contains("[trade] write rejected locally: " + c.message));
        // The reason goes to the callback and the log only; the last error text is left for
        // requests that were really sent.
        EXPECT_TRUE(service->lastErrorText().empty());
        EXPECT_FALSE(ZRSessionManager::instance().isTradeSessionAvailable());
    }
}

TEST_F(TradeWrites, TradeLoginRefusesUnusableAnswers)
{
    // A wrong trading password: the user centre's tips.
    auto [ok, message] = unlock("135790");
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, "wrong trading password");

    // One good unlock first, so that the refused answers below have a stored session they could
    // wrongly overwrite.
    ASSERT_TRUE(unlock().first);
    const ZRTradeSessionData before = ZRSessionManager::instance().tradeSession();

    using Change = std::function<void(QJsonObject &)>;
    // An empty message marks a case whose answer is accepted, and only then is range compared; the
    // 0 in the refused cases is not looked at.
    struct Case
    {
        const char *name;
        Change change;
        std::string message; // empty: accepted
        int64_t range;
    };
    // The lifetime is expire minus timestamp and has to be more than 5000 ms, so a difference of
    // exactly 5000 is refused while 600000 passes. A missing timestamp leaves expire to stand for
    // the lifetime by itself: 900000 is accepted as a relative time, but a full epoch value is far
    // too long and is refused.
    const std::vector<Case> cases = {
        {"session2 empty", [](QJsonObject &r) { r["session2"] = ""; }, "trade login response missing session2", 0},
        {"session2 not text", [](QJsonObject &r) { r["session2"] = 42; }, "trade login response missing session2", 0},
        {"expire missing", [](QJsonObject &r) { r.remove("expire"); },
         "trade login response has an invalid session lifetime", 0},
        {"timestamp missing (range = an epoch)", [](QJsonObject &r) { r.remove("timestamp"); },
         "trade login response has an invalid session lifetime", 0},
        {"timestamp not numeric", [](QJsonObject &r) { r["timestamp"] = "soon"; },
         "trade login response has an invalid session lifetime", 0},
        {"expire before timestamp", [](QJsonObject &r) { r["expire"] = r["timestamp"].toInteger() - 60000; },
         "trade login response has an invalid session lifetime", 0},
        {"exactly the margin", [](QJsonObject &r) { r["expire"] = r["timestamp"].toInteger() + 5000; },
         "trade login response has an invalid session lifetime", 0},
        {"overflowing difference",
         [](QJsonObject &r) {
             // The true difference is 18446744073709551614, which does not fit in 64 signed bits.
             // The subtraction must be guarded before it is done, as signed overflow is undefined
             // behaviour.
             r["expire"] = "9223372036854775807";
             r["timestamp"] = "-9223372036854775807";
         },
         "trade login response has an invalid session lifetime", 0},
        {"numeric texts", [](QJsonObject &r) {
             // expire is worked out while timestamp is still a number. With the two lines swapped,
             // toInteger() on the text would give 0 and expire would become just 600000.
             r["expire"] = QString::number(r["timestamp"].toInteger() + 600000);
             r["timestamp"] = QString::number(r["timestamp"].toInteger());
         },
         "", 600000},
        {"relative expire, no timestamp", [](QJsonObject &r) {
             r["expire"] = 900000;
             r.remove("timestamp");
         },
         "", 900000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, since the manager's session may be replaced by the unlock below and the old
        // values are needed for comparison afterwards.
        const ZRTradeSessionData current = ZRSessionManager::instance().tradeSession();
        ZRTestUserCentre::Fault fault;
        fault.change = c.change;
        // Set up again for every case, so that this case's change is applied to the answer of the
        // login that follows.
        centre.failProfileCall("TradeLogin", fault);
        // Writes into the two names bound at the top of the test, which is why that binding is not
        // const.
        std::tie(ok, message) = unlock();
        EXPECT_EQ(ok, c.message.empty());
        EXPECT_EQ(message, c.message);
        const ZRTradeSessionData &now = ZRSessionManager::instance().tradeSession();
        if (c.message.empty()) {
            EXPECT_EQ(now.range, c.range);
            EXPECT_NE(now.session2, current.session2);
        } else {
            // Nothing stored: the session unlocked before stays as it was.
            EXPECT_EQ(now.session2, current.session2);
            EXPECT_EQ(now.range, current.range);
        }
        // Holds in both branches: an accepted answer brings a new session, a refused one leaves
        // the earlier session usable.
        EXPECT_TRUE(service->isTradeSessionAvailable());
    }
    // The accepted cases in the table did replace the session, so the checks for "unchanged" were
    // not passing merely because nothing is ever stored.
    EXPECT_NE(ZRSessionManager::instance().tradeSession().session2, before.session2);
}

TEST_F(TradeWrites, OverlappingUnlocksAndLogOutMakeAnAnswerStale)
{
    // The delay keeps an answer on its way long enough for a second unlock, and later for a
    // log-out, to happen before it arrives.
    ZRTestUserCentre::Fault slow;
    slow.delayMs = 1500;
    centre.failProfileCall("TradeLogin", slow);
    std::vector<std::pair<bool, std::string>> first;
    std::vector<std::pair<bool, std::string>> second;
    service->tradeLogin(zrSecureBytes(kTradePassword),
                        [&](bool ok, const std::string &m) { first.emplace_back(ok, m); });
    service->tradeLogin(zrSecureBytes(kTradePassword),
                        [&](bool ok, const std::string &m) { second.emplace_back(ok, m); });
    // Waits for both callbacks, since each writes into a local vector by reference and the order
    // in which they come is open.
    ASSERT_TRUE(waitFor([&] { return first.size() == 1 && second.size() == 1; }, 30000));
    // Whichever answer comes first unlocks; the other finds the session changed.
    EXPECT_NE(first[0].first, second[0].first);
    // The loser gets false with an empty message, so a caller can tell an outdated unlock from a
    // wrong password, which comes with a text.
    EXPECT_EQ(first[0].first ? second[0] : first[0], std::make_pair(false, std::string()));
    const std::string session2 = ZRSessionManager::instance().tradeSession().session2;
    EXPECT_TRUE(service->isTradeSessionAvailable());

    // A log-out while the answer travels: nothing is stored.
    centre.failProfileCall("TradeLogin", slow);
    std::vector<std::pair<bool, std::string>> late;
    service->tradeLogin(zrSecureBytes(kTradePassword),
                        [&](bool ok, const std::string &m) { late.emplace_back(ok, m); });
    // Follows the request immediately, so the delayed answer meets a service that has logged out
    // since it was asked.
    service->onLogout();
    ZRTestLogCapture log;
    ASSERT_TRUE(waitFor([&] { return !late.empty(); }, 30000));
    EXPECT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0], std::make_pair(false, std::string()));
    EXPECT_TRUE(log.contains("[trade] write rejected locally: tradeLogin: session changed while unlocking"));
    // The session from the first part is still in the manager after the log-out; the late answer
    // has neither replaced nor cleared it.
    EXPECT_EQ(ZRSessionManager::instance().tradeSession().session2, session2);
}

TEST_F(TradeWrites, WritesNeedReadinessAndATradeSession)
{
    struct Write
    {
        const char *operation;
        std::function<void(IZRTradeDataService::WriteCallback)> send;
    };
    ZRTradeDataService &s = *service;
    // Matches the modify parameters below in order id and account and names a tradable market, so
    // that the missing readiness or session is the only reason left to refuse it.
    ZROrder order;
    order.orderId = "8800000000000000001";
    order.marketCode = "hk";
    order.stockCode = "00700";
    order.orderType = 3;
    order.direction = 1;
    order.subAccountId = "M1000099991";
    const QJsonObject modify{{"orderId", "8800000000000000001"}, {"price", "380"}, {"applyAccountId", "M1000099991"}};
    // Each entry sends one kind of write and names the operation its log line must carry. The
    // three ways to modify an order all log as orderModify.
    const std::vector<Write> writes = {
        {"orderCancel", [&](auto cb) { s.orderCancel("1", {}, cb); }},
        {"orderCreate", [&](auto cb) { s.sendOrderCreate(hkOrder(), {}, cb); }},
        {"orderModify", [&](auto cb) { s.sendOrderModify(modify, {}, cb); }},
        {"orderModify", [&](auto cb) { s.orderModify(modify, order, cb); }},
        // The parameters-only modify asks for an unlock like the others.
        {"orderModify", [&](auto cb) { s.orderModify(modify, cb); }},
    };
    // Unlocked, then logged out (not ready), then logged in again without an unlock.
    ASSERT_TRUE(unlock().first);
    service->onLogout();
    // The order of the two states matters. The first pass relies on the log-out just above; the
    // second logs in again and takes the trade session away, so only that is missing.
    for (const char *state : {"trade service not ready", "trade session unavailable"}) {
        // Compared as std::string because == on two char pointers would compare addresses, not
        // text.
        if (std::string(state) == "trade session unavailable") {
            service->onLogin();
            // Logging out does not remove the session from the manager, so it has to be cleared
            // explicitly for this state.
            ZRSessionManager::instance().clearTradeSession();
        }
        for (const Write &w : writes) {
            SCOPED_TRACE(std::string(w.operation) + " / " + state);
            ZRTestLogCapture log;
            bool inside = false;
            const auto [ok, reply] = write(w.send, &inside);
            EXPECT_FALSE(ok);
            EXPECT_TRUE(inside);
            // An empty reply sets this refusal apart from one about the order itself, which
            // carries localCapabilityReason.
            EXPECT_TRUE(reply.isEmpty()) << QJsonDocument(reply).toJson().toStdString();
            EXPECT_TRUE(log.contains(std::string("[trade] write rejected locally: ") + w.operation + ": " + state))
                << log.dump();
            EXPECT_TRUE(service->lastErrorText().empty());
        }
        // The batch cancel answers with a result type of its own and so cannot sit in the table of
        // writes, but it is refused in both states too.
        bool inside = false;
        const auto batch = run<ZRBatchCancelResult>(
            [&](IZRTradeDataService::Callback<ZRBatchCancelResult> cb) { s.batchOrderCancel({"1", "2"}, cb); },
            &inside);
        EXPECT_FALSE(batch.first);
        EXPECT_TRUE(inside);
    }
    // Counted after both passes: no write of any kind has reached the gateway.
    EXPECT_TRUE(gateway.calls(kCreate).isEmpty());
    EXPECT_TRUE(gateway.calls(kModify).isEmpty());
    EXPECT_TRUE(gateway.calls(kCancel).isEmpty());
    EXPECT_TRUE(gateway.calls(kBatchCancel).isEmpty());

    // A market the system cannot trade is refused before readiness is looked at.
    service->onLogout();
    // The service is logged out again, so this order has two reasons to be refused. The reply with
    // reason 1 shows that the market is checked first; a readiness refusal would have been empty.
    QJsonObject mainland = hkOrder();
    mainland["marketCode"] = "sh";
    mainland["stockCode"] = "600519";
    bool inside = false;
    const auto [ok, reply] = write([&](auto cb) { s.sendOrderCreate(mainland, {}, cb); }, &inside);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(inside);
    EXPECT_EQ(reply.value("localCapabilityReason").toInt(), 1);
    EXPECT_TRUE(reply.value("message").isString());
}

TEST_F(TradeWrites, ModifyByIdWithoutATradeSessionAsksForTheUnlock)
{
    // Through the order repository, as the order panel sees it.
    ZRTradeOrderRepository repository;
    // Stays empty until the callback runs, which lets the wait below tell "no answer yet" from a
    // failed answer.
    std::optional<std::pair<bool, ZROrderReceipt>> receipt;
    repository.modifyOrder(QJsonObject{{"orderId", "8800000000000000001"}, {"price", "380"}},
                           [&](bool ok, const ZROrderReceipt &r) { receipt = std::make_pair(ok, r); });
    ASSERT_TRUE(waitFor([&] { return receipt.has_value(); }));
    EXPECT_FALSE(receipt->first);
    // The repository turns the missing session into a request to log in again, so the panel can
    // offer the unlock instead of a plain error.
    EXPECT_EQ(receipt->second.action, int32_t(EnZRReceiptAction::Relogin));
    // The order is not known here and would need a detail request, but the session is checked
    // before the order is looked up.
    EXPECT_TRUE(gateway.calls(kDetail).isEmpty());
}

TEST_F(TradeWrites, CreateModifyCancelChangeTheBrokerage)
{
    std::vector<QJsonObject> announced;
    // Keeps what the brokerage announces for the demo user only, in order, so that back() is the
    // latest change.
    gateway.setOrderListener([&announced](qint64 uin, const QJsonObject &order) {
        if (uin == kDemo)
            announced.push_back(order);
    });
    ASSERT_TRUE(unlock().first);
    ZRTestLogCapture log;

    // Fill the caches the write must drop.
    const auto open = [&](bool useCache) {
        return run<ZRListBase<ZROrder>>([&](IZRTradeDataService::OrderPageCallback cb) {
            service->fetchOpenOrders(cb, useCache, 0, {}, 0, 0, 100, "");
        });
    };
    // Asked for without the cache, so the list is fetched and then stored; the callback of the
    // create looks for its first order.
    const auto openBefore = open(false);
    ASSERT_TRUE(openBefore.first);
    ASSERT_TRUE(run<ZRBidAskInfo>([&](IZRTradeDataService::Callback<ZRBidAskInfo> cb) {
                    service->fetchBidAskInfo(cb, "00700", "hk", 3, "200", "385.2", 1, false, {}, {});
                }).first);
    ASSERT_EQ(service->cache()->bidAskCount(), 1u);

    // Both start at the value that fails the checks, so a callback that never looked at the cache
    // cannot pass by accident.
    bool cachedAtCallback = true;
    size_t fundsAtCallback = 1;
    const auto created = write([&](IZRTradeDataService::WriteCallback cb) {
        // Looks at the cache inside the write's own callback, before passing the result on. The
        // cached data must be gone by then, because a caller may query again straight from its
        // callback and would otherwise see the state from before the order.
        service->orderCreate(hkOrder(), [&, cb](bool ok, const QJsonObject &reply) {
            cachedAtCallback = service->cache()->findListedOrder(openBefore.second.list.empty()
                                                                     ? std::string("none")
                                                                     : openBefore.second.list.front().orderId)
                               != nullptr;
            fundsAtCallback = service->cache()->bidAskCount();
            cb(ok, reply);
        });
    });
    ASSERT_TRUE(created.first) << service->lastErrorText();
    const QString orderId = created.second.value("orderId").toString();
    ASSERT_FALSE(orderId.isEmpty());
    EXPECT_FALSE(cachedAtCallback);
    EXPECT_EQ(fundsAtCallback, 0u);
    // The line holds the complete result, showing that the reply to a create is just the order id.
    EXPECT_TRUE(log.contains("[trade] orderCreate: ok=true, result={\"orderId\":\"" + orderId.toStdString() + "\"}"));

    // One request, sealed under the trade key, for the verified account.
    const auto creates = gateway.calls(kCreate);
    ASSERT_EQ(creates.size(), 1);
    // The body must be encrypted, the signature valid and session2 the one now stored, which ties
    // the request to the current unlock.
    EXPECT_TRUE(creates[0].bodyEncrypted);
    EXPECT_TRUE(creates[0].signValid);
    EXPECT_EQ(creates[0].session2.toStdString(), ZRSessionManager::instance().tradeSession().session2);
    EXPECT_EQ(creates[0].params.value("applyAccountId").toString(), "M1000099991");
    EXPECT_EQ(creates[0].params.value("subAccountId").toString(), "M1000099991");

    // Later queries and the order listener (the platform's pushes) show it.
    const auto openAfter = open(true);
    ASSERT_TRUE(openAfter.first);
    EXPECT_TRUE(std::any_of(openAfter.second.list.begin(), openAfter.second.list.end(),
                            [&](const ZROrder &o) { return o.orderId == orderId.toStdString(); }));
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back().value("orderId").toString(), orderId);
    // Named as the brokerage names the security, as its other orders are.
    EXPECT_EQ(announced.back().value("name").toString(), QStringLiteral("腾讯控股"));

    // Modify it by id: found in the open orders, no detail request.
    const int details = callCount(kDetail);
    const auto modified = write([&](auto cb) {
        service->orderModify(QJsonObject{{"orderId", orderId}, {"price", "380.0"}, {"quantity", "300"}}, cb);
    });
    ASSERT_TRUE(modified.first) << service->lastErrorText();
    EXPECT_EQ(callCount(kDetail), details);
    const QJsonObject sentModify = lastParams(gateway, kModify);
    // The caller gave neither field: expType falls back to 1, and the account is filled in from
    // the order that was found.
    EXPECT_EQ(sentModify.value("expType").toInt(), 1);
    EXPECT_EQ(sentModify.value("applyAccountId").toString(), "M1000099991");
    EXPECT_FALSE(sentModify.contains("stockCode")); // the caller's parameters as given
    EXPECT_EQ(brokerageOrder(orderId)->value("price").toString(), "380.0");
    EXPECT_EQ(brokerageOrder(orderId)->value("quantity").toString(), "300");

    // Cancel it, then a batch with one cancellable order and one unknown id.
    const auto cancelled = write([&](auto cb) { service->orderCancel(orderId.toStdString(), {}, cb); });
    ASSERT_TRUE(cancelled.first);
    // 70 is the status the brokerage gives a cancelled order, and the announcement checked below
    // carries the same one.
    EXPECT_EQ(brokerageOrder(orderId)->value("orderStatus").toInt(), 70);
    // A cancelled order offers neither a cancel nor a modify.
    EXPECT_EQ(brokerageOrder(orderId)->value("canCancel").toInt(), 0);
    EXPECT_EQ(brokerageOrder(orderId)->value("canModify").toInt(), 0);
    EXPECT_EQ(announced.back().value("orderStatus").toInt(), 70);
    // The first order is already cancelled, so the batch needs a new one that can still be
    // cancelled.
    const auto second = write([&](auto cb) { service->orderCreate(hkOrder("100"), cb); });
    ASSERT_TRUE(second.first);
    const std::string secondId = second.second.value("orderId").toString().toStdString();
    const auto batch = run<ZRBatchCancelResult>([&](IZRTradeDataService::Callback<ZRBatchCancelResult> cb) {
        service->batchOrderCancel({secondId, "404"}, cb);
    });
    // A batch counts as ok although one of its ids failed; callers have to read failList to learn
    // what was not cancelled.
    ASSERT_TRUE(batch.first);
    EXPECT_EQ(batch.second.successList, std::vector<std::string>({secondId}));
    EXPECT_EQ(batch.second.failList, std::vector<std::string>({"404"}));
    EXPECT_TRUE(log.contains("[trade] batchOrderCancel: ok=true, success=1, fail=1"));
    EXPECT_EQ(lastParams(gateway, kBatchCancel).value("orderList").toArray(), QJsonArray({QString::fromStdString(secondId), "404"}));
    // The listener writes into the local vector, so it is taken off before that vector goes out of
    // scope.
    gateway.setOrderListener({});
}

TEST_F(TradeWrites, AWriteIsSentOnceEvenWhenTheGatewayFails)
{
    ASSERT_TRUE(unlock().first);
    // Puts one entry into the funds cache. It is called before each failure, as the first one
    // empties the cache and the second must start from a filled one.
    const auto cacheFunds = [&] {
        ASSERT_TRUE(run<ZRBidAskInfo>([&](IZRTradeDataService::Callback<ZRBidAskInfo> cb) {
                        service->fetchBidAskInfo(cb, "00700", "hk", 3, "200", "385.2", 1, false, {}, {});
                    }).first);
        ASSERT_EQ(service->cache()->bidAskCount(), 1u);
    };
    // A failure after the write left gives no verdict: it may have been
    // carried out, so cached funds go as after a success.
    cacheFunds();
    gateway.failNext(kCreate, {ZRTestTradeGateway::Failure::HttpStatus, 0, {}, {}, 0, 500});
    const auto failed = write([&](auto cb) { service->orderCreate(hkOrder(), cb); });
    EXPECT_FALSE(failed.first);
    // The reply holds this flag and nothing else, so a caller can tell "perhaps carried out" from
    // a refusal, whose reply is empty.
    EXPECT_EQ(failed.second, QJsonObject({{IZRTradeDataService::kWriteResultUnknown, true}}));
    EXPECT_FALSE(service->lastErrorText().empty());
    // One request only: the service must not repeat a write by itself, because the first may have
    // gone through and a second could place the order twice.
    EXPECT_EQ(callCount(kCreate), 1);
    EXPECT_EQ(service->cache()->bidAskCount(), 0u);

    // The gateway's refusal is a verdict: nothing changed, the funds stay cached.
    cacheFunds();
    gateway.failNext(kCancel, {ZRTestTradeGateway::Failure::RpcError, 300401, "order busy", "稍后再试", 1, 500});
    const auto refused = write([&](auto cb) { service->orderCancel("42", {}, cb); });
    EXPECT_FALSE(refused.first);
    EXPECT_TRUE(refused.second.isEmpty());
    EXPECT_EQ(service->lastErrorTips(), "稍后再试");
    EXPECT_EQ(callCount(kCancel), 1);
    // Still one entry, against none after the failure without a verdict above.
    EXPECT_EQ(service->cache()->bidAskCount(), 1u);
}

// The gateway carries a write out and closes its kept-alive connection
// without answering; the network stack sends the same request again on a new
// one. The gateway knows its request id: the first answer again, one order.
TEST_F(TradeWrites, AResentWriteIsCarriedOutOnceAndAnsweredOnce)
{
    ASSERT_TRUE(unlock().first);
    // Counts the creates in the journal, that is those carried out, while gateway.calls() counts
    // the requests received. The two differ when a write is sent again.
    const auto created = [&] {
        int n = 0;
        for (const QJsonValue &entry : gateway.journal())
            n += entry["path"].toString() == QLatin1String(kCreate) ? 1 : 0;
        return n;
    };
    gateway.failNext(kCreate, {ZRTestTradeGateway::Failure::DropAfterWrite, 0, {}, {}});
    int answers = 0;
    const auto sent = write([&](auto cb) {
        // Counts the service's own callbacks, so a second answer caused by the resent request
        // would show up here.
        service->orderCreate(hkOrder(), [&answers, cb](bool ok, const QJsonObject &reply) {
            ++answers;
            cb(ok, reply);
        });
    });
    const QList<ZRTestTradeGateway::Call> calls = gateway.calls(kCreate);
    ASSERT_EQ(calls.size(), 2) << "the network stack resent the write once";
    EXPECT_EQ(calls[0].answer, "result dropped");
    EXPECT_EQ(calls[1].answer, "replay");
    // The same request id on both is what lets the gateway recognise the second as a repeat and
    // answer it from the first.
    EXPECT_EQ(calls[1].requestId, calls[0].requestId);
    EXPECT_EQ(answers, 1);
    ASSERT_TRUE(sent.first) << service->lastErrorText();
    // Two requests received, one order created.
    EXPECT_EQ(created(), 1);
    const QString orderId = sent.second.value("orderId").toString();
    // The id the client received through the repeated answer belongs to the order made by the
    // first request.
    EXPECT_EQ(gateway.journal().last()["orderId"].toString(), orderId);
    EXPECT_TRUE(brokerageOrder(orderId).has_value());

    // Lost every time: no verdict, still one order, one journal entry.
    gateway.failNext(kCreate, {ZRTestTradeGateway::Failure::DropAfterWrite, 0, {}, {}}, 2);
    const auto lost = write([&](auto cb) { service->orderCreate(hkOrder("300"), cb); });
    EXPECT_FALSE(lost.first);
    EXPECT_EQ(lost.second, QJsonObject({{IZRTradeDataService::kWriteResultUnknown, true}}));
    EXPECT_EQ(created(), 2);
    EXPECT_EQ(gateway.calls(kCreate).size(), 4);
}

TEST_F(TradeWrites, GatewayTakesWritesOnlyUnderALiveTradeSession)
{
    ASSERT_TRUE(unlock().first);
    // Ends the session on the platform's side only. The client still believes it is unlocked, so
    // the create passes its local checks and is really sent.
    centre.expireTradeSessions(kDemo);
    const auto refused = write([&](auto cb) { service->orderCreate(hkOrder(), cb); });
    EXPECT_FALSE(refused.first);
    const auto creates = gateway.calls(kCreate);
    ASSERT_EQ(creates.size(), 1);
    EXPECT_EQ(creates[0].answer, "trade denied");
    // The client forgets the trade session the gateway no longer knows.
    EXPECT_FALSE(service->isTradeSessionAvailable());
    int before = 0;
    // The brokerage is reachable only inside the callback, so the count is copied out to be
    // compared later.
    gateway.withBrokerage([&](ZRTestBrokerage &b) { before = b.orderCount(kDemo); });

    // The client dropped its session after the denial, so without a new unlock the next create
    // would be refused locally.
    ASSERT_TRUE(unlock().first);
    ASSERT_TRUE(write([&](auto cb) { service->orderCreate(hkOrder(), cb); }).first);
    int after = 0;
    gateway.withBrokerage([&](ZRTestBrokerage &b) { after = b.orderCount(kDemo); });
    EXPECT_EQ(after, before + 1);
}

TEST_F(TradeWrites, CreateAlwaysWritesTheVerifiedAccount)
{
    ASSERT_TRUE(unlock().first);
    // The caller's own ids never replace the verified ones.
    QJsonObject forged = hkOrder();
    forged["uin"] = 7;
    forged["subAccountId"] = "M1000099992";
    forged["accountId"] = 1;
    forged["clientId"] = 2;
    ASSERT_TRUE(write([&](auto cb) { service->sendOrderCreate(forged, {}, cb); }).first) << service->lastErrorText();
    QJsonObject sent = lastParams(gateway, kCreate);
    // Each forged value has been replaced: 7 by the demo user's uin, 1 by uin * 100 + 1, 2 by uin
    // * 10 + 1, and the margin account by the trade account.
    EXPECT_EQ(sent.value("uin").toInteger(), kDemo);
    EXPECT_EQ(sent.value("subAccountId").toString(), "M1000099991");
    EXPECT_EQ(sent.value("accountId").toInteger(), kDemo * 100 + 1);
    EXPECT_EQ(sent.value("clientId").toInteger(), kDemo * 10 + 1);
    EXPECT_EQ(sent.value("applyAccountId").toString(), "M1000099991");

    // The margin account when chosen.
    QJsonObject margin = hkOrder();
    // applyAccountId is the field that chooses the account. The same M1000099992 given as
    // subAccountId above had no effect.
    margin["applyAccountId"] = "M1000099992";
    ASSERT_TRUE(write([&](auto cb) { service->sendOrderCreate(margin, {}, cb); }).first);
    EXPECT_EQ(lastParams(gateway, kCreate).value("subAccountId").toString(), "M1000099992");

    // Without a choice the trade account, not the first active row.
    ZRUserInfo info = ZRUserManager::instance().userInfo();
    // Builds a list whose first row is an active one of type 3, followed by the trade account with
    // status 0. Picking the first row, or the first with status 1, would give "F-fund".
    ZRUserAccount fund = info.accounts.front();
    fund.type = 3;
    fund.subAcctId = "F-fund";
    fund.acctStatus = 1;
    // Has to come before the insert, since front() is the new row afterwards. The copy in fund was
    // taken earlier and keeps its own status.
    info.accounts.front().acctStatus = 0;
    info.accounts.insert(info.accounts.begin(), fund);
    // A second service on the changed rows. It needs its own onLogin() to be ready, but no unlock,
    // as the trade session is held by the shared session manager.
    ZRTradeDataService rows(std::make_shared<ZRUserInfo>(info));
    rows.onLogin();
    ASSERT_TRUE(write([&](auto cb) { rows.sendOrderCreate(hkOrder(), {}, cb); }).first) << rows.lastErrorText();
    sent = lastParams(gateway, kCreate);
    EXPECT_EQ(sent.value("applyAccountId").toString(), "M1000099991");
    EXPECT_EQ(sent.value("subAccountId").toString(), "M1000099991");

    // A closed or foreign account is refused without a request.
    info.accounts.back().acctStatus = 2;
    ZRTradeDataService closed(std::make_shared<ZRUserInfo>(info));
    closed.onLogin();
    const int before = callCount(kCreate);
    // The first account belongs to the user but is closed, the second is in none of the rows; both
    // give the same refusal.
    for (const char *account : {"M1000099992", "M-mallory"}) {
        SCOPED_TRACE(account);
        QJsonObject chosen = hkOrder();
        chosen["applyAccountId"] = account;
        ZRTestLogCapture log;
        bool inside = false;
        const auto [ok, reply] = write([&](auto cb) { closed.sendOrderCreate(chosen, {}, cb); }, &inside);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(inside);
        EXPECT_TRUE(reply.isEmpty());
        EXPECT_TRUE(log.contains("[trade] write rejected locally: orderCreate: selected account unavailable"));
    }
    EXPECT_EQ(callCount(kCreate), before);
}

TEST_F(TradeWrites, ModificationRefusals)
{
    ASSERT_TRUE(unlock().first);
    // An order the brokerage has never seen, so even a modify that passes the local checks changes
    // nothing there.
    ZROrder order;
    order.orderId = "8800000000000000077";
    order.marketCode = "hk";
    order.stockCode = "700";
    order.orderType = 3;
    order.direction = 1;
    order.price = "380";
    order.quantity = "100";
    order.subAccountId = "M1000099991";
    const QJsonObject base{{"orderId", "8800000000000000077"}, {"price", "381"}};
    // insert() replaces a value already present, so the same helper can add a field or override
    // the order id.
    const auto with = [&base](const char *key, const QJsonValue &value) {
        QJsonObject p = base;
        p.insert(QLatin1String(key), value);
        return p;
    };
    // Works on a copy, so each case differs from the shared order in just the one field it names.
    const auto changed = [&order](const std::function<void(ZROrder &)> &change) {
        ZROrder o = order;
        change(o);
        return o;
    };
    struct Case
    {
        const char *name;
        QJsonObject params;
        ZROrder order;
        int reason; // -1: passes the checks (the gateway then answers)
    };
    // Parameters and order must describe the same thing. Markets are compared without regard to
    // case, so "HK" fits "hk", but codes are compared as text, so "00700" does not fit "700". Such
    // mismatches give reason 3, a market that cannot be traded gives reason 1.
    const std::vector<Case> cases = {
        {"market case differs only", with("marketCode", "HK"), order, -1},
        {"code 00700 for 700", with("stockCode", "00700"), order, 3},
        {"market changed", with("marketCode", "us"), order, 3},
        {"direction 0", base, changed([](ZROrder &o) { o.direction = 0; }), 3},
        {"another account's order", base, changed([](ZROrder &o) { o.subAccountId = "M1000099992"; }), 3},
        {"order without account", base, changed([](ZROrder &o) { o.subAccountId.clear(); }), 3},
        {"other order id", with("orderId", "1"), order, 3},
        {"other apply account", with("applyAccountId", "M1000099992"), order, 3},
        {"untradable market", base, changed([](ZROrder &o) { o.marketCode = "sh"; }), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = callCount(kModify);
        bool inside = false;
        const auto [ok, reply] = write([&](auto cb) { service->orderModify(c.params, c.order, cb); }, &inside);
        EXPECT_FALSE(ok); // the brokerage does not know the order either
        if (c.reason < 0) {
            // The one case that passes goes over the network, so its answer comes only after the
            // call has returned.
            EXPECT_FALSE(inside);
            EXPECT_EQ(callCount(kModify), before + 1);
            // The parameters named no account; it was taken from the order's subAccountId.
            EXPECT_EQ(lastParams(gateway, kModify).value("applyAccountId").toString(), "M1000099991");
        } else {
            EXPECT_TRUE(inside);
            EXPECT_EQ(callCount(kModify), before);
            EXPECT_EQ(reply.value("localCapabilityReason").toInt(), c.reason);
        }
    }
    // Without an order id there is nothing to modify.
    const auto [ok, reply] = write([&](auto cb) { service->orderModify(QJsonObject{{"price", "1"}}, cb); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(reply.value("localCapabilityReason").toInt(), 3);
    // A modification needs the order's account; "expType" defaults to 1.
    ZRTestLogCapture log;
    // Called directly, sendOrderModify() has no order to take the account from, and base names
    // none, so it refuses instead of choosing one.
    EXPECT_FALSE(write([&](auto cb) { service->sendOrderModify(base, {}, cb); }).first);
    EXPECT_TRUE(log.contains("[trade] write rejected locally: orderModify: selected account unavailable"));
}

TEST_F(TradeWrites, ParametersOnlyModifyFetchesAnUnknownOrder)
{
    ASSERT_TRUE(unlock().first);
    // Creating the order makes it known to the brokerage but not to the service's cache, which is
    // what forces the detail request below.
    const auto created = write([&](auto cb) { service->orderCreate(hkOrder(), cb); });
    ASSERT_TRUE(created.first);
    const QString orderId = created.second.value("orderId").toString();

    // Not cached anywhere: one detail request, then the modification.
    const int details = callCount(kDetail);
    ASSERT_TRUE(write([&](auto cb) { service->orderModify(QJsonObject{{"orderId", orderId}, {"price", "384"}}, cb); })
                    .first);
    EXPECT_EQ(callCount(kDetail), details + 1);
    EXPECT_EQ(brokerageOrder(orderId)->value("price").toString(), "384");

    // A log-out and log-in while the detail travels: refused, nothing sent.
    const int modifies = callCount(kModify);
    service->clearCache(); // the fetched detail was kept
    // Holds the detail back so that the log-out and log-in below fall between the request and its
    // answer.
    gateway.delayNext(kDetail, 300);
    std::optional<std::pair<bool, QJsonObject>> answer;
    service->orderModify(QJsonObject{{"orderId", orderId}, {"price", "383"}},
                         [&](bool ok, const QJsonObject &reply) { answer = std::make_pair(ok, reply); });
    // The call has returned and the modify is still waiting for the order's detail.
    EXPECT_FALSE(answer.has_value());
    service->onLogout();
    // By the time the detail arrives the service is ready again, so checking readiness alone would
    // let the modify through. The service has to notice that this is not the log-in the modify was
    // asked under.
    service->onLogin();
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 30000));
    EXPECT_FALSE(answer->first);
    EXPECT_EQ(answer->second.value("localCapabilityReason").toInt(), 3);
    EXPECT_EQ(callCount(kModify), modifies);

    // A new trade session in between is refused the same way.
    service->clearCache();
    gateway.delayNext(kDetail, 300);
    // Emptied first, or the wait below would end at once on the answer from the previous part.
    answer.reset();
    service->orderModify(QJsonObject{{"orderId", orderId}, {"price", "383"}},
                         [&](bool ok, const QJsonObject &reply) { answer = std::make_pair(ok, reply); });
    ZRTradeSessionData renewed = ZRSessionManager::instance().tradeSession();
    // Only session2 changes and a valid session exists throughout, so the refusal must come from
    // comparing it with the one held when the modify was asked for.
    renewed.session2 += "-renewed";
    ZRSessionManager::instance().setTradeSession(renewed);
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }, 30000));
    EXPECT_EQ(answer->second.value("localCapabilityReason").toInt(), 3);
    EXPECT_EQ(callCount(kModify), modifies);
}

} // namespace

TEST_F(TradeWrites, AStateFileCarriesSessionsOrdersFillsAndTheJournalIntoARestartedPlatform)
{
    ASSERT_TRUE(unlock().first);
    const auto created = write([&](auto cb) { service->orderCreate(hkOrder(), cb); });
    ASSERT_TRUE(created.first) << service->lastErrorText();
    const QString orderId = created.second.value("orderId").toString();
    // Without a fill, holding and cash could match below simply because both platforms start from
    // the same demo user.
    ASSERT_TRUE(gateway.fillOrder(kDemo, orderId.toUtf8(), 100));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("state.json"));
    ZRTestPlatformState first(file, centre, gateway);
    ASSERT_TRUE(first.save());

    // The program started again: its services set up as at the first start, then the file.
    ZRTestUserCentre centreAgain;
    centreAgain.addStandardUsers();
    centreAgain.addDemoUser();
    ZRTestTradeGateway gatewayAgain(centreAgain);
    gatewayAgain.withBrokerage([](ZRTestBrokerage &b) { b.addDemoUser(kDemo); });
    ZRTestPlatformState again(file, centreAgain, gatewayAgain);
    ASSERT_TRUE(again.restore());
    // Comparing whole snapshots covers what is saved; the holding and cash below are read through
    // the brokerage itself to show that the restored data is also in use.
    EXPECT_EQ(again.snapshot(), first.snapshot());
    std::optional<QJsonObject> holdingBefore, holdingAfter;
    QString cashBefore, cashAfter;
    gateway.withBrokerage([&](ZRTestBrokerage &b) {
        holdingBefore = b.portfolio(kDemo).holding(QStringLiteral("HK"), QStringLiteral("00700"));
        cashBefore = b.portfolio(kDemo).cash(QStringLiteral("HKD"));
    });
    gatewayAgain.withBrokerage([&](ZRTestBrokerage &b) {
        holdingAfter = b.portfolio(kDemo).holding(QStringLiteral("HK"), QStringLiteral("00700"));
        cashAfter = b.portfolio(kDemo).cash(QStringLiteral("HKD"));
    });
    EXPECT_EQ(holdingAfter, holdingBefore);
    EXPECT_EQ(cashAfter, cashBefore);

    // The client carries on in its sessions: the rest of the restored order is modified.
    centreAgain.attach(server);
    gatewayAgain.attach(server);
    const auto modified = write([&](auto cb) {
        service->orderModify(QJsonObject{{"orderId", orderId}, {"price", "380.0"}, {"quantity", "200"}}, cb);
    });
    EXPECT_TRUE(modified.first) << service->lastErrorText();
    // The trading password unlocks again: the ticket derives from the salt the client was given.
    EXPECT_TRUE(unlock().first) << service->lastErrorText();
    const QJsonArray journal = gatewayAgain.journal();
    // The create from before the restart plus the modify after it. The modify is added to the
    // restored journal rather than starting a new one.
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(journal[0]["path"].toString(), QLatin1String(kCreate));
    EXPECT_EQ(journal[0]["orderId"].toString(), orderId);
    EXPECT_EQ(journal[1]["path"].toString(), QLatin1String(kModify));
    EXPECT_EQ(journal[1]["answer"].toString(), QStringLiteral("result"));
    // A repeated id would make the restored gateway treat the modify as a resend and answer it
    // with the earlier result.
    EXPECT_NE(journal[1]["requestId"], journal[0]["requestId"]);
    // Puts the environment's own services back on the server, since the restored ones are locals
    // that are gone when the test ends.
    centre.attach(server);
    gateway.attach(server);

    // A file that is not a state is refused, none at all is a first start.
    QFile damaged(file);
    // Opening with WriteOnly truncates the file, so the saved state is replaced completely by the
    // text below.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"version\":99}");
    // Closing flushes the text to disk before restore() opens the same path.
    damaged.close();
    EXPECT_FALSE(ZRTestPlatformState(file, centreAgain, gatewayAgain).restore());
    EXPECT_TRUE(ZRTestPlatformState(dir.filePath(QStringLiteral("none.json")), centreAgain, gatewayAgain).restore());
}
