/*
 * Drives the panel data store against a scripted source and a clock that the test moves by hand,
 * so paging, caching, staleness and scope changes can be checked step by step. The script holds
 * both the answers and the log of requests, and the fake source and the fixture share that one
 * object, so a test can change the answers between two calls. Callbacks and store signals go into
 * one event list, which makes their relative order checkable. Replies come from the event loop, so
 * a test waits for an event or drains before it compares, and clears both lists between phases.
 */
#include "ZRBizData/Trade/Panel/CZRTradePanelDataStore.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "common/ZRTestWait.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Holdings = ZRListBase<ZRHoldPosition>;
using Orders = ZRListBase<ZROrder>;
using Kind = EnZRTradePanelDataKind;

// Runs what is already queued on the event loop, zero-delay steps included.
void drain()
{
    // Several passes, because a reply run in one pass can queue the next request's reply. A longer
    // chain, such as a load of many pages, should be awaited by its final event instead.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// What the fake source was asked, and how it answers: each page a turn of
// the event loop later, or only when the test says so.
struct Script
{
    bool ready = true;
    // The account key starts with this text, so changing it in a test stands for a switch of
    // account.
    std::string userKey = R"(["7","70","71","S-1"])";
    std::string defaultAccount = "S-1";
    // Read when a request is made. Turning it off later does not send the replies already held;
    // release() does that.
    bool manual = false;
    // At 999 rows a page, 2500 rows take three requests and the last page is short: 999 + 999 +
    // 502.
    int holdingsTotal = 2500;
    int ordersTotal = 3;
    int wealthTotal = 2;
    // Changes a page before it is answered: (start, page).
    std::function<void(int32_t, Holdings &)> tamperHoldings;
    // Runs while the request is being handled, so a held reply already carries the changed page.
    std::function<void(int32_t, Orders &)> tamperOrders;

    // One line for each request, in the order made. Comparing the whole list also proves that no
    // extra request went out.
    std::vector<std::string> calls;
    std::vector<std::function<void()>> held;

    void answer(std::function<void()> reply)
    {
        if (manual)
            held.push_back(std::move(reply));
        else
            QTimer::singleShot(0, std::move(reply));
    }
    void release()
    {
        // Taken out of the member before running, because a reply can ask for the next page, and
        // in manual mode that pushes onto the held list while this loop is still going.
        std::vector<std::function<void()>> now = std::move(held);
        held.clear();
        for (auto &reply : now)
            reply();
    }
};

// Builds each answer from the script at the moment of the request. A total changed afterwards
// affects later pages but not one that is already waiting.
class FakeSource : public IZRTradePanelDataSource
{
public:
    explicit FakeSource(std::shared_ptr<Script> script)
        : s(std::move(script))
    {
    }
    std::string userKey() const override { return s->userKey; }
    bool isReady() const override { return s->ready; }
    std::string defaultAccountId() const override { return s->defaultAccount; }

    void fetchHoldings(int32_t costType, int32_t start, int32_t count, Callback<Holdings> callback,
                       ZRUSValuationOptions o) override
    {
        s->calls.push_back("holdings " + std::to_string(costType) + " " + std::to_string(start) + "+"
                           + std::to_string(count) + " " + flags(o));
        Holdings page;
        page.start = start;
        page.total = s->holdingsTotal;
        // The upper bound cuts the last page short: start 1998 with count 999 stops at 2500 and
        // gives 502 rows. A start at or past the total gives an empty page.
        for (int i = start; i < std::min(start + count, s->holdingsTotal); ++i) {
            ZRHoldPosition row;
            row.stockCode = std::to_string(i);
            page.list.push_back(row);
        }
        // Set before the tampering, so a hook that empties the list leaves the count as it was.
        page.count = int32_t(page.list.size());
        if (s->tamperHoldings)
            s->tamperHoldings(start, page);
        // The page is captured by value because the local is gone by the time the reply runs.
        s->answer([callback, page] { callback(true, page); });
    }
    void fetchSummary(int32_t costType, Callback<ZRAssetsDetail> callback, ZRUSValuationOptions o,
                      const std::string &accountId) override
    {
        s->calls.push_back("summary " + std::to_string(costType) + " " + flags(o) + " " + accountId);
        ZRAssetsDetail detail;
        // Echoes the requested account, so that a test can tell from the value which account the
        // store asked for.
        detail.subAccountId = accountId;
        s->answer([callback, detail] { callback(true, detail); });
    }
    void fetchOrders(bool today, const QDate &date, int64_t, int32_t start, int32_t count,
                     Callback<Orders> callback) override
    {
        s->calls.push_back(std::string("orders ") + (today ? "today " : "recent ")
                           + date.toString(Qt::ISODate).toStdString() + " " + std::to_string(start));
        Orders page;
        page.total = s->ordersTotal;
        for (int i = start; i < std::min(start + count, s->ordersTotal); ++i) {
            ZROrder o;
            // Ids start at 1, so three orders are "1", "2" and "3", with no repeats unless a hook
            // makes one.
            o.orderId = std::to_string(i + 1);
            page.list.push_back(o);
        }
        if (s->tamperOrders)
            s->tamperOrders(start, page);
        s->answer([callback, page] { callback(true, page); });
    }
    void fetchWealthOrders(bool today, const QDate &date, int32_t start, int32_t,
                           Callback<ZRAccountOrderResult> callback) override
    {
        s->calls.push_back(std::string("wealth ") + (today ? "today " : "recent ")
                           + date.toString(Qt::ISODate).toStdString() + " " + std::to_string(start));
        ZRAccountOrderResult page;
        page.total = s->wealthTotal;
        // Ignores the requested start and count and answers with the full list, so the total is
        // reached on the first page.
        page.list.resize(size_t(s->wealthTotal));
        for (int i = 0; i < s->wealthTotal; ++i)
            page.list[size_t(i)].orderId = "w" + std::to_string(i);
        s->answer([callback, page] { callback(true, page); });
    }

private:
    static std::string flags(ZRUSValuationOptions o)
    {
        // The leading empty string makes this text concatenation; adding the characters alone
        // would be integer arithmetic. The digits are pre, post and night, so night alone reads
        // "001".
        return std::string() + (o.useUSPre ? '1' : '0') + (o.useUSPost ? '1' : '0') + (o.useUSNight ? '1' : '0');
    }
    std::shared_ptr<Script> s;
};

class TradePanelDataStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dispatcher comes up before the store, which reacts to messages sent through it, and
        // goes down after it in TearDown.
        IZRMessageDispatch::init();
        // The clock reads the fixture's counter at each call, so adding to the counter ages the
        // snapshots without waiting.
        store = std::make_unique<CZRTradePanelDataStore>(std::make_unique<FakeSource>(script),
                                                         [this] { return now; });
        // The number is the data kind: 0 for holdings, 1 for the summary, 2 for orders and 3 for
        // wealth orders.
        QObject::connect(store.get(), &CZRTradePanelDataStore::snapshotChanged, store.get(),
                         [this](Kind k) { events.push_back("changed " + std::to_string(int(k))); });
        QObject::connect(store.get(), &CZRTradePanelDataStore::snapshotInvalidated, store.get(),
                         [this](Kind k) { events.push_back("stale " + std::to_string(int(k))); });
    }
    void TearDown() override
    {
        // The store goes first, then the replies still queued run while the event list they may
        // write to exists, and only then does the dispatcher shut down.
        store.reset();
        drain();
        IZRMessageDispatch::unInit();
    }

    // Needs a value type with a list member; the row count shows whether a callback got the data
    // or an empty value. The summary has no such use here and gets its own recorder.
    template <typename T>
    CZRTradePanelDataStore::Callback<T> record(const std::string &name)
    {
        return [this, name](bool ok, const T &v) {
            events.push_back(name + (ok ? " ok " : " failed ") + std::to_string(v.list.size()));
        };
    }
    CZRTradePanelDataStore::Callback<ZRAssetsDetail> recordSummary(const std::string &name)
    {
        // A failed summary is expected to carry an empty account id, so its event ends right after
        // "failed ".
        return [this, name](bool ok, const ZRAssetsDetail &v) {
            events.push_back(name + (ok ? " ok " : " failed ") + v.subAccountId);
        };
    }
    bool seen(const std::string &event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
    // A fatal assertion in a helper leaves the helper, not the test, so the caller's next lines
    // still run after a timeout.
    void waitForEvent(const std::string &event) { ASSERT_TRUE(waitUntil([&] { return seen(event); })) << event; }
    // Loads holdings of cost type 1 and forgets what it took.
    void loadHoldings()
    {
        // The signal follows the callback, so both are recorded before the lists are cleared.
        // Needs a store without fresh holdings: a cached answer sends no signal and the wait would
        // time out.
        store->fetchHoldings(1, record<Holdings>("load"));
        waitForEvent("changed 0");
        events.clear();
        script->calls.clear();
    }
    static void send(ZRMsgId id, std::optional<uint64_t> p2 = std::nullopt)
    {
        auto body = std::make_shared<ZRMessageBody>();
        // Without a value the field stays unset, which the store can tell apart from a value that
        // was sent.
        if (p2)
            body->set_p2(*p2);
        // Delivery is synchronous, so the signals caused by a message can be compared right after
        // this returns.
        IZRMessageDispatch::sendSync(id, body);
    }
    // The epoch at the end of the account key.
    uint64_t epoch() const
    {
        // Needs a user key in the script: with an empty account key the number conversion throws.
        // A key ending in ":session:4" gives 4.
        const std::string key = store->accountKey();
        return std::stoull(key.substr(key.rfind(':') + 1));
    }

    // In milliseconds. The start value is arbitrary; the tests depend on differences.
    int64_t now = 1000000;
    // Shared with the source, so held replies can still be released after the store and its source
    // are destroyed.
    std::shared_ptr<Script> script = std::make_shared<Script>();
    std::unique_ptr<CZRTradePanelDataStore> store;
    std::vector<std::string> events;
};

