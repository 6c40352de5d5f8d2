#pragma once

// How the quote panels classify the security they follow: by its code and
// the quote service's caches only, without state. Main thread only.
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

#include <cstdint>

// 1 hk, 2 us, 3 for every mainland exchange (sh, sz, bj), 0 otherwise; the
// first two letters in any case.
ZRUIKIT_EXPORT ZRMarketPrefix marketPrefixOfCode(const QString &code);
// Whether a market is a mainland exchange (3, 4 or 5): the panels treat them alike.
ZRUIKIT_EXPORT bool isMainlandMarket(ZRMarketPrefix market);

// The class (1-8; 0 unknown) of a quote's type3 ("third") code, by its
// ten-thousands: 1 → 1, 2 → 2 for 20102, 20105, 20202 and 20206 and 7 for the
// rest, 3, 4 and 7 → 8, 5 → 4, 6 → 3 (index), 8 → 5, 9 → 6. Codes below
// 10000 or from 100000 on are unknown.
ZRUIKIT_EXPORT uint8_t securityClassOfType3(int type3);
// The class of the code's cached quote; 0 without service, code or quote.
ZRUIKIT_EXPORT uint8_t securityClassOfCode(const QString &code);
// The code's US session (1 pre-market, 2 after-hours, 3 night, 4 trading,
// 7 closed): its cached quote's "mktStatus", else the cached "us" market
// status, else 0.
ZRUIKIT_EXPORT int usSessionOfCode(const QString &code);
