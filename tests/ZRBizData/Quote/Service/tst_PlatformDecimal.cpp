// The platform's decimal texts: what the reader takes, money in hundredths
// reading the same texts, and the writers.
#include "platform/Market/ZRTestDecimal.h"

#include <gtest/gtest.h>

#include <optional>

TEST(PlatformDecimal, ReadsPlainDecimalTextsAndRefusesTheRest)
{
    struct Case
    {
        const char *text;
        int places;
        // An empty optional marks a refused text, which keeps it apart from a text that reads as
        // zero.
        std::optional<qint64> scaled;
    };
    // Scaled values are the number times ten to the places, with surplus digits cut, not rounded:
    // "12.34567" at 3 places gives 12345, not 12346. The last two rows pin the upper limit, which
    // lies well inside qint64.
    const Case cases[] = {
        {"12", 3, 12000},       {"12.5", 3, 12500},  {" 12.345 ", 3, 12345}, {"12.34567", 3, 12345},
        {"12.", 2, 1200},       {".5", 2, 50},       {"0.05", 2, 5},         {"7", 0, 7},
        {"7.9", 0, 7},          {"", 2, std::nullopt}, {".", 2, std::nullopt}, {"-1", 2, std::nullopt},
        {"+1", 2, std::nullopt}, {"1.+5", 2, std::nullopt}, {"1.-5", 2, std::nullopt}, {"1.5x", 1, std::nullopt},
        {"1.2.3", 2, std::nullopt}, {"1e3", 2, std::nullopt}, {"1 000", 2, std::nullopt},
        {"1000000000000", 4, 10'000'000'000'000'000LL}, {"1000000000001", 4, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZRTestDecimal::parse(QString::fromLatin1(c.text), c.places), c.scaled);
    }
}

TEST(PlatformDecimal, MoneyReadsWhatTheReaderTakes)
{
    struct Case
    {
        const char *text;
        qint64 hundredths;
    };
    // Here a leading minus is accepted, though the reader refuses "-1", and unreadable text gives
    // 0 instead of an empty result. Cutting still applies: "12.345" gives 1234.
    for (const Case &c : {Case{".5", 50}, Case{"-.5", -50}, Case{"12.345", 1234}, Case{"-3.10", -310}, Case{"5.", 500},
                          Case{"abc", 0}, Case{"-", 0}, Case{"1.+5", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZRTestDecimal::hundredths(QJsonValue(QString::fromLatin1(c.text))), c.hundredths);
    }
    // A JSON number works as well as a string.
    EXPECT_EQ(ZRTestDecimal::hundredths(QJsonValue(12.5)), 1250);
}