using Strings = std::vector<std::string>;

TEST_F(TradePanelDataStore, TwoWidgetsInOneTurnShareOnePagedLoadForThreeSeconds)
{
    // Keeps the address each callback was given, to show below that both widgets and a later read
    // get the same object and not copies.
    const Holdings *seen[2] = {};
    store->fetchHoldings(1, [&](bool ok, const Holdings &h) {
        EXPECT_TRUE(ok);
        seen[0] = &h;
        events.push_back("first " + std::to_string(h.list.size()));
    });
    store->fetchHoldings(1, [&](bool, const Holdings &h) {
        seen[1] = &h;
        events.push_back("second " + std::to_string(h.list.size()));
    });
    waitForEvent("changed 0");
    drain();
    // The second fetch adds nothing to the log: it joins the load in progress. Each page starts
    // where the previous one ended, 0, 999 and 1998.
    EXPECT_EQ(script->calls, (Strings{"holdings 1 0+999 000", "holdings 1 999+999 000", "holdings 1 1998+999 000"}));
    // Both waiting callbacks run before the change signal, which is sent once for the load.
    EXPECT_EQ(events, (Strings{"first 2500", "second 2500", "changed 0"}));
    EXPECT_EQ(seen[0], seen[1]);
    ASSERT_NE(store->holdings(1), nullptr);
    EXPECT_EQ(store->holdings(1).get(), seen[0]);
    // The merged value counts all the rows, not the 502 of the last page.
    EXPECT_EQ(store->holdings(1)->count, 2500);

    events.clear();
    script->calls.clear();
    // At 2999 ms the snapshot is still fresh: the callback runs inside the call, with no request
    // and no signal.
    now += 2999;
    store->fetchHoldings(1, record<Holdings>("memory"));
    EXPECT_EQ(events, (Strings{"memory ok 2500"}));
    EXPECT_TRUE(script->calls.empty());

    // One more millisecond makes the age exactly 3000, which already counts as expired, so three
    // pages are read again.
    now += 1;
    events.clear();
    store->fetchHoldings(1, record<Holdings>("again"));
    waitForEvent("changed 0");
    EXPECT_EQ(script->calls.size(), 3u);
    EXPECT_EQ(events, (Strings{"again ok 2500", "changed 0"}));
}

