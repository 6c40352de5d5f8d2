#pragma once

// Fixed-point value of a decimal text: prices, quantities, amounts and tick
// sizes are compared, aligned, stepped and multiplied on integers and written
// back as text, never through floating point.
//
// Limits: a parsed magnitude holds at most 10^15 units and 18 decimals; texts
// beyond them are refused, not rounded. Aligning two values to one scale fails
// when the scaled magnitude would pass 10^15. Writing with fewer decimals
// truncates toward zero. Every operation reports failure through `valid`
// false, an empty text, false or std::nullopt.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ZRBIZDATA_EXPORT ZRDecimal
{
    static constexpr int64_t kMaxUnits = 1000000000000000; // 10^15
    static constexpr int32_t kMaxScale = 18;

    bool valid = false;
    bool negative = false; // never with units 0 in a valid result
    int64_t units = 0;     // magnitude without the point
    int32_t scale = 0;     // number of decimals

    // Tabs, line breaks, blanks and commas are dropped wherever they stand;
    // one leading "+" or "-"; "5." and ".5" read, "." and "-" alone do not.
    static ZRDecimal parse(std::string_view text);

    // With `decimals` below 0 the value's own scale; above 18 gives "".
    static std::string format(const ZRDecimal &value, int decimals = -1);

    static ZRDecimal add(const ZRDecimal &a, const ZRDecimal &b);
    // Unbounded: the magnitude may reach 2 x 10^15, which format writes but
    // no other operation accepts.
    static ZRDecimal subtract(const ZRDecimal &a, const ZRDecimal &b);
    // Trailing zeros of the product's fraction are dropped.
    static ZRDecimal multiply(const ZRDecimal &a, const ZRDecimal &b);
    // The exact product written with exactly `decimals` (0-18) decimals,
    // truncated; no limit on the product itself.
    static std::string multiplyToText(const ZRDecimal &a, const ZRDecimal &b, int decimals);

    // -1, 0 or 1; nullopt when the two cannot be aligned.
    static std::optional<int> compare(const ZRDecimal &a, const ZRDecimal &b);
    // Largest multiple of a positive step not above a value that is not negative.
    static ZRDecimal floorToMultiple(const ZRDecimal &value, const ZRDecimal &step);
    // Whether |value| is a whole multiple of |step|; nullopt for a zero step.
    static std::optional<bool> isMultipleOf(const ZRDecimal &value, const ZRDecimal &step);

    static bool hasAtMostDecimals(const ZRDecimal &value, int decimals);
    static bool isInteger(const ZRDecimal &value);
    static bool isPositive(const ZRDecimal &value);
    static bool isNegative(const ZRDecimal &value);
    static bool isZero(const ZRDecimal &value);
};
