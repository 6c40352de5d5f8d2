/*
 * Table-driven checks of the helpers that turn JSON values into texts and integers, followed by
 * the small records built from JSON. Each table row is wrapped into an object under the key "v"
 * and passed to several readers at once, so the rows show side by side where the readers differ.
 * Missing keys are checked apart from the tables, with an empty object.
 */
#include "ZRBizData/Trade/Model/ZRCurrencyAmounts.h"
#include "ZRBizData/Trade/Model/ZRLocalizedText.h"
#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"
#include "ZRBizData/Trade/Model/ZRTradeStartDate.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// {"v": <json>} as the parser reads it off the wire.
QJsonObject wrap(const char *json)
{
    // The row is pasted in without quotes, so a row meant as a JSON string must carry its own
    // escaped quotes.
    return QJsonDocument::fromJson(QByteArray("{\"v\":") + json + "}").object();
}

// One JSON value with the three texts expected from it. For a number with a fraction, the plain
// text has six significant digits, the decimal text keeps the digits without an exponent, and the
// quantity text has at most five decimals.
struct TextCase
{
    const char *json;
    const char *text;
    const char *decimal;
    const char *quantity;
};

TEST(TradeJsonReader, TextDecimalAndQuantityRulesTable)
{
    // Take 12.3456789: the text is 12.3457, the decimal 12.3456789 and the quantity 12.34568.
    // Strings pass through untouched, blanks and commas included, while booleans, null, objects
    // and arrays give an empty text. A tiny negative quantity becomes "0", not "-0".
    const TextCase cases[] = {
        {"5", "5", "5", "5"},
        {"5.0", "5", "5", "5"},
        {"-3", "-3", "-3", "-3"},
        {"0.1", "0.1", "0.1", "0.1"},
        {"1234567.89", "1.23457e+06", "1234567.89", "1234567.89"},
        {"1234567.5", "1.23457e+06", "1234567.5", "1234567.5"},
        {"12.3456789", "12.3457", "12.3456789", "12.34568"},
        {"1.5e-07", "1.5e-07", "0.00000015", "0"},
        {"1e-7", "1e-07", "0.0000001", "0"},
        {"1e+21", "1e+21", "1000000000000000000000", "1000000000000000000000"},
        {"-2.5e-3", "-0.0025", "-0.0025", "-0.0025"},
        {"100", "100", "100", "100"},
        {"0.5", "0.5", "0.5", "0.5"},
        {"1.234567", "1.23457", "1.234567", "1.23457"},
        {"-0.000001", "-1e-06", "-0.000001", "0"},
        {"2.50000", "2.5", "2.5", "2.5"},
        {"0.000001", "1e-06", "0.000001", "0"},
        {"\"12.50\"", "12.50", "12.50", "12.50"},
        {"\" 1,234.50 \"", " 1,234.50 ", " 1,234.50 ", " 1,234.50 "},
        {"true", "", "", ""},
        {"null", "", "", ""},
        {"{}", "", "", ""},
        {"[1]", "", "", ""},
        // An id above 2^53 keeps every digit.
        {"9007199254740993", "9007199254740993", "9007199254740993", "9007199254740993"},
        {"-9223372036854775808", "-9223372036854775808", "-9223372036854775808", "-9223372036854775808"},
    };
    for (const TextCase &c : cases) {
        const QJsonObject o = wrap(c.json);
        EXPECT_EQ(zrJsonText(o, "v"), QString::fromUtf8(c.text)) << c.json;
        EXPECT_EQ(zrJsonDecimalText(o, "v"), QString::fromUtf8(c.decimal)) << c.json;
        EXPECT_EQ(zrJsonQuantityText(o, "v"), QString::fromUtf8(c.quantity)) << c.json;
    }
    const QJsonObject none;
    EXPECT_TRUE(zrJsonText(none, "v").isEmpty());
    EXPECT_TRUE(zrJsonDecimalText(none, "v").isEmpty());
    EXPECT_TRUE(zrJsonQuantityText(none, "v").isEmpty());
}

// The expected results when the caller's default is -1, so a -1 in a row means that the value was
// refused.
struct IntCase
{
    const char *json;
    qint32 int32;
    qint64 int64;
};

