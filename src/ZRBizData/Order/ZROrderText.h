#pragma once

// Small text helpers of the order rules (internal).

#include <string>
#include <string_view>

namespace zrorder {

inline std::string lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return out;
}

inline bool isUs(std::string_view market)
{
    return lower(market) == "us";
}

} // namespace zrorder
