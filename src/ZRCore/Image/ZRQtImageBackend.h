#pragma once

#include "ZRCore/Image/IZRImageBackend.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <QImage>

namespace zr_image {

// Largest picture decoded, in pixels: 256 MiB of RGBA data.
inline constexpr int64_t kMaxDecodePixels = 0x4000000;

// Scales the image, aspect kept, to the smallest size covering w x h and cuts
// the centred w x h rectangle out of it. w or h of 0 or less, or a null image:
// unchanged.
ZRCORE_EXPORT QImage coverFit(QImage image, int32_t w, int32_t h);
// Non-premultiplied RGBA pixels (format 1) without row padding; empty for a
// null image. A ratio of 0 or less becomes 1.0.
ZRCORE_EXPORT ZRImageHandle toPixels(QImage image, float devicePixelRatio);

// The default backend, on Qt's image reader (decoder picked from the bytes,
// orientation metadata applied). Stateless.
class ZRCORE_EXPORT QtImageBackend : public IZRImageBackend
{
public:
    ZRImageHandle decode(const std::string &bytes, int32_t width, int32_t height,
                         float devicePixelRatio) override;
    // Accepts format 1 sources only.
    ZRImageHandle fromPixels(const ZRImageHandle &source, int32_t width, int32_t height) override;
};

} // namespace zr_image
