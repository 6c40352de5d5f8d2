/*
 * Pins down the number, date and width helpers of the trade list with tables of inputs and
 * expected results. The number tables run once in the C locale and once in a decimal-comma one,
 * with NumericLocaleScope switching LC_NUMERIC for each pass, since neither texts nor values may
 * depend on it. The other tests cover values a double cannot hold, the small text helpers, the
 * fallback for dates and the sharing out of spare width. Unreadable numbers and dates are expected
 * as "--", and as 0 where a double is wanted.
 */
#include "ZRUIKit/List/ZRTradeListLayout.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <cstdlib>
#include <string>

namespace {

// Sets LC_NUMERIC for a scope, as a user's environment does through the
// application object, and puts the previous one back.
class NumericLocaleScope
{
public:
    // setlocale with a null name only asks for the current setting. The answer is copied into a
    // string because a later setlocale call may overwrite the buffer it points to.
    explicit NumericLocaleScope(const char *name)
        : m_previous(std::setlocale(LC_NUMERIC, nullptr))
        , m_ok(std::setlocale(LC_NUMERIC, name) != nullptr)
    {
    }
    ~NumericLocaleScope() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    // False when the locale is not installed. setlocale then leaves the old one in force, and the
    // pass would test that one again unnoticed.
    bool ok() const { return m_ok; }

private:
    // Has to stay declared before m_ok: members are initialised in this order, and the old name
    // must be read before the new one is set.
    std::string m_previous;
    bool m_ok;
};

// Picks the function under test in formatted(); "plus" and "decimals" of a case are passed on for
// Number only.
enum class Format { Number, Quantity, Signed };

struct NumberCase
{
    Format format;
    const char *value;
    bool plus;
    // A count of places to cut or pad to. With -1 the cases show two to five places: 1234.5 gives
    // 1,234.50 and 1234567.123456 gives 1,234,567.12345.
    int decimals;
    const char *expected;
};

// Cut, never rounded; grouped; a sign only before what shows as non-zero.
const NumberCase kNumberCases[] = {
    {Format::Number, "1234.5", false, 2, "1,234.50"},
    {Format::Number, "1234.567", true, 2, "+1,234.56"},
    {Format::Number, "-0.004", true, 2, "0.00"},
    {Format::Number, "-0.005", false, 2, "0.00"},
    {Format::Number, "-1234.567", true, 1, "-1,234.5"},
    {Format::Number, "abc", false, 2, "--"},
    {Format::Number, "", false, 2, "--"},
    {Format::Number, " 1,000 ", false, 0, "1,000"},
    {Format::Number, "12.", false, 1, "12.0"},
    {Format::Number, ".5", false, 2, "0.50"},
    {Format::Number, "0001234", false, 0, "1,234"},
    {Format::Number, "1e5", false, 2, "--"},
    {Format::Number, "--5", false, 2, "--"},
    {Format::Number, "1.2.3", false, 2, "--"},
    {Format::Number, "+", false, 2, "--"},
    {Format::Number, ".", false, 2, "--"},
    {Format::Number, "1234567.123456", false, -1, "1,234,567.12345"},
    {Format::Number, "1234.5", true, -1, "+1,234.50"},
    {Format::Number, "--", false, -1, "--"},
    {Format::Number, "12345678901234567890123.5", false, 1, "12,345,678,901,234,567,890,123.5"},
    {Format::Quantity, "1234567.123456", false, 0, "1,234,567.12345"},
    {Format::Quantity, "-0", false, 0, "0"},
    {Format::Quantity, "-0.000001", false, 0, "0"},
    {Format::Quantity, "-000.5", false, 0, "-0.5"},
    {Format::Quantity, "100.000000", false, 0, "100"},
    {Format::Quantity, "+7", false, 0, "7"},
    {Format::Quantity, "0.0000001", false, 0, "0"},
    {Format::Quantity, "x1", false, 0, "--"},
    // Percentages read to two places whatever places they came with.
    {Format::Signed, "0.000001", false, 0, "0.00%"},
    {Format::Signed, "-3", false, 0, "-3.00%"},
    {Format::Signed, "1234.5", false, 0, "+1,234.50%"},
    {Format::Signed, "22.2999", false, 0, "+22.29%"},
    {Format::Signed, "-0.004", false, 0, "0.00%"},
    {Format::Signed, "-0", false, 0, "0.00%"},
    {Format::Signed, "n/a", false, 0, "--"},
};

std::string formatted(const NumberCase &c)
{
    switch (c.format) {
    case Format::Number:
        return ZRTradeListSupport::formatNumber(c.value, c.plus, c.decimals);
    case Format::Quantity:
        return ZRTradeListSupport::formatQuantity(c.value);
    case Format::Signed:
        return ZRTradeListSupport::formatSignedNumber(c.value);
    }
    // Reached by no listed format. No case expects an empty text, so a new enumerator without a
    // branch would fail its cases.
    return {};
}

struct DoubleCase
{
    const char *raw;
    bool ok;
    double value;
};

const DoubleCase kDoubleCases[] = {
    {"1e5", false, 0},
    {"--5", false, 0},
    {"+.5", true, 0.5},
    {"-12.25", true, -12.25},
    {" 1,234.5 ", true, 1234.5},
    {"12.", true, 12},
    {"inf", false, 0},
    {"0x10", false, 0},
    {"", false, 0},
};

} // namespace