TEST_F(TradePanelDataStore, MessagesMarkSnapshotsStale)
{
    struct Case
    {
        const char *name;
        ZRMsgId id;
        // Unset means that the message carries no second parameter at all.
        std::optional<uint64_t> p2;
        Strings signals;
        bool holdingsReload;
        bool ordersReload;
    };
    const Case cases[] = {
        {"513", kZRMsg_OrderUpdate, std::nullopt, {"stale 0", "stale 1", "stale 2"}, true, true},
        {"513 of the tracking", kZRMsg_OrderUpdate, 1, {}, false, false},
        {"513 of another change", kZRMsg_OrderUpdate, 3, {"stale 0", "stale 1", "stale 2"}, true, true},
        {"514", kZRMsg_AccountUpdate, std::nullopt, {"stale 0", "stale 1"}, true, false},
        {"516", kZRMsg_PositionUpdate, std::nullopt, {"stale 0", "stale 1"}, true, false},
        // The push channel back after an outage: what was pushed meanwhile was missed.
        {"265", kZRMsg_PushConnected, std::nullopt, {"stale 0", "stale 1", "stale 2"}, true, true},
    };
    const QDate day(2024, 3, 5);
    for (const Case &c : cases) {
        // Drops the snapshots of the previous case. If they were still fresh, loadHoldings would
        // be answered from memory and never see its signal.
        store->clear();
        events.clear();
        loadHoldings();
        store->fetchOrders(true, day, record<Orders>("orders"));
        store->fetchWealthOrders(true, day, record<ZRAccountOrderResult>("wealth"));
        waitUntil([&] { return seen("changed 2") && seen("changed 3"); });
        events.clear();
        script->calls.clear();

        send(c.id, c.p2);
        // No "stale 3" is expected in any case: wealth orders follow the staleness of orders, as
        // the reload check below shows, without a signal of their own.
        EXPECT_EQ(events, c.signals) << c.name;
        // Stale values stay readable.
        EXPECT_NE(store->holdings(1), nullptr) << c.name;
        EXPECT_NE(store->orders(true, day), nullptr) << c.name;
        events.clear();
        // The clock has not moved since the loads, so a request made here can come only from the
        // message. An empty callback is accepted.
        store->fetchHoldings(1, {});
        store->fetchOrders(true, day, {});
        store->fetchWealthOrders(true, day, {});
        drain();
        const auto asked = [&](const char *prefix) {
            // Matches at position 0 only, so "orders" does not match a line that begins with
            // "wealth".
            return std::any_of(script->calls.begin(), script->calls.end(),
                               [&](const std::string &s) { return s.rfind(prefix, 0) == 0; });
        };
        EXPECT_EQ(asked("holdings"), c.holdingsReload) << c.name;
        EXPECT_EQ(asked("orders"), c.ordersReload) << c.name;
        EXPECT_EQ(asked("wealth"), c.ordersReload) << c.name;
    }
}

