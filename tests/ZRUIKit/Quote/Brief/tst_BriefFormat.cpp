// Value formats of the brief card and their bad-input bounds.
#include "ZRBriefTestTexts.h"

#include "ZRUIKit/Quote/ZRQuoteBriefFormat.h"
#include "ZRUIKit/Quote/ZRQuoteBriefMetrics.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

using zrbrieftest::textOf;

namespace {

// Text that does not parse gives an empty object, so a typo in a case behaves like a missing key
// and can make a "--" expectation pass for the wrong reason.
QJsonObject formatObjectOf(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// One row of the value table: a JSON object, the key to read from it, the kind that selects the
// format, the market and the exact text expected.
struct FormatCase
{
    const char *object;
    const char *key;
    int kind;
    int market;
    QString expected;
};

// Runs formatBriefValue over good and bad input for each listed kind. Input that cannot be
// formatted must give "--", whether the value is missing, of the wrong type, not finite or out of
// range.
TEST(BriefFormat, ValueTable)
{
    // Kind 0 divides by ten to the power: 38500 with power 3 is 38.500. Kind 4 does so before
    // choosing the unit: 475000000000 becomes 475000000, shown as 4.75 of text 30080. Kind 6
    // divides by 100 first, so 12345678900 becomes 123456789 and reads 1.23. Kind 11 divides by
    // 1000 and rounds: 16789.5 gives 16.790, where cutting would give 16.789. 9007199254740993 is
    // 2^53 + 1, which a double cannot hold, so that row fails if the price passes through one.
    // Zero is a real value for chgVal but reads "--" for high.
    const FormatCase cases[] = {
        {R"({"price":38500,"power":3})", "price", 0, 1, QStringLiteral("38.500")},
        {R"({"price":50,"power":3})", "price", 0, 1, QStringLiteral("0.050")},
        {R"({"price":5678,"power":4})", "price", 0, 2, QStringLiteral("0.5678")},
        {R"({"price":1234,"power":2})", "price", 0, 2, QStringLiteral("12.340")},
        {R"({"price":1234,"power":2})", "price", 0, 3, QStringLiteral("12.340")},
        {R"({"price":123456,"power":5})", "price", 0, 0, QStringLiteral("1.23456")},
        {R"({"price":1234})", "price", 0, 1, QStringLiteral("--")},
        {R"({"price":1234,"power":0})", "price", 0, 1, QStringLiteral("--")},
        {R"({"price":1234,"power":-3})", "price", 0, 1, QStringLiteral("--")},
        {R"({"price":1234.9,"power":0.5})", "price", 0, 1, QStringLiteral("1234")},
        {R"({"price":1234,"power":25})", "price", 0, 1, QStringLiteral("--")},
        {R"({"price":1234,"power":1e300})", "price", 0, 1, QStringLiteral("--")},
        {R"({"price":1e300,"power":3})", "price", 0, 1, QStringLiteral("--")},
        {R"({"price":9007199254740993,"power":3})", "price", 0, 1, QStringLiteral("9007199254740.993")},
        {R"({"chgVal":0,"power":2})", "chgVal", 0, 2, QStringLiteral("0.000")},
        {R"({"high":0,"power":3})", "high", 0, 1, QStringLiteral("--")},
        {R"({"peTTM":1534})", "peTTM", 1, 1, QStringLiteral("15.34")},
        {R"({"raiseCnt":12})", "raiseCnt", 1, 1, QStringLiteral("12")},
        {R"({"eps":"12.5"})", "eps", 1, 1, QStringLiteral("12.50")},
        {R"({"eps":"abc"})", "eps", 1, 1, QStringLiteral("--")},
        {R"({"eps":"inf"})", "eps", 1, 1, QStringLiteral("--")},
        {R"({"eps":true})", "eps", 1, 1, QStringLiteral("--")},
        {R"({"eps":[1]})", "eps", 1, 1, QStringLiteral("--")},
        {R"({"tor":35})", "tor", 2, 1, QStringLiteral("0.35%")},
        {R"({"issueVol":12345})", "issueVol", 3, 1, QStringLiteral("1.23") + textOf(30133)},
        {R"({"issueVol":999})", "issueVol", 3, 1, QStringLiteral("999")},
        {R"({"turnover":475000000000,"power":3})", "turnover", 4, 1, QStringLiteral("4.75") + textOf(30080)},
        {R"({"turnover":4750})", "turnover", 4, 1, QStringLiteral("--")},
        {R"({"currency":"USD"})", "currency", 5, 2, QStringLiteral("USD")},
        {R"({"currency":""})", "currency", 5, 2, QStringLiteral("--")},
        {R"({"currency":7})", "currency", 5, 2, QStringLiteral("--")},
        {R"({"mktCap":12345678900})", "mktCap", 6, 1, QStringLiteral("1.23") + textOf(30080)},
        {R"({"premium":-25})", "premium", 8, 1, QStringLiteral("-0.25%")},
        {R"({"premium":25})", "premium", 8, 1, QStringLiteral("+0.25%")},
        {R"({"minTradeUnit":100})", "minTradeUnit", 9, 1, QStringLiteral("100") + textOf(31069)},
        {R"({"eps":16789.5})", "eps", 11, 1, QStringLiteral("16.790")},
        {R"({"eps":-16789.5})", "eps", 11, 1, QStringLiteral("-16.790")},
        {R"({"eps":1e300})", "eps", 11, 1, QStringLiteral("--")},
        {R"({"eps":1})", "eps", 12, 1, QStringLiteral("--")},
    };
    for (const FormatCase &c : cases) {
        // All rows share one EXPECT, so the trace is what identifies the failing object and kind.
        SCOPED_TRACE(std::string(c.object) + " kind " + std::to_string(c.kind));
        const ZRQuoteBriefMetricDef def{c.key, 0, c.kind};
        EXPECT_EQ(formatBriefValue(formatObjectOf(c.object), def, c.market).toStdString(), c.expected.toStdString());
    }
}

// The last two arguments are the kind and the market, as in the value table. Zero gets no sign,
// and a value without a power stays "--" rather than becoming "+--".
TEST(BriefFormat, SignedChangeHasPlusOnlyAboveZeroWithAText)
{
    EXPECT_EQ(signedChangeText(formatObjectOf(R"({"chgVal":500,"power":3})"), "chgVal", 0, 1), "+0.500");
    EXPECT_EQ(signedChangeText(formatObjectOf(R"({"chgVal":-500,"power":3})"), "chgVal", 0, 1), "-0.500");
    EXPECT_EQ(signedChangeText(formatObjectOf(R"({"chgVal":0,"power":2})"), "chgVal", 0, 2), "0.000");
    EXPECT_EQ(signedChangeText(formatObjectOf(R"({"chgVal":500})"), "chgVal", 0, 1), "--");
    EXPECT_EQ(signedChangeText(formatObjectOf(R"({"chgPct":132})"), "chgPct", 2, 1), "+1.32%");
}

// formatScaledInteger takes a value and its number of decimals; formatPowerPrice takes a value,
// its power and the decimals to show.
TEST(BriefFormat, ScaledIntegersAndBounds)
{
    EXPECT_EQ(formatScaledInteger(1234, 3), "1.234");
    EXPECT_EQ(formatScaledInteger(5, 3), "0.005");
    EXPECT_EQ(formatScaledInteger(-1234, 3), "-1.234");
    EXPECT_EQ(formatScaledInteger(1234, 0), "1234");
    // The magnitude of the smallest qint64 is one more than the largest, so negating it as a
    // qint64 would overflow. Its digits must still come out whole.
    EXPECT_EQ(formatScaledInteger(std::numeric_limits<qint64>::min(), 18), "-9.223372036854775808");
    EXPECT_EQ(formatScaledInteger(1, 19), "--");
    EXPECT_EQ(formatPowerPrice(38500, 3, 3), "38.500");
    EXPECT_EQ(formatPowerPrice(38567, 3, 2), "38.56"); // cut toward zero
    EXPECT_EQ(formatPowerPrice(-38567, 3, 2), "-38.56");
    // Going from one decimal to three multiplies by 100: 385 becomes 38500 and prints as 38.500.
    // Going to none cuts 38.5 to 38.
    EXPECT_EQ(formatPowerPrice(385, 1, 3), "38.500");
    EXPECT_EQ(formatPowerPrice(385, 1, 0), "38");
    // More than nine places apart: the value keeps its own power.
    EXPECT_EQ(formatPowerPrice(5, 12, 2), "0.000000000005");
    // A multiplication beyond 64 bits keeps the value's own power.
    EXPECT_EQ(formatPowerPrice(std::numeric_limits<qint64>::max(), 0, 3), "9223372036854775807");
    EXPECT_EQ(formatPowerPrice(1, 40, 3), "--");
    EXPECT_EQ(formatBigNumber(123456789.0), "1.23" + textOf(30080));
    EXPECT_EQ(formatBigNumber(-12345.0), "-1.23" + textOf(30133));
    EXPECT_EQ(formatBigNumber(std::numeric_limits<double>::infinity()), "--");
    // 9999 is below the first unit step of 10000, so it has neither unit nor decimals.
    EXPECT_EQ(formatBigNumberText(9999.0), "9999");
}

TEST(BriefFormat, NumbersFromJson)
{
    // Numeric text is accepted like a number. "1e999" is beyond the range of a double, so it must
    // be refused like plain text, null, an object or a missing key.
    const QJsonObject object = formatObjectOf(R"({"a":1.5,"b":"2.5","c":"x","d":null,"e":"1e999","f":{}})");
    EXPECT_EQ(jsonNumber(object, "a"), 1.5);
    EXPECT_EQ(jsonNumber(object, "b"), 2.5);
    for (const char *key : {"c", "d", "e", "f", "missing"})
        EXPECT_FALSE(jsonNumber(object, key).has_value()) << key;
    EXPECT_TRUE(isRatioKey("pb"));
    EXPECT_FALSE(isRatioKey("eps"));
    // The placeholder "--" counts as empty here, but a null QString does not.
    EXPECT_TRUE(isEmptyBriefText(QStringLiteral("--")));
    EXPECT_FALSE(isEmptyBriefText(QString()));
}

// The last two fields of a definition decide the trend: the flag asks for a comparison with
// pClose, the number is a fixed trend. open is 38200 against 38500, so it gives 2; low gives its
// fixed 2. avg has neither and stays 0, although its value is far below pClose.
TEST(BriefFormat, MetricTrendByDefinition)
{
    const QJsonObject quote = formatObjectOf(R"({"power":3,"high":0,"low":38000,"open":38200,"pClose":38500,"avg":1})");
    const ZRQuoteBriefMetricDef high{"high", 31000, 0, false, 1};
    const ZRQuoteBriefMetricDef low{"low", 31001, 0, false, 2};
    const ZRQuoteBriefMetricDef open{"open", 31002, 0, true, 0};
    const ZRQuoteBriefMetricDef avg{"avg", 31019, 0, false, 0};
    EXPECT_EQ(metricTrend(quote, high), 0); // "--" has no colour
    EXPECT_EQ(metricTrend(quote, low), 2);
    EXPECT_EQ(metricTrend(quote, open), 2);
    EXPECT_EQ(metricTrend(quote, avg), 0);
    // Without pClose there is nothing to compare with, so the same definition gives 0.
    EXPECT_EQ(metricTrend(formatObjectOf(R"({"power":3,"open":38200})"), open), 0);
}

} // namespace