// The application object has already taken LC_NUMERIC from the environment;
// a decimal-comma locale set after it must change no text and no value.
TEST(TradeListNumbers, TextsAndValuesAlikeInTheCAndADecimalCommaLocale)
{
    for (const char *locale : {"C", "de_DE.UTF-8"}) {
        const NumericLocaleScope scope(locale);
        ASSERT_TRUE(scope.ok()) << locale << " is not installed; the test command generates it (package locales)";
        if (std::string(locale) != "C") {
            // Under the C locale strtod stops at the comma and returns 1, so 1.5 proves that the
            // switch took effect.
            ASSERT_EQ(std::strtod("1,5", nullptr), 1.5) << "the decimal comma is in force";
        }
        for (const NumberCase &c : kNumberCases)
            EXPECT_EQ(formatted(c), c.expected) << locale << ": " << c.value << " decimals " << c.decimals;
        for (const DoubleCase &c : kDoubleCases) {
            // Starts as the opposite of what is expected, so a call that leaves the flag alone
            // fails.
            bool ok = !c.ok;
            EXPECT_EQ(ZRTradeListSupport::toDouble(c.raw, &ok), c.value) << locale << ": " << c.raw;
            EXPECT_EQ(ok, c.ok) << locale << ": " << c.raw;
        }
        // Compared as text, "1,000" would sort before "999.5"; the result 1 shows that values are
        // compared.
        EXPECT_EQ(ZRTradeListSupport::compareNumbers("1,000", "999.5"), 1) << locale;
    }
}

TEST(TradeListNumbers, OutOfRangeValuesFailAndSortAsZero)
{
    // 1 with 400 zeros is beyond the largest double, about 1.8e308, and the tiny value of 1e-401
    // is below the smallest. Underflow has to be reported as a failure too, not passed off as a
    // genuine zero.
    const std::string huge = "1" + std::string(400, '0');
    const std::string tiny = "0." + std::string(400, '0') + "1";
    for (const std::string &raw : {huge, tiny, "-" + huge}) {
        bool ok = true;
        EXPECT_EQ(ZRTradeListSupport::toDouble(raw, &ok), 0.0);
        EXPECT_FALSE(ok);
    }
    // A value that cannot be read counts as 0, so the huge number equals "0" and "abc" sorts above
    // "-1".
    EXPECT_EQ(ZRTradeListSupport::compareNumbers(huge, "0"), 0);
    EXPECT_EQ(ZRTradeListSupport::compareNumbers("abc", "-1"), 1);
    EXPECT_EQ(ZRTradeListSupport::compareNumbers("-2", "-1"), -1);
    EXPECT_EQ(ZRTradeListSupport::formatNumber(huge, false, 0).size(), huge.size() + 133) << "grouped, not lost";
}

