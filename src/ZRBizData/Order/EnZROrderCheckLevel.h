#pragma once

#include <cstdint>

// Outcome of one order rule: a warning needs the user's consent, a block ends the check.
enum class EnZROrderCheckLevel : int32_t {
    Pass = 0,
    Warn = 1,
    Block = 2,
};
