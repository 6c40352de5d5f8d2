#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QDate>
#include <QTimeZone>

#include <cstdint>
#include <string>

// The market zone of a zone code the gateway sends with an order's times:
// "EST"/"EDT" New York, "CST" Shanghai, "HKT" Hong Kong; an invalid zone for
// any other code (or a zone the machine lacks).
ZRBIZDATA_EXPORT const QTimeZone &zrTradeTimeZone(const std::string &zoneCode);

// Epoch milliseconds of an order's submission text "yyyy-MM-dd HH:mm:ss",
// read as wall time of the zone zrTradeTimeZone gives for the zone code sent
// with it; without such a zone, in the machine's own zone. A wall time that a
// daylight-saving change skips takes the offset in force before the change;
// one that occurs twice is its first occurrence. 0 when the text does not parse.
ZRBIZDATA_EXPORT int64_t zrTradeTimeToEpochMs(const std::string &text, const std::string &zoneCode);

// The trading day of a market ("hk", "us", "sh", "sz", "cn", "a"; any case) at
// a moment, on the market's own clock: its date in the market's zone, where
// New York's day begins with the overnight session at 20:00 the evening
// before. Another market's is the date in the machine's zone.
ZRBIZDATA_EXPORT QDate zrMarketTradingDay(const std::string &marketCode, int64_t epochMs);
