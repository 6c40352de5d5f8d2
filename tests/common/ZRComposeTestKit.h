#pragma once

#include "ZRStdUI/StdUI/ZRWindowComposition.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

// Windows shown where the screen cannot compose: a forced answer for one
// test and what such a screen shows of a window.
namespace zrtest {

// Sets the screen's composition for one scope and restores the platform's answer.
class ComposeOverride
{
public:
    explicit ComposeOverride(bool value) { zrcomposition::setComposeOverride(value); }
    ~ComposeOverride() { zrcomposition::setComposeOverride(std::nullopt); }
    ComposeOverride(const ComposeOverride &) = delete;
    ComposeOverride &operator=(const ComposeOverride &) = delete;
};

// What an X server without a compositor shows of the window: its pixels
// over black, alpha dropped.
inline QImage onUncomposedScreen(QWidget &window)
{
    QImage screen(window.size(), QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    window.render(&painter);
    return screen;
}

inline bool isNearBlack(QRgb pixel)
{
    return qRed(pixel) < 24 && qGreen(pixel) < 24 && qBlue(pixel) < 24;
}

// The first black pixel of the image's four edges ((-1, -1) for none): a
// window's edge that shows black is a margin the screen could not compose.
inline QPoint firstBlackEdgePixel(const QImage &shown)
{
    for (int x = 0; x < shown.width(); ++x) {
        for (const int y : {0, shown.height() - 1}) {
            if (isNearBlack(shown.pixel(x, y)))
                return QPoint(x, y);
        }
    }
    for (int y = 0; y < shown.height(); ++y) {
        for (const int x : {0, shown.width() - 1}) {
            if (isNearBlack(shown.pixel(x, y)))
                return QPoint(x, y);
        }
    }
    return QPoint(-1, -1);
}

} // namespace zrtest
