#pragma once

#include "ZRCore/Image/ZRImageHandle.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <zlib.h>

#include <cstdint>
#include <string>

// Pictures and file helpers shared by the image tests.
namespace imagetest {

// Three vertical bands: red on the left quarter, blue in the middle half,
// green on the right quarter.
inline QImage bandedImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 4, height, Qt::red);
    painter.fillRect(width / 4, 0, width / 2, height, Qt::blue);
    painter.fillRect(width / 4 + width / 2, 0, width - width / 4 - width / 2, height, Qt::green);
    return image;
}

inline QByteArray encode(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

inline std::string toStd(const QByteArray &bytes)
{
    return bytes.toStdString();
}

// RGBA bytes of one pixel of format-1 pixels.
inline QColor pixelAt(const ZRImageHandle &pixels, int x, int y)
{
    const uint8_t *p = pixels->data.data() + size_t(y) * size_t(pixels->bytesPerLine) + size_t(x) * 4;
    return QColor(p[0], p[1], p[2], p[3]);
}

// Dominant channel of a pixel: 'r', 'g' or 'b'.
inline char dominant(const QColor &c)
{
    if (c.red() > c.green() && c.red() > c.blue())
        return 'r';
    return c.green() > c.blue() ? 'g' : 'b';
}

inline uint32_t crc32Of(const QByteArray &bytes)
{
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(bytes.constData()),
                          uInt(bytes.size())));
}

// Moves the file's modification time into the past.
inline bool ageFile(const QString &path, qint64 seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime);
}

} // namespace imagetest
