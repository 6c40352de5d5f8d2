// Decimal texts: the edge cases of the parser and the arithmetic, then a
// random table checked against exact 128-bit integer arithmetic written here.
#include "ZRBizData/Order/ZRDecimal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// A refused text comes back as a value with valid unset, so it can be handed straight to an
// operation to see how that treats invalid input.
ZRDecimal d(const char *text)
{
    return ZRDecimal::parse(text);
}

// The default of -1 keeps the value's own scale, so "1.50" is written back as "1.50".
std::string fmt(const ZRDecimal &v, int decimals = -1)
{
    return ZRDecimal::format(v, decimals);
}

TEST(Decimal, ParseAcceptsAndRefuses)
{
    struct Case
    {
        const char *text;
        bool valid;
        int64_t units;
        int32_t scale;
        bool negative;
    };
    // Units hold the magnitude and the sign stands apart, so "- 3.5" is 35 at scale 1 with
    // negative set, while a zero is never negative. The limit of 10^15 applies to the units, not
    // the value: "100000000000000.00" is only 10^14 but needs 10^16 units at scale 2 and is
    // refused. At most 18 decimals are accepted.
    const Case cases[] = {
        {"1,000.50", true, 100050, 2, false},
        {"+7", true, 7, 0, false},
        {"-0.00", true, 0, 2, false},
        {"-0", true, 0, 0, false},
        {" 12 ", true, 12, 0, false},
        {"\t1 2\r\n", true, 12, 0, false},
        {"- 3.5", true, 35, 1, true},
        {"5.", true, 5, 0, false},
        {".5", true, 5, 1, false},
        {"00000000000000000000000001.10", true, 110, 2, false},
        {"0.000000000000000001", true, 1, 18, false},
        {"1000000000000000", true, 1000000000000000, 0, false},
        {"-1000000000000000", true, 1000000000000000, 0, true},
        {"1000000000000001", false, 0, 0, false},
        {"100000000000000.00", false, 0, 0, false},
        {"0.0000000000000000001", false, 0, 0, false},
        {"1.2.3", false, 0, 0, false},
        {"1..2", false, 0, 0, false},
        {"12a4", false, 0, 0, false},
        {"1e3", false, 0, 0, false},
        {"", false, 0, 0, false},
        {"   ", false, 0, 0, false},
        {".", false, 0, 0, false},
        {"-", false, 0, 0, false},
        {"+", false, 0, 0, false},
        {"-.", false, 0, 0, false},
        {"--1", false, 0, 0, false},
        {"+-1", false, 0, 0, false},
        {"1-", false, 0, 0, false},
        {"１", false, 0, 0, false}, // a full-width digit is not a digit
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const ZRDecimal v = d(c.text);
        ASSERT_EQ(v.valid, c.valid);
        // The remaining columns of a refused row are placeholders and are not compared.
        if (!c.valid)
            continue;
        EXPECT_EQ(v.units, c.units);
        EXPECT_EQ(v.scale, c.scale);
        EXPECT_EQ(v.negative, c.negative);
    }
}

TEST(Decimal, FormatTruncatesAndKeepsTheSign)
{
    EXPECT_EQ(fmt(d("12.345"), 2), "12.34");
    EXPECT_EQ(fmt(d("12.345"), 5), "12.34500");
    EXPECT_EQ(fmt(d("0.005")), "0.005");
    // With no decimals the point goes as well, and the rest is cut, not rounded.
    EXPECT_EQ(fmt(d("0.005"), 0), "0");
    EXPECT_EQ(fmt(d("-12.349"), 1), "-12.3");
    EXPECT_EQ(fmt(d("-0.001"), 2), "-0.00"); // the sign follows the value before truncation
    EXPECT_EQ(fmt(d("-0.00")), "0.00");
    EXPECT_EQ(fmt(d("1.50")), "1.50");
    EXPECT_EQ(fmt(d("7"), 18), "7.000000000000000000");
    // 18 is the largest number of decimals that can be written; beyond it the text is empty, as it
    // is for an invalid value.
    EXPECT_EQ(fmt(d("7"), 19), "");
    EXPECT_EQ(fmt(ZRDecimal()), "");
}

