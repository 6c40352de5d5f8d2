#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

#include <cstdint>

// The market a security code names by its first two letters, in any case.
enum ZRMarketPrefix : uint8_t {
    kZRMarketUnknown = 0,
    kZRMarketHk = 1,
    kZRMarketUs = 2,
    kZRMarketSh = 3,
    kZRMarketSz = 4,
    kZRMarketBj = 5,
};

// 0 for a code shorter than two characters or with another prefix.
ZRUIKIT_EXPORT ZRMarketPrefix marketOfCode(const QString &code);

// The session type a US market-status text names, with the numbering of the
// market status: 0 none, 1 pre-market, 2 after-hours, 3 night, 4 trading,
// 7 closed. Words are tested without regard to case in that order, so "NIGHT"
// wins over "OPEN", "PRE" over "OPEN" and "AFTER" over "CLOSE".
ZRUIKIT_EXPORT int usSessionOfStatus(const QString &status);
