// Trade-list number and date texts over arbitrary bytes: a formatted amount is
// "--" or a grouped number with the asked decimals (exactly when the text does
// not read as a decimal), a value converts only when the text reads, and the
// date text is "--" or a full date and time.
#include "ZRFuzzSupport.h"

#include "ZRUIKit/List/ZRTradeListSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A plain range test, because std::isdigit is undefined for negative char values, which arbitrary
// bytes can give.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// [sign] d{1,3}(,ddd)* [.fraction] suffix, without leading zeros; the
// fraction's digits counted.
bool isGroupedNumber(std::string_view text, std::string_view signs, std::string_view suffix, size_t *fraction)
{
    if (text.size() < suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
        return false;
    // The suffix goes first and then at most one sign, so "+1.50%" leaves "1.50" for the digit
    // checks, and a second sign fails as a non-digit.
    text.remove_suffix(suffix.size());
    if (!text.empty() && signs.find(text.front()) != std::string_view::npos)
        text.remove_prefix(1);
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    const std::string_view part = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // A point needs digits after it: "12." is refused.
    if (point != std::string_view::npos && part.empty())
        return false;
    for (char c : part)
        if (!isDigit(c))
            return false;
    *fraction = part.size();
    // A lone "0" passes, while "05" and "0,123" are refused for their leading zero.
    if (whole.empty() || (whole.size() > 1 && whole[0] == '0'))
        return false;
    bool first = true;
    // Takes one group per turn from the left. "1,234,567" gives 1, 234 and 567; "1234" fails with
    // a group of four, and "12,34" because a later group must have exactly three digits.
    while (!whole.empty()) {
        const size_t comma = whole.find(',');
        const std::string_view group = whole.substr(0, comma);
        if (group.empty() || group.size() > 3 || (!first && group.size() != 3))
            return false;
        for (char c : group)
            if (!isDigit(c))
                return false;
        if (comma == std::string_view::npos)
            return true;
        whole.remove_prefix(comma + 1);
        // Catches a trailing comma: after "123," nothing is left, and without this test the loop
        // would end and accept the text.
        if (whole.empty())
            return false;
        first = false;
    }
    return true;
}

// "yyyy-MM-dd HH:mm:ss".
bool isDateTime(std::string_view text)
{
    // A 9 in the shape stands for any digit and every other character must match itself. Only the
    // form is tested, so a month of 99 passes.
    static constexpr std::string_view kShape = "9999-99-99 99:99:99";
    if (text.size() != kShape.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (kShape[i] == '9' ? !isDigit(text[i]) : text[i] != kShape[i])
            return false;
    return true;
}

// Whether parseDecimal() reads the text is the yardstick: the formatters below must show "--"
// exactly when it does not.
void checkText(const std::string &text)
{
    bool negative = false;
    std::string whole;
    std::string fraction;
    const bool reads = ZRTradeListSupport::parseDecimal(text, negative, whole, fraction);
    if (reads) {
        ZR_FUZZ_CHECK(!whole.empty());
        for (const std::string *digits : {&whole, &fraction})
            for (char c : *digits)
                ZR_FUZZ_CHECK(isDigit(c));
    }

    // A negative count leaves the number of decimals to the formatter, which must then show two to
    // five; the other counts must be met exactly.
    for (const int decimals : {-1, 0, 2, 5}) {
        for (const bool plus : {false, true}) {
            const std::string shown = ZRTradeListSupport::formatNumber(text, plus, decimals);
            ZR_FUZZ_CHECK((shown == "--") == !reads);
            if (!reads)
                continue;
            size_t digits = 0;
            ZR_FUZZ_CHECK(isGroupedNumber(shown, plus ? "+-" : "-", "", &digits));
            if (decimals >= 0)
                ZR_FUZZ_CHECK(digits == size_t(decimals));
            else
                ZR_FUZZ_CHECK(digits >= 2 && digits <= 5);
        }
    }
    const std::string quantity = ZRTradeListSupport::formatQuantity(text);
    const std::string percent = ZRTradeListSupport::formatSignedNumber(text);
    ZR_FUZZ_CHECK((quantity == "--") == !reads);
    ZR_FUZZ_CHECK((percent == "--") == !reads);
    if (reads) {
        size_t digits = 0;
        // The digit count is filled in by the call on the left of &&, so the order of the two
        // operands matters.
        ZR_FUZZ_CHECK(isGroupedNumber(quantity, "-", "", &digits) && digits <= 5);
        ZR_FUZZ_CHECK(isGroupedNumber(percent, "+-", "%", &digits)
                      && digits == size_t(ZRTradeListSupport::kPercentDecimals));
    }

    bool ok = true;
    const double value = ZRTradeListSupport::toDouble(text, &ok);
    // One direction only: a converted text must also read as a decimal, but a text that reads may
    // still fail to convert. The value must then be 0, and it must be finite in either case.
    ZR_FUZZ_CHECK(!ok || reads);
    ZR_FUZZ_CHECK(std::isfinite(value));
    if (!ok)
        ZR_FUZZ_CHECK(value == 0);

    // The fallback instant from the text's first bytes, as a server's timestamp.
    qint64 fallback = 0;
    // At most eight bytes are copied, and a shorter text leaves the rest at zero. On a
    // little-endian machine the text "1" gives 49, and 0 after the division by 1000.
    std::memcpy(&fallback, text.data(), std::min(text.size(), sizeof fallback));
    for (const qint64 instant : {qint64(0), fallback, fallback / 1000}) {
        const std::string date = ZRTradeListSupport::formatDateTime(text, instant);
        ZR_FUZZ_CHECK(date == "--" || isDateTime(date));
        // An instant of zero or below counts as no fallback, so it may not change the date shown
        // for 0.
        if (instant <= 0)
            ZR_FUZZ_CHECK(date == "--" || date == ZRTradeListSupport::formatDateTime(text, 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    checkText(input);
    // Two values split at the first ';' compare antisymmetrically.
    const size_t split = input.find(';');
    // Just the first ';' splits, so "1;2;3" compares "1" with "2;3". Either side may be empty or
    // unreadable.
    if (split != std::string::npos) {
        const std::string a = input.substr(0, split);
        const std::string b = input.substr(split + 1);
        checkText(a);
        checkText(b);
        // Swapping the operands must exactly negate the result, so values that rank equal have to
        // give 0 both ways.
        ZR_FUZZ_CHECK(ZRTradeListSupport::compareNumbers(a, b) == -ZRTradeListSupport::compareNumbers(b, a));
    }
    return 0;
}