TEST(Decimal, AddSubtractMultiplyEdges)
{
    // The sum is 1000000000000001, one unit above the limit.
    EXPECT_FALSE(ZRDecimal::add(d("999999999999999"), d("2")).valid);
    // Subtraction may leave the 10^15 range: two operands at opposite ends give 2 * 10^15, which
    // is still valid.
    const ZRDecimal wide = ZRDecimal::subtract(d("-1000000000000000"), d("1000000000000000"));
    ASSERT_TRUE(wide.valid);
    EXPECT_EQ(wide.units, 2000000000000000);
    EXPECT_TRUE(wide.negative);
    EXPECT_EQ(fmt(wide), "-2000000000000000");
    // The wide result is written but accepted by no other operation.
    EXPECT_FALSE(ZRDecimal::add(wide, d("1")).valid);
    EXPECT_FALSE(ZRDecimal::compare(wide, d("1")).has_value());

    // 5 * 20 is 100 at scale 2; dropping the two trailing zeros of the fraction leaves 1 at scale
    // 0.
    const ZRDecimal half = ZRDecimal::multiply(d("0.5"), d("2.0"));
    ASSERT_TRUE(half.valid);
    EXPECT_EQ(half.units, 1);
    EXPECT_EQ(half.scale, 0);
    EXPECT_FALSE(half.negative);
    EXPECT_FALSE(ZRDecimal::multiply(d("-2"), d("0")).negative);
    // 10^8 * 10^8 is 10^16, past the unit limit.
    EXPECT_FALSE(ZRDecimal::multiply(d("100000000"), d("100000000")).valid);
    EXPECT_FALSE(ZRDecimal::multiply(d("0.0000000001"), d("0.0000000001")).valid); // scale 20

    EXPECT_EQ(ZRDecimal::multiplyToText(d("10.5"), d("3"), 2), "31.50");
    EXPECT_EQ(ZRDecimal::multiplyToText(d("-1.239"), d("1"), 2), "-1.23");
    EXPECT_EQ(ZRDecimal::multiplyToText(d("-2"), d("0"), 0), "0");
    // The text form is not bound by the unit limit, so the largest operands give the full 10^30.
    EXPECT_EQ(ZRDecimal::multiplyToText(d("1000000000000000"), d("1000000000000000"), 0),
              "1000000000000000000000000000000");
    EXPECT_EQ(ZRDecimal::multiplyToText(d("1"), d("1"), -1), "");
    EXPECT_EQ(ZRDecimal::multiplyToText(d("1"), d("1"), 19), "");
}

