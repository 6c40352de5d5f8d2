// Decoded pictures handed to the avatar: whatever their geometry claims,
// the conversion reads only inside the buffer and refuses inconsistent
// geometry with a null pixmap; a consistent one keeps its size and pixels.
#include "ZRFuzzSupport.h"

#include "ZRCore/Image/ZRImagePixels.h"
#include "ZRStdUI/StdUI/ZRImagePixmap.h"

#include <QImage>

#include <cstring>

namespace {
int32_t readInt(const uint8_t *p, size_t bytes)
{
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return bytes == 2 ? int32_t(int16_t(v)) : int32_t(v);
}
} // namespace

// Layout: width (2 bytes, signed), height (2), bytes per line (4, signed),
// format (1), pixel ratio in sixteenths (1), then the pixel bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    constexpr size_t kHeader = 10;
    if (size < kHeader)
        return 0;
    auto pixels = std::make_shared<ZRImagePixels>();
    pixels->width = readInt(data, 2);
    pixels->height = readInt(data + 2, 2);
    pixels->bytesPerLine = readInt(data + 4, 4);
    pixels->format = data[8];
    pixels->devicePixelRatio = float(data[9]) / 16.0f;
    // An exactly sized vector, so that a read past it is a read past the heap block.
    pixels->data.assign(data + kHeader, data + size);

    const ZRImageHandle handle = pixels;
    const QPixmap pixmap = zrImageToPixmap(handle);

    const int64_t bpp = pixels->format == 3 ? 3 : 4;
    const bool consistent = pixels->format >= 1 && pixels->format <= 3 && pixels->width > 0 && pixels->height > 0
                            && !pixels->data.empty() && pixels->bytesPerLine >= int64_t(pixels->width) * bpp
                            && int64_t(pixels->data.size()) >= int64_t(pixels->bytesPerLine) * pixels->height;
    if (!consistent) {
        ZR_FUZZ_CHECK(pixmap.isNull());
        return 0;
    }
    ZR_FUZZ_CHECK(pixmap.isNull() || (pixmap.width() == pixels->width && pixmap.height() == pixels->height));
    if (!pixmap.isNull()) {
        const double ratio = pixels->devicePixelRatio > 0 ? pixels->devicePixelRatio : 1.0;
        ZR_FUZZ_CHECK(qFuzzyCompare(pixmap.devicePixelRatio(), ratio));
        if (pixels->format == 3) {
            const QRgb first = pixmap.toImage().pixel(0, 0);
            ZR_FUZZ_CHECK(qRed(first) == pixels->data[0] && qGreen(first) == pixels->data[1]
                          && qBlue(first) == pixels->data[2]);
        }
    }
    return 0;
}
