/*
 * Drives the request cache on a clock the test sets by hand and with loads the test answers
 * itself, so nothing depends on real time or threads. A fetch through the harness parks the load's
 * completion in a queue, and answer() later completes the oldest one. Loaders, callbacks and
 * notifiers append to one shared list, so comparing that list checks which calls happened and in
 * what order. Advancing the clock between a fetch and the next one decides whether a stored value
 * is still fresh.
 */
#include "ZRBizData/Trade/Service/ZRTradePanelRequestCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Value
{
    int n = 0;
};
using Cache = ZRTradePanelRequestCache<Value>;

// A cache on a hand-set clock whose loads are answered by the test.
struct Harness
{
    int64_t now = 100000;
    // The clock lambda holds this harness's address, as the loaders and callbacks below do, so a
    // Harness must stay where it was built; a copy would read the time of the old object.
    Cache cache{[this] { return now; }};
    std::vector<Cache::Callback> pending; // completions of started loads, in order
    std::vector<std::string> events;      // callbacks and notifier calls, in order

    Cache::Loader loader(const std::string &name = "load")
    {
        return [this, name](Cache::Callback done) {
            events.push_back(name);
            pending.push_back(std::move(done));
        };
    }
    Cache::Callback callback(const std::string &name)
    {
        return [this, name](bool ok, const Value &v) {
            events.push_back(name + (ok ? ":ok:" : ":failed:") + std::to_string(v.n));
        };
    }
    Cache::Notifier notifier()
    {
        return [this] { events.push_back("changed"); };
    }
    void fetch(const std::string &caller, const std::string &key = "k")
    {
        cache.fetch(key, callback(caller), loader(), notifier());
    }
    // Answers the oldest started load.
    void answer(bool ok, int n)
    {
        ASSERT_FALSE(pending.empty());
        // The completion leaves the queue before it runs, because running it may start another
        // load that pushes into the same vector. Called in place, it could be moved by a
        // reallocation during its own call.
        Cache::Callback done = std::move(pending.front());
        pending.erase(pending.begin());
        done(ok, Value{n});
    }
};

using Events = std::vector<std::string>;

TEST(TradePanelRequestCache, CallersOfOneKeyShareOneLoadAndTheNotifierRunsLast)
{
    Harness h;
    h.fetch("a");
    h.fetch("b");
    EXPECT_EQ(h.pending.size(), 1u);
    h.answer(true, 7);
    EXPECT_EQ(h.events, (Events{"load", "a:ok:7", "b:ok:7", "changed"}));

    // Every caller and every reader sees one immutable copy.
    const Value *seen[2] = {};
    h.cache.fetch("other", [&](bool, const Value &v) { seen[0] = &v; }, h.loader(), {});
    h.cache.fetch("other", [&](bool, const Value &v) { seen[1] = &v; }, h.loader(), {});
    h.answer(true, 8);
    // Checked first because two null pointers would also compare equal below.
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], h.cache.get("other").get());
}

TEST(TradePanelRequestCache, AValueIsServedFromMemoryForLessThan3000Ms)
{
    struct Case
    {
        const char *name;
        int64_t after;
        bool served;
    };
    // The value is stored at 100000, so it is served at 102999 and loaded again at 103000. At
    // 99999 its age would be -1, which counts as stale rather than as very fresh.
    const Case cases[] = {
        {"at once", 0, true},
        {"2999 ms later", 2999, true},
        {"3000 ms later", 3000, false},
        {"a clock that went back", -1, false},
    };
    for (const Case &c : cases) {
        Harness h;
        h.fetch("first");
        h.answer(true, 1);
        h.events.clear();
        h.now += c.after;
        h.fetch("again");
        if (c.served) {
            EXPECT_EQ(h.events, (Events{"again:ok:1"})) << c.name;
            EXPECT_TRUE(h.pending.empty()) << c.name;
        } else {
            EXPECT_EQ(h.events, (Events{"load"})) << c.name;
            EXPECT_EQ(h.cache.get("k")->n, 1) << c.name << ": the stale value stays readable";
        }
    }
}

TEST(TradePanelRequestCache, InvalidationDuringALoadWaitsForANewLoad)
{
    Harness h;
    h.fetch("a");
    h.cache.invalidateAll();
    h.fetch("b");                  // joins the running load
    h.answer(true, 1);             // answers the load from before the change
    EXPECT_EQ(h.events, (Events{"load", "load"}));
    // The answer 1 was neither stored nor delivered; it only set off the second load, and both
    // callers kept waiting for that.
    EXPECT_EQ(h.cache.get("k"), nullptr);
    h.answer(true, 2);
    EXPECT_EQ(h.events, (Events{"load", "load", "a:ok:2", "b:ok:2", "changed"}));

    // A stored value goes stale but stays readable.
    h.cache.invalidateAll();
    h.events.clear();
    h.fetch("c");
    EXPECT_EQ(h.events, (Events{"load"}));
    EXPECT_EQ(h.cache.get("k")->n, 2);
}

