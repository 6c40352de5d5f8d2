#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

// Security codes carry their market as a leading prefix, compared without
// regard to case: "hk", "us", "sh", "sz", "bj", "cn", or "a" before a digit.

// The lower-case prefix of a code ("HK00700" -> "hk"); empty when it has none.
ZRUIKIT_EXPORT QString zrCodeMarket(const QString &code);
// The code as the user reads it: trimmed, its prefix dropped ("hk00700" ->
// "00700"). A text of two characters or fewer is only trimmed.
ZRUIKIT_EXPORT QString zrStripMarketPrefix(const QString &code);
