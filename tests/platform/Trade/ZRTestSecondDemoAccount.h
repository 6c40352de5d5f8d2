#pragma once

#include <QtGlobal>

class ZRTestBrokerage;

// The brokerage side of the session walk's second trader: the generated
// account of ZRTestBrokerage::addDemoUser with order ids of its own, less
// cash, a short book of holdings and orders of today of its own (its sells
// of what it holds), so that no figure matches the demo account's.
void zrAddSecondDemoAccount(ZRTestBrokerage &brokerage, qint64 uin);
