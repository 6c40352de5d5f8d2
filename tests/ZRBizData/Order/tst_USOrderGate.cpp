// The US order gate with scripted providers and a clock held by the test:
// which stages run in which order, shared preparations, the agreement and
// statement refusals, the funds stage of sells, and how long and for whom a
// kept preparation stands.
#include "ZRBizData/Order/CZRUSOrderGate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Held in 64 bits because the tests add 300 of these at once, 3e11 ns, which no 32-bit integer can
// hold.
constexpr int64_t kSecondNs = 1000LL * 1000 * 1000;

// Builds a US order in which the tests vary only what picks the stages. Direction 1 buys and 2
// sells, a quantity such as "0.5" makes the order fractional, and timeInForce 4 makes it an
// overnight order. The account id equals that of the single account in the fixture's profile.
ZROrderRequest usOrder(int direction, const std::string &quantity, int timeInForce = 0)
{
    ZROrderRequest r;
    r.stockCode = "AAPL";
    r.marketCode = "us";
    r.currency = "USD";
    r.applyAccountId = "S-1";
    r.orderType = 3;
    r.direction = direction;
    r.price = "190.5";
    r.quantity = quantity;
    r.expType = 1;
    r.timeInForce = timeInForce;
    return r;
}

// Reduces a result to its check codes in report order. An empty list stands for a preparation
// without objections.
std::vector<int32_t> codes(const ZROrderPrepareResult &result)
{
    std::vector<int32_t> out;
    for (const ZROrderCheckResult &item : result.report.items)
        out.push_back(item.checkCode);
    return out;
}

// Collects every result in arrival order, so the size of `got` also shows how often callers were
// answered. The callback keeps a pointer to this object, which therefore must stay in place until
// the last answer has come.
struct Answers
{
    std::vector<ZROrderPrepareResult> got;
    CZRUSOrderGate::PrepareCallback callback()
    {
        return [this](const ZROrderPrepareResult &r) { got.push_back(r); };
    }
};

// Providers that record each stage and answer at once, or when told to.
class USOrderGate : public ::testing::Test
{
protected:
    // Starts from a state in which nothing is refused: agreements signed, a quote present and ten
    // shares to sell. Each test then changes just the part it is about.
    void SetUp() override
    {
        context.hasQuote = true;
        context.marketCode = "us";
        context.fractionalSupported = true;
        context.overnightSupported = true;
        context.nightQuoteAvailable = true;
        context.latestPrice = "190.5";
        profile.uin = 7;
        profile.quotationTag = 1;
        ZRUserAccount account;
        account.subAcctId = "S-1";
        account.type = 1;
        account.acctStatus = 1;
        account.usNightStockContract = 1;
        account.usFractionalTradingContract = 1;
        profile.accounts = {account};
        funds.available = true;
        funds.maxSell = "10";
        // The lambdas capture the fixture and read its fields when they are called, so a test can
        // change the scope, revision, clock or answers after the gate has been built.
        gate = std::make_shared<CZRUSOrderGate>(
            [this] { return scope; },
            [this](const ZROrderRequest &, std::function<void(const ZROrderMarketContext &)> done) {
                stages.push_back("market");
                run([this, done] { done(context); });
            },
            [this](std::function<void(bool, const ZRUserInfo &)> done) {
                stages.push_back("user");
                // The profile goes along even when profileOk is false, so the gate has to go by
                // the flag and not by the data.
                run([this, done] { done(profileOk, profile); });
            },
            [this](const ZROrderRequest &, std::function<void(const ZROrderFundsContext &)> done) {
                stages.push_back("funds");
                run([this, done] { done(funds); });
            },
            [this] { return revision; }, [this] { return nowNs; });
    }

