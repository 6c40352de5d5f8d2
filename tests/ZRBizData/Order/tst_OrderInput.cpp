// The order panel's input rules (applied as whole-input validators) and the
// quantity stepping by lot and by whole shares.
#include "ZRBizData/Order/CZROrderInputRules.h"
#include "ZRBizData/Order/CZROrderQuantity.h"

#include <QRegularExpression>

#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The pattern has to cover the whole text. Unanchored, "[0-9]{0,8}" would find a match in "12a",
// or even an empty one in any text. Validity is checked as well, because a broken pattern matches
// nothing and would look like an ordinary refusal.
bool wholeMatch(const std::string &pattern, const char *input)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(QString::fromStdString(pattern)));
    EXPECT_TRUE(re.isValid()) << pattern;
    return re.match(QString::fromUtf8(input)).hasMatch();
}

TEST(OrderInputRules, Amount)
{
    struct Case
    {
        const char *market;
        const char *price;
        const char *quantity;
        const char *amount;
    };
    // 0.4999 x 3 = 1.4997 gives 1.49, where rounding would show 1.50. A missing, unreadable or
    // negative price gives "0.00" and never an empty text.
    const Case cases[] = {
        // Money in its currency's cents (HKD, USD, CNH), cut, never rounded.
        {"hk", "10.5", "300", "3150.00"}, {"us", "0.1234", "3", "0.37"}, {"sh", "9.999", "100", "999.90"},
        {"hk", "", "100", "0.00"},        {"us", "1.23456", "1", "1.23"}, {"US", "0", "5", "0.00"},
        {"sz", "-1", "5", "0.00"},        {"hk", "x", "5", "0.00"},       {"us", "261.46", "1", "261.46"},
        {"hk", "0.019", "100", "1.90"},   {"us", "0.4999", "3", "1.49"},
        {"hk", "999999.9999", "99999999", "99999998990000.00"}, // past 10^15 units: exact, then cut
    };
    for (const Case &c : cases)
        EXPECT_EQ(CZROrderInputRules::amount(c.market, c.price, c.quantity), c.amount) << c.market << c.price;
    // The number of digits is the same whether the market code is in upper or lower case.
    for (const char *market : {"HK", "us", "sh", "cn"})
        EXPECT_EQ(CZROrderInputRules::amountDigits(market), 2) << market;
}

