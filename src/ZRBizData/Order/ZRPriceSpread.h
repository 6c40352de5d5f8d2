#pragma once

// Tick sizes and price stepping. Table markets (such as "hk") step by bands
// chosen by a spread code; "us" steps by 0.0001 below 1 and 0.01 from 1 up,
// "sh", "sz" and "cn" by 0.01. Market codes are compared exactly (lower case).
//
// The server may replace the table of any spread code at run time; logout
// drops every injected table. Spread code 4 is read as code 1 by every lookup.
// The injected tables are safe to install and clear from any thread: a lookup
// copies its table out under the lock and never sees one half replaced.

#include "ZRBizData/Order/ZRSpreadRange.h"
#include "ZRBizData/Order/ZRSpreadStep.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <string>
#include <vector>

class ZRBIZDATA_EXPORT ZRPriceSpread
{
public:
    ZRPriceSpread() = delete;

    // Highest band first; codes 3, 4, 5 and 6 have their own, any other code the default table.
    static std::vector<ZRSpreadRange> builtinTable(int32_t code);
    // The injected table of the code (4 read as 1) when not empty, else the built-in one.
    static std::vector<ZRSpreadRange> effectiveTable(int32_t code);

    // Installs a server table under the code (4 included) after checking every
    // band; a table with a bad band changes nothing. Stored highest band first.
    static void setSpreadTable(int32_t code, const std::vector<ZRSpreadRange> &ranges);
    static void clearSpreadTables();
    static bool usingInjectedTable(int32_t code);
    static int spreadRangeCount(int32_t code);

    // Thousandths as a decimal text with three decimals (1500 -> "1.500").
    static std::string decimalFromMilli(int64_t milli);

    // Tick of the price, else of the reference price, else "0.001" unmatched.
    static ZRSpreadStep stepFor(const std::string &market, int32_t code, const std::string &price,
                                const std::string &reference);
    // The price floored to its tick, written with the tick's decimals; the
    // price unchanged when it is not a positive number.
    static std::string alignDown(const std::string &market, int32_t code, const std::string &price,
                                 const std::string &reference);
    // The next price up or down; stepping down from a band boundary uses the
    // lower band's tick, and never goes below "0".
    static std::string stepBy(const std::string &market, int32_t code, const std::string &price, bool up,
                              const std::string &reference);
};
