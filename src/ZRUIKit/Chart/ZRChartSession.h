#pragma once

#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

// The trading section the time-share chart of a security shows. US codes
// (prefix "us", exact case) have sections; every other code shows the day
// session. Read from the cached quote's status, the cached US market status
// and, for the night section, the user's night-trading channel. Main thread.

// The section of a session type: pre, post and night their own, any other
// the day session.
ZRUIKIT_EXPORT ZRMinutePeriod timeShareSectionOfSession(int session);
// The section a one-day chart of the code opens in: the user's pick once one
// was made anywhere in the process, else the one the statuses name; night
// only where the night section is available.
ZRUIKIT_EXPORT ZRMinutePeriod currentSessionPeriod(const QString &code);
// The session type (0 none, 1 pre, 2 after-hours, 3 night, 4 trading, 7
// closed): the security's own status unless it says nothing or closed, then
// the US market's. 4 for non-US codes, 0 without the quote service. (The
// quote panels' usSessionOfCode lets a closed quote win; the chart lets the
// market's after-hours or night show through it.)
ZRUIKIT_EXPORT int timeShareSessionOfCode(const QString &code);
// Whether the night section may be offered: true unless the cached quote
// carries night flags and the flag of the user's channel is false.
ZRUIKIT_EXPORT bool nightSessionAvailable(const QString &code);
// Whether the cached quote names a session at all.
ZRUIKIT_EXPORT bool quoteSessionKnown(const QString &code);
// Pixels per minute slot: a slot template spans the width, free points are
// at most 8 px apart; 8 for no width.
ZRUIKIT_EXPORT double timeShareBarWidth(double width, int slots, int points);

// The section the user picked in any frame; once set, automatic choice stops
// for the whole process.
ZRUIKIT_EXPORT bool manualTimeShareSectionChosen();
ZRUIKIT_EXPORT void chooseManualTimeShareSection(ZRMinutePeriod section);
