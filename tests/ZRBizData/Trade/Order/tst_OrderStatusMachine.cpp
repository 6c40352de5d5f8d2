/*
 * Holds the rules of ZROrderStatusMachine to literal tables, so a changed rule fails on a row that
 * prints its status code. One helper builds the orders from a status and the gateway's open flag,
 * and the cancel and modify flags are set by hand where a test is about them. The local rules are
 * tried first, then the flags that overrule them, then transitions and filters. Two tests also
 * capture the log, because whether a case is logged is part of what they fix.
 */
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Order/ZROrderStatusMachine.h"
#include "common/ZRTestLogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using M = ZROrderStatusMachine;

ZROrder order(int status, int isOpenOrder = 0)
{
    ZROrder o;
    o.orderId = "42";
    o.orderStatus = status;
    o.isOpenOrder = isOpenOrder;
    return o;
}

// Crossed with itself in the transition test, giving 20 x 20 = 400 pairs. A code added here that
// is neither terminal nor 0 or 999 also needs a row in that test's map, because at() throws for a
// missing key.
const int kKnown[] = {0, 10, 11, 20, 21, 22, 23, 30, 40, 50, 60, 70, 71, 80, 90, 91, 92, 100, 101, 999};

TEST(OrderStatusMachine, StatusTable)
{
    struct Row
    {
        bool open, terminal, cancel, modify;
        int category;
    };
    const std::map<int, Row> table = {
        {0, {0, 0, 0, 0, 0}},   {10, {1, 0, 1, 1, 2}},  {11, {0, 0, 0, 0, 7}},  {20, {1, 0, 1, 1, 1}},
        {21, {1, 0, 1, 1, 1}},  {22, {1, 0, 0, 0, 1}},  {23, {1, 0, 0, 0, 1}},  {30, {0, 0, 0, 0, 7}},
        {40, {1, 0, 1, 1, 2}},  {50, {0, 1, 0, 0, 4}},  {60, {1, 0, 1, 0, 3}},  {70, {0, 1, 0, 0, 6}},
        {71, {0, 1, 0, 0, 6}},  {80, {0, 1, 0, 0, 5}},  {90, {0, 1, 0, 0, 7}},  {91, {0, 1, 0, 0, 7}},
        {92, {0, 1, 0, 0, 7}},  {100, {0, 1, 0, 0, 8}}, {101, {0, 1, 0, 0, 8}}, {999, {0, 0, 0, 0, 0}},
        {5, {0, 0, 0, 0, 0}},   {-1, {0, 0, 0, 0, 0}},
    };
    // Codes 5 and -1 are not in kKnown: an unlisted status is neither open nor terminal, allows
    // nothing and falls in category 0, as 999 does.
    for (const auto &[status, row] : table) {
        // The gateway's flag agrees with the status, so only the local rules speak.
        const ZROrder o = order(status, row.open ? 1 : 0);
        EXPECT_EQ(M::isOpen(o), row.open) << status;
        EXPECT_EQ(M::isTerminal(status), row.terminal) << status;
        EXPECT_EQ(M::canCancel(o), row.cancel) << status;
        EXPECT_EQ(M::canModify(o), row.modify) << status;
        EXPECT_EQ(int(M::securityOrderStatusCategory(o)), row.category) << status;
    }
}

TEST(OrderStatusMachine, ServerFlagsWin)
{
    ZROrder o = order(10);
    // Status 10 may be cancelled by the local rule; once the has-flag is set, the gateway's value
    // decides alone, in both directions, as the terminal status 50 shows below.
    o.hasCanCancel = true; // "canCancel": 0
    EXPECT_FALSE(M::canCancel(o));
    EXPECT_TRUE(M::canCancel(order(60)));
    EXPECT_FALSE(M::canCancel(order(22)));
    ZROrder allowed = order(50);
    allowed.hasCanCancel = true;
    allowed.canCancel = 1;
    EXPECT_TRUE(M::canCancel(allowed));
    EXPECT_FALSE(M::canModify(order(60)));
    ZROrder modifiable = order(60);
    modifiable.hasCanModify = true;
    modifiable.canModify = 1;
    EXPECT_TRUE(M::canModify(modifiable));
}

TEST(OrderStatusMachine, OpenIsServerOrLocal)
{
    ZRTestLogCapture log;
    EXPECT_TRUE(M::isOpen(order(50, 1)));
    EXPECT_TRUE(log.contains("isOpen mismatch: id=42, isOpenOrder=1, status=50 -> open=true"));
    EXPECT_TRUE(M::isOpen(order(40, 0)));
    EXPECT_TRUE(log.contains("isOpenOrder=0, status=40 -> open=true"));
    // When flag and status agree nothing may be logged, so the record count must stay where it is.
    const size_t before = log.records().size();
    EXPECT_FALSE(M::isOpen(order(70, 0)));
    EXPECT_EQ(log.records().size(), before);
}

TEST(OrderStatusMachine, TransitionTable)
{
    const std::map<int, std::set<int>> allowed = {
        {10, {20, 40, 60, 50, 70, 90, 30, 11}},
        {11, {10, 20, 40, 60, 50, 70, 90, 100}},
        {30, {10, 20, 40, 60, 50, 70, 90, 100}},
        {20, {10, 40, 60, 50, 70, 80, 90, 30, 11, 22, 23}},
        {21, {10, 20, 40, 91, 71, 101, 70, 30}},
        {22, {23, 40, 90, 70, 92, 30}},
        {23, {40, 90, 70, 92, 30}},
        {40, {60, 50, 70, 80, 90, 30}},
        {60, {50, 80, 70, 30}},
    };
    for (int from : kKnown) {
        for (int to : kKnown) {
            bool expected;
            // The order of these branches matters: staying in place is tested before terminality,
            // so 50 -> 50 is allowed while 50 -> 60 is not.
            if (from == to)
                expected = true;
            else if (M::isTerminal(from))
                expected = false;
            else if (from == 0 || from == 999)
                expected = true;
            else
                expected = allowed.at(from).count(to) > 0;
            EXPECT_EQ(M::canTransition(from, to), expected) << from << " -> " << to;
        }
    }
    ZRTestLogCapture log;
    EXPECT_TRUE(M::canTransition(50, 50));
    EXPECT_FALSE(M::canTransition(50, 60));
    EXPECT_TRUE(log.contains("[order-status] transition rejected: terminal 50 -> 60"));
    EXPECT_TRUE(M::canTransition(999, 50));
    EXPECT_TRUE(M::canTransition(0, 101));
    EXPECT_FALSE(M::canTransition(60, 40));
    const size_t before = log.records().size();
    // An unlisted starting status is refused without a log record, unlike a move out of a terminal
    // one.
    EXPECT_FALSE(M::canTransition(5, 10));
    EXPECT_FALSE(M::canTransition(-1, 10));
    EXPECT_EQ(log.records().size(), before);
}

TEST(OrderStatusMachine, Filters)
{
    using F = EnZRSecurityOrderFilter;
    // Only the value 1 counts as open; 2 falls on the same side as 0. A filter value of 3 matches
    // no order, whatever its flag.
    for (int flag : {0, 1, 2}) {
        const ZROrder o = order(50, flag);
        EXPECT_TRUE(M::matchesSecurityOrderFilter(o, F::All));
        EXPECT_EQ(M::matchesSecurityOrderFilter(o, F::Open), flag == 1);
        EXPECT_EQ(M::matchesSecurityOrderFilter(o, F::NotOpen), flag != 1);
        EXPECT_FALSE(M::matchesSecurityOrderFilter(o, F(3)));
    }
}

} // namespace