TEST(TradePanelRequestCache, ResetDropsRunningLoadsWithTheirCallers)
{
    Harness h;
    h.fetch("a");
    const auto dropped = h.cache.reset(); // handed back, not called
    EXPECT_EQ(dropped.size(), 1u);
    EXPECT_TRUE(h.cache.reset().empty());
    // Completes the load whose waiter was dropped: its value 1 is not stored and no notifier runs.
    h.answer(true, 1);
    EXPECT_EQ(h.events, (Events{"load"}));
    EXPECT_EQ(h.cache.get("k"), nullptr);

    // The key loads afresh; a late answer of the old load changes nothing.
    h.fetch("b");
    h.answer(true, 2);
    EXPECT_EQ(h.events, (Events{"load", "load", "b:ok:2", "changed"}));
}

TEST(TradePanelRequestCache, AFailedLoadKeepsThePreviousValueAndNotifiesNobody)
{
    Harness h;
    h.fetch("a");
    h.answer(true, 1);
    // 5000 ms is past the 3000 ms limit, so the next fetch has to load.
    h.now += 5000;
    h.events.clear();
    h.fetch("b");
    h.answer(false, 0);
    EXPECT_EQ(h.events, (Events{"load", "b:failed:0"}));
    EXPECT_EQ(h.cache.get("k")->n, 1);
    // Still stale: the next caller loads again.
    h.fetch("c");
    EXPECT_EQ(h.pending.size(), 1u);
}

TEST(TradePanelRequestCache, TheNewestCallersLoaderAndNotifierWin)
{
    Harness h;
    h.cache.fetch("k", h.callback("a"), h.loader("first"), [&h] { h.events.push_back("first notifier"); });
    h.cache.invalidateAll();
    // Joins the running load, so "second" does not run yet. When answer 1 turns out to be
    // outdated, the reload uses this newer loader, and after answer 2 only the newer notifier
    // runs.
    h.cache.fetch("k", h.callback("b"), h.loader("second"), [&h] { h.events.push_back("second notifier"); });
    h.answer(true, 1);
    h.answer(true, 2);
    EXPECT_EQ(h.events, (Events{"first", "second", "a:ok:2", "b:ok:2", "second notifier"}));
}

TEST(TradePanelRequestCache, AWaiterThatResetsStopsTheRest)
{
    Harness h;
    // As the first waiter it resets the cache in the middle of delivery. The second waiter, the
    // notifier and the value just loaded must then all be dropped.
    const auto resetter = [&h](bool, const Value &) {
        h.events.push_back("resetter");
        h.cache.reset();
    };
    h.cache.fetch("k", resetter, h.loader(), h.notifier());
    h.fetch("after");
    h.answer(true, 1);
    EXPECT_EQ(h.events, (Events{"load", "resetter"}));
    EXPECT_EQ(h.cache.get("k"), nullptr);
}

TEST(TradePanelRequestCache, AWaiterThatFetchesAgainIsServedFromTheNewValue)
{
    Harness h;
    // The value is stored before the waiters run, so the nested fetch is answered at once without
    // a second load. The notifier still runs only once, after it.
    h.cache.fetch("k", [&h](bool, const Value &) { h.fetch("nested"); }, h.loader(), h.notifier());
    h.answer(true, 3);
    EXPECT_EQ(h.events, (Events{"load", "nested:ok:3", "changed"}));
}

TEST(TradePanelRequestCache, ALoadAnsweredInsideTheCallDelivers)
{
    Harness h;
    h.cache.fetch("k", h.callback("a"), [](Cache::Callback done) { done(true, Value{4}); }, h.notifier());
    EXPECT_EQ(h.events, (Events{"a:ok:4", "changed"}));
    // With no loader to call, the caller gets a failure with a default Value, hence n = 0, and the
    // notifier stays silent.
    h.cache.fetch("empty", h.callback("b"), {}, h.notifier());
    EXPECT_EQ(h.events.back(), "b:failed:0");
}

TEST(TradePanelRequestCache, AnAnswerAfterTheCacheIsGoneDoesNothing)
{
    std::vector<Cache::Callback> pending;
    bool called = false;
    {
        Cache cache([] { return int64_t(0); });
        cache.fetch("k", [&called](bool, const Value &) { called = true; },
                    [&pending](Cache::Callback done) { pending.push_back(std::move(done)); }, {});
    }
    ASSERT_EQ(pending.size(), 1u);
    pending.front()(true, Value{1});
    // Covers both moments: neither destroying the cache with a load running nor the late
    // completion may call the waiter.
    EXPECT_FALSE(called);
}

} // namespace
