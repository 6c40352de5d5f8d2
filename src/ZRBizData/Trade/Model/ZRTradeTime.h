#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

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
