#pragma once

// Shared pieces of the layer tests: a language switch that undoes itself,
// the fixed colour of a token, the bounds of a colour in an image.

#include "../Support/ZRFixedTokenColours.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QImage>
#include <QRect>
#include <QString>

namespace zrcharttest {

// The text "文<id>" the test language pack gives an id.
inline QString textOf(unsigned int id)
{
    return QStringLiteral("文%1").arg(id);
}

class ScopedLanguage
{
public:
    explicit ScopedLanguage(EnZRLanguage language)
        : m_previous(IZRLang::currentLanguage())
    {
        IZRLang::switchLanguage(language);
    }
    ~ScopedLanguage() { IZRLang::switchLanguage(m_previous); }

private:
    EnZRLanguage m_previous;
};

inline QColor tokenColour(const QString &token)
{
    return zrtest::fixedTokenColour(token);
}

inline QString upToken()
{
    return QLatin1String(ZRTrendColor::colorTokenOf(kZRTrendUp));
}

inline QString downToken()
{
    return QLatin1String(ZRTrendColor::colorTokenOf(kZRTrendDown));
}

// Calls f(x, y) for every opaque pixel of the area (the whole image when
// null) within 12 of the colour in each channel.
template<typename F>
void forColour(const QImage &image, const QColor &colour, const QRect &area, F f)
{
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect box = area.isNull() ? argb.rect() : (area & argb.rect());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = line[x];
            if (std::abs(qRed(p) - colour.red()) <= 12 && std::abs(qGreen(p) - colour.green()) <= 12
                && std::abs(qBlue(p) - colour.blue()) <= 12 && qAlpha(p) == 255)
                f(x, y);
        }
    }
}

// The bounding box of those pixels; null when none.
inline QRect colourBounds(const QImage &image, const QColor &colour, const QRect &area = QRect())
{
    QRect bounds;
    forColour(image, colour, area, [&bounds](int x, int y) { bounds |= QRect(x, y, 1, 1); });
    return bounds;
}

inline int colourCount(const QImage &image, const QColor &colour, const QRect &area = QRect())
{
    int n = 0;
    forColour(image, colour, area, [&n](int, int) { ++n; });
    return n;
}

} // namespace zrcharttest
