/*
 * Turns security codes and US market-status texts into numbers by walking small constant tables,
 * in which the first match wins; text without a match gives kZRMarketUnknown or 0.
 */
#include "ZRUIKit/Chart/ZRMarketPrefix.h"

#include <QLatin1StringView>

ZRMarketPrefix marketOfCode(const QString &code)
{
    const QString prefix = code.left(2).toLower();
    static constexpr struct
    {
        const char *prefix;
        ZRMarketPrefix market;
    } kPrefixes[] = {
        {"hk", kZRMarketHk}, {"us", kZRMarketUs}, {"sh", kZRMarketSh}, {"sz", kZRMarketSz}, {"bj", kZRMarketBj},
    };
    for (const auto &entry : kPrefixes)
        if (prefix == QLatin1StringView(entry.prefix))
            return entry.market;
    return kZRMarketUnknown;
}

int usSessionOfStatus(const QString &status)
{
    static constexpr struct
    {
        const char *word;
        int session;
    } kWords[] = {
        {"NIGHT", 3}, {"PRE", 1}, {"AFTER", 2}, {"OPEN", 4}, {"CLOSE", 7}, {"WEEKEND", 7}, {"HOLIDAY", 7},
    };
    // The word may stand anywhere in the text: "Pre-Open" holds two of them and gives 1, as PRE
    // comes first.
    for (const auto &entry : kWords)
        if (status.contains(QLatin1StringView(entry.word), Qt::CaseInsensitive))
            return entry.session;
    return 0;
}
