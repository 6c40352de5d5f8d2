/*
 * Checks an image's format and buffer size, wraps its bytes in a QImage, and turns a deep copy of
 * that into a pixmap.
 */
#include "ZRStdUI/StdUI/ZRImagePixmap.h"

#include "ZRCore/Image/ZRImagePixels.h"

#include <QImage>

QPixmap zrImageToPixmap(const ZRImageHandle &image)
{
    if (!image || image->width <= 0 || image->height <= 0 || image->data.empty())
        return QPixmap();
    QImage::Format format = QImage::Format_Invalid;
    int64_t bytesPerPixel = 0;
    switch (image->format) {
    case 1:
        format = QImage::Format_RGBA8888;
        bytesPerPixel = 4;
        break;
    case 2:
        format = QImage::Format_ARGB32;
        bytesPerPixel = 4;
        break;
    case 3:
        format = QImage::Format_RGB888;
        bytesPerPixel = 3;
        break;
    default:
        return QPixmap();
    }
    // QImage reads stride × height bytes without knowing the buffer's size.
    const int64_t stride = image->bytesPerLine;
    // Format 3 at width 10 needs a stride of at least 30; with stride 32 and height 5 the buffer
    // must hold 160 bytes. The 64-bit products keep large sizes from overflowing.
    if (stride < int64_t(image->width) * bytesPerPixel
        || int64_t(image->data.size()) < stride * int64_t(image->height))
        return QPixmap();
    const QImage view(image->data.data(), image->width, image->height, qsizetype(stride), format);
    // The view only borrows the buffer, so the copy gives the pixels an owner independent of the
    // image handle.
    const QImage copy = view.copy();
    if (copy.isNull())
        return QPixmap();
    QPixmap pixmap = QPixmap::fromImage(copy);
    if (!pixmap.isNull())
        pixmap.setDevicePixelRatio(image->devicePixelRatio > 0 ? image->devicePixelRatio : 1.0);
    return pixmap;
}
