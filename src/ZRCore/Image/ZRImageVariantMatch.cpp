/*
 * Scans the stored sizes once and keeps two running picks, the smallest that covers the wanted
 * size and the largest that falls short, so that shrinking is preferred to enlarging.
 */
#include "ZRCore/Image/ZRImageVariantMatch.h"

#include <algorithm>
#include <cmath>

namespace zr_image {

namespace {

// Keeps a ratio lying right on a limit or at 1.0 from being misjudged by rounding in its last
// bits.
constexpr double kEpsilon = 1e-9;

} // namespace

int pickVariant(const std::vector<std::pair<int32_t, int32_t>> &candidates, int32_t w, int32_t h,
                const VariantMatch &match)
{
    if (w <= 0 || h <= 0)
        return -1;
    const double aspect = double(w) / double(h);

    int larger = -1;
    double largerArea = 0.0;
    int smaller = -1;
    double smallerScale = 0.0;
    for (int i = 0; i < int(candidates.size()); ++i) {
        const auto [cw, ch] = candidates[size_t(i)];
        if (cw <= 0 || ch <= 0)
            continue;
        if (std::abs(double(cw) / double(ch) - aspect) / aspect > match.aspectTolerance)
            continue;
        const double scale = std::min(double(ch) / double(h), double(cw) / double(w));
        if (scale < match.minScale - kEpsilon || scale > match.maxScale + kEpsilon)
            continue;
        if (scale >= 1.0 - kEpsilon) {
            const double area = double(cw) * double(ch);
            // The strict comparison keeps the earlier index on a tie. With 100 x 100 wanted,
            // squares of 90, 120 and 150 leave 120 here.
            if (larger < 0 || area < largerArea) {
                larger = i;
                largerArea = area;
            }
        } else if (smaller < 0 || scale > smallerScale) {
            smaller = i;
            smallerScale = scale;
        }
    }
    return larger >= 0 ? larger : smaller;
}

} // namespace zr_image