    // The provider has noted its stage before it gets here. `stages` therefore lists what was
    // asked, whether or not it has been answered.
    void run(std::function<void()> answer)
    {
        if (deferred)
            waiting.push_back(std::move(answer));
        else
            answer();
    }
    void answerAll()
    {
        // Answering one stage can make the gate ask the next, which appends to `waiting`. Swapping
        // the list out first keeps the inner loop from walking a vector that grows under it, and
        // the outer loop runs on until no chain asks for more.
        while (!waiting.empty()) {
            std::vector<std::function<void()>> now;
            now.swap(waiting);
            for (const auto &answer : now)
                answer();
        }
    }
    // A clean preparation of `request`, answered at once.
    ZROrderPrepareResult prepared(const ZROrderRequest &request)
    {
        // A local collector, so this helper needs `deferred` to be false. A later answer would
        // reach for an object that is gone.
        Answers a;
        gate->prepare(request, a.callback());
        EXPECT_EQ(a.got.size(), 1u);
        // front() on an empty vector is undefined, so a missing answer becomes a default result
        // after the failed check above.
        return a.got.empty() ? ZROrderPrepareResult() : a.got.front();
    }

    // Names the account session that a preparation belongs to. Empty means there is none, and
    // gated orders are then refused with 903.
    std::string scope = "scope-A";
    uint64_t revision = 1;
    // Moves only when a test moves it, which lets the expiry limit be checked to the nanosecond.
    int64_t nowNs = 1000 * kSecondNs;
    bool deferred = false;
    bool profileOk = true;
    std::vector<std::string> stages;
    std::vector<std::function<void()>> waiting;
    ZROrderMarketContext context;
    ZRUserInfo profile;
    ZROrderFundsContext funds;
    std::shared_ptr<CZRUSOrderGate> gate;
};

TEST_F(USOrderGate, EqualPreparationsShareOneChainUserThenMarket)
{
    deferred = true;
    Answers first;
    Answers second;
    gate->prepare(usOrder(1, "0.5"), first.callback());
    gate->prepare(usOrder(1, "0.5"), second.callback());
    // The second call joined the chain of the first: one user request and one pending entry for
    // two callers. The market is not asked until the user stage has been answered.
    EXPECT_EQ(stages, std::vector<std::string>({"user"}));
    EXPECT_EQ(gate->pendingCount(), 1u);
    answerAll();
    EXPECT_EQ(stages, std::vector<std::string>({"user", "market"}));
    ASSERT_EQ(first.got.size(), 1u);
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_TRUE(first.got[0].isClean());
    EXPECT_TRUE(second.got[0].isClean());
    EXPECT_EQ(first.got[0].contractState, 1);
    EXPECT_TRUE(first.got[0].market.fractionalSupported);
    EXPECT_NE(first.got[0].requestId, 0u);
    // The callers share the chain but not the id, so one of them confirming does not use up the
    // other's preparation.
    EXPECT_NE(first.got[0].requestId, second.got[0].requestId);

    // Each id confirms once.
    EXPECT_TRUE(gate->confirmPrepared(usOrder(1, "0.5"), first.got[0].requestId));
    EXPECT_FALSE(gate->confirmPrepared(usOrder(1, "0.5"), first.got[0].requestId));
    EXPECT_TRUE(gate->confirmPrepared(usOrder(1, "0.5"), second.got[0].requestId));
    // Another order cannot use a kept id.
    deferred = false;
    const ZROrderPrepareResult kept = prepared(usOrder(1, "0.5"));
    EXPECT_FALSE(gate->confirmPrepared(usOrder(1, "0.6"), kept.requestId));
}

TEST_F(USOrderGate, WholeShareBuyNeedsTheUserStageOnly)
{
    const ZROrderPrepareResult r = prepared(usOrder(1, "3"));
    EXPECT_EQ(stages, std::vector<std::string>({"user"}));
    EXPECT_TRUE(r.isClean());
    // The scripted context has hasQuote set to true, so false here can only be the default value.
    EXPECT_FALSE(r.market.hasQuote); // the market stage did not run
    EXPECT_EQ(r.contractState, 0);
    EXPECT_NE(r.requestId, 0u);
}

