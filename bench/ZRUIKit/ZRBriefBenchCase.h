#pragma once

// The Hong Kong stock case of the brief card (28 metrics, badges, the ADR and
// dual-counter rows, both rates), read from the test fixture of the source
// tree that holds the build folder.
#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"
#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRUIKit/Quote/ZRQuoteBriefBuilder.h"

namespace zrbench {

struct BriefBenchCase
{
    ZRQuoteTick quote;
    ZRQuoteSessionSlice slice;
    ZRQuoteLabel label;
    ZRQuoteBriefStatusInput status;
    ZRQuoteBriefForex rates;
};

// An empty case (no quote) when the fixture cannot be read.
BriefBenchCase briefBenchCase();

} // namespace zrbench
