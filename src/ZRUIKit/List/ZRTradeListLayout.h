#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Geometry and colours the trade-list cells share between painting, hit
// testing and column fitting. Main thread (fonts).
namespace ZRTradeListSupport {

// One action link of an action cell: its position in the cell's list and its
// hit area in view coordinates.
struct ActionRect
{
    int index = 0;
    QRect rect;
};

// Spreads the room left over the positive widths in proportion; zero and
// negative widths stay, and widths are never reduced.
ZRUIKIT_EXPORT QList<int> distributeWidths(const QList<int> &widths, int available);

// The cell fonts: first line 12 pixels, second line 10 pixels.
ZRUIKIT_EXPORT QFont primaryTextFont(const QFont &font);
ZRUIKIT_EXPORT QFont secondaryTextFont(const QFont &font);

// The width a text cell's lines take: "p" in the primary font, "s" in the
// secondary one; the cell's padding not included.
ZRUIKIT_EXPORT int cellTextWidth(const QFontMetrics &primary, const QFontMetrics &secondary, const QVariantMap &cell);

// The links laid out left to right from the cell's left edge, 18 pixels
// apart, each as wide as its text in the primary font and clipped to the cell.
ZRUIKIT_EXPORT QList<ActionRect> actionRects(const QFont &font, const QRect &cell, const QStringList &actions);

// The trend text token of a tone ("up", "down", "stable"), else of a
// direction ("buy" up, "sell" down, anything else flat); empty without both.
ZRUIKIT_EXPORT QString trendTokenOf(const QString &tone, const QString &direction);

} // namespace ZRTradeListSupport