TEST(OrderInputRules, PatternsAsWholeInputValidators)
{
    // The first number limits the integer digits, with 0 meaning no limit; the second limits the
    // decimals, with 0 meaning that not even a point is accepted.
    EXPECT_EQ(CZROrderInputRules::quantityInputPattern(8, 0), "[0-9]{0,8}");
    EXPECT_EQ(CZROrderInputRules::quantityInputPattern(8, 5), "[0-9]{0,8}(?:\\.[0-9]{0,5})?");
    EXPECT_EQ(CZROrderInputRules::quantityInputPattern(0, 2), "[0-9]*(?:\\.[0-9]{0,2})?");
    EXPECT_EQ(CZROrderInputRules::priceInputPattern("hk"), "[0-9]{0,6}(?:\\.[0-9]{0,3})?");
    // The us pattern has two branches: if the integer part is absent or all zeros four decimals
    // are allowed, otherwise two. So 0.1234 passes and 1.234 does not. Leading zeros are let
    // through in both.
    EXPECT_EQ(CZROrderInputRules::priceInputPattern("us"),
              "(?:0*(?:\\.[0-9]{0,4})?|0*[1-9][0-9]*(?:\\.[0-9]{0,2})?)");
    EXPECT_EQ(CZROrderInputRules::priceInputPattern("sh"), "[0-9]*(?:\\.[0-9]*)?");

    struct Case
    {
        std::string pattern;
        const char *input;
        bool accepted;
    };
    const std::string hk = CZROrderInputRules::priceInputPattern("hk");
    const std::string us = CZROrderInputRules::priceInputPattern("us");
    const std::string sh = CZROrderInputRules::priceInputPattern("sh");
    const std::string lots = CZROrderInputRules::quantityInputPattern(8, 0);
    const std::string shares = CZROrderInputRules::quantityInputPattern(8, 5);
    // Texts that are only partly typed must pass too, or the box could not be edited: the empty
    // text and ".5" are accepted.
    const Case cases[] = {
        {hk, "123456.789", true}, {hk, "1234567", false}, {hk, "1.2345", false}, {hk, "", true},
        {hk, "12a", false},       {us, "0.1234", true},   {us, "0.12345", false}, {us, ".5", true},
        {us, "1.23", true},       {us, "1.234", false},   {us, "123456789.12", true}, {us, "00012.5", true},
        {us, "-1", false},        {sh, "1.234567", true}, {sh, "1..2", false},     {lots, "12345678", true},
        {lots, "123456789", false}, {lots, "1.5", false}, {shares, "12345678.12345", true},
        {shares, "1.123456", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wholeMatch(c.pattern, c.input), c.accepted) << c.pattern << " / " << c.input;
}

// Why a text is refused, in the order the rules look; refused exactly when
// the pattern refuses it; grouped thousands of a quantity read without commas.
TEST(OrderInputRules, RefusalsNameTheirReason)
{
    using R = CZROrderInputRules::Refusal;
    const struct
    {
        const char *market; // "lots": a whole-share quantity (8 digits); "shares": of fractional shares
        const char *text;
        R kind;
        // The number of digits allowed when there are too many, and 0 for the other reasons. For
        // us prices it depends on the integer part: 0.12345 reports 4 and 1.234 reports 2.
        int32_t limit;
    } cases[] = {
        {"hk", "385.2", R::None, 0},         {"hk", "", R::None, 0},
        {"hk", "30,5", R::DecimalComma, 0},  {"us", "2,50", R::DecimalComma, 0},
        {"hk", "1e3", R::NotANumber, 0},     {"hk", "12.3.4", R::NotANumber, 0},
        {"hk", "-1", R::NotANumber, 0},      {"hk", " 1", R::NotANumber, 0},
        {"hk", "1234567", R::TooManyIntegerDigits, 6}, {"hk", "1.2345", R::TooManyDecimals, 3},
        {"us", "0.12345", R::TooManyDecimals, 4},      {"us", "1.234", R::TooManyDecimals, 2},
        {"us", "123456789.12", R::None, 0},  {"sh", "1.234567", R::None, 0},
        {"lots", "200.0", R::WholeOnly, 0},  {"lots", "123456789", R::TooManyIntegerDigits, 8},
        {"lots", "1,000", R::DecimalComma, 0}, {"lots", "12345678", R::None, 0},
        {"shares", "1.12345", R::None, 0},   {"shares", "1.123456", R::TooManyDecimals, 5},
        {"shares", "2,5", R::DecimalComma, 0}, {"shares", "123456789.5", R::TooManyIntegerDigits, 8},
        {"shares", "1e3", R::NotANumber, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.market) + " '" + c.text + "'");
        const std::string box = c.market;
        const bool quantity = box == "lots" || box == "shares";
        // Quantities are rated as typed, without ungrouping: "1,000" is a decimal comma here. In
        // the whole-share box "200.0" is refused for its point, although its value is whole.
        const CZROrderInputRules::InputRefusal r =
            quantity ? CZROrderInputRules::quantityInputRefusal(box == "shares", c.text)
                     : CZROrderInputRules::priceInputRefusal(c.market, c.text);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.limit, c.limit);
        // The digits 8 and 5 must match the limits the refusal function works with, otherwise the
        // comparison below fails.
        const std::string pattern = quantity ? CZROrderInputRules::quantityInputPattern(8, box == "shares" ? 5 : 0)
                                             : CZROrderInputRules::priceInputPattern(c.market);
        // Ties the two together: a text without a reason must match the pattern, and a text with a
        // reason must not.
        EXPECT_EQ(r.kind == R::None, wholeMatch(pattern, c.text));
    }
    // Commas go only if the first group has one to three digits and every later group exactly
    // three. The fraction in "12,345,678.5" is left for the refusal rules to judge.
    EXPECT_EQ(CZROrderInputRules::ungroupQuantity("1,000", 0), "1000");
    EXPECT_EQ(CZROrderInputRules::ungroupQuantity("12,345,678.5", 0), "12345678.5");
    for (const char *kept : {"1,00", "1,5", "1000,000", ",100", "1,000,", "1.000,5", "100"})
        EXPECT_EQ(CZROrderInputRules::ungroupQuantity(kept, 0), kept);
    // A box that takes decimals keeps its commas: "2,500" is refused there, not read as 2 500.
    for (const char *kept : {"2,500", "1,000", "12,345,678.5", "1,5"})
        EXPECT_EQ(CZROrderInputRules::ungroupQuantity(kept, 5), kept);
}