TEST_F(TradePanelDataStore, AnAcceptedWriteRefreshesTheFundsTwiceMore)
{
    // Found by object name, so renaming the timer in the store breaks this lookup.
    const auto *timer = store->findChild<QTimer *>(QStringLiteral("submitFollowUpTimer"));
    ASSERT_NE(timer, nullptr);
    send(kZRMsg_OrderUpdate, 2);
    EXPECT_EQ(events, (Strings{"stale 0", "stale 1", "stale 2"}));
    // At +1500 ms, then 1500 ms after that (+3000 ms).
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), CZRTradePanelDataStore::kSubmitFollowUpFirstMs);
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 4; }, 30000));
    EXPECT_TRUE(timer->isActive());
    // The second wait counts from the first follow-up and not from the write, hence the
    // difference: 3000 - 1500 = 1500 ms.
    EXPECT_EQ(timer->interval(),
              CZRTradePanelDataStore::kSubmitFollowUpSecondMs - CZRTradePanelDataStore::kSubmitFollowUpFirstMs);
    ASSERT_TRUE(waitUntil([&] { return events.size() >= 5; }, 30000));
    // The order update marks three kinds stale, while each follow-up marks just the summary.
    EXPECT_EQ(events, (Strings{"stale 0", "stale 1", "stale 2", "stale 1", "stale 1"}));
    EXPECT_FALSE(timer->isActive()) << "two follow-ups only";

    // A log-out stops a pending follow-up.
    send(kZRMsg_OrderUpdate, 2);
    EXPECT_TRUE(timer->isActive());
    send(kZRMsg_Logout);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(TradePanelDataStore, LoginLogoutAndSessionChangesDropEverythingSilently)
{
    const QDate day(2024, 3, 5);
    for (ZRMsgId id : {kZRMsg_LoginSuccess, kZRMsg_Logout, kZRMsg_TradeSessionChanged}) {
        // Works on each round because the previous message emptied the store; a surviving snapshot
        // would answer without a load.
        loadHoldings();
        const uint64_t before = epoch();
        send(id);
        EXPECT_TRUE(events.empty()) << id;
        EXPECT_EQ(store->holdings(1), nullptr) << id;
        // The user key is the same before and after, so the growing epoch is what separates the
        // old scope from the new one.
        EXPECT_GT(epoch(), before) << id;
    }

    // A reply that arrives after the clear is dropped without a word.
    script->manual = true;
    store->fetchHoldings(1, record<Holdings>("holdings"));
    store->fetchSummary(1, recordSummary("summary"));
    store->fetchOrders(false, day, record<Orders>("orders"));
    store->fetchWealthOrders(false, day, record<ZRAccountOrderResult>("wealth"));
    // One reply for each request: a paged load asks for its next page only after the current one
    // is answered.
    ASSERT_EQ(script->held.size(), 4u);
    send(kZRMsg_TradeSessionChanged);
    // Set before the release, so that any further request would be answered during the drain and
    // show up as an event.
    script->manual = false;
    script->release();
    drain();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(store->holdings(1), nullptr);
    EXPECT_EQ(store->summary(1), nullptr);
}