TEST(Decimal, CompareFloorMultipleAndPredicates)
{
    EXPECT_EQ(ZRDecimal::compare(d("-1"), d("-2")), 1);
    EXPECT_EQ(ZRDecimal::compare(d("0"), d("-0.01")), 1);
    EXPECT_EQ(ZRDecimal::compare(d("1.0"), d("1")), 0);
    EXPECT_EQ(ZRDecimal::compare(d("-0"), d("0")), 0);
    // At the common scale of 2 the first operand would need 10^17 units, so there is no answer
    // rather than a wrong one.
    EXPECT_FALSE(ZRDecimal::compare(d("1000000000000000"), d("0.01")).has_value()); // alignment fails

    // In hundredths this is 1027 - 1027 % 5 = 1025. A negative value or a step that is not
    // positive is refused.
    EXPECT_EQ(fmt(ZRDecimal::floorToMultiple(d("10.27"), d("0.05"))), "10.25");
    EXPECT_FALSE(ZRDecimal::floorToMultiple(d("-1"), d("0.05")).valid);
    EXPECT_FALSE(ZRDecimal::floorToMultiple(d("1"), d("0")).valid);
    EXPECT_FALSE(ZRDecimal::floorToMultiple(d("1"), d("-0.5")).valid);

    EXPECT_EQ(ZRDecimal::isMultipleOf(d("1.5"), d("0.5")), true);
    EXPECT_EQ(ZRDecimal::isMultipleOf(d("1.55"), d("0.1")), false);
    // The sign plays no part in divisibility, unlike in floorToMultiple.
    EXPECT_EQ(ZRDecimal::isMultipleOf(d("-1.5"), d("0.5")), true);
    EXPECT_FALSE(ZRDecimal::isMultipleOf(d("1.5"), d("0")).has_value());

    // Trailing zeros do not count as decimals: 1.2300 needs two, 1.2301 needs four.
    EXPECT_TRUE(ZRDecimal::hasAtMostDecimals(d("1.2300"), 2));
    EXPECT_FALSE(ZRDecimal::hasAtMostDecimals(d("1.2301"), 2));
    EXPECT_FALSE(ZRDecimal::hasAtMostDecimals(d("1"), -1));
    EXPECT_FALSE(ZRDecimal::hasAtMostDecimals(d("1"), 19));
    EXPECT_TRUE(ZRDecimal::isInteger(d("100.00")));
    EXPECT_FALSE(ZRDecimal::isInteger(d("100.01")));
    EXPECT_FALSE(ZRDecimal::isInteger(d("x")));
    EXPECT_TRUE(ZRDecimal::isPositive(d("0.01")));
    EXPECT_FALSE(ZRDecimal::isPositive(d("-0.00")));
    EXPECT_TRUE(ZRDecimal::isNegative(d("-0.01")));
    EXPECT_TRUE(ZRDecimal::isZero(d("-0.00")));
    // An invalid value is not zero, so isZero cannot stand in for a validity check.
    EXPECT_FALSE(ZRDecimal::isZero(d("")));
}

// ---- exact reference -------------------------------------------------------

using i128 = __int128;

// The unit limit, stated here separately so that the reference does not depend on the class it
// checks.
constexpr int64_t kMaxUnits = 1000000000000000;

