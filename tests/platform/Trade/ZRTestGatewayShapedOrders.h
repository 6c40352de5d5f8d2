#pragma once

#include <QDate>
#include <QtGlobal>

class ZRTestBrokerage;

// A test fixture, never part of the platform's own run: `count` orders of a
// user in every status (open ones too) and market, one to four a day going
// back from `newest` (market-zone dates), ids from `firstId` upward, in the
// odd shapes a gateway sends: ids as numbers above 2^53 and as texts, prices
// as texts and numbers (a very large and a very small one), a fractional
// quantity of a Hong Kong stock, a submission time with or without its
// timestamp. The same seed gives the same orders.
void zrAddGatewayShapedOrders(ZRTestBrokerage &brokerage, qint64 uin, int count, const QDate &newest, qint64 firstId,
                              quint32 seed);
