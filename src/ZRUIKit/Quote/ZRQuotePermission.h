#pragma once

#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

// The logged-in user's quote permission level for a market, as the panels'
// display rules read it: the "type" of the profile's hk, us or cn permission
// (every mainland exchange reads cn); a US level 5 or 8 reads 4 when the
// profile's "quotationTag" is 0. 0 without a user data service, without a
// profile of the current session and for any other market.
ZRUIKIT_EXPORT int quotePermissionOfMarket(ZRMarketPrefix market);
