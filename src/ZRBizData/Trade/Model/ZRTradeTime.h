#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <string>

// Epoch milliseconds of an order's submission text "yyyy-MM-dd HH:mm:ss",
// read as wall time of the market whose zone code the gateway sends with it:
// "EST"/"EDT" New York, "CST" Shanghai, "HKT" Hong Kong. Any other code (or a
// zone the machine lacks) reads in the machine's own zone. A wall time that a
// daylight-saving change skips takes the offset in force before the change;
// one that occurs twice is its first occurrence. 0 when the text does not parse.
ZRBIZDATA_EXPORT int64_t zrTradeTimeToEpochMs(const std::string &text, const std::string &zoneCode);
