#pragma once

// Text helpers of the hand-painted order views (confirmation, preview).

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

inline QFont zrOrderTextFont(const QFont &base, int pixelSize, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Elided at the right, vertically centred on the font's metrics, placed
// left, centred (Qt::AlignHCenter) or right (Qt::AlignRight) in the rect;
// nothing for an empty text or rect.
inline void zrDrawOrderText(QPainter &painter, const QRect &rect, const QString &text,
                            Qt::Alignment horizontal = Qt::AlignLeft)
{
    if (text.isEmpty() || rect.width() <= 0)
        return;
    const QFontMetrics metrics(painter.font());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    const int baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    const int room = rect.width() - metrics.horizontalAdvance(shown);
    int x = rect.left();
    if (horizontal & Qt::AlignHCenter)
        x += room / 2;
    else if (horizontal & Qt::AlignRight)
        x += room;
    painter.drawText(QPoint(x, baseline), shown);
}
