#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <cstdint>
#include <string>

// Display texts for numbers. Pure functions, safe on any thread.
namespace ZRBizUtils {

// A decimal amount text grouped by thousands with two to five decimals, worked on
// its digits (never through floating point). Blanks, tabs, line breaks and commas
// are ignored; anything else unreadable gives the fallback.
ZRBASEBIZ_EXPORT std::string formatAmount(const std::string &amount, bool plus, const std::string &fallback);

// A fraction as a signed percentage: 0.0123 -> "+1.23%".
ZRBASEBIZ_EXPORT std::string formatChangeRate(double rate);

// 1234 -> "1.23K"; units K, M, B with two decimals; below 1000 the plain integer.
ZRBASEBIZ_EXPORT std::string formatLargeNumber(int64_t value);

// Fixed-point text with that many decimals, "." whatever the locale.
ZRBASEBIZ_EXPORT std::string formatPrice(double value, int decimals);

} // namespace ZRBizUtils