TEST_F(TradePanelDataStore, AListThatChangesWhileReadFailsAndKeepsThePreviousValue)
{
    struct Case
    {
        const char *name;
        std::function<void(int32_t, Holdings &)> tamperHoldings;
        std::function<void(int32_t, Orders &)> tamperOrders;
    };
    // The first hook reports 2500 on the first page and 2501 on the later ones. The second stops
    // giving rows after 999 of 2500. The third turns the ids 1, 2, 3 into 1, 2, 1.
    const Case cases[] = {
        {"total changed", [](int32_t start, Holdings &p) { p.total += start > 0 ? 1 : 0; }, {}},
        {"empty page before the total", [](int32_t start, Holdings &p) {
             if (start > 0)
                 p.list.clear();
         }, {}},
        {"repeated order id", {}, [](int32_t, Orders &p) { p.list.back().orderId = p.list.front().orderId; }},
    };
    const QDate day(2024, 3, 5);
    for (const Case &c : cases) {
        store->clear();
        events.clear();
        script->tamperHoldings = {};
        script->tamperOrders = {};
        script->holdingsTotal = 2500;
        loadHoldings();
        store->fetchOrders(true, day, record<Orders>("orders"));
        waitForEvent("changed 2");
        events.clear();
        // Marks the snapshots stale, so the reload reaches the source although the clock has not
        // moved. The signals this causes are cleared next.
        send(kZRMsg_OrderUpdate);
        events.clear();

        script->tamperHoldings = c.tamperHoldings;
        script->tamperOrders = c.tamperOrders;
        // An empty function object tests false, which picks the list that this case tampers with.
        if (c.tamperHoldings) {
            store->fetchHoldings(1, record<Holdings>("reload"));
            // The callback gets a failure and an empty list, while the store still returns the
            // rows of the earlier load.
            waitForEvent("reload failed 0");
            EXPECT_EQ(store->holdings(1)->list.size(), 2500u) << c.name;
        } else {
            store->fetchOrders(true, day, record<Orders>("reload"));
            waitForEvent("reload failed 0");
            EXPECT_EQ(store->orders(true, day)->list.size(), 3u) << c.name;
        }
        drain();
        EXPECT_EQ(events, (Strings{"reload failed 0"})) << c.name << ": no change signal";
    }
}

