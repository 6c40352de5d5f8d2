#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zr_image {

// How far a stored size may stray from a wanted one and still answer it.
struct VariantMatch
{
    double aspectTolerance = 0.01; // relative difference of width / height
    double minScale = 0.8;         // stored / wanted, smaller side of the two ratios
    double maxScale = 1.6;
};

// Index of the best stored size (width, height) for the wanted w x h: the
// smallest one at least as large as wanted, else the largest smaller one,
// within the tolerances; the earlier one wins a tie. -1 when none fits or when
// w or h is 0 or less.
ZRCORE_EXPORT int pickVariant(const std::vector<std::pair<int32_t, int32_t>> &candidates, int32_t w, int32_t h,
                              const VariantMatch &match);

} // namespace zr_image
