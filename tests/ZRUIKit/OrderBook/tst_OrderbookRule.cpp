/*
 * Checks the plain rules behind the order book panel against tables of input and expected result:
 * which markets and permissions show the book and with how many gears, how a price becomes text,
 * and how volumes are shortened. No widget or service takes part, so each table row stands alone.
 */
#include "ZRUIKit/OrderBook/ZROrderbookRule.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(OrderbookRule, DisplayRuleTable)
{
    // For market 2 the session decides the depth: permission 5 gives 10 gears in session 3 but 1
    // in session 4. Class 3 hides the book even for a permission that shows it with class 1, and a
    // hidden book has 0 gears.
    const struct
    {
        int market;
        int permission;
        int session;
        int securityClass;
        bool visible;
        int gears;
    } cases[] = {
        {1, 12, 0, 1, true, 1},  {1, 13, 0, 0, true, 1},  {1, 2, 0, 1, true, 10}, {1, 3, 0, 0, true, 10},
        {1, 5, 0, 1, false, 0},  {1, 1, 0, 1, false, 0},  {1, 2, 0, 3, false, 0}, {2, 5, 4, 1, true, 1},
        {2, 5, 3, 1, true, 10},  {2, 8, 3, 0, true, 10},  {2, 8, 1, 0, true, 1},  {2, 4, 3, 1, false, 0},
        {2, 2, 3, 1, false, 0},  {2, 8, 3, 3, false, 0},  {3, 7, 0, 1, true, 5},  {4, 7, 3, 1, true, 5},
        {5, 7, 4, 1, true, 5},   {3, 2, 0, 1, false, 0},  {0, 2, 0, 1, false, 0}, {1, 0, 0, 1, false, 0},
        {3, 6, 0, 1, false, 0},  {9, 7, 0, 1, false, 0},
    };
    for (const auto &c : cases) {
        const ZROrderbookDisplay display = orderbookDisplayRule(c.market, c.permission, c.session, uint8_t(c.securityClass));
        EXPECT_EQ(display, (ZROrderbookDisplay{c.visible, c.gears}))
            << "market " << c.market << " permission " << c.permission << " session " << c.session << " class "
            << c.securityClass;
    }
}

TEST(OrderbookRule, PriceTextsAreTruncated)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Digits are cut, not rounded: 12.3456 reads 12.345. The double nearest to 1.005 lies just
    // below it, so a bare cut would give 1.004. Below 1 the US market gets four decimals: 0.12345
    // reads 0.1234 there and 0.123 in Hong Kong.
    const struct
    {
        double price;
        ZRMarketPrefix market;
        const char *text;
    } cases[] = {
        {12.3456, kZRMarketHk, "12.345"}, {12.345, kZRMarketHk, "12.345"}, {1.005, kZRMarketUs, "1.005"},
        {0.12345, kZRMarketUs, "0.1234"}, {0.12345, kZRMarketHk, "0.123"}, {1.0, kZRMarketUs, "1.000"},
        {0.0, kZRMarketUs, "0.000"},      {-0.0, kZRMarketHk, "0.000"},    {0.00001, kZRMarketUs, "0.0000"},
        {12345, kZRMarketSh, "12345.000"}, {-1.5, kZRMarketHk, "--"},      {nan, kZRMarketHk, "--"},
        {inf, kZRMarketUs, "--"},         {1e300, kZRMarketHk, "--"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(orderbookPriceText(c.price, c.market), QString::fromLatin1(c.text)) << c.price;
}

TEST(OrderbookRule, VolumeTexts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double volume;
        int orders;
        const char *text;
    } cases[] = {
        {1234567, 12, "1.2M(12)"}, {1500, 3, "1.5K(3)"}, {999, 1, "999(1)"}, {1000, 0, "1.0K(0)"},
        {0, 0, "0(0)"},            {-5, 1, "--"},        {nan, 1, "--"},     {1e300, 1, "--"},
        {10, -1, "--"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatOrderbookVolume(c.volume, c.orders), QString::fromLatin1(c.text)) << c.volume;
    // The US text has no K or M and no order count; it keeps six significant digits, so 1234567
    // reads 1.23457e+06.
    EXPECT_EQ(orderbookUsVolumeText(1234567), QStringLiteral("1.23457e+06"));
    EXPECT_EQ(orderbookUsVolumeText(300), QStringLiteral("300"));
    EXPECT_EQ(orderbookUsVolumeText(nan), QStringLiteral("--"));
}
