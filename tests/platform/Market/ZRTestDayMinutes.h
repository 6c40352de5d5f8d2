#pragma once

#include "platform/Market/ZRTestMarketClock.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The "/market/v1/day_min" answer: "num" trading days (1 to 10) up to the
// market clock's day, oldest first, each with "date", "preDate", "pClose",
// "power" and one point a minute ("time" HHmm, "price", "vol", "turnover",
// a running "avg" and "period"). Regular sessions follow the code's price
// walk, a point at each session's open and one at the end of every minute
// (Hong Kong 332, mainland 242, US 391 a day); hk00700's "avg" has one
// decimal more than its price. For US codes "ts" "pre", "post", "nt" and
// "24H" give the extended sessions instead (the night of trading day D runs
// from 20:00 of the evening before), from the code's extended hours
// (ZRTestExtendedHours), each minute's volume and turnover the sums of its
// trades. The current day ends at the clock's moment.
QJsonObject zrTestDayMinutes(const ZRTestMarketClock &clock, const QString &code, int num, const QString &ts);
// The same answer as compact JSON text, byte for byte. Each day's text is
// kept (the 40 days asked most lately) with the points it was written from
// and serves again while they are the same, so a finished day is written once
// and the running one again only after its next trade.
QByteArray zrTestDayMinutesText(const ZRTestMarketClock &clock, const QString &code, int num, const QString &ts);
