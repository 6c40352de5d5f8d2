#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBaseBiz/Auth/ZRSecureBytes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

// The gate before a trading operation (cancel, modify, place). True when
// trading is unlocked: the caller acts now and the continuation is dropped.
// Otherwise the trading-password popup opens over the source's window (or the
// open one is raised) and the continuation runs once, on a later turn, only
// after a successful unlock; every other ending drops it.
ZRUIKIT_EXPORT bool zrEnsureTradeUnlocked(QWidget *source, std::function<void()> continuation);
// The same gate, reporting its outcome once: true at once when unlocked,
// false at once when it cannot start, else true after an unlock or false when
// the popup closes without one (also on logout or the source's end).
ZRUIKIT_EXPORT void zrEnsureTradeUnlockedWithResult(QWidget *source, std::function<void(bool)> result);

// The typed trading password as UTF-8 in a buffer that wipes itself when
// released; the conversion's own copy is wiped at once.
ZRUIKIT_EXPORT ZRSecureBytes zrTradePasswordBytes(const QString &typed);

// The text of a refused trade login: the server's tips when there are any,
// else the text of a known error code, else the generic unlock failure.
ZRUIKIT_EXPORT QString zrUnlockErrorText(int64_t code, const std::string &tips);
// The text id of a known trade-login error code; 0 for any other code.
ZRUIKIT_EXPORT int zrUnlockErrorTextId(int64_t code);