TEST_F(TradePanelDataStore, RefusedRequestsAnswerAtOnceWithoutTheSource)
{
    struct Case
    {
        const char *name;
        std::function<void(Script &)> setUp;
        std::function<void(CZRTradePanelDataStore &, std::vector<std::string> &)> call;
    };
    // Builds a callback for whichever list type is passed. It refers to the caller's vector, so
    // that vector must outlive the callback.
    const auto note = [](std::vector<std::string> &out) {
        return [&out](bool ok, const auto &v) { out.push_back(std::string(ok ? "ok " : "failed ") + (v.list.empty() ? "empty" : "rows")); };
    };
    const auto noteSummary = [](std::vector<std::string> &out) {
        return [&out](bool ok, const ZRAssetsDetail &v) {
            out.push_back(std::string(ok ? "ok " : "failed ") + (v.subAccountId.empty() ? "empty" : v.subAccountId));
        };
    };
    const Case cases[] = {
        {"holdings of cost type 0", {}, [&](auto &s, auto &out) { s.fetchHoldings(0, note(out)); }},
        {"holdings of cost type 3", {}, [&](auto &s, auto &out) { s.fetchHoldings(3, note(out)); }},
        {"summary of cost type 0", {}, [&](auto &s, auto &out) { s.fetchSummary(0, noteSummary(out)); }},
        {"orders of an invalid date", {}, [&](auto &s, auto &out) { s.fetchOrders(true, QDate(), note(out)); }},
        {"wealth orders of an invalid date", {},
         [&](auto &s, auto &out) { s.fetchWealthOrders(false, QDate(), note(out)); }},
        {"summary without any account", [](Script &s) { s.defaultAccount.clear(); },
         [&](auto &s, auto &out) { s.fetchSummary(1, noteSummary(out)); }},
        {"holdings of a source that is not ready", [](Script &s) { s.ready = false; },
         [&](auto &s, auto &out) { s.fetchHoldings(1, note(out)); }},
        {"orders without a user", [](Script &s) { s.userKey.clear(); },
         [&](auto &s, auto &out) { s.fetchOrders(false, QDate(2024, 3, 5), note(out)); }},
    };
    // The script is reset by assignment because the source shares the object; a new one would
    // leave the source reading the old.
    for (const Case &c : cases) {
        *script = Script();
        if (c.setUp)
            c.setUp(*script);
        std::vector<std::string> out;
        c.call(*store, out);
        // Compared with no turn of the event loop in between, so the refusal has to be answered
        // inside the call.
        EXPECT_EQ(out, (Strings{"failed empty"})) << c.name;
        EXPECT_TRUE(script->calls.empty()) << c.name;
    }
    EXPECT_EQ(store->holdings(3), nullptr);
    // The last case left the user key empty, and without a user there is no account key either.
    EXPECT_TRUE(store->accountKey().empty());
}

