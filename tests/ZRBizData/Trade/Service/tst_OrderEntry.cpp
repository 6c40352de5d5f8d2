// The order entry of the trade data service: the US field checks, the US
// order gate fed by the service (user profile from the user centre, funds
// from the gateway, the security's group quote from the quote data service
// on the platform's market API), the one confirmation of a preparation, the
// checks of a modification, the account scope and the local order-check object.
#include "../Support/ZRTradeWriteEnv.h"

#include "ZRBizData/Order/CZRUSOrderGate.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRBizData/Trade/Service/ZRLocalOrderCheck.h"
#include "ZRCore/Post/ZRPost.h"
#include "common/ZRTestLogCapture.h"
#include "platform/Market/ZRTestMarketService.h"
#include "platform/ZRTestHttpReply.h"
#include "platform/ZRTestHttpRequest.h"

#include <QJsonDocument>
#include <QTimer>

namespace {

// Runs the service against the environment's gateway and user centre. The helpers drive one call
// to its answer, and the tests then compare the reply's local check code with the calls the
// gateway recorded. That tells an order refused on the client from one that went out.
class OrderEntry : public ZRTradeWriteEnv
{
protected:
    // prepareOrder to its one answer.
    ZROrderPrepareResult prepare(const QJsonObject &params)
    {
        // A vector, so that a second answer would show as a size of 2 instead of overwriting the
        // first. The checks are EXPECT because a fatal gtest assertion cannot be used in a
        // function that returns a value; on a timeout a default result goes back.
        std::vector<ZROrderPrepareResult> got;
        service->prepareOrder(zrOrderRequestFromJson(params), [&got](const ZROrderPrepareResult &r) { got.push_back(r); });
        EXPECT_TRUE(waitFor([&] { return !got.empty(); }, 30000));
        EXPECT_EQ(got.size(), 1u);
        return got.empty() ? ZROrderPrepareResult() : got.front();
    }
    // With requestId 0 the service prepares a gated order itself; a nonzero id must come from an
    // earlier prepare(). An empty stillWanted sets no condition on the caller.
    std::pair<bool, QJsonObject> create(const QJsonObject &params, uint64_t requestId = 0,
                                        std::function<bool()> stillWanted = {}, bool *inside = nullptr)
    {
        return write([&](auto cb) { service->orderCreate(params, requestId, stillWanted, {}, cb); }, inside);
    }
    // Tests compare this count before and after a call: a run of the gate's user stage fetches the
    // profile again and so adds one.
    int userDetailCalls() const
    {
        int n = 0;
        for (const ZRTestUserCentre::Call &c : centre.calls())
            n += c.method == "UserDetail";
        return n;
    }
    // Rewrites the stored profile with one field changed, so the rest of it stays. The gate
    // fetches the profile anew for an order, so the tag counts from the next order on without a
    // new login.
    void setQuotationTag(int tag)
    {
        QJsonObject detail = centre.profileOf(kDemo);
        detail["quotationTag"] = tag;
        centre.setProfile(kDemo, detail);
    }
};

TEST_F(OrderEntry, UsFieldsMustBeWholeNumbersWithAKnownPeriod)
{
    struct Case
    {
        // Each case overwrites one key of an otherwise acceptable order, so the outcome hangs on
        // that value alone.
        const char *name;
        const char *key;
        QJsonValue value;
        // True expects check 505. False means the fields pass and the order is stopped later, by
        // the missing account scope, with 903.
        bool refused;
    };
    // Numbers sent as text are refused even when they read as a valid number. QJsonValue() is a
    // JSON null: the key stays in the object and is refused, while an explicit 0 passes. Of the
    // whole periods tried here, 0, 2 and 5 pass and -1, 1, 3 and 6 do not.
    const std::vector<Case> cases = {
        {"order type as text", "orderType", "3", true},
        {"direction as text", "direction", "1", true},
        {"expiry type fractional", "expType", 1.5, true},
        {"period 2.5", "timeInForce", 2.5, true},
        {"period 1", "timeInForce", 1, true},
        {"period 3", "timeInForce", 3, true},
        {"period 6", "timeInForce", 6, true},
        {"period -1", "timeInForce", -1, true},
        {"period null", "timeInForce", QJsonValue(), true},
        {"period 0", "timeInForce", 0, false},
        {"period 2", "timeInForce", 2, false},
        {"period 5", "timeInForce", 5, false},
    };
    // Not ready: every refusal below comes before any other check.
    service->onLogout();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject params = usOrder(1, "3");
        params.insert(QLatin1String(c.key), c.value);
        bool inside = false;
        const auto [ok, reply] = create(params, 0, {}, &inside);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(inside);
        EXPECT_EQ(localCheck(reply) == 505, c.refused) << QJsonDocument(reply).toJson().toStdString();
        // The default of -1 makes a reply without the field fail, where a plain toInt() would read
        // it as the expected 0.
        if (c.refused)
            EXPECT_EQ(reply.value("disclosure").toInt(-1), 0);
        else
            EXPECT_EQ(localCheck(reply), 903); // no account scope while logged out
    }
    // A market order keeps no period.
    QJsonObject market = usOrder(1, "3", 2);
    // Period 2 was accepted in the cases above; with order type 9 the same period gives 505, and
    // only the change to 0 lets the order through to the scope check.
    market["orderType"] = 9;
    EXPECT_EQ(localCheck(create(market).second), 505);
    market["timeInForce"] = 0;
    EXPECT_EQ(localCheck(create(market).second), 903);
    // Both 505 and 903 are given on the client, so none of the orders above may have reached the
    // gateway.
    EXPECT_TRUE(gateway.calls(kCreate).isEmpty());
}

