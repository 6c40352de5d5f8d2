#pragma once

#include <QDate>
#include <QString>

class ZRTestBrokerage;
class ZRTestPortfolio;

// What the position panel shows of a demo account beyond its generated side.

// Wealth orders submitted today in the statuses of both loading phases
// (waiting 0, 1, 3, 5; done 2, 6, 7, 9, 10), newest first with the others.
void zrAddTodayWealthOrders(ZRTestPortfolio &side, const QDate &today, const QString &subAccountId);

// Tops a user up to `holdings` holdings and `openOrders` open orders (today's,
// over the four markets and every open status). The user's accounts and
// generated side must exist (ZRTestBrokerage::addDemoUser).
void zrFillPositionBook(ZRTestBrokerage &brokerage, qint64 uin, int holdings, int openOrders);
