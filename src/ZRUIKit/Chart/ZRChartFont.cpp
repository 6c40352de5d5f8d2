/*
 * Builds a one-family font of at least one pixel, since Qt rejects smaller pixel sizes.
 */
#include "ZRUIKit/Chart/ZRChartFont.h"

#include <QStringList>

#include <algorithm>

QFont zrChartFont(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei")});
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}
