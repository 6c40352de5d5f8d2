#pragma once

#include <cstdint>
#include <string>

// One analytics property value. Only the slot of `type` carries meaning; the
// others stay empty, 0, false and 0.0.
struct ZRPropValue
{
    enum : uint8_t { kString = 1, kInt = 2, kBool = 3, kDouble = 4 };

    uint8_t type = kString;
    std::string stringValue; // UTF-8
    int64_t intValue = 0;
    bool boolValue = false;
    double doubleValue = 0.0;
};
