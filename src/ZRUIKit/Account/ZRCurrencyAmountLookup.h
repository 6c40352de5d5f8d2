#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Trade/Model/ZRCurrencyAmounts.h"

#include <string>

// The amount of one of the eleven account currencies. The code must match
// exactly (upper case, no blanks): anything else gives an empty text, so a
// figure in an unknown currency reads "--" rather than another currency's.
ZRUIKIT_EXPORT const std::string &amountForCurrency(const ZRCurrencyAmounts &amounts, const std::string &currency);