TEST_F(OrderEntry, OrdersWithoutTheGateGoStraightOut)
{
    ASSERT_TRUE(unlock().first);
    bool inside = false;
    // The order is valid and the account unlocked, so the 903 can only come from stillWanted
    // returning false. It is asked even for an order that skips the gate.
    auto [ok, reply] = create(hkOrder(), 0, [] { return false; }, &inside);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(inside);
    EXPECT_EQ(localCheck(reply), 903);
    EXPECT_TRUE(gateway.calls(kCreate).isEmpty());

    // A Hong Kong order with an "orderId" is still a new order; the key goes out.
    QJsonObject withId = hkOrder();
    withId["orderId"] = "123";
    std::tie(ok, reply) = create(withId, 0, [] { return true; });
    ASSERT_TRUE(ok) << service->lastErrorText();
    EXPECT_EQ(lastParams(gateway, kCreate).value("orderId").toString(), "123");
    // A gate run would have fetched the profile once more and made this 2.
    EXPECT_EQ(userDetailCalls(), 1); // the gate never ran
}

// Follows a preparation through its life: prepare() keeps it under a nonzero id, one create uses
// it up, and a new session or a gate reset drops it. The profile count shows whether a create ran
// the gate again or relied on what was kept.
TEST_F(OrderEntry, UsBuyIsPreparedConfirmedOnceAndSentOnce)
{
    ASSERT_TRUE(unlock().first);
    // Taken after the unlock, so that only fetches caused by the orders below are counted.
    const int profileFetches = userDetailCalls();

    // The submitter's road: prepare, then create with the prepared id.
    const ZROrderPrepareResult prepared = prepare(usOrder(1, "3"));
    ASSERT_TRUE(prepared.isClean()) << prepared.report.primaryMessage();
    // Zero would mean that nothing was kept, and the create below would then prepare for itself
    // without the test noticing.
    ASSERT_NE(prepared.requestId, 0u);
    EXPECT_EQ(userDetailCalls(), profileFetches + 1); // the user stage fetched the profile again
    auto [ok, reply] = create(usOrder(1, "3"), prepared.requestId);
    ASSERT_TRUE(ok) << QJsonDocument(reply).toJson().toStdString() << service->lastErrorText();
    EXPECT_EQ(userDetailCalls(), profileFetches + 1); // the kept preparation was used
    ASSERT_EQ(gateway.calls(kCreate).size(), 1);
    EXPECT_EQ(gateway.calls(kCreate)[0].params.value("marketCode").toString(), "us");

    // The same id again: already confirmed.
    bool inside = false;
    std::tie(ok, reply) = create(usOrder(1, "3"), prepared.requestId, {}, &inside);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(inside);
    EXPECT_EQ(localCheck(reply), 903);
    // Still the one create from before: the repeated id was refused before anything was sent.
    EXPECT_EQ(gateway.calls(kCreate).size(), 1);

    // Without an id the create prepares for itself.
    std::tie(ok, reply) = create(usOrder(1, "4"));
    ASSERT_TRUE(ok) << QJsonDocument(reply).toJson().toStdString();
    EXPECT_EQ(gateway.calls(kCreate).size(), 2);

    // A preparation does not outlive a new trade login, a log-out or a reset.
    for (const char *change : {"trade login", "log-out", "reset"}) {
        // Each pass makes its own preparation, because the change under test destroys it. The
        // create then uses the old id with the very same order, so a mismatch of the order cannot
        // be the cause of the refusal.
        SCOPED_TRACE(change);
        const ZROrderPrepareResult kept = prepare(usOrder(1, "5"));
        ASSERT_NE(kept.requestId, 0u);
        if (std::string(change) == "trade login") {
            ASSERT_TRUE(unlock().first);
        } else if (std::string(change) == "log-out") {
            // The test logs in and unlocks again before the create. Without an account scope a
            // create is answered 903 as well, and the pass would then say nothing about the
            // preparation.
            service->onLogout();
            service->onLogin();
            ASSERT_TRUE(unlock().first);
        } else {
            // Only the gate is reset; session and trade login stay as they are, so the 903 comes
            // from the dropped preparation.
            service->orderGate()->reset();
        }
        std::tie(ok, reply) = create(usOrder(1, "5"), kept.requestId, {}, &inside);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(inside);
        EXPECT_EQ(localCheck(reply), 903);
    }
    // The two creates counted before the loop are still all there are.
    EXPECT_EQ(gateway.calls(kCreate).size(), 2);
}