// Exact up to k = 38, the largest power of ten a signed 128-bit integer holds.
i128 pow10(int k)
{
    i128 p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

i128 abs128(i128 v)
{
    return v < 0 ? -v : v;
}

// Standard streams cannot print a 128-bit integer, so comparisons go through text. Digits come out
// lowest first and are put in front; zero needs its own case because the loop would leave the text
// empty.
std::string text128(i128 v)
{
    if (v == 0)
        return "0";
    std::string s;
    for (i128 m = abs128(v); m > 0; m /= 10)
        s.insert(s.begin(), char('0' + int(m % 10)));
    return v < 0 ? "-" + s : s;
}

// Zero counts as one digit, which the scale of a zero product relies on.
int digitCount(i128 v)
{
    return int(text128(abs128(v)).size());
}

// A value as its exact signed numerator over 10^scale, with the text it was written as.
struct Sample
{
    std::string text;
    i128 n = 0;
    int scale = 0;
    bool parses = false;
};

Sample randomSample(std::mt19937_64 &rng)
{
    auto pick = [&rng](int lo, int hi) { return int(std::uniform_int_distribution<int>(lo, hi)(rng)); };
    Sample s;
    // Three in four samples have at most 6 integer digits, so that many pairs are accepted and
    // reach the arithmetic; the others go up to 17 to cross the unit limit. Likewise one in five
    // may have up to 19 decimals, one more than is allowed. Together that is at most 36 digits,
    // which still fits in 128 bits.
    const int intDigits = pick(0, 3) == 0 ? pick(0, 17) : pick(0, 6);
    const int fracDigits = pick(0, 4) == 0 ? pick(0, 19) : pick(0, 5);
    std::string integer;
    std::string fraction;
    for (int i = 0; i < intDigits; ++i)
        integer.push_back(char('0' + pick(0, 9)));
    for (int i = 0; i < fracDigits; ++i)
        fraction.push_back(char('0' + pick(0, 9)));
    // Without any digit the text would be refused while the reference counted it as a plain zero.
    if (integer.empty() && fraction.empty())
        integer = "0";
    const bool negative = pick(0, 2) == 0;
    // Half of the samples without a fraction keep a bare point, as in "5.", which has to parse
    // with scale 0.
    s.text = (negative ? "-" : "") + integer + (fraction.empty() && pick(0, 1) ? "" : "." + fraction);
    i128 n = 0;
    for (char c : integer + fraction)
        n = n * 10 + (c - '0');
    s.scale = int(fraction.size());
    // Checked on the magnitude, before the sign is applied; leading zeros have already vanished in
    // n.
    s.parses = s.scale <= 18 && n <= kMaxUnits;
    s.n = negative ? -n : n;
    return s;
}

void expectValue(const ZRDecimal &v, bool valid, i128 n, int scale, const std::string &what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(v.valid, valid);
    if (!valid)
        return;
    // Widened before negating, then compared as text so that a failure shows the numbers.
    EXPECT_EQ(text128(v.negative ? -i128(v.units) : i128(v.units)), text128(n));
    EXPECT_EQ(v.scale, scale);
    EXPECT_FALSE(v.negative && v.units == 0);
}

// n at a larger scale, refused past the alignment limit.
bool alignRef(const Sample &s, int scale, i128 &out)
{
    // The target scale must not be below the sample's own; callers pass the larger scale of the
    // pair.
    const int k = scale - s.scale;
    // Dividing the limit tests the result before it is computed. With n = 25 and k = 14 the
    // quotient is 10, so 25 is refused; from k = 16 on it is 0 and only zero can be aligned.
    if (abs128(s.n) > kMaxUnits / pow10(k))
        return false;
    out = s.n * pow10(k);
    return true;
}

// The exact product cut toward zero to `decimals`, written digit by digit.
std::string productText(i128 product, int fraction, int decimals, bool signedResult)
{
    std::string digits = text128(abs128(product));
    // Pads so that one integer digit is left in front of the point: 5 with a fraction of 3 becomes
    // "0005", which splits into "0" and "005".
    if (int(digits.size()) < fraction + 1)
        digits.insert(0, size_t(fraction + 1 - int(digits.size())), '0');
    std::string out = digits.substr(0, digits.size() - size_t(fraction));
    if (decimals > 0) {
        std::string tail = digits.substr(digits.size() - size_t(fraction));
        // Resizing does both jobs: "005" is cut to "00" for two decimals and filled up to "00500"
        // for five.
        tail.resize(size_t(decimals), '0');
        out += "." + tail;
    }
    return signedResult ? "-" + out : out;
}

TEST(Decimal, RandomTableMatchesExactIntegerArithmetic)
{
    // The fixed seed gives the same table on each run with the same standard library, so a failing
    // round can be repeated.
    std::mt19937_64 rng(20261217);
    for (int round = 0; round < 20000; ++round) {
        const Sample a = randomSample(rng);
        const Sample b = randomSample(rng);
        const std::string what = a.text + " , " + b.text;
        const ZRDecimal x = ZRDecimal::parse(a.text);
        const ZRDecimal y = ZRDecimal::parse(b.text);
        expectValue(x, a.parses, a.n, a.scale, "parse " + a.text);
        if (!a.parses || !b.parses || !y.valid)
            continue;

        // format: truncation toward zero to any number of decimals
        const int decimals = int(rng() % 20);
        if (decimals <= 18) {
            // For 12.345 at two decimals this is 12345 / 10 = 1234, at five decimals 12345 * 100.
            // The sign is taken from the value before the cut, so -0.001 at two decimals stays
            // "-0.00".
            const i128 cut = decimals <= a.scale ? abs128(a.n) / pow10(a.scale - decimals)
                                                 : abs128(a.n) * pow10(decimals - a.scale);
            std::string expected = productText(cut, decimals, decimals, a.n < 0);
            EXPECT_EQ(fmt(x, decimals), expected) << what;
        }
        EXPECT_EQ(ZRDecimal::parse(fmt(x)).units, x.units) << what; // round trip

        const int scale = std::max(a.scale, b.scale);
        i128 ax = 0;
        i128 bx = 0;
        // If either side cannot be aligned, its partner may be left at 0, so ax and bx mean
        // something only when aligns is true.
        const bool aligns = alignRef(a, scale, ax) && alignRef(b, scale, bx);

        // A sum has to stay within the unit limit, whereas the difference below only needs both
        // operands to align.
        expectValue(ZRDecimal::add(x, y), aligns && abs128(ax + bx) <= kMaxUnits, ax + bx, scale, "add " + what);
        expectValue(ZRDecimal::subtract(x, y), aligns, ax - bx, scale, "subtract " + what);

        const std::optional<int> order = ZRDecimal::compare(x, y);
        ASSERT_EQ(order.has_value(), aligns) << what;
        if (aligns) {
            // Both sides go to scale 18, which needs at most 10^33 and so cannot overflow; the
            // expected order does not depend on the alignment code.
            const i128 diff = a.n * pow10(18 - a.scale) - b.n * pow10(18 - b.scale);
            EXPECT_EQ(*order, diff < 0 ? -1 : (diff > 0 ? 1 : 0)) << what;
        }

        // multiply: trailing zeros of the fraction dropped, limits refused
        i128 product = a.n * b.n;
        int pScale = a.scale + b.scale;
        if (product == 0) {
            // A zero product drops only as many decimals as the two factors' digits give places,
            // not all of them. 0.00 * 12.5 has scale 3 and 1 + 3 - 1 = 3 places, leaving 0; 0.0000
            // * 0.5 has scale 5 and one place, leaving 4.
            pScale -= std::min(pScale, digitCount(a.n) + digitCount(b.n) - 1);
        } else {
            // Stops at scale 0, so zeros of the integer part stay: 10 * 10 remains 100.
            while (pScale > 0 && product % 10 == 0) {
                product /= 10;
                --pScale;
            }
        }
        // The limits apply after the zeros are dropped, so a product that is too long at first can
        // still be valid.
        expectValue(ZRDecimal::multiply(x, y), pScale <= 18 && abs128(product) <= kMaxUnits, product, pScale,
                    "multiply " + what);

        const int textDecimals = int(rng() % 19);
        // A zero factor takes the sign away even when the other one is negative.
        const bool negativeProduct = (a.n < 0) != (b.n < 0) && a.n != 0 && b.n != 0;
        EXPECT_EQ(ZRDecimal::multiplyToText(x, y, textDecimals),
                  productText(a.n * b.n, a.scale + b.scale, textDecimals, negativeProduct))
            << what << " decimals " << textDecimals;

        const std::optional<bool> multiple = ZRDecimal::isMultipleOf(x, y);
        ASSERT_EQ(multiple.has_value(), aligns && b.n != 0) << what;
        // An answer exists only when b is not zero, so the remainder below never divides by zero.
        if (multiple) {
            EXPECT_EQ(*multiple, ax % bx == 0) << what;
        }

        const ZRDecimal floored = ZRDecimal::floorToMultiple(x, y);
        const bool floorable = aligns && a.n >= 0 && b.n > 0;
        // The result keeps the common scale, so 10 floored to 0.05 is 1000 at scale 2. The
        // condition also keeps the remainder from being taken with a zero step.
        expectValue(floored, floorable, floorable ? ax - ax % bx : 0, scale, "floor " + what);
    }
}

} // namespace
