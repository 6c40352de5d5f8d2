// The quote-status push check of the time-share section next to the data
// controllers' series check: codes in any case and the single "code" here,
// exact codes and "no codes means all" there.
#include "ZRUIKit/Chart/ZRChartPushMatch.h"
#include "ZRUIKit/Quote/ZRQuoteBriefHelpers.h"

#include <gtest/gtest.h>

TEST(QuotePushMatchTest, QuoteTopicsAndBothMatchersAsOneTable)
{
    // The market prefix is read without regard to case: "USaapl" gets the same three topics as
    // "usAAPL". "hk00700" and the one-letter "u", too short to hold a prefix, get "qt" alone.
    EXPECT_EQ(quoteTopicsForCode(QStringLiteral("usAAPL")), (QStringList{"qt", "pqt", "qt_nt"}));
    EXPECT_EQ(quoteTopicsForCode(QStringLiteral("USaapl")), (QStringList{"qt", "pqt", "qt_nt"}));
    EXPECT_EQ(quoteTopicsForCode(QStringLiteral("hk00700")), QStringList{"qt"});
    EXPECT_EQ(quoteTopicsForCode(QStringLiteral("u")), QStringList{"qt"});

    struct Case
    {
        const char *what;
        QByteArray exdata;
        const char *code;
        // The two columns differ where the rules differ. {"topic":"qt"} names no code, so the
        // quote check has nothing to compare and fails, while the series check takes it as meant
        // for every series. When "codes" is a plain string, the quote check still matches through
        // "code" and the series check refuses.
        bool quoteMatch;
        bool seriesMatch;
    } const cases[] = {
        {"ob then qt in other case", R"([{"topic":"ob","codes":["usAAPL"]},{"topic":"qt","codes":["USAAPL"]}])", "usAAPL",
         true, false},
        {"pqt exact", R"({"topic":"pqt","codes":["usAAPL"],"eventSrc":1})", "usAAPL", true, true},
        {"empty codes with a code", R"({"topic":"qt","codes":[],"code":"usaapl"})", "usAAPL", true, true},
        {"no codes, no code", R"({"topic":"qt"})", "usAAPL", false, true},
        {"another code", R"({"topic":"qt","codes":["usTSLA"]})", "usAAPL", false, false},
        {"topic in other case", R"({"topic":"QT","codes":["usAAPL"]})", "usAAPL", false, false},
        {"invalid JSON", R"({"topic":"qt","codes":["usAAPL"])", "usAAPL", false, false},
        {"empty payload", "", "usAAPL", false, false},
        {"empty code", R"({"topic":"qt","codes":[""]})", "", false, false},
        {"codes of another type", R"({"topic":"qt","codes":"usAAPL","code":"usAAPL"})", "usAAPL", true, false},
    };
    for (const Case &c : cases) {
        const QString code = QString::fromUtf8(c.code);
        // The topics come from a fixed US code in each row, so the row with the empty code fails
        // on its code and not on its topic.
        EXPECT_EQ(pushEventMatches(c.exdata, code, quoteTopicsForCode(QStringLiteral("usAAPL"))), c.quoteMatch)
            << c.what;
        EXPECT_EQ(zrPushNamesSeries(c.exdata, quoteTopicsForCode(QStringLiteral("usAAPL")), code), c.seriesMatch)
            << c.what;
    }
    // An empty topic list matches nothing, even when the code fits.
    EXPECT_FALSE(pushEventMatches(R"({"topic":"qt","codes":["usAAPL"]})", QStringLiteral("usAAPL"), {}));
}