TEST(TradeListNumbers, PiecesOfTheDecimalToolkit)
{
    bool negative = false;
    std::string whole;
    std::string fraction;
    ASSERT_TRUE(ZRTradeListSupport::parseDecimal(" -0012.340 ", negative, whole, fraction));
    EXPECT_TRUE(negative);
    EXPECT_EQ(whole, "0012") << "leading zeros stay for the caller";
    EXPECT_EQ(fraction, "340");
    // The variables still hold the results of the parse above, so this shows that a failed parse
    // clears all three.
    EXPECT_FALSE(ZRTradeListSupport::parseDecimal("-", negative, whole, fraction));
    EXPECT_FALSE(negative);
    EXPECT_TRUE(whole.empty() && fraction.empty());

    EXPECT_EQ(ZRTradeListSupport::groupThousands("1234567"), "1,234,567");
    EXPECT_EQ(ZRTradeListSupport::groupThousands("123"), "123");
    // The second argument is the most digits to keep; trailing zeros go as well, and a fraction of
    // zeros leaves nothing.
    EXPECT_EQ(ZRTradeListSupport::trimFraction("1234567", 5), "12345");
    EXPECT_EQ(ZRTradeListSupport::trimFraction("1234560", 7), "123456");
    EXPECT_EQ(ZRTradeListSupport::trimFraction("100", 5), "1");
    EXPECT_EQ(ZRTradeListSupport::trimFraction("000", 5), "");
    EXPECT_EQ(ZRTradeListSupport::textOrDash(""), "--");
    EXPECT_EQ(ZRTradeListSupport::textOrDash("HKD"), "HKD");

    // By character code "a" comes after "A", which would give 1; -1 shows that case is ignored.
    EXPECT_EQ(ZRTradeListSupport::compareText(QStringLiteral("abc"), QStringLiteral("ABD")), -1);
    EXPECT_EQ(ZRTradeListSupport::compareText(QStringLiteral("Tencent"), QStringLiteral("TENCENT")), 0);
    EXPECT_TRUE(ZRTradeListSupport::textContains(QStringLiteral("Tencent"), QStringLiteral("CEN")));
    EXPECT_TRUE(ZRTradeListSupport::textContains(QStringLiteral("x"), QString()));
    EXPECT_FALSE(ZRTradeListSupport::textContains(QStringLiteral("Tencent"), QStringLiteral("Alibaba")));
}

TEST(TradeListNumbers, DateTimeTexts)
{
    // Built in local time, so the expected text holds in whatever time zone the test runs.
    const qint64 instant = QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15)).toMSecsSinceEpoch();
    struct Case
    {
        const char *text;
        // Milliseconds since the epoch, used when the text is not a complete date and time; zero
        // or less means there is none.
        qint64 fallback;
        const char *expected;
    };
    const Case cases[] = {
        {"  2024-03-05 09:30:00 ", 0, "2024-03-05 09:30:00"},
        {"2024-03-05", 0, "--"},
        {"2024-03-05", instant, "2024-03-05 09:30:15"},
        {"", instant, "2024-03-05 09:30:15"},
        {"", 0, "--"},
        {"", -5, "--"},
        {"2024-02-30 10:00:00", 0, "--"},
        {"2024-03-05 25:00:00", 0, "--"},
        {"2024-03-05T09:30:00", 0, "--"},
        {"\xff\xfe 09:30:00", 0, "--"},
        {"-2022-03-05 09:30:00", 0, "--"},
        {"2024-3-5 9:30:00", 0, "--"},
        {"", std::numeric_limits<qint64>::max(), "--"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZRTradeListSupport::formatDateTime(c.text, c.fallback), c.expected) << c.text;
}

TEST(TradeListNumbers, WidthsAreSpreadNeverReduced)
{
    struct Case
    {
        QList<int> widths;
        int available;
        QList<int> expected;
    };
    // Spare width is shared in proportion: 100 and 50 in 300 become 200 and 100. What division
    // leaves over goes to the front, so three 3s in 10 become 4, 3, 3. Widths of zero or less take
    // no share and stay as they are, and so does the whole list when nothing is spare.
    const Case cases[] = {
        {{100, 0, 50}, 300, {200, 0, 100}},
        {{100, 50}, 120, {100, 50}},
        {{100, 50}, 150, {100, 50}},
        {{3, 3, 3}, 10, {4, 3, 3}},
        {{-5, 10}, 30, {-5, 30}},
        {{0, 0}, 30, {0, 0}},
        {{}, 30, {}},
        {{10}, 0, {10}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZRTradeListSupport::distributeWidths(c.widths, c.available), c.expected) << c.available;
}
