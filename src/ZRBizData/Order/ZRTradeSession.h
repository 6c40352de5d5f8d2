#pragma once

// Trading session as the order rules take it: the quote services' numbering
// (0 unknown, 1 pre-market, 2 after-hours, 3 overnight, 4 regular, 5 call
// auction, 6 lunch break, 7 closed).

#include "ZRBizData/Quote/ZRSessionType.h"

using ZRTradeSession = ZRSessionType;