// The rules' expressions are shared by every thread that reads input: the
// same texts rated at once from several threads rate as from one.
TEST(OrderInputRules, RatedAlikeFromSeveralThreadsAtOnce)
{
    using R = CZROrderInputRules::Refusal;
    // Returns a count of wrong answers, each comparison adding 0 or 1, so that the assertions stay
    // on the main thread.
    const auto rate = [] {
        int wrong = 0;
        for (int round = 0; round < 200; ++round) {
            wrong += CZROrderInputRules::priceInputRefusal("hk", "385.2").kind != R::None;
            wrong += CZROrderInputRules::priceInputRefusal("us", "0.12345").kind != R::TooManyDecimals;
            wrong += CZROrderInputRules::quantityInputRefusal(true, "1.5").kind != R::None;
            wrong += CZROrderInputRules::quantityInputRefusal(false, "1.5").kind != R::WholeOnly;
            wrong += CZROrderInputRules::ungroupQuantity("1,000", 0) != "1000";
        }
        return wrong;
    };
    // Starts at -1 so that a slot no thread has written fails the check. Each thread writes its
    // own element and the vector is not resized meanwhile, so no lock is needed.
    std::vector<int> wrong(4, -1);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it; the references stay
    // valid since the threads are joined before the vectors go away.
    for (size_t i = 0; i < wrong.size(); ++i)
        threads.emplace_back([&wrong, &rate, i] { wrong[i] = rate(); });
    // The results may be read only after joining, and destroying a thread that is still joinable
    // would end the program.
    for (std::thread &t : threads)
        t.join();
    for (const int w : wrong)
        EXPECT_EQ(w, 0);
}

TEST(OrderQuantity, StepByLotAndByShare)
{
    struct Case
    {
        const char *quantity;
        int lot;
        bool up;
        const char *expected;
    };
    // Steps go to the next multiple of the lot, not by a full lot: 250 goes up to 300 and down to
    // 200, while 200 goes down to 100. Empty, blank and negative quantities count as 0, so "-50"
    // goes up to 100. An unreadable text or a lot of 0 leaves the quantity as it was. The largest
    // result is 10^15.
    const Case lots[] = {
        {"250", 100, true, "300"},  {"250", 100, false, "200"}, {"200", 100, false, "100"}, {"0", 100, false, "0"},
        {"", 100, true, "100"},     {" ", 100, true, "100"},    {"abc", 100, true, "abc"},  {"250", 0, true, "250"},
        {"-50", 100, true, "100"},  {"100", 100, false, "0"},   {"250.7", 100, true, "300"}, {"1.5", 1, false, "1"},
        {"999999999999999", 1000, true, "1000000000000000"},
        {"1000000000000000", 1000, true, "1000000000000000"}, // the next lot is past the limit: unchanged
    };
    for (const Case &c : lots)
        EXPECT_EQ(CZROrderQuantity::step(c.quantity, c.lot, c.up), c.expected)
            << c.quantity << " lot " << c.lot << (c.up ? " up" : " down");

    struct Fraction
    {
        const char *quantity;
        bool up;
        const char *expected;
    };
    // Adds or takes one whole share and keeps the fraction: 2.25 goes to 3.25. Where a step down
    // would fall below zero, as from 0.5, it stops at 0.00001, the smallest amount with five
    // decimals. A text with six decimals is left alone.
    const Fraction shares[] = {
        {"0.5", false, "0.00001"}, {"2.25", true, "3.25"}, {"1.123456", true, "1.123456"},
        {"", true, "1"},           {"3", false, "2"},      {"x", true, "x"}, {"-2", true, "1"},
    };
    for (const Fraction &c : shares)
        EXPECT_EQ(CZROrderQuantity::stepFractional(c.quantity, c.up), c.expected) << c.quantity;
}

TEST(OrderQuantity, NormalizeAndSellable)
{
    // Removes surplus leading zeros and puts one before a bare point; digits after the point are
    // kept. Text that is not a number, including a lone ".", comes back unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"000.50", "0.50"}, {".5", "0.5"}, {"000", "0"},   {"007", "7"}, {"0012.30", "12.30"},
        {"5.", "5."},       {"1.2.3", "1.2.3"}, {"12a", "12a"}, {"", ""}, {".", "."}, {"0", "0"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(CZROrderQuantity::normalizeInputNumber(in), out) << in;

    // Needs both the flag and a known quantity of zero or less. An empty quantity means the
    // holdings are not known, so it must not be reported as nothing to sell.
    EXPECT_TRUE(CZROrderQuantity::noSellableHoldings(true, "0"));
    EXPECT_TRUE(CZROrderQuantity::noSellableHoldings(true, "-1"));
    EXPECT_FALSE(CZROrderQuantity::noSellableHoldings(true, "0.5"));
    EXPECT_FALSE(CZROrderQuantity::noSellableHoldings(false, "0"));
    EXPECT_FALSE(CZROrderQuantity::noSellableHoldings(true, ""));
}

} // namespace
