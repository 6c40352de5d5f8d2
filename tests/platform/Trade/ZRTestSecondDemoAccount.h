#pragma once

#include <QtGlobal>

class ZRTestBrokerage;

// The brokerage side of the session walk's second trader: the generated
// account of ZRTestBrokerage::addDemoUser with order ids of its own, less
// cash and a short book of holdings of its own, so that no figure matches
// the demo account's.
void zrAddSecondDemoAccount(ZRTestBrokerage &brokerage, qint64 uin);
