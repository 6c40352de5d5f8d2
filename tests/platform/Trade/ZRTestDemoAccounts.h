#pragma once

#include <QList>
#include <QtGlobal>

class ZRTestBrokerage;

// The accounts the platform program opens: the demo account, the busy
// account trading on its margin account with a large book, and the session
// walk's second trader, each with orders of its own, all standing at the
// brokerage's accounts moment (ZRTestBrokerage::accountsMoment).
inline constexpr qint64 kZRTestDemoUin = 100009999;
// The busy account's holdings and open orders.
inline constexpr int kZRTestBusyHoldings = 200;
inline constexpr int kZRTestBusyOpenOrders = 1200;

void zrAddDemoAccounts(ZRTestBrokerage &brokerage);
// The users zrAddDemoAccounts opens, the demo account first.
QList<qint64> zrDemoAccountUins();