TEST(TradeJsonReader, IntegerRulesTable)
{
    // Numbers lose their fraction towards zero (-7.9 gives -7), but a text must be a whole
    // integer, so "4.2" gives the default. 2147483648 is one above the 32-bit maximum: the 32-bit
    // reader refuses it instead of wrapping, and the 64-bit reader takes it.
    const IntCase cases[] = {
        {"7.9", 7, 7},
        {"-7.9", -7, -7},
        {"\"42\"", 42, 42},
        {"\"4.2\"", -1, -1},
        {"\"12abc\"", -1, -1},
        {"true", -1, -1},
        {"null", -1, -1},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", -1, 2147483648LL},
        {"\"9007199254740993\"", -1, 9007199254740993LL},
        {"9007199254740993", -1, 9007199254740993LL},
        {"9223372036854775807", -1, 9223372036854775807LL},
        {"1e300", -1, -1},
        {"-1e300", -1, -1},
    };
    for (const IntCase &c : cases) {
        const QJsonObject o = wrap(c.json);
        EXPECT_EQ(zrJsonInt(o, "v", -1), c.int32) << c.json;
        EXPECT_EQ(zrJsonInt64(o, "v", -1), c.int64) << c.json;
        // This form takes the value itself instead of object and key, and has to agree with the
        // 32-bit column.
        EXPECT_EQ(zrJsonValueInt(o.value("v"), -1), c.int32) << c.json;
    }
    EXPECT_EQ(zrJsonInt(QJsonObject(), "v"), 0);
    EXPECT_EQ(zrJsonInt64(QJsonObject(), "v", 5), 5);
}

TEST(TradeJsonReader, ExponentExpansion)
{
    // The point moves seven places to the left and the gap is filled with zeros: 1.5 becomes
    // 0.00000015.
    EXPECT_EQ(zrExpandExponent("1.5e-07"), "0.00000015");
    EXPECT_EQ(zrExpandExponent("1e+21"), "1000000000000000000000");
    EXPECT_EQ(zrExpandExponent("-2.5e-3"), "-0.0025");
    // A capital E works too, and the point may land inside the digits: 1.2345 moved two places is
    // 123.45. In the next case it lands at the end and disappears.
    EXPECT_EQ(zrExpandExponent("1.2345E2"), "123.45");
    EXPECT_EQ(zrExpandExponent("1.5e1"), "15");
    EXPECT_EQ(zrExpandExponent("12.5"), "12.5");
}

TEST(TradeJsonReader, CurrencyAmountsAreMoney)
{
    const QJsonObject o = QJsonDocument::fromJson(R"({"HKD": 1234567.5, "USD": "0", "CNH": 1e-7, "AED": 12})").object();
    const ZRCurrencyAmounts a = zrReadCurrencyAmounts(o);
    // Amounts follow the decimal rule. The plain text rule would give 1.23457e+06 here and lose
    // digits.
    EXPECT_EQ(a.HKD, "1234567.5");
    EXPECT_EQ(a.USD, "0");
    EXPECT_EQ(a.CNH, "0.0000001");
    EXPECT_EQ(a.AED, "12");
    EXPECT_TRUE(a.EUR.empty());
    EXPECT_FALSE(a.isEmpty());
    EXPECT_TRUE(zrReadCurrencyAmounts(QJsonObject()).isEmpty());
    // An amount of "0" still counts as present: isEmpty() is about missing texts, not about a zero
    // balance.
    EXPECT_FALSE(zrReadCurrencyAmounts(QJsonDocument::fromJson(R"({"SGD": "0"})").object()).isEmpty());
}

TEST(TradeJsonReader, SmallRecords)
{
    const ZRLocalizedText t =
        zrReadLocalizedText(QJsonDocument::fromJson(R"({"en": "Cash", "zhCn": "现金", "zhTc": 5})").object());
    EXPECT_EQ(t.en, "Cash");
    EXPECT_EQ(t.zhCn, "现金");
    // A number in a text field is turned into its digits and not dropped.
    EXPECT_EQ(t.zhTc, "5");
    EXPECT_EQ(zrReadTradeStartDate(QJsonDocument::fromJson(R"({"startDate": "2019-03-01"})").object()).startDate,
              "2019-03-01");
    EXPECT_EQ(zrReadTradeStartDate(QJsonObject()).startDate, "");
}

} // namespace
