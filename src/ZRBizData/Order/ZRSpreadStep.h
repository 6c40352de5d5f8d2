#pragma once

#include <string>

// Tick size of a price; `matched` is false when no market rule or band gave
// it and the fallback "0.001" answered.
struct ZRSpreadStep
{
    std::string step;
    bool matched = false;
};
