// Reading kinds, list readers and field-line helpers shared by every model.
#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Pins the JSON readers and the display-line helpers with tiny inputs and exact expected results.
// Most reader tests push a scalar through parseValue into one function, often in a table loop that
// prints the failing input. Point stands in for a model, so the list and object readers can be
// checked through its fromJson. The FieldLine tests use no JSON and compare only rendered strings.
QJsonValue parseValue(const char *json)
{
    // Wrapping in an array lets a bare scalar go through the real parser.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + json + "]");
    // Text that fails to parse leaves an empty array, and at(0) then yields Undefined, so a typo
    // in a table row reads as a missing value.
    return doc.array().at(0);
}

struct Point {
    qint64 x = 0;
    QString tag;
    // Fills Point by position, so x must stay declared before tag.
    static Point fromJson(const QJsonObject &o) { return {zrReadWhole(o, "x"), zrReadText(o, "tag")}; }
};

} // namespace

// The fraction is dropped, so -2.7 gives -2 and not -3. Numbers past the qint64 range stick at its
// ends, and a non-number gives 0, even the text "12".
TEST(JsonReader, WholeTruncatesTowardZero)
{
    const struct { const char *json; qint64 expected; } cases[] = {
        {"123.9", 123}, {"-2.7", -2}, {"0", 0}, {"42", 42}, {"\"12\"", 0}, {"true", 0},
        {"null", 0}, {"[1]", 0}, {"{}", 0}, {"1e300", std::numeric_limits<qint64>::max()},
        {"-1e300", std::numeric_limits<qint64>::min()},
        // Integers stay exact beyond 2^53 (ids); with a fraction they pass through a double.
        {"9007199254740993", 9007199254740993}, {"9007199254740993.0", 9007199254740992},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrJsonWhole(parseValue(c.json)), c.expected) << c.json;
    // No JSON text can spell Undefined, which is what looking up an absent key returns, so it is
    // built by hand.
    EXPECT_EQ(zrJsonWhole(QJsonValue(QJsonValue::Undefined)), 0);
}

TEST(JsonReader, Whole32KeepsLowBits)
{
    // 4294967297 is 2^32 + 1, so the low 32 bits leave 1; clamping would give 2147483647.
    EXPECT_EQ(zrJsonWhole32(parseValue("4294967297")), 1);
    EXPECT_EQ(zrJsonWhole32(parseValue("-3.9")), -3);
    EXPECT_EQ(zrJsonWhole32(parseValue("\"5\"")), 0);
}

// Unlike zrJsonWhole, this reader neither truncates nor clamps: 2.5 and 2147483648, one past the
// qint32 maximum, both fall back to the default. 12.0 passes because its value is whole.
TEST(JsonReader, IntegerRefusesFractionsAndOutOfRange)
{
    const struct { const char *json; qint32 expected; } cases[] = {
        {"12", 12}, {"12.0", 12}, {"2.5", 0}, {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL}, {"2147483648", 0}, {"-2147483649", 0},
        {"\"12\"", 0}, {"true", 0}, {"null", 0}, {"1e300", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrJsonInteger(parseValue(c.json)), c.expected) << c.json;
    // The second argument replaces 0 as the fallback for absent and refused values alike.
    EXPECT_EQ(zrJsonInteger(QJsonValue(QJsonValue::Undefined), -1), -1);
    EXPECT_EQ(zrJsonInteger(parseValue("2.5"), -1), -1);
    EXPECT_EQ(zrJsonInteger(parseValue("7"), -1), 7);
}

TEST(JsonReader, DoubleHundredthTextAndFlag)
{
    EXPECT_DOUBLE_EQ(zrJsonDouble(parseValue("0.35")), 0.35);
    EXPECT_DOUBLE_EQ(zrJsonDouble(parseValue("\"0.35\"")), 0.0);
    // The number counts hundredths, so 123 becomes 1.23.
    EXPECT_DOUBLE_EQ(zrJsonHundredth(parseValue("123")), 1.23);
    EXPECT_DOUBLE_EQ(zrJsonHundredth(parseValue("-250")), -2.5);
    EXPECT_DOUBLE_EQ(zrJsonHundredth(parseValue("false")), 0.0);
    EXPECT_EQ(zrJsonText(parseValue("\" a b \"")), QStringLiteral(" a b "));
    EXPECT_EQ(zrJsonText(parseValue("5")), QString());
    EXPECT_TRUE(zrJsonFlag(parseValue("true")));
    EXPECT_FALSE(zrJsonFlag(parseValue("false")));
    // Only a JSON boolean can set a flag; 1 and "true" both read as false.
    EXPECT_FALSE(zrJsonFlag(parseValue("1")));
    EXPECT_FALSE(zrJsonFlag(parseValue("\"true\"")));
}

// Text is accepted too, with spaces around it, but the rest must be one integer in range: "12.9"
// gives 0 while the bare number 12.9 gives 12. Text past the qint64 maximum gives 0 instead of
// clamping.
TEST(JsonReader, LenientInteger)
{
    const struct { const char *json; qint64 expected; } cases[] = {
        {"\" 42 \"", 42}, {"\"4a2\"", 0}, {"\"12.9\"", 0}, {"true", 0}, {"12.9", 12},
        {"\"-7\"", -7}, {"\"9223372036854775807\"", std::numeric_limits<qint64>::max()},
        {"\"9223372036854775808\"", 0}, {"null", 0}, {"{}", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrJsonToInt64(parseValue(c.json)), c.expected) << c.json;
}

TEST(JsonReader, ListKeepsEveryElement)
{
    const QJsonArray array = QJsonDocument::fromJson(R"([{"x":1,"tag":"a"},7,{"x":3.6}])").array();
    const QList<Point> list = zrListFromJson(array, &Point::fromJson);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].x, 1);
    EXPECT_EQ(list[0].tag, QStringLiteral("a"));
    // The 7 is no object but keeps its slot as a default Point, so list positions match array
    // positions.
    EXPECT_EQ(list[1].x, 0);
    EXPECT_TRUE(list[1].tag.isEmpty());
    EXPECT_EQ(list[2].x, 3);

    const QJsonObject holder = QJsonDocument::fromJson(R"({"l":[{"x":2}],"n":5})").object();
    EXPECT_EQ(zrReadList<Point>(holder, "l").size(), 1);
    EXPECT_TRUE(zrReadList<Point>(holder, "n").isEmpty());
    EXPECT_TRUE(zrReadList<Point>(holder, "absent").isEmpty());
}