TEST_F(TradePanelDataStore, OtherOptionsDropHoldingsAndSummary)
{
    loadHoldings();
    store->fetchSummary(2, recordSummary("summary"));
    waitForEvent("changed 1");
    ASSERT_NE(store->summary(2), nullptr);
    EXPECT_EQ(store->summary(2)->subAccountId, "S-1") << "the default account";
    // Naming the default account finds the snapshot that was fetched without an account, so both
    // forms lead to one entry.
    EXPECT_NE(store->summary(2, {}, "S-1"), nullptr) << "cached under the default account";
    EXPECT_EQ(script->calls.back(), "summary 2 000 S-1");

    // A read with other options changes nothing.
    EXPECT_EQ(store->summary(2, {false, false, true}), nullptr);
    EXPECT_NE(store->holdings(1), nullptr);
    EXPECT_NE(store->summary(2), nullptr);

    // A fetch with other options switches the store to them.
    script->calls.clear();
    events.clear();
    store->fetchHoldings(1, record<Holdings>("night"), {false, false, true});
    // Both reads give null as soon as the fetch is made, so values of the old options are not
    // shown while the new ones load.
    EXPECT_EQ(store->holdings(1), nullptr);
    EXPECT_EQ(store->summary(2), nullptr);
    waitForEvent("changed 0");
    EXPECT_EQ(script->calls.front(), "holdings 1 0+999 001");

    // Switching back mid-load drops that load; its caller is told so once.
    script->calls.clear();
    events.clear();
    store->fetchSummary(1, recordSummary("night summary"), {false, false, true}, "S-9");
    // Comes before the reply, so the running load belongs to options no longer in use. Its
    // callback gets the failure, and the late reply adds no event.
    store->setValuationOptions({});
    drain();
    EXPECT_EQ(script->calls, (Strings{"summary 1 001 S-9"}));
    EXPECT_EQ(events, (Strings{"night summary failed "}));
}

TEST_F(TradePanelDataStore, ReadingWithOtherOptionsKeepsALoadInFlight)
{
    script->manual = true;
    // Three rows fit on one page, so the single held reply is the whole load.
    script->holdingsTotal = 3;
    store->fetchHoldings(1, record<Holdings>("pre"), {true, false, false});
    ASSERT_EQ(script->held.size(), 1u);
    // These reads use the default options, not those of the load. If a read switched the store to
    // them, the held reply would be dropped and "pre ok 3" would never come.
    EXPECT_EQ(store->summary(1), nullptr);
    EXPECT_EQ(store->holdings(1), nullptr);
    script->manual = false;
    script->release();
    waitForEvent("changed 0");
    drain();
    EXPECT_EQ(events, (Strings{"pre ok 3", "changed 0"}));
    ASSERT_NE(store->holdings(1, {true, false, false}), nullptr);
    EXPECT_EQ(store->holdings(1, {true, false, false})->list.size(), 3u);
}

TEST_F(TradePanelDataStore, OrdersFollowOneDateWithTodayAndRecentApart)
{
    const QDate day(2024, 3, 5);
    store->fetchOrders(true, day, record<Orders>("today"));
    store->fetchOrders(false, day, record<Orders>("recent"));
    // Today's and recent orders share one signal text, so the wait counts two of them.
    waitUntil([&] { return std::count(events.begin(), events.end(), "changed 2") == 2; });
    EXPECT_EQ(script->calls, (Strings{"orders today 2024-03-05 0", "orders recent 2024-03-05 0"}));
    store->fetchWealthOrders(true, day, record<ZRAccountOrderResult>("wealth"));
    waitForEvent("changed 3");
    EXPECT_NE(store->orders(true, day), nullptr);
    EXPECT_NE(store->orders(false, day), nullptr);
    EXPECT_NE(store->wealthOrders(true, day), nullptr);

    // Reading another date changes nothing; fetching it drops both order
    // snapshots, and a load of the previous date still running is answered.
    EXPECT_EQ(store->orders(true, day.addDays(1)), nullptr);
    EXPECT_NE(store->orders(true, day), nullptr);
    events.clear();
    script->manual = true;
    store->fetchOrders(true, day.addDays(1), record<Orders>("next"));
    // The snapshots of the earlier date go as soon as the new date is fetched, before its reply.
    EXPECT_EQ(store->orders(true, day), nullptr);
    EXPECT_EQ(store->wealthOrders(true, day), nullptr);
    // A third date, while the load of the second is still held. That load's caller is told of the
    // failure within this call, even though the fetch is for wealth orders.
    store->fetchWealthOrders(true, day.addDays(2), record<ZRAccountOrderResult>("later"));
    EXPECT_EQ(events, (Strings{"next failed 0"}));
    script->manual = false;
    // Releases both held replies. The one for the abandoned date adds nothing, so "next" is
    // answered once.
    script->release();
    waitForEvent("changed 3");
    drain();
    EXPECT_EQ(events, (Strings{"next failed 0", "later ok 2", "changed 3"}));
}