TEST_F(OrderEntry, UnsignedUsMarketAgreementStopsABuy)
{
    ASSERT_TRUE(unlock().first);
    // The login has already read the profile with its earlier tag. The refusal below therefore
    // shows that the gate goes by the profile it fetches for the order.
    setQuotationTag(0);
    ZRTestLogCapture log;
    const auto [ok, reply] = create(usOrder(1, "3"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(localCheck(reply), 904);
    // The disclosure number goes with the check code: 3 comes with 904 here, while the agreements
    // tested further down give 2 with 902 and 1 with 901.
    EXPECT_EQ(reply.value("disclosure").toInt(), 3);
    EXPECT_TRUE(log.contains("[order-statement] outcome=unsigned_block"));
    EXPECT_TRUE(gateway.calls(kCreate).isEmpty());

    // A profile that cannot be fetched stops it too.
    ZRTestUserCentre::Fault broken;
    // The tag is still 0, yet the answer is 905 and not 904: when the fetch fails, the gate does
    // not fall back on the profile it read a moment ago.
    broken.kind = ZRTestUserCentre::Fault::InvalidJson;
    centre.failProfileCall("UserDetail", broken);
    EXPECT_EQ(localCheck(create(usOrder(1, "3")).second), 905);
    EXPECT_TRUE(log.contains("[order-statement] outcome=fetch_failed"));
    EXPECT_TRUE(gateway.calls(kCreate).isEmpty());
}

TEST_F(OrderEntry, PrepareRefusesWhatCannotBeTradedOrHasNoScope)
{
    // Logged in, no trade login: no account scope.
    QJsonObject untradable = usOrder(1, "3");
    // An empty code gives the order a fault of its own besides the missing scope. The report must
    // hold both, in this order: 102 for the order, then 903 for the scope.
    untradable["stockCode"] = "";
    const ZROrderPrepareResult r = prepare(untradable);
    ASSERT_EQ(r.report.items.size(), 2u);
    EXPECT_EQ(r.report.items[0].checkCode, 102);
    EXPECT_EQ(r.report.items[1].checkCode, 903);
    EXPECT_EQ(prepare(usOrder(1, "3")).report.items.at(0).checkCode, 903);
    // A Hong Kong order needs no scope and no gate.
    const ZROrderPrepareResult hk = prepare(hkOrder());
    EXPECT_TRUE(hk.isClean());
    // An id of 0 is no sign of refusal here: the result is clean, but for an order without a gate
    // there is no preparation to keep.
    EXPECT_EQ(hk.requestId, 0u);
}

// The scope key names the present combination of login and trade login. It must stay the same
// while neither changes and differ after either does; a preparation kept across such a change is
// refused, as the test of the confirmed buy shows.
TEST_F(OrderEntry, AccountScopeFollowsSessionsAndTradeAccount)
{
    EXPECT_TRUE(service->accountScopeKey().empty());
    ASSERT_TRUE(unlock().first);
    const std::string first = service->accountScopeKey();
    // The key is 64 lowercase hexadecimal digits, checked by form because its value differs from
    // session to session.
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(service->accountScopeKey(), first);
    service->onLogout();
    EXPECT_TRUE(service->accountScopeKey().empty());
    service->onLogin();
    // After this login the key is present before any unlock, unlike at the start of the test, but
    // it is not the one from before the log-out.
    const std::string second = service->accountScopeKey();
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, first);
    ASSERT_TRUE(unlock().first);
    // A trade login within the same user login is enough to change the key.
    EXPECT_NE(service->accountScopeKey(), second);
}

TEST_F(OrderEntry, TradeAccountRule)
{
    // Status 1 is the active one and 2 the closed one in the cases below; 0 is neither.
    const auto row = [](int type, const char *sub, int status) {
        ZRUserAccount a;
        a.type = type;
        a.subAcctId = sub;
        a.acctStatus = status;
        return a;
    };
    struct Case
    {
        const char *name;
        std::vector<ZRUserAccount> rows;
        std::optional<std::string> chosen;
    };
    // An active row wins wherever it stands. Failing that, the first row that is not closed is
    // taken: in the third case A has status 2 and is passed over, B with 0 is chosen, and C comes
    // too late. A row of type 3 or without a sub-account id is not chosen even when active.
    const std::vector<Case> cases = {
        {"only type 3 active", {row(3, "F", 1)}, std::nullopt},
        {"the active of two", {row(1, "A", 0), row(1, "B", 1)}, "B"},
        {"no active: the first not closed", {row(2, "A", 2), row(2, "B", 0), row(1, "C", 0)}, "B"},
        {"no sub-account id never", {row(1, "", 1)}, std::nullopt},
        {"all closed", {row(1, "A", 2)}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZRUserInfo info;
        info.accounts = c.rows;
        const std::optional<ZRUserAccount> found = ZRTradeDataService::findTradeAccount(info);
        // Compared as optionals, so that "no account" stays distinct from an account whose id is
        // an empty string.
        EXPECT_EQ(found ? std::optional<std::string>(found->subAcctId) : std::nullopt, c.chosen);
    }
}

TEST_F(OrderEntry, ModificationChecks)
{
    ASSERT_TRUE(unlock().first);
    // A whole-share US order made fractional.
    ZROrder order;
    // The caller passes the order as it stands beside the changed fields. The checks fill what the
    // change leaves out from here, such as the price and the whole quantity of 3.
    order.orderId = "8800000000000000091";
    order.marketCode = "us";
    order.stockCode = "AAPL";
    order.orderType = 3;
    order.direction = 2;
    order.price = "190.5";
    order.quantity = "3";
    order.currency = "USD";
    order.expType = 1;
    order.subAccountId = "M1000099991";
    // The order stands at 3 whole shares, so 2.5 would turn it into a fractional one, which is
    // refused with 309 on the client.
    const QJsonObject fractional{{"orderId", "8800000000000000091"}, {"quantity", "2.5"}};
    bool inside = false;
    auto [ok, reply] = write([&](auto cb) { service->orderModify(fractional, order, cb); }, &inside);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(inside);
    EXPECT_EQ(localCheck(reply), 309);

    // A whole-share change of a sell needs no gate; the caller's parameters
    // go out without the fields the checks borrowed from the order.
    const QJsonObject whole{{"orderId", "8800000000000000091"}, {"quantity", "2"}};
    std::tie(ok, reply) = write([&](auto cb) { service->orderModify(whole, order, cb); });
    EXPECT_FALSE(ok); // the brokerage does not hold this order
    // The gateway records the call even though it refuses it, so the parameters can be read from
    // there.
    const QJsonObject sent = lastParams(gateway, kModify);
    EXPECT_EQ(sent.value("quantity").toString(), "2");
    // The order has a price of 190.5, but the caller did not change it, so it must not go out as
    // if it were part of the change.
    EXPECT_FALSE(sent.contains("price"));
    // The account does come from the order: it is its subAccountId, which the caller's parameters
    // do not hold.
    EXPECT_EQ(sent.value("applyAccountId").toString(), "M1000099991");

    // A stale caller of an ungated modification.
    std::tie(ok, reply) = write([&](auto cb) { service->orderModify(whole, order, 0, [] { return false; }, {}, cb); });
    // The same change reached the gateway above; here stillWanted returns false and it ends with
    // 903 on the client.
    EXPECT_EQ(localCheck(reply), 903);
}

TEST_F(OrderEntry, FractionalOrdersNeedTheQuoteContext)
{
    ASSERT_TRUE(unlock().first);
    // Without a quote data service no fractional support is known.
    ASSERT_EQ(IZRQuoteDataService::instance(), nullptr);
    // Sell and buy alike end with 306, since without a quote the gate takes the security as having
    // no fractional shares.
    const ZROrderPrepareResult sell = prepare(usOrder(2, "0.5"));
    ASSERT_FALSE(sell.report.items.empty());
    EXPECT_EQ(sell.report.items.front().checkCode, 306);
    EXPECT_EQ(localCheck(create(usOrder(1, "0.5")).second), 306);
    EXPECT_TRUE(gateway.calls(kCreate).isEmpty());
}

// The same with a quote data service on the platform's market API: the
// gate's market stage reads the security's group quote.
class OrderEntryWithQuotes : public OrderEntry
{
protected:
    // Used both to find requests by path and to queue or fail replies for it, so it must match the
    // path the quote service asks for exactly.
    static constexpr char kGroupQuote[] = "/market/v2/group/quote";
    static constexpr char kBidAskInfo[] = "/trade/v6/BidAskInfo";

    void SetUp() override
    {
        OrderEntry::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the steps below would run on a half-built environment.
        if (HasFatalFailure())
            return;
        ZRPost::postInit();
        // The market API must answer on the server before the quote service exists and can send
        // its first request.
        market.attach(server);
        quotes = std::make_unique<ZRQuoteDataService>();
        quotes->setRequestHeaders({{QStringLiteral("X-session"), QString::fromStdString(session().session)}});
        // The user's US channel comes with the user flag, after the profile.
        ASSERT_TRUE(waitFor([] { return ZRUserManager::instance().userInfo().upstream == "AL"; }));
        ASSERT_TRUE(unlock().first);
    }
    void TearDown() override
    {
        // The service goes before the base fixture takes down what it talks to. TearDown runs
        // after a failed SetUp too; resetting a null pointer is then without effect.
        quotes.reset();
        OrderEntry::TearDown();
    }

    // The demo user's US agreements as the user centre lists them (1 signed).
    void setAgreements(int fractional, int overnight)
    {
        // Qt's JSON objects are values, so each level read here is a copy. A change counts only
        // once it is written back outwards: account into rows, rows into clientInfo, clientInfo
        // into the profile. The "extra" object of every account is replaced as a whole.
        QJsonObject detail = centre.profileOf(kDemo);
        QJsonObject info = detail.value("clientInfo").toObject();
        QJsonArray rows;
        for (const QJsonValue &row : info.value("accts").toArray()) {
            QJsonObject account = row.toObject();
            account["extra"] = QJsonObject{{"USFractionalTradingContract", fractional}, {"USNightStockContract", overnight}};
            rows.append(account);
        }
        info["accts"] = rows;
        detail["clientInfo"] = info;
        centre.setProfile(kDemo, detail);
    }
    // Sets the figure the gate's funds stage compares a sell with. It is text, since it may be a
    // fraction such as 0.4.
    void setMaxSell(const QString &quantity)
    {
        gateway.withBrokerage([quantity](ZRTestBrokerage &b) {
            b.setFunds(kDemo, {{"currency", "USD"}, {"lotSize", 1}, {"maxQuantitySell", quantity}});
        });
    }
    static QJsonObject usOrderOf(const char *stockCode, int direction, const char *quantity, int timeInForce)
    {
        QJsonObject order = usOrder(direction, quantity, timeInForce);
        order["stockCode"] = stockCode;
        return order;
    }
    // Counted at the server and not through the market service, so that requests answered by a
    // queued reply are included.
    int groupQuoteRequests() const
    {
        int n = 0;
        for (const ZRTestHttpRequest &r : server.requests())
            n += r.path == kGroupQuote;
        return n;
    }

    // Declared before quotes: members are destroyed in reverse order, so the service goes first
    // here as well.
    ZRTestMarketService market;
    std::unique_ptr<ZRQuoteDataService> quotes;
};

TEST_F(OrderEntryWithQuotes, FractionalAndOvernightOrdersGoThroughEveryStage)
{
    struct Case
    {
        const char *name;
        const char *stockCode;
        int direction;
        const char *quantity;
        int timeInForce;
        int fractionalSigned;
        int overnightSigned;
        // The most that may be sold, as the gateway reports it. The buys have "0" here and still
        // pass, because they do not ask for funds.
        const char *maxSell;
        int check; // 0: prepared and sent
        int disclosure;
        // Shows how far the gate got: a refusal for an agreement or for missing fractional support
        // must come before the funds are asked.
        bool fundsAsked;
    };
    // The first four rows test both sides of the sell limit: 0.5 is above 0.4 and gives 307, but
    // is within 2; 3 is above 2 and gives 504 in the overnight period 4, but is within 5. The last
    // three stop earlier although the quantity could be sold. TSLA has both agreements signed, so
    // its 306 comes from the security itself.
    const std::vector<Case> cases = {
        {"fractional sell above what may be sold", "AAPL", 2, "0.5", 0, 1, 1, "0.4", 307, 0, true},
        {"fractional sell within it", "AAPL", 2, "0.5", 0, 1, 1, "2", 0, 0, true},
        {"overnight sell above what may be sold", "AAPL", 2, "3", 4, 1, 1, "2", 504, 0, true},
        {"overnight sell within it", "AAPL", 2, "3", 4, 1, 1, "5", 0, 0, true},
        {"fractional buy", "AAPL", 1, "0.5", 0, 1, 1, "0", 0, 0, false},
        {"overnight buy", "NVDA", 1, "3", 4, 1, 1, "0", 0, 0, false},
        {"fractional agreement not signed", "AAPL", 2, "0.5", 0, 0, 1, "2", 902, 2, false},
        {"overnight agreement not signed", "AAPL", 2, "3", 4, 1, 0, "5", 901, 1, false},
        {"no fractional shares for the security", "TSLA", 2, "0.5", 0, 1, 1, "2", 306, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setAgreements(c.fractionalSigned, c.overnightSigned);
        setMaxSell(QString::fromLatin1(c.maxSell));
        market.clearCalls();
        // The gateway's record keeps growing from case to case, so each case compares with the
        // counts before it. The market's calls are cleared instead and can be counted outright.
        const qsizetype creates = gateway.calls(kCreate).size();
        const qsizetype fundsCalls = gateway.calls(kBidAskInfo).size();

        const auto [ok, reply] = create(usOrderOf(c.stockCode, c.direction, c.quantity, c.timeInForce));
        // The market stage asked for the security's group quote once.
        const auto asked = market.callsTo(kGroupQuote);
        // The quote is asked for in every case, even where an agreement is unsigned: 901 and 902
        // are decided after the market stage, unlike 904 in the next test.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].params.value("code").toString(), QStringLiteral("us%1").arg(c.stockCode));
        EXPECT_EQ(gateway.calls(kBidAskInfo).size() - fundsCalls, c.fundsAsked ? 1 : 0);
        if (c.check == 0) {
            EXPECT_TRUE(ok) << QJsonDocument(reply).toJson().toStdString() << service->lastErrorText();
            // A sent order is answered with the gateway's reply, which has no local check object.
            EXPECT_FALSE(reply.contains("localOrderCheck"));
            ASSERT_EQ(gateway.calls(kCreate).size(), creates + 1);
            EXPECT_EQ(lastParams(gateway, kCreate).value("quantity").toString(), c.quantity);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(localCheck(reply), c.check) << QJsonDocument(reply).toJson().toStdString();
            EXPECT_EQ(reply.value("disclosure").toInt(-1), c.disclosure);
            EXPECT_EQ(gateway.calls(kCreate).size(), creates);
        }
    }
    // The funds stage asked for a fresh answer with the order's figures.
    const QJsonObject funds = lastParams(gateway, kBidAskInfo);
    // These are the figures of the last sell that reached the funds stage, the overnight one
    // within its limit; the cases after it asked for no funds.
    EXPECT_EQ(funds.value("stockCode").toString(), "AAPL");
    EXPECT_EQ(funds.value("price").toString(), "190.5");
}

TEST_F(OrderEntryWithQuotes, UnsignedUsMarketAgreementStopsABuyBeforeTheMarketIsAsked)
{
    // Both other agreements are signed, so that only the quotation tag can stop the three orders.
    setAgreements(1, 1);
    setQuotationTag(0);
    // A whole, a fractional and an overnight buy. The last two would need the market stage for
    // their own checks, yet all three must end with 904 before it.
    for (const auto &[quantity, timeInForce] : {std::pair{"3", 0}, std::pair{"0.5", 0}, std::pair{"3", 4}}) {
        SCOPED_TRACE(std::string(quantity) + " period " + std::to_string(timeInForce));
        const ZROrderPrepareResult r = prepare(usOrder(1, quantity, timeInForce));
        ASSERT_FALSE(r.report.items.empty());
        EXPECT_EQ(r.report.items.front().checkCode, 904);
        EXPECT_EQ(r.disclosure, 3);
        // A refused preparation is not kept, so there is no id with which the order could still be
        // confirmed.
        EXPECT_EQ(r.requestId, 0u);
        EXPECT_EQ(localCheck(create(usOrder(1, quantity, timeInForce)).second), 904);
    }
    EXPECT_EQ(groupQuoteRequests(), 0);
    EXPECT_TRUE(gateway.calls(kCreate).isEmpty());
}

TEST_F(OrderEntryWithQuotes, AGroupQuoteThatCannotBeHadLeavesTheDefaultContext)
{
    setAgreements(1, 1);
    setMaxSell("2");
    // Fails one request only, so the second prepare below gets a proper answer.
    market.failNext(kGroupQuote, ZRTestMarketService::Failure::RpcError, 1001, "busy");
    const ZROrderPrepareResult r = prepare(usOrder(2, "0.5"));
    ASSERT_FALSE(r.report.items.empty());
    // The same code as for a security without fractional shares: an unknown quote counts as no
    // support. hasQuote tells the two apart.
    EXPECT_EQ(r.report.items.front().checkCode, 306);
    EXPECT_FALSE(r.market.hasQuote);
    EXPECT_TRUE(gateway.calls(kBidAskInfo).isEmpty());
    // With the quote the same order is prepared.
    const ZROrderPrepareResult again = prepare(usOrder(2, "0.5"));
    // The failure is not remembered; a new prepare asks for the quote again.
    EXPECT_TRUE(again.isClean()) << again.report.primaryMessage();
    EXPECT_TRUE(again.market.hasQuote);
    EXPECT_TRUE(again.market.fractionalSupported);
    EXPECT_EQ(again.market.marketCode, "us");
    EXPECT_NE(again.requestId, 0u);
}

TEST_F(OrderEntryWithQuotes, AMarketAnswerAfterResetOrLogOutChangesNothing)
{
    setAgreements(1, 1);
    setMaxSell("2");
    // The reset comes first because it leaves the session alone. The log-out ends it, and the
    // order of a further pass would not get as far as the market stage.
    for (const char *change : {"reset", "log-out"}) {
        SCOPED_TRACE(change);
        // The group quote answers late.
        QJsonObject result{{"result", market.data().groupQuote("usAAPL")}};
        // The late reply is a valid quote wrapped as the market API's result. An error would prove
        // nothing, since the gate has to ignore an answer it could have gone on with.
        ZRTestHttpReply late =
            ZRTestHttpReply::text(200, QJsonDocument(result).toJson(QJsonDocument::Compact), "application/json");
        late.delayMs = 3000; // room for the reset under load
        server.enqueue(late, kGroupQuote);
        const int asked = groupQuoteRequests();
        std::vector<ZROrderPrepareResult> got;
        service->prepareOrder(zrOrderRequestFromJson(usOrder(2, "0.5")),
                              [&got](const ZROrderPrepareResult &r) { got.push_back(r); });
        // Waiting until the server has the request makes sure the change falls while the market
        // stage is waiting for its answer, not before it has begun.
        ASSERT_TRUE(waitFor([&] { return groupQuoteRequests() == asked + 1; }));
        ASSERT_TRUE(got.empty());

        // Started after the request was sent, so that the log holds what follows the change and
        // the profile fetches of the login stay out of it.
        ZRTestLogCapture log;
        if (std::string(change) == "reset")
            service->orderGate()->reset();
        else
            service->onLogout();
        // Checked without a wait: the reset or log-out must answer the caller before it returns.
        ASSERT_EQ(got.size(), 1u); // the waiting caller is answered at once
        EXPECT_EQ(got[0].report.items.at(0).checkCode, 903);

        ASSERT_TRUE(waitFor([&] { return log.contains("[HTTP - rsp] POST /market/v2/group/quote"); }, 30000))
            << log.dump();
        bool settled = false;
        // The response is logged before its handlers need have run. A zero timer gives the event
        // loop one more turn, so that work started by the late answer would show in the checks
        // below.
        QTimer::singleShot(0, [&settled] { settled = true; });
        ASSERT_TRUE(waitFor([&] { return settled; }));
        EXPECT_EQ(got.size(), 1u);
        EXPECT_FALSE(log.contains("[user] UserDetail request")) << "the user stage started: " << log.dump();
        EXPECT_TRUE(gateway.calls(kBidAskInfo).isEmpty());
    }
}

TEST(LocalOrderCheck, FirstBlockElseFirstWarning)
{
    ZROrderPrepareResult r;
    r.report.add(ZROrderCheckResult::warn(603, "warn 603"));
    // The block is added after the warning and must still be the one reported: severity comes
    // before order.
    r.report.add(ZROrderCheckResult::block(601, "block 601"));
    QJsonObject o = zrLocalOrderCheckJson(r);
    EXPECT_EQ(o.value("localOrderCheck").toInt(), 601);
    EXPECT_EQ(o.value("message").toString(), "block 601");
    EXPECT_EQ(o.value("disclosure").toInt(), 0);
    ZROrderPrepareResult warning;
    warning.report.add(ZROrderCheckResult::warn(603, "warn 603"));
    warning.disclosure = 2;
    o = zrLocalOrderCheckJson(warning);
    // A warning alone leaves the code at 0, as only a block is reported by number; its text and
    // the disclosure are passed on all the same.
    EXPECT_EQ(o.value("localOrderCheck").toInt(), 0);
    EXPECT_EQ(o.value("message").toString(), "warn 603");
    EXPECT_EQ(o.value("disclosure").toInt(), 2);
    EXPECT_EQ(zrLocalOrderCheckJson(ZROrderPrepareResult()).value("message").toString(), "");
}

} // namespace
