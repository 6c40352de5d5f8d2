#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QPointF>
#include <QString>

class QPainter;

// A dash pattern the theme supplies as an SVG file: rendered `period`
// logical pixels long and recoloured like an icon; the first `dashLength`
// pixels of it (all of it for 0) are the tile a line repeats.
struct ZRLinePattern
{
    const char *svgName = nullptr;
    int period = 0;
    int dashLength = 0;
};

// The default dashed line, in "ct-icon-h1".
inline constexpr ZRLinePattern kZRDashLinePattern{"Line.svg", 50, 38};
// The price lines, in a colour token of the caller's.
inline constexpr ZRLinePattern kZRPriceLinePattern{"price_line.svg", 69, 0};

// Draws the segment p1-p2 along its longer axis (only horizontal and vertical
// lines are drawn: a diagonal one becomes the straight line of its longer
// extent), centred on the given coordinate and snapped to whole device
// pixels, the pattern starting at its left or top end. Tiles are rendered
// once per pattern, token colour, direction and device scale and kept for the
// process; a token without an SVG colour draws nothing. Main thread only.
ZRUIKIT_EXPORT void zrDrawPatternLine(QPainter *painter, const QPointF &p1, const QPointF &p2,
                                      const ZRLinePattern &pattern, const QString &colorToken);
ZRUIKIT_EXPORT void zrDrawDashLine(QPainter *painter, const QPointF &p1, const QPointF &p2);
