/*
 * Turns encoded bytes or existing RGBA pixels into a tightly packed picture of the wanted size.
 * Both entry points of the backend reject unusable input first, then pass a QImage through
 * coverFit for the size and toPixels for the final copy. An empty handle is the one sign of
 * failure, and nothing is kept between calls.
 */
#include "ZRCore/Image/ZRQtImageBackend.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace zr_image {

QImage coverFit(QImage image, int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0 || image.isNull())
        return image;
    const QImage scaled = image.scaled(w, h, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (scaled.width() == w && scaled.height() == h)
        return scaled;
    // Half the excess goes from each edge: 400 x 300 wanted as 100 x 100 scales to 133 x 100, and
    // x becomes 33 / 2 = 16.
    const int x = std::max(0, (scaled.width() - w) / 2);
    const int y = std::max(0, (scaled.height() - h) / 2);
    return scaled.copy(x, y, w, h);
}

ZRImageHandle toPixels(QImage image, float devicePixelRatio)
{
    if (image.isNull())
        return {};
    // In place when the image is not shared and has the same depth (RGB32,
    // ARGB32): one picture-sized buffer fewer.
    image.convertTo(QImage::Format_RGBA8888);
    if (image.isNull() || image.format() != QImage::Format_RGBA8888)
        return {};
    auto pixels = std::make_shared<ZRImagePixels>();
    pixels->width = image.width();
    pixels->height = image.height();
    pixels->bytesPerLine = image.width() * 4;
    pixels->format = 1;
    pixels->devicePixelRatio = devicePixelRatio > 0.0f ? devicePixelRatio : 1.0f;
    const size_t rowBytes = size_t(pixels->bytesPerLine);
    pixels->data.resize(rowBytes * size_t(pixels->height));
    // Copied row by row, so the stride of the QImage need not equal width * 4.
    for (int row = 0; row < pixels->height; ++row)
        std::memcpy(pixels->data.data() + rowBytes * size_t(row), image.constScanLine(row), rowBytes);
    return pixels;
}

ZRImageHandle QtImageBackend::decode(const std::string &bytes, int32_t width, int32_t height,
                                     float devicePixelRatio)
{
    if (bytes.empty())
        return {};
    // Wraps the bytes without copying them, so `bytes` must stay unchanged until the reader is
    // done, which it is before this method returns.
    QByteArray view = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer device(&view);
    if (!device.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);

    // The header alone tells the size: refuse a huge picture before any decoding work.
    const QSize natural = reader.size();
    // Multiplied in 64 bits, as 50000 x 50000 would overflow 32. The limit equals 8192 x 8192, a
    // size that still passes.
    if (natural.isValid() && int64_t(natural.width()) * int64_t(natural.height()) > kMaxDecodePixels)
        return {};
    if (width > 0 && height > 0 && natural.isValid()) {
        // An extreme aspect ratio must not round one side down to nothing.
        const QSize fit = natural.scaled(width, height, Qt::KeepAspectRatio);
        reader.setScaledSize(QSize(std::max(1, fit.width()), std::max(1, fit.height())));
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return toPixels(coverFit(std::move(image), width, height), devicePixelRatio);
}

ZRImageHandle QtImageBackend::fromPixels(const ZRImageHandle &source, int32_t width, int32_t height)
{
    if (!source || source->data.empty() || source->width <= 0 || source->height <= 0 ||
        source->bytesPerLine <= 0 || source->format != 1)
        return {};
    // The view must not read past the buffer.
    if (int64_t(source->bytesPerLine) < int64_t(source->width) * 4 ||
        int64_t(source->data.size()) < int64_t(source->bytesPerLine) * source->height)
        return {};
    const QImage view(source->data.data(), source->width, source->height, source->bytesPerLine,
                      QImage::Format_RGBA8888);
    // The view only borrows the source's buffer, which other threads may be reading; the deep copy
    // gives the later steps pixels of their own.
    return toPixels(coverFit(view.copy(), width, height), source->devicePixelRatio);
}

} // namespace zr_image
