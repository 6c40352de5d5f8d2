// Decimal text reader: a text that reads is written back exactly (no digit
// changed, so nothing was rounded), the limits are refused rather than
// rounded, and the arithmetic on two read values keeps its limits.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Order/ZRDecimal.h"

#include <string>
#include <string_view>

namespace {

bool ignorable(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

// The text as the reader should see it: blanks and commas dropped, the sign
// split off, the integer part without leading zeros. nullopt when it is not
// a decimal number at all.
struct Shape
{
    bool negative = false;
    std::string integer;
    std::string fraction;
};

std::optional<Shape> shapeOf(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (!ignorable(c))
            s.push_back(c);
    Shape shape;
    size_t i = 0;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        shape.negative = s[0] == '-';
        i = 1;
    }
    const std::string body = s.substr(i);
    const size_t point = body.find('.');
    shape.integer = body.substr(0, point);
    shape.fraction = point == std::string::npos ? std::string() : body.substr(point + 1);
    for (const std::string *part : {&shape.integer, &shape.fraction})
        for (char c : *part)
            if (c < '0' || c > '9')
                return std::nullopt;
    if (shape.integer.empty() && shape.fraction.empty())
        return std::nullopt;
    shape.integer.erase(0, shape.integer.find_first_not_of('0'));
    return shape;
}

void checkOne(std::string_view text)
{
    const ZRDecimal v = ZRDecimal::parse(text);
    const std::optional<Shape> shape = shapeOf(text);
    if (!shape) {
        ZR_FUZZ_CHECK(!v.valid);
        return;
    }
    std::string significant = shape->integer + shape->fraction;
    significant.erase(0, significant.find_first_not_of('0'));
    const bool withinLimits = shape->fraction.size() <= 18
                              && (significant.size() < 16 || significant == "1000000000000000");
    ZR_FUZZ_CHECK(v.valid == withinLimits);
    if (!v.valid)
        return;
    ZR_FUZZ_CHECK(v.units >= 0 && v.units <= ZRDecimal::kMaxUnits);
    ZR_FUZZ_CHECK(v.scale == int32_t(shape->fraction.size()));
    const bool zero = significant.empty();
    ZR_FUZZ_CHECK(v.negative == (shape->negative && !zero));
    // Written back with its own decimals: the same digits.
    std::string expected = (shape->integer.empty() ? "0" : shape->integer);
    if (!shape->fraction.empty())
        expected += "." + shape->fraction;
    if (v.negative)
        expected.insert(0, 1, '-');
    const std::string written = ZRDecimal::format(v, -1);
    ZR_FUZZ_CHECK(written == expected);
    const ZRDecimal again = ZRDecimal::parse(written);
    ZR_FUZZ_CHECK(again.valid && again.units == v.units && again.scale == v.scale && again.negative == v.negative);
}

void checkPair(const ZRDecimal &a, const ZRDecimal &b)
{
    for (const ZRDecimal &r : {ZRDecimal::add(a, b), ZRDecimal::multiply(a, b), ZRDecimal::floorToMultiple(a, b)}) {
        if (!r.valid)
            continue;
        ZR_FUZZ_CHECK(r.units >= 0 && r.units <= ZRDecimal::kMaxUnits);
        ZR_FUZZ_CHECK(r.scale >= 0 && r.scale <= ZRDecimal::kMaxScale);
        ZR_FUZZ_CHECK(!(r.negative && r.units == 0));
        ZR_FUZZ_CHECK(!ZRDecimal::format(r, -1).empty());
    }
    const ZRDecimal difference = ZRDecimal::subtract(a, b);
    if (difference.valid)
        ZR_FUZZ_CHECK(difference.units <= 2 * ZRDecimal::kMaxUnits);
    const std::optional<int> ab = ZRDecimal::compare(a, b);
    const std::optional<int> ba = ZRDecimal::compare(b, a);
    ZR_FUZZ_CHECK(ab.has_value() == ba.has_value());
    if (ab)
        ZR_FUZZ_CHECK(*ab == -*ba);
    for (int decimals = -1; decimals <= 19; decimals += 4) {
        const std::string text = ZRDecimal::multiplyToText(a, b, decimals);
        ZR_FUZZ_CHECK(text.empty() == (!a.valid || !b.valid || decimals < 0 || decimals > 18));
        ZR_FUZZ_CHECK(text.size() <= 34 + 2 + 18);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    checkOne(input);
    // Two operands split at the first ';'.
    const size_t split = input.find(';');
    if (split != std::string_view::npos) {
        checkOne(input.substr(0, split));
        checkOne(input.substr(split + 1));
        checkPair(ZRDecimal::parse(input.substr(0, split)), ZRDecimal::parse(input.substr(split + 1)));
    }
    return 0;
}
