/*
 * Opens three demo accounts on a brokerage and lists the users they belong to. The busy account
 * gets its own id offset and a fixed set of today's orders, and after that a large generated book.
 */
#include "platform/Trade/ZRTestDemoAccounts.h"

#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/Trade/ZRTestPositionBook.h"
#include "platform/Trade/ZRTestSecondDemoAccount.h"
#include "platform/UserCentre/ZRTestOrderDemoUsers.h"
#include "platform/UserCentre/ZRTestSecondDemoUser.h"

#include <iterator>

namespace {

// Far from the other accounts' order ids, still above 2^52.
constexpr qint64 kBusyAccountIdOffset = -2'000'000'000LL;

// The busy account's own orders of today beside its open book.
constexpr ZRTestTodayOrder kBusyTodayOrders[] = {
    // done
    {"hk", "00388", 1, 3, 0, "100", "100", 50, 90},
    {"hk", "01299", 2, 3, 0, "400", "200", 80, 75},
    {"us", "GOOGL", 1, 3, 3, "5", "0", 70, 65},
    {"us", "QQQ", 2, 9, 0, "2", "2", 50, 55},
    // working
    {"hk", "00941", 1, 9, 0, "500", "0", 10, 40},
    {"hk", "02318", 2, 3, 3, "500", "0", 21, 25},
    {"us", "MSFT", 1, 3, 2, "1.5", "0", 22, 15},
    {"us", "AMZN", 2, 3, 4, "10", "0", 23, 10},
    {"us", "GOOGL", 1, 3, 2, "10", "6", 60, 5},
};

} // namespace

// The position book goes in last, for the busy user added earlier here, so keep that order.
void zrAddDemoAccounts(ZRTestBrokerage &brokerage)
{
    brokerage.addDemoUser(kZRTestDemoUin);
    // Copies the constant table into the list the brokerage takes.
    brokerage.addDemoUser(kZRTestBusyUin, {kBusyAccountIdOffset, 2,
                                           QList<ZRTestTodayOrder>(std::begin(kBusyTodayOrders), std::end(kBusyTodayOrders))});
    zrAddSecondDemoAccount(brokerage, kZRTestSecondDemoUin);
    zrFillPositionBook(brokerage, kZRTestBusyUin, kZRTestBusyHoldings, kZRTestBusyOpenOrders);
}

QList<qint64> zrDemoAccountUins()
{
    // Kept by hand in step with zrAddDemoAccounts: a user added there must be added here too.
    return {kZRTestDemoUin, kZRTestBusyUin, kZRTestSecondDemoUin};
}
