/*
 * Tables of inputs and expected results for two lookups: the market of a security code, and the US
 * trading session of a status text.
 */
#include "ZRUIKit/Chart/ZRMarketPrefix.h"

#include <gtest/gtest.h>

TEST(ChartMarketHelpers, NamesTheMarketOfACode)
{
    // The first two letters decide, in either case, and the rest is not checked. Nothing is
    // trimmed, so a leading space makes a code unknown.
    const struct
    {
        const char *code;
        ZRMarketPrefix market;
    } cases[] = {
        {"", kZRMarketUnknown},      {"h", kZRMarketUnknown},   {"hk00700", kZRMarketHk}, {"HK00700", kZRMarketHk},
        {"hkanything", kZRMarketHk}, {"us", kZRMarketUs},       {"usAAPL", kZRMarketUs},  {"Us.TSLA", kZRMarketUs},
        {"sh600000", kZRMarketSh},   {"SZ000001", kZRMarketSz}, {"bj830799", kZRMarketBj}, {"jp7203", kZRMarketUnknown},
        {"00700", kZRMarketUnknown}, {" hk00700", kZRMarketUnknown},
    };
    for (const auto &c : cases)
        EXPECT_EQ(marketOfCode(QString::fromLatin1(c.code)), c.market) << c.code;
}

TEST(ChartMarketHelpers, NamesTheSessionOfAUsStatus)
{
    // Case does not matter and 0 means no session. AFTER_CLOSE is 2, not the 7 of a closed market.
    const struct
    {
        const char *status;
        int session;
    } cases[] = {
        {"US_PRE_OPEN", 1},         {"US_NIGHT_OPEN", 3},   {"US_AFTER_CLOSE", 2}, {"us_closed", 7},
        {"US_TRADING_OPEN", 4},     {"US_WEEKEND", 7},      {"US_HOLIDAY", 7},     {"TRADING", 0},
        {"", 0},                    {"premarket", 1},       {"Night", 3},          {"AFTERHOURS_OPEN", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(usSessionOfStatus(QString::fromLatin1(c.status)), c.session) << c.status;
}
