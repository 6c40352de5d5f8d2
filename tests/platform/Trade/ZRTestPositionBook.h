#pragma once

#include "platform/SecurityDirectory/ZRTestSecurityDirectory.h"

#include <QDate>
#include <QList>
#include <QString>

class ZRTestBrokerage;
class ZRTestPortfolio;

// What the position panel shows of a demo account beyond its generated side.

// Wealth orders submitted today on Hong Kong's clock (`nowMs` its moment),
// from 09:00 to now, in the statuses of both loading phases (waiting 0, 1,
// 3, 5; done 2, 6, 7, 9, 10), newest first with the others; before 09:00
// and on a day without business (a weekend, a Hong Kong holiday), on the
// last business day. Times in Hong Kong's zone. Amounts drawn from `seed`,
// ids moved by `idOffset`.
void zrAddTodayWealthOrders(ZRTestPortfolio &side, quint32 seed, qint64 nowMs, const QString &subAccountId,
                            qint64 idOffset = 0);

// The directory's stocks a large book holds and deals in, over the four
// markets: the first `count` of them.
QList<ZRTestSecurityDirectory::Security> zrPositionBookSecurities(int count);

// Tops a user up to `holdings` holdings and `openOrders` open orders (today's,
// over the four markets and every open status) in securities of the
// directory (zrPositionBookSecurities), each order on its security's grid
// near its last price, in whole lots and of an order type its market takes.
// The user's accounts and generated side must exist (ZRTestBrokerage::addDemoUser).
void zrFillPositionBook(ZRTestBrokerage &brokerage, qint64 uin, int holdings, int openOrders);
