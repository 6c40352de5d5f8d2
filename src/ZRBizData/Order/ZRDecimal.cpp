/*
 * Does decimal arithmetic on a sign, an int64 magnitude and a scale. parse turns text into such a
 * value; add, subtract, compare and the step functions first bring both operands to the larger
 * scale through aligned and then work on plain integers. Products go through productDigits
 * instead, digit by digit, because two magnitudes of 10^15 would overflow int64. The arithmetic
 * functions test their inputs with operand, so an invalid result handed on makes the next step
 * fail too instead of giving a wrong number.
 */
#include "ZRBizData/Order/ZRDecimal.h"

#include <algorithm>
#include <array>

namespace {

// Indexed by a scale or a scale difference, so the 19 entries run from 10^0 to 10^18 and must
// cover kMaxScale.
constexpr std::array<int64_t, 19> kPow10 = {
    1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL, 1000000000LL,
    10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL, 100000000000000LL,
    1000000000000000LL, 10000000000000000LL, 100000000000000000LL, 1000000000000000000LL};

bool ignorable(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

// The fields of ZRDecimal are public, so a scale is tested here before it can index kPow10.
bool scaleInRange(int32_t scale)
{
    return scale >= 0 && scale <= ZRDecimal::kMaxScale;
}

// An operand of the arithmetic: parsed limits, not the wider result of subtract.
bool operand(const ZRDecimal &v)
{
    return v.valid && v.units >= 0 && v.units <= ZRDecimal::kMaxUnits && scaleInRange(v.scale);
}

// The magnitude of v at a scale not below its own.
std::optional<int64_t> aligned(const ZRDecimal &v, int32_t scale)
{
    const int32_t k = scale - v.scale;
    if (k < 0 || k > ZRDecimal::kMaxScale)
        return std::nullopt;
    // Dividing the limit instead of multiplying the units avoids overflow: with k = 3 the units
    // may be at most 10^12, while 0 passes at any k.
    if (v.units > ZRDecimal::kMaxUnits / kPow10[size_t(k)])
        return std::nullopt;
    return v.units * kPow10[size_t(k)];
}

// Decimal digits of a product of two magnitudes, most significant first; the
// array holds digits(a) + digits(b) places, so a leading zero may remain.
struct ProductDigits
{
    std::array<uint8_t, 40> digit{};
    int count = 0;
};

int toDigits(uint64_t v, uint8_t *out)
{
    uint8_t reversed[20];
    int n = 0;
    do {
        reversed[n++] = uint8_t(v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

// Long multiplication by columns: 12 x 34 first gives the columns 0, 3, 10, 8, which the carry
// pass turns into 0, 4, 0, 8. Operands have at most 16 digits each, so 40 places are enough.
ProductDigits productDigits(int64_t a, int64_t b)
{
    uint8_t da[20];
    uint8_t db[20];
    const int na = toDigits(uint64_t(a), da);
    const int nb = toDigits(uint64_t(b), db);
    std::array<uint32_t, 40> acc{};
    for (int i = na - 1; i >= 0; --i)
        for (int j = nb - 1; j >= 0; --j)
            acc[size_t(i + j + 1)] += uint32_t(da[i]) * db[j];
    ProductDigits p;
    p.count = na + nb;
    // Runs right to left, so a column has received its carry before it is reduced to one digit.
    for (int k = p.count - 1; k > 0; --k) {
        acc[size_t(k - 1)] += acc[size_t(k)] / 10;
        acc[size_t(k)] %= 10;
    }
    for (int k = 0; k < p.count; ++k)
        p.digit[size_t(k)] = uint8_t(acc[size_t(k)]);
    return p;
}

// Callers pass at most 2 x 10^15 in magnitude, so the negation cannot overflow; 0 comes out as not
// negative.
ZRDecimal signedResult(int64_t value, int32_t scale)
{
    ZRDecimal r;
    r.valid = true;
    r.negative = value < 0;
    r.units = value < 0 ? -value : value;
    r.scale = scale;
    return r;
}

std::optional<int64_t> signedAligned(const ZRDecimal &v, int32_t scale)
{
    const std::optional<int64_t> m = aligned(v, scale);
    if (!m)
        return std::nullopt;
    return v.negative ? -*m : *m;
}

} // namespace

// The result stays invalid until the whole text has been read, so every early return reports
// failure. "-1,234.50" gives units 123450, scale 2 and negative; trailing zeros count in the
// scale.
ZRDecimal ZRDecimal::parse(std::string_view text)
{
    ZRDecimal r;
    const size_t n = text.size();
    size_t i = 0;
    auto skip = [&] {
        while (i < n && ignorable(text[i]))
            ++i;
    };
    skip();
    if (i == n)
        return r;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
        skip();
        if (i == n)
            return r;
    }
    bool point = false;
    int32_t fraction = 0;
    int digits = 0;
    int64_t value = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (ignorable(c))
            continue;
        if (c == '.') {
            if (point)
                return r;
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return r;
        ++digits;
        if (point && ++fraction > kMaxScale)
            return r;
        value = value * 10 + (c - '0');
        // Tested after each digit: value is at most 10^15 before the multiplication, so value * 10
        // + 9 still fits int64.
        if (value > kMaxUnits)
            return r;
    }
    if (digits == 0)
        return r;
    r.valid = true;
    r.units = value;
    r.scale = fraction;
    r.negative = negative && value != 0;
    return r;
}

// Does not test with operand, because it must also write the wider result of subtract. For 0.05 at
// 3 decimals, the units 5 get one zero appended, "50" is padded to "0050", and the point makes it
// "0.050".
std::string ZRDecimal::format(const ZRDecimal &value, int decimals)
{
    if (!value.valid || value.units < 0 || !scaleInRange(value.scale))
        return {};
    const int d = decimals < 0 ? value.scale : decimals;
    if (d > kMaxScale)
        return {};
    int64_t units = value.units;
    if (d < value.scale)
        units /= kPow10[size_t(value.scale - d)];
    std::string out = std::to_string(units);
    // Zeros are added to the text, not to units, which could overflow when scaled up.
    if (value.scale < d)
        out.append(size_t(d - value.scale), '0');
    if (d > 0) {
        if (out.size() < size_t(d) + 1)
            out.insert(0, size_t(d) + 1 - out.size(), '0');
        out.insert(out.size() - size_t(d), 1, '.');
    }
    // The sign follows the value before truncation.
    if (value.negative && value.units != 0)
        out.insert(0, 1, '-');
    return out;
}

ZRDecimal ZRDecimal::add(const ZRDecimal &a, const ZRDecimal &b)
{
    if (!operand(a) || !operand(b))
        return {};
    const int32_t scale = std::max(a.scale, b.scale);
    const std::optional<int64_t> x = signedAligned(a, scale);
    const std::optional<int64_t> y = signedAligned(b, scale);
    if (!x || !y)
        return {};
    // Both terms are at most 10^15, so the sum fits int64; the limit is applied afterwards to keep
    // the result usable as an operand.
    const int64_t sum = *x + *y;
    if (sum > kMaxUnits || sum < -kMaxUnits)
        return {};
    return signedResult(sum, scale);
}

ZRDecimal ZRDecimal::subtract(const ZRDecimal &a, const ZRDecimal &b)
{
    if (!operand(a) || !operand(b))
        return {};
    const int32_t scale = std::max(a.scale, b.scale);
    const std::optional<int64_t> x = signedAligned(a, scale);
    const std::optional<int64_t> y = signedAligned(b, scale);
    if (!x || !y)
        return {};
    return signedResult(*x - *y, scale);
}

ZRDecimal ZRDecimal::multiply(const ZRDecimal &a, const ZRDecimal &b)
{
    if (!operand(a) || !operand(b))
        return {};
    const ProductDigits p = productDigits(a.units, b.units);
    int count = p.count;
    int32_t scale = a.scale + b.scale;
    // Zeros go before the scale test, so 0.5 x 0.4 ends as units 2, scale 1, and a product of long
    // fractions may still fit 18 decimals. One digit is kept for a zero product.
    while (scale > 0 && count > 1 && p.digit[size_t(count - 1)] == 0) {
        --count;
        --scale;
    }
    if (scale > kMaxScale)
        return {};
    int64_t value = 0;
    for (int k = 0; k < count; ++k) {
        const int64_t digit = p.digit[size_t(k)];
        if (value > (kMaxUnits - digit) / 10)
            return {};
        value = value * 10 + digit;
    }
    ZRDecimal r;
    r.valid = true;
    r.units = value;
    r.scale = scale;
    r.negative = value != 0 && a.negative != b.negative;
    return r;
}

std::string ZRDecimal::multiplyToText(const ZRDecimal &a, const ZRDecimal &b, int decimals)
{
    if (!operand(a) || !operand(b) || unsigned(decimals) > unsigned(kMaxScale))
        return {};
    const ProductDigits p = productDigits(a.units, b.units);
    std::string digits;
    digits.reserve(size_t(p.count) + 2);
    for (int k = 0; k < p.count; ++k) {
        if (digits.empty() && p.digit[size_t(k)] == 0)
            continue;
        digits.push_back(char('0' + p.digit[size_t(k)]));
    }
    if (digits.empty())
        digits.push_back('0');
    const size_t fraction = size_t(a.scale + b.scale);
    // Guarantees a digit before the point: 0.05 x 0.3 gives "15" with fraction 3, padded to
    // "0015", and at 2 decimals the text is "0.01".
    if (digits.size() < fraction + 1)
        digits.insert(0, fraction + 1 - digits.size(), '0');
    std::string out = digits.substr(0, digits.size() - fraction);
    if (decimals > 0) {
        std::string tail = digits.substr(digits.size() - fraction, std::min(fraction, size_t(decimals)));
        tail.append(size_t(decimals) - tail.size(), '0');
        out += '.';
        out += tail;
    }
    if (a.negative != b.negative && a.units != 0 && b.units != 0)
        out.insert(0, 1, '-');
    return out;
}

std::optional<int> ZRDecimal::compare(const ZRDecimal &a, const ZRDecimal &b)
{
    if (!operand(a) || !operand(b))
        return std::nullopt;
    const int32_t scale = std::max(a.scale, b.scale);
    const std::optional<int64_t> x = aligned(a, scale);
    const std::optional<int64_t> y = aligned(b, scale);
    if (!x || !y)
        return std::nullopt;
    // Magnitudes are ordered first, and the order is reversed for two negatives: -2 against -3 has
    // magnitude -1 and gives 1.
    const int magnitude = *x < *y ? -1 : (*x > *y ? 1 : 0);
    const bool na = isNegative(a);
    const bool nb = isNegative(b);
    if (na != nb)
        return na ? -1 : 1;
    return na ? -magnitude : magnitude;
}

// Takes the remainder off at the common scale: 10.37 with step 0.05 is 1037 - 1037 % 5 = 1035, so
// 10.35. Negative values are refused because this would move them up, and the step test keeps %
// from dividing by zero.
ZRDecimal ZRDecimal::floorToMultiple(const ZRDecimal &value, const ZRDecimal &step)
{
    if (!operand(value) || !operand(step) || isNegative(value) || step.units <= 0 || step.negative)
        return {};
    const int32_t scale = std::max(value.scale, step.scale);
    const std::optional<int64_t> v = aligned(value, scale);
    const std::optional<int64_t> s = aligned(step, scale);
    if (!v || !s)
        return {};
    ZRDecimal r;
    r.valid = true;
    r.units = *v - *v % *s;
    r.scale = scale;
    return r;
}

// nullopt means there is no answer, which a caller has to keep apart from false.
std::optional<bool> ZRDecimal::isMultipleOf(const ZRDecimal &value, const ZRDecimal &step)
{
    if (!operand(value) || !operand(step) || step.units == 0)
        return std::nullopt;
    const int32_t scale = std::max(value.scale, step.scale);
    const std::optional<int64_t> v = aligned(value, scale);
    const std::optional<int64_t> s = aligned(step, scale);
    if (!v || !s)
        return std::nullopt;
    return *v % *s == 0;
}

// Counts the decimals that matter, not the written ones: 1.500 has scale 3, and 1500 % 100 is 0,
// so one decimal is enough.
bool ZRDecimal::hasAtMostDecimals(const ZRDecimal &value, int decimals)
{
    if (!value.valid || unsigned(decimals) > unsigned(kMaxScale) || !scaleInRange(value.scale))
        return false;
    if (decimals >= value.scale)
        return true;
    return value.units % kPow10[size_t(value.scale - decimals)] == 0;
}

bool ZRDecimal::isInteger(const ZRDecimal &value)
{
    if (!value.valid || !scaleInRange(value.scale))
        return false;
    return value.scale == 0 || value.units % kPow10[size_t(value.scale)] == 0;
}

// An invalid value is neither positive, negative nor zero, so false here does not imply isNegative
// or isZero.
bool ZRDecimal::isPositive(const ZRDecimal &value)
{
    return value.valid && value.units > 0 && !value.negative;
}

bool ZRDecimal::isNegative(const ZRDecimal &value)
{
    return value.valid && value.units > 0 && value.negative;
}

bool ZRDecimal::isZero(const ZRDecimal &value)
{
    return value.valid && value.units == 0;
}
