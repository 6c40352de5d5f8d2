/*
 * Checks the loop that gathers a paged list by asking for 999 rows at a time, each request
 * starting at the number of rows collected so far. It ends with a single call that hands over
 * either the whole list or, after any contradiction between pages, a failure with nothing in it.
 * The tests answer each page inside the request and then turn the event loop, since the next
 * request is expected from there and not from within the reply.
 */
#include "ZRBizData/Trade/Model/ZRHoldPosition.h"
#include "ZRBizData/Trade/Model/ZRListBase.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Service/ZRTradePanelPagination.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <map>

namespace {

using Page = ZRListBase<ZROrder>;
using Loop = ZRTradePanelPagination<Page>;

// Ids count up from firstId, so pages overlap when their id ranges do. The total is set apart from
// the number of rows, which allows pages that contradict themselves.
Page makePage(int total, int firstId, int rows, bool emptyIds = false)
{
    Page p;
    p.total = total;
    p.count = rows;
    for (int i = 0; i < rows; ++i) {
        ZROrder o;
        o.orderId = emptyIds ? std::string() : std::to_string(firstId + i);
        p.list.push_back(o);
    }
    return p;
}

// A scripted list: the page answered for each start, answered inside the request.
struct Script
{
    std::map<int, Page> pages;
    std::vector<std::pair<int, int>> requests; // (start, count)
    // True only while reply() runs. A request arriving in that time was made from within the
    // reply, which on a long list would nest one level deeper for each page.
    bool insideReply = false;
    bool requestedInsideReply = false;
    int doneCalls = 0;
    bool ok = false;
    Page result;

    void run()
    {
        Loop::start(
            [this](int32_t start, int32_t count, Loop::PageCallback reply) {
                requestedInsideReply = requestedInsideReply || insideReply;
                requests.emplace_back(start, count);
                const auto it = pages.find(start);
                insideReply = true;
                // A start with no scripted page is answered as a failure, so leaving a page out of
                // the map is how a test makes that request fail.
                reply(it != pages.end(), it != pages.end() ? it->second : Page{});
                insideReply = false;
            },
            [this](bool k, const Page &r) {
                ++doneCalls;
                ok = k;
                result = r;
            });
        // The deadline turns a loop that never ends into a failed check with doneCalls at 0
        // instead of a test that hangs.
        const QDeadlineTimer deadline(10000);
        while (doneCalls == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Nothing may follow the end of the loop.
        QCoreApplication::processEvents();
    }
};

TEST(TradePanelPagination, CollectsEveryPageBy999FromTheEventLoop)
{
    Script s;
    s.pages = {{0, makePage(1500, 0, 999)}, {999, makePage(1500, 999, 501)}};
    s.run();
    EXPECT_EQ(s.doneCalls, 1);
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.result.list.size(), 1500u);
    EXPECT_EQ(s.result.count, 1500);
    EXPECT_EQ(s.result.total, 1500);
    EXPECT_EQ(s.result.start, 0);
    // The second request starts at 999, the rows already held, and still asks for 999 although
    // only 1500 - 999 = 501 are left.
    EXPECT_EQ(s.requests, (std::vector<std::pair<int, int>>{{0, 999}, {999, 999}}));
    EXPECT_FALSE(s.requestedInsideReply);
    // Index 999 is the first row of the second page, so its id shows that the pages were joined in
    // order without a gap.
    EXPECT_EQ(s.result.list[999].orderId, "999");
}

TEST(TradePanelPagination, FailuresEndTheLoopOnceWithNothing)
{
    struct Case
    {
        const char *name;
        std::map<int, Page> pages;
        bool ok;
        size_t rows;
        size_t requests;
    };
    Page negative = makePage(-1, 0, 0);
    Page overfull = makePage(2, 0, 3);
    // The ids run from 998 to 1498 and the first page ends at 998, so exactly one row repeats, and
    // that is enough to fail.
    Page repeat = makePage(1500, 998, 501); // "998" was on the first page
    // The last number tells where the loop stopped: 1 for a fault on the first page, 2 for one on
    // the second. A fault on the second page also discards the 999 good rows before it. No rows
    // with a total of 0 is a success, but with a total of 5 it is a failure.
    const Case cases[] = {
        {"empty list", {{0, makePage(0, 0, 0)}}, true, 0, 1},
        {"total without rows", {{0, makePage(5, 0, 0)}}, false, 0, 1},
        {"failed first page", {}, false, 0, 1},
        {"failed second page", {{0, makePage(1500, 0, 999)}}, false, 0, 2},
        {"negative total", {{0, negative}}, false, 0, 1},
        {"total changed", {{0, makePage(1500, 0, 999)}, {999, makePage(1501, 999, 501)}}, false, 0, 2},
        {"repeated id", {{0, makePage(1500, 0, 999)}, {999, repeat}}, false, 0, 2},
        {"more rows than total", {{0, overfull}}, false, 0, 1},
        {"empty page before the end", {{0, makePage(1500, 0, 999)}, {999, makePage(1500, 0, 0)}}, false, 0, 2},
        {"empty ids never repeat",
         {{0, makePage(1500, 0, 999, true)}, {999, makePage(1500, 0, 501, true)}},
         true,
         1500,
         2},
    };
    for (const Case &c : cases) {
        Script s;
        s.pages = c.pages;
        s.run();
        EXPECT_EQ(s.doneCalls, 1) << c.name;
        EXPECT_EQ(s.ok, c.ok) << c.name;
        EXPECT_EQ(s.result.list.size(), c.rows) << c.name;
        EXPECT_EQ(s.requests.size(), c.requests) << c.name;
        if (!c.ok)
            EXPECT_EQ(s.result.total, 0) << c.name;
    }
}

TEST(TradePanelPagination, HoldingsAreGatheredWithoutAnIdCheck)
{
    using Holdings = ZRListBase<ZRHoldPosition>;
    const auto page = [](int rows) {
        // count is not set on these pages, so the 2500 expected at the end must come from the rows
        // gathered.
        Holdings p;
        p.total = 2500;
        p.list.resize(size_t(rows)); // rows alike: holdings carry no order id
        return p;
    };
    std::vector<int> starts;
    bool done = false;
    Holdings result;
    ZRTradePanelPagination<Holdings>::start(
        [&](int32_t start, int32_t count, ZRTradePanelPagination<Holdings>::PageCallback reply) {
            EXPECT_EQ(count, 999);
            starts.push_back(start);
            // Starts 0 and 999 get full pages and 1998 gets the rest: 999 + 999 + 502 = 2500. The
            // rows are all alike, so a check for repeats would have failed the list.
            reply(true, page(start < 1998 ? 999 : 502));
        },
        [&](bool ok, const Holdings &r) {
            EXPECT_TRUE(ok);
            done = true;
            result = r;
        });
    const QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(starts, (std::vector<int>{0, 999, 1998}));
    EXPECT_EQ(result.list.size(), 2500u);
    EXPECT_EQ(result.count, 2500);
    EXPECT_EQ(result.total, 2500);
}

} // namespace