TEST_F(TradePanelDataStore, AnotherAccountStartsAFreshScope)
{
    loadHoldings();
    const std::string before = store->accountKey();
    EXPECT_EQ(before.rfind(script->userKey + ":session:", 0), 0u) << before;
    script->userKey = R"(["7","80","71","S-2"])";
    // The store notices the changed user key on a plain read; no message is sent here.
    EXPECT_EQ(store->holdings(1), nullptr);
    const std::string after = store->accountKey();
    EXPECT_EQ(after.rfind(script->userKey + ":session:", 0), 0u) << after;
    // The epoch is compared as a number cut from the old key, because the fixture's helper reads
    // just the current one.
    EXPECT_GT(epoch(), std::stoull(before.substr(before.rfind(':') + 1)));

    // A load begun for the first account is dropped when the account changes.
    script->manual = true;
    // The load starts under the S-2 key and the key then goes back to S-1. Its reply no longer
    // fits the scope and is dropped without a callback, unlike a change of options, which answers
    // with a failure.
    store->fetchHoldings(1, record<Holdings>("late"));
    script->userKey = R"(["7","70","71","S-1"])";
    script->manual = false;
    script->release();
    drain();
    EXPECT_TRUE(events.empty());
}

TEST_F(TradePanelDataStore, SummaryPollingCountsLivingOwnersOnce)
{
    auto *timer = store->findChild<QTimer *>(QStringLiteral("summaryPollTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), CZRTradePanelDataStore::kSummaryPollIntervalMs);
    QObject a;
    // A null owner is ignored, so it cannot start the timer.
    store->setSummaryPolling(nullptr, true);
    EXPECT_FALSE(timer->isActive());
    store->setSummaryPolling(&a, true);
    // Adding the same owner twice counts once: the single removal below is enough to stop the
    // timer.
    store->setSummaryPolling(&a, true);
    EXPECT_TRUE(timer->isActive());
    store->setSummaryPolling(&a, false);
    EXPECT_FALSE(timer->isActive());

    // A deleted owner stops counting at the next call.
    auto b = std::make_unique<QObject>();
    store->setSummaryPolling(b.get(), true);
    b.reset();
    QObject c;
    // This owner was never added. The call is made because it gives the store the occasion to
    // forget the deleted one.
    store->setSummaryPolling(&c, false);
    EXPECT_FALSE(timer->isActive());

    // A tick marks the summary stale while an owner lives, and stops once none does.
    timer->setInterval(10);
    auto d = std::make_unique<QObject>();
    store->setSummaryPolling(d.get(), true);
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events.front(), "stale 1");
    d.reset();
    // No call is made after the owner is deleted, so the tick itself has to find nobody left and
    // stop the timer.
    ASSERT_TRUE(waitUntil([&] { return !timer->isActive(); }));
}

TEST_F(TradePanelDataStore, ALoadOutlivingTheStoreIsHarmless)
{
    script->manual = true;
    store->fetchHoldings(1, record<Holdings>("holdings"));
    store->fetchSummary(1, recordSummary("summary"));
    EXPECT_EQ(CZRTradePanelDataStore::instance(), store.get());
    // Destroyed with two replies still held. Their callbacks run at the release below and must
    // find out that the store is gone before touching it.
    store.reset();
    EXPECT_EQ(CZRTradePanelDataStore::instance(), nullptr);
    script->release();
    drain();
    EXPECT_TRUE(events.empty());
}

} // namespace
