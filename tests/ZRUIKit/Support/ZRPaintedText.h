#pragma once

// Whether a widget's picture shows a text in a box: the box is painted again
// on a copy of the picture's own background there, with the given font,
// colour and alignment, and the two must agree pixel for pixel.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

namespace zrtest {

inline bool paintedTextAt(const QImage &picture, const QRect &box, const QString &text, const QFont &font,
                          const QColor &colour, int alignment, QPoint backgroundAt)
{
    QImage expected = picture.copy(box);
    expected.fill(picture.pixelColor(backgroundAt));
    QImage actual = picture.copy(box);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRect(QPoint(0, 0), box.size()), alignment, text);
    }
    return actual == expected;
}

} // namespace zrtest
