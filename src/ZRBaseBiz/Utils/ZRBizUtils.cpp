/*
 * Turns numbers into display text along two paths. Amounts arrive as text and are cleaned,
 * validated, trimmed and grouped digit by digit, so long values lose no precision. Rates, large
 * numbers and prices go through streams fixed to the classic locale, with formatLargeNumber
 * scaling its value and leaving the rounding to formatPrice.
 */
#include "ZRBaseBiz/Utils/ZRBizUtils.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace {

// True for an empty text as well, which lets formatAmount accept ".5" and "5.".
bool allDigits(const std::string &s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool anyNonZero(const std::string &s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return c != '0'; });
}

std::string groupThousands(const std::string &digits)
{
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits still to come are a multiple of three: "1234567" gets
        // one at i=1 (six left) and i=4 (three left), giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

} // namespace

namespace ZRBizUtils {

// Example: " 1,234567.891200" is cleaned to "1234567.891200", split at the dot, cut to "8912" and
// returned as "1,234,567.8912".
std::string formatAmount(const std::string &amount, bool plus, const std::string &fallback)
{
    std::string s;
    s.reserve(amount.size());
    for (char c : amount) {
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ' && c != ',')
            s.push_back(c);
    }
    if (s.empty())
        return fallback;
    size_t pos = 0;
    bool negative = false;
    if (s[0] == '+') {
        pos = 1;
    } else if (s[0] == '-') {
        pos = 1;
        negative = true;
    }
    if (pos >= s.size())
        return fallback;
    const std::string rest = s.substr(pos);
    const size_t dot = rest.find('.');
    // Without a dot, find gives npos and substr takes the whole text.
    std::string intPart = rest.substr(0, dot);
    std::string fracPart = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
    if (fracPart.find('.') != std::string::npos)
        return fallback;
    if (intPart.empty() && fracPart.empty())
        return fallback;
    if (!allDigits(intPart) || !allDigits(fracPart))
        return fallback;

    // For a part made only of zeros the search gives npos, which min limits to the length, so
    // "000" is emptied and then becomes "0".
    intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size()));
    if (intPart.empty())
        intPart = "0";

    std::string sign;
    if (negative)
        sign = "-";
    else if (plus && (anyNonZero(intPart) || anyNonZero(fracPart)))
        sign = "+";

    // Trailing zeros go only down to two decimals, and digits beyond the fifth are cut off, not
    // rounded: "0.1234567" gives "0.12345".
    while (fracPart.size() >= 3 && fracPart.back() == '0')
        fracPart.pop_back();
    if (fracPart.size() > 5)
        fracPart.resize(5);
    while (fracPart.size() < 2)
        fracPart.push_back('0');

    return sign + groupThousands(intPart) + "." + fracPart;
}

std::string formatChangeRate(double rate)
{
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os.setf(std::ios::fixed);
    os.precision(2);
    os << std::fabs(rate * 100.0) << '%';
    // The sign comes from the rate and the digits from its absolute value, so -0.0123 gives
    // "-1.23%" without a doubled minus.
    return (rate >= 0.0 ? "+" : "-") + os.str();
}

std::string formatLargeNumber(int64_t value)
{
    // The magnitude as unsigned so that the most negative value has one too.
    const uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    // The unit is chosen by magnitude but the signed value is divided, so -1500000 gives "-1.50M".
    if (magnitude >= 1000000000ULL)
        return formatPrice(double(value) / 1e9, 2) + "B";
    if (magnitude >= 1000000ULL)
        return formatPrice(double(value) / 1e6, 2) + "M";
    if (magnitude >= 1000ULL)
        return formatPrice(double(value) / 1000.0, 2) + "K";
    return std::to_string(value);
}

std::string formatPrice(double value, int decimals)
{
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os.setf(std::ios::fixed);
    // A negative count of decimals is treated as zero.
    os.precision(std::max(decimals, 0));
    os << value;
    return os.str();
}

} // namespace ZRBizUtils
