/*
 * Loads a card image and shifts rectangles onto the device pixel grid.
 */
#include "ZRStdUI/StdUI/ZRPreviewCardSupport.h"

#include "ZRStdUI/Theme/ZRUiResUrlTranslator.h"

#include <QWidget>

#include <cmath>

namespace zrpreview {

std::unique_ptr<ZRSvgIconRenderer> loadImage(const QString &fileName)
{
    const QString url = ZRUiResUrlTranslator::instance().imageUrl(fileName);
    auto renderer = std::make_unique<ZRSvgIconRenderer>(true);
    renderer->add(url, url, url, url, FSvgIconSize::SizeLarge);
    return renderer;
}

QRectF alignToDevicePixels(const QRectF &rect, const QWidget *widget, double penWidth)
{
    const double ratio = widget->devicePixelRatioF();
    if (ratio <= 0)
        return rect;
    const QPointF offset = widget->mapTo(widget->window(), QPoint(0, 0));
    // The outer edge of the pen, in device pixels of the window. Left 10, pen 1, offset 0 and
    // ratio 1.5 give 14.25; rounding to 14 shifts the rectangle by -0.25 / 1.5, about -0.17. The
    // size stays unchanged.
    const double x = (rect.left() - penWidth / 2 + offset.x()) * ratio;
    const double y = (rect.top() - penWidth / 2 + offset.y()) * ratio;
    return rect.translated((std::round(x) - x) / ratio, (std::round(y) - y) / ratio);
}

} // namespace zrpreview
