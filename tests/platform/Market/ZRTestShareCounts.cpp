/*
 * Looks a security's share count up in a fixed table by exact, case-sensitive code, and gives no
 * value, not zero, for a code the table lacks.
 */
#include "platform/Market/ZRTestShareCounts.h"

namespace {

// A plain pointer to a literal instead of a QString lets the whole table be constexpr.
struct ShareCount
{
    const char *code;
    qint64 shares;
};

// Counts are whole shares, not thousands or lots: 9'170'000'000 for hk00700 is 9.17 billion,
// beyond 32 bits, hence qint64. Codes carry their market prefix, and any dot (usBRK.A).
constexpr ShareCount kShareCounts[] = {
    // Hong Kong; the H shares of a company listed on the mainland too.
    {"hk00700", 9'170'000'000},  {"hk09988", 19'080'000'000}, {"hk00005", 17'360'000'000},
    {"hk02800", 5'300'000'000},  {"hk03690", 6'110'000'000},  {"hk01810", 25'970'000'000},
    {"hk02318", 7'448'000'000},  {"hk00388", 1'268'000'000},  {"hk00941", 20'580'000'000},
    {"hk01299", 10'560'000'000}, {"hk00883", 44'650'000'000}, {"hk02020", 2'800'000'000},
    {"hk09618", 2'860'000'000},  {"hk01024", 4'310'000'000},  {"hk01398", 86'790'000'000},
    {"hk01055", 5'190'000'000},  {"hk08083", 6'800'000'000},
    // New York; an ADR's depositary shares, Alphabet's and Meta's class A, Berkshire's A shares.
    {"usAAPL", 14'840'000'000}, {"usTSLA", 3'220'000'000}, {"usNVDA", 24'300'000'000},
    {"usMSFT", 7'430'000'000},  {"usAMZN", 10'690'000'000}, {"usGOOGL", 5'820'000'000},
    {"usMETA", 2'180'000'000},  {"usNFLX", 4'230'000'000},  {"usAMD", 1'620'000'000},
    {"usINTC", 4'770'000'000},  {"usBABA", 2'390'000'000},  {"usPDD", 1'420'000'000},
    {"usNIO", 2'090'000'000},   {"usCOIN", 257'000'000},    {"usQQQ", 640'000'000},
    {"usTME", 1'540'000'000},   {"usMINI", 150'000'000},    {"usBRK.A", 540'000},
    // The mainland's A shares, and Beijing.
    {"sh600000", 29'350'000'000}, {"sz000001", 19'410'000'000}, {"sh600519", 1'256'000'000},
    {"sz300750", 4'400'000'000},  {"sh601318", 10'760'000'000}, {"sz000858", 3'880'000'000},
    {"sh600036", 20'630'000'000}, {"sh601012", 7'580'000'000},  {"sh510300", 84'000'000'000},
    {"sz002594", 5'440'000'000},  {"sz000333", 7'060'000'000},  {"bj830799", 212'000'000},
    {"bj430047", 275'000'000},    {"bj832566", 136'000'000},
};

} // namespace

std::optional<qint64> ZRTestShareCounts::of(const QString &code)
{
    // The scan stops at the first match, so the order of rows doesn't matter as long as no code is
    // listed twice.
    for (const ShareCount &c : kShareCounts)
        if (code == QLatin1String(c.code))
            return c.shares;
    return std::nullopt;
}