TEST(JsonReader, ListHashAndObjects)
{
    const QJsonObject o =
        QJsonDocument::fromJson(R"({"a":[{"x":1},{"x":2}],"b":4,"c":[]})").object();
    const auto hash = zrListHashFromJson(o, &Point::fromJson);
    ASSERT_EQ(hash.size(), 3);
    EXPECT_EQ(hash.value(QStringLiteral("a")).size(), 2);
    // A key whose value is not an array stays in the hash with an empty list.
    EXPECT_TRUE(hash.value(QStringLiteral("b")).isEmpty());
    EXPECT_TRUE(hash.contains(QStringLiteral("c")));

    const QJsonObject holder = QJsonDocument::fromJson(R"({"p":{"x":9},"q":"no"})").object();
    EXPECT_EQ(zrReadObject<Point>(holder, "p").x, 9);
    EXPECT_EQ(zrReadObject<Point>(holder, "q").x, 0);
    EXPECT_EQ(zrReadObject<Point>(holder, "absent").x, 0);

    // What counts is whether the key exists, not its type: "absent" leaves kept alone, while the
    // text under "q" replaces it with a default Point and so clears tag too.
    Point kept{5, QStringLiteral("kept")};
    zrReadObjectIfPresent(holder, "absent", kept);
    EXPECT_EQ(kept.x, 5);
    zrReadObjectIfPresent(holder, "q", kept);
    EXPECT_EQ(kept.x, 0);
    EXPECT_TRUE(kept.tag.isEmpty());
}

// The power is the number of decimals, with zeros padded in as needed: 5 with power 3 gives 0.005.
// Zero and negative powers print the plain integer. The qint64 minimum is in the table because its
// magnitude does not fit in a qint64.
TEST(FieldLine, FormatScaled)
{
    const struct { qint64 value; int power; const char *expected; } cases[] = {
        {12345, 3, "12.345"}, {5, 3, "0.005"}, {-5, 2, "-0.05"}, {0, 2, "0.00"}, {7, 0, "7"},
        {-7, -2, "-7"}, {100, 2, "1.00"}, {-12345, 2, "-123.45"},
        {std::numeric_limits<qint64>::min(), 2, "-92233720368547758.08"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrFormatScaled(c.value, c.power), QString::fromLatin1(c.expected))
            << c.value << " " << c.power;
    // The padding is capped: 66 characters hold "0." and 64 decimals.
    EXPECT_EQ(zrFormatScaled(1, std::numeric_limits<int>::max()).size(), 66);
}

TEST(FieldLine, Lines)
{
    EXPECT_EQ(zrFieldLineBool("flag", true), QStringLiteral("  flag: true"));
    EXPECT_EQ(zrFieldLineBool("flag", false), QStringLiteral("  flag: false"));
    // The double nearest to 1.005 lies just below it, so two decimals give 1.00.
    EXPECT_EQ(zrFieldLineDouble("ratio", 1.005, 2), QStringLiteral("  ratio: 1.00"));
    EXPECT_EQ(zrFieldLineDouble("ratio", 0.05, 4), QStringLiteral("  ratio: 0.0500"));
    EXPECT_EQ(zrFieldLineInt("n", -42), QStringLiteral("  n: -42"));
    EXPECT_EQ(zrFieldLineScaled("p", 12345, 3), QStringLiteral("  p: 12.345"));
    EXPECT_EQ(zrFieldLineText("t", QString()), QStringLiteral("  t: (空)"));
    // The value must come out literally; chained QString::arg calls could take its %1 for a
    // placeholder.
    EXPECT_EQ(zrFieldLineText("标签", QStringLiteral("%1")), QStringLiteral("  标签: %1"));
    EXPECT_EQ(zrFieldLinePercent("pct", 1.23), QStringLiteral("  pct: 1.23%"));
}
