/*
 * Pins the exact texts that four ZRBizUtils formatters give for amounts, rates, large numbers and
 * prices. Each test runs a table of inputs and expected texts, and SCOPED_TRACE names the row that
 * fails. The price test also changes the locale of the process for its run and sets it back at the
 * end.
 */
#include "ZRBaseBiz/Utils/ZRBizUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>

TEST(ZRBizUtils, FormatAmount)
{
    // Trailing zeros go before the cut to five decimals, and two decimals stay at least: "12.3000"
    // gives 12.30, while "0.1000001" has no zeros to trim and is cut to 0.10000. Digits after the
    // fifth are dropped, not rounded. The plus is for non-zero positive amounts, and malformed
    // text gives the placeholder.
    const struct { const char *amount; bool plus; const char *expected; } cases[] = {
        {"1234567.5", false, "1,234,567.50"},
        {" 1,234,567.5\t\r\n", false, "1,234,567.50"},
        {"-012.340", false, "-12.34"},
        {"5", false, "5.00"},
        {"5.", false, "5.00"},
        {".5", false, "0.50"},
        {"-.5", false, "-0.50"},
        {"-0", false, "-0.00"},
        {"0.000", false, "0.00"},
        {"1.2345678", false, "1.23456"},
        {"0.1000001", false, "0.10000"},
        {"12.3000", false, "12.30"},
        {"123", false, "123.00"},
        {"1234", false, "1,234.00"},
        {"000123456", false, "123,456.00"},
        {"+42.1", false, "42.10"},
        {"7", true, "+7.00"},
        {"0.00", true, "0.00"},
        {"0.001", true, "+0.001"},
        {"-3", true, "-3.00"},
        {"", false, "--"},
        {"   ", false, "--"},
        {".", false, "--"},
        {"+", false, "--"},
        {"-", false, "--"},
        {"1.2.3", false, "--"},
        {"1e5", false, "--"},
        {"12a", false, "--"},
        {"1-2", false, "--"},
        {"--1", false, "--"},
        {"\xEF\xB9\xA3" "5", false, "--"},  // small hyphen-minus, not an ASCII sign
        {"\xC2\xA0" "5", false, "--"},      // no-break space is not ignored
        {"\f5", false, "--"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(ZRBizUtils::formatAmount(c.amount, c.plus, "--"), c.expected);
    }
    EXPECT_EQ(ZRBizUtils::formatAmount("x", false, "n/a"), "n/a");
}

TEST(ZRBizUtils, FormatChangeRate)
{
    // The sign follows the rate, not the rounded text: -0.00001 is -0.001 percent and prints
    // -0.00%, while both zeros take the plus.
    const struct { double rate; const char *expected; } cases[] = {
        {0.0123, "+1.23%"}, {-0.05, "-5.00%"}, {0.0, "+0.00%"}, {-0.0, "+0.00%"},
        {-0.00001, "-0.00%"}, {1.5, "+150.00%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(ZRBizUtils::formatChangeRate(c.rate), c.expected);
    }
}

TEST(ZRBizUtils, FormatLargeNumber)
{
    // The unit is chosen before rounding, so 999999 stays in K as 1000.00K. The lowest int64_t has
    // no positive counterpart, so plain negation would overflow.
    const struct { int64_t value; const char *expected; } cases[] = {
        {999, "999"},
        {-999, "-999"},
        {0, "0"},
        {1000, "1.00K"},
        {1500, "1.50K"},
        {-1234, "-1.23K"},
        {999999, "1000.00K"},
        {1000000, "1.00M"},
        {123456789, "123.46M"},
        {999999999, "1000.00M"},
        {12345678901, "12.35B"},
        {1234567890123, "1234.57B"},
        {std::numeric_limits<int64_t>::min(), "-9223372036.85B"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ZRBizUtils::formatLargeNumber(c.value), c.expected);
    }
}

TEST(ZRBizUtils, FormatPriceIgnoresTheUserLocale)
{
    // A locale with a decimal comma must not leak into the texts.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // 2.675 is stored slightly below its decimal value and gives 2.67; 2.5 is an exact tie and
    // goes to the even 2.
    const struct { double value; int decimals; const char *expected; } cases[] = {
        {2.675, 2, "2.67"}, {1.5, 3, "1.500"}, {2.5, 0, "2"}, {-0.004, 2, "-0.00"}, {1234567.891, 2, "1234567.89"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ZRBizUtils::formatPrice(c.value, c.decimals), c.expected);
    }
    // The locale belongs to the whole process, so later tests would inherit the changed one.
    std::setlocale(LC_ALL, "C");
}
