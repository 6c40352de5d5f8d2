#pragma once

#include <QtGlobal>

class ZRTestBrokerage;

// Orders of today for a person to try the order list on: done ones (filled,
// part-filled then cancelled, cancelled) and working market and
// at-auction orders of both sides, with fractional US quantities. The
// program adds them for the demo user; the generated history stays as it is.
void zrAddTodaysOrders(ZRTestBrokerage &brokerage, qint64 uin);
