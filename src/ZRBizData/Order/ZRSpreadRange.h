#pragma once

#include <string>

// One price band of a tick-size table: prices from `from` to `to` (both
// inclusive) step by `value`. Decimal texts.
struct ZRSpreadRange
{
    std::string from;
    std::string to;
    std::string value;

    bool operator==(const ZRSpreadRange &) const = default;
};