TEST_F(USOrderGate, StatementAndAgreementRefusals)
{
    struct Case
    {
        const char *name;
        ZROrderRequest request;
        // 0 refuses with 904, while an absent tag passes.
        std::optional<int32_t> quotationTag;
        bool profileOk;
        // Unlike the tag above, an absent overnight entry refuses just like 0 does, with 901.
        std::optional<int32_t> night;
        std::optional<int32_t> fractional;
        std::vector<int32_t> codes;
        // Which statement to show: 1 goes with the overnight refusal, 2 with the fractional one
        // and 3 with the US agreement. The rows with 905 or 307 have none.
        int32_t disclosure;
        // In these rows 0 means the agreement was not looked at, 1 signed, 2 unsigned and 3
        // unknown because the profile failed.
        int32_t contractState;
        // Buys ask the user stage first, sells the market first. Funds come last and only for a
        // fractional sell whose agreement is signed: 10.5 exceeds the maxSell of 10 and gives 307,
        // while 9.5 passes.
        std::vector<std::string> stages;
    };
    const std::vector<Case> cases = {
        {"US agreement unsigned", usOrder(1, "3"), 0, true, 1, 1, {904}, 3, 0, {"user"}},
        {"buy without profile", usOrder(1, "3"), 1, false, 1, 1, {905}, 0, 0, {"user"}},
        {"tag absent passes", usOrder(1, "3"), std::nullopt, true, 1, 1, {}, 0, 0, {"user"}},
        {"fractional unsigned", usOrder(1, "0.5"), 1, true, 1, 0, {902}, 2, 2, {"user", "market"}},
        {"overnight unsigned", usOrder(1, "3", 4), 1, true, 0, 1, {901}, 1, 2, {"user", "market"}},
        {"overnight no row says", usOrder(2, "3", 4), 1, true, std::nullopt, 1, {901}, 1, 2,
         {"market", "user"}},
        {"fractional sell above max", usOrder(2, "10.5"), 1, true, 1, 1, {307}, 0, 1,
         {"market", "user", "funds"}},
        {"fractional sell within", usOrder(2, "9.5"), 1, true, 1, 1, {}, 0, 1, {"market", "user", "funds"}},
        // Without the profile the agreement is unknown: blocked, no funds asked.
        {"fractional sell without profile", usOrder(2, "0.5"), 1, false, 1, 1, {905}, 0, 3, {"market", "user"}},
        {"overnight sell without profile", usOrder(2, "3", 4), 1, false, 1, 1, {905}, 0, 3, {"market", "user"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stages.clear();
        // Drops what earlier rows left in the gate, so each row runs its own stages.
        gate->reset();
        profile.quotationTag = c.quotationTag;
        profileOk = c.profileOk;
        profile.accounts[0].usNightStockContract = c.night;
        profile.accounts[0].usFractionalTradingContract = c.fractional;
        const ZROrderPrepareResult r = prepared(c.request);
        EXPECT_EQ(codes(r), c.codes);
        EXPECT_EQ(r.disclosure, c.disclosure);
        EXPECT_EQ(r.contractState, c.contractState);
        EXPECT_EQ(stages, c.stages);
        // An id is handed out exactly when there is no objection, so a refused order has nothing
        // to confirm with.
        EXPECT_EQ(r.requestId != 0, c.codes.empty());
    }
}

TEST_F(USOrderGate, ModificationsSkipTheAgreement)
{
    // An overnight period with whole shares needs nothing when modified.
    ZROrderRequest sell = usOrder(2, "3", 4);
    // The order id marks the request as a change to an existing order. The second half of the test
    // relies on it alone, calling plain prepare().
    sell.orderId = "55";
    Answers a;
    gate->prepareModify(sell, a.callback());
    ASSERT_EQ(a.got.size(), 1u);
    EXPECT_TRUE(a.got[0].isClean());
    // No stage was needed, so nothing is kept and the id is 0. Confirming with 0 is accepted for
    // such an order.
    EXPECT_EQ(a.got[0].requestId, 0u);
    EXPECT_TRUE(stages.empty());
    EXPECT_TRUE(gate->confirmPrepared(sell, 0));

    // A fractional sell modification: market, no profile, funds.
    ZROrderRequest fractional = usOrder(2, "0.5");
    fractional.orderId = "56";
    gate->prepare(fractional, a.callback());
    ASSERT_EQ(a.got.size(), 2u);
    // The user stage is left out, which is also why contractState stays 0 although the order is
    // fractional.
    EXPECT_EQ(stages, std::vector<std::string>({"market", "funds"}));
    EXPECT_TRUE(a.got[1].isClean());
    EXPECT_EQ(a.got[1].contractState, 0);
    EXPECT_TRUE(gate->confirmPrepared(fractional, a.got[1].requestId));
}

TEST_F(USOrderGate, OrdersWithoutTheGate)
{
    ZROrderRequest hk = usOrder(1, "100");
    hk.marketCode = "hk";
    Answers a;
    gate->prepare(hk, a.callback());
    ASSERT_EQ(a.got.size(), 1u);
    EXPECT_TRUE(a.got[0].isClean());
    EXPECT_EQ(a.got[0].requestId, 0u);
    EXPECT_TRUE(stages.empty());
    EXPECT_TRUE(gate->confirmPrepared(hk, 0));
    // Outside the gate only id 0 confirms; an id that was not issued for the order is refused.
    EXPECT_FALSE(gate->confirmPrepared(hk, 5));
    // The caller's wish is asked again at confirmation, even for an order that the gate does not
    // check.
    hk.stillWanted = [] { return false; };
    EXPECT_FALSE(gate->confirmPrepared(hk, 0));

    // No account scope: every gated order is refused at once.
    scope.clear();
    const ZROrderPrepareResult r = prepared(usOrder(1, "3"));
    EXPECT_EQ(codes(r), std::vector<int32_t>({903}));
    EXPECT_TRUE(stages.empty());
}

TEST_F(USOrderGate, KeptPreparationStaysValidOnlyWhileNothingChanged)
{
    const ZROrderRequest order = usOrder(1, "3");
    struct Case
    {
        const char *name;
        std::function<void()> change;
        bool confirms;
    };
    // The limit includes its last instant: at 300 s the id still confirms, one nanosecond later it
    // does not. The clock and revision changes add up over the rows, which does no harm because
    // each row prepares afresh from the current values.
    const std::vector<Case> cases = {
        {"unchanged", [] {}, true},
        {"exactly 300 s later", [this] { nowNs += 300 * kSecondNs; }, true},
        {"after 300 s", [this] { nowNs += 300 * kSecondNs + 1; }, false},
        {"new trade login (scope)", [this] { scope = "scope-B"; }, false},
        {"profile revision", [this] { ++revision; }, false},
        {"reset (log-out)", [this] { gate->reset(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the scope change of an earlier row, so that the switch to scope-B is a real
        // change whenever it runs.
        scope = "scope-A";
        const ZROrderPrepareResult r = prepared(order);
        ASSERT_NE(r.requestId, 0u);
        c.change();
        // Asking with the id answers the kept result (it stays kept) or 903.
        ZROrderRequest again = order;
        again.requestId = r.requestId;
        Answers a;
        gate->prepare(again, a.callback());
        ASSERT_EQ(a.got.size(), 1u);
        if (c.confirms) {
            // The same id comes back, so asking again does not use it up. Only the confirmation
            // below does.
            EXPECT_EQ(a.got[0].requestId, r.requestId);
            EXPECT_TRUE(a.got[0].isClean());
        } else {
            EXPECT_EQ(codes(a.got[0]), std::vector<int32_t>({903}));
        }
        EXPECT_EQ(gate->confirmPrepared(order, r.requestId), c.confirms);
        // Refused in every row: either the id was used by the line above or it was no longer
        // valid.
        EXPECT_FALSE(gate->confirmPrepared(order, r.requestId));
    }
}

TEST_F(USOrderGate, ResetAnswersEveryWaitingCaller)
{
    deferred = true;
    Answers a;
    gate->prepare(usOrder(1, "3"), a.callback());
    gate->prepare(usOrder(1, "3"), a.callback());
    gate->prepare(usOrder(2, "0.5"), a.callback());
    // Three callers but two chains, since the two equal buys share one.
    EXPECT_EQ(gate->pendingCount(), 2u);
    gate->reset();
    // All three are answered inside reset(), before any provider has replied.
    ASSERT_EQ(a.got.size(), 3u);
    for (const ZROrderPrepareResult &r : a.got)
        EXPECT_EQ(codes(r), std::vector<int32_t>({903}));
    // The providers answering later change nothing.
    answerAll();
    EXPECT_EQ(a.got.size(), 3u);
    EXPECT_EQ(gate->preparedCount(), 0u);

    // The same order after the reset is a new preparation.
    const size_t before = stages.size();
    gate->prepare(usOrder(1, "3"), a.callback());
    // Exactly one new stage, so the order neither joined the abandoned chain nor reused anything
    // from it.
    EXPECT_EQ(stages.size(), before + 1);
    answerAll();
    ASSERT_EQ(a.got.size(), 4u);
    EXPECT_TRUE(a.got[3].isClean());

    // Nothing is called once the gate is gone.
    gate->prepare(usOrder(1, "4"), a.callback());
    // Resets the shared pointer and not the gate's state, as gate->reset() does. The object goes
    // away while a provider answer is still outstanding, and the caller waiting for it gets no
    // answer at all.
    gate.reset();
    answerAll();
    EXPECT_EQ(a.got.size(), 4u);
}

TEST_F(USOrderGate, CallerWhoNoLongerWantsTheOrderGets903)
{
    deferred = true;
    bool wanted = true;
    ZROrderRequest leaving = usOrder(1, "3");
    // Captured by reference, so the change made after prepare() is seen when the answer arrives.
    leaving.stillWanted = [&wanted] { return wanted; };
    Answers stays;
    Answers left;
    gate->prepare(usOrder(1, "3"), stays.callback());
    gate->prepare(leaving, left.callback());
    wanted = false;
    answerAll();
    ASSERT_EQ(stays.got.size(), 1u);
    ASSERT_EQ(left.got.size(), 1u);
    EXPECT_TRUE(stays.got[0].isClean());
    EXPECT_EQ(codes(left.got[0]), std::vector<int32_t>({903}));
    // Only the result of the caller who stayed is kept; the refused one takes up no place.
    EXPECT_EQ(gate->preparedCount(), 1u);
}

TEST_F(USOrderGate, KeepsAtMost256Preparations)
{
    std::vector<uint64_t> ids;
    // Each quantity makes a different order, so no two share a preparation. ids[i] belongs to the
    // order for i + 1 shares.
    for (int i = 1; i <= 257; ++i)
        ids.push_back(prepared(usOrder(1, std::to_string(i))).requestId);
    EXPECT_EQ(gate->preparedCount(), CZRUSOrderGate::kMaxPrepared);
    // The 257th preparation pushed out the oldest one, for 1 share. The next oldest, for 2 shares,
    // still confirms, so just one was dropped.
    EXPECT_FALSE(gate->confirmPrepared(usOrder(1, "1"), ids[0]));
    EXPECT_TRUE(gate->confirmPrepared(usOrder(1, "2"), ids[1]));
    EXPECT_TRUE(gate->confirmPrepared(usOrder(1, "257"), ids[256]));
}

} // namespace
