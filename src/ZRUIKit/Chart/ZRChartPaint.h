#pragma once

#include "ZRUIKit/Chart/ZRChartAxes.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QColor>
#include <QPainterPath>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSharedPointer>
#include <QString>

class QFontMetricsF;
class QPainter;
class ZRAxis;
class ZRChartView;
struct ZRTimeShareData;

// Texts, drawing steps and cross-line positions the chart layers share.
namespace zrchart {

// The pane's axes while a layer reads them; null when the view is missing.
ZRUIKIT_EXPORT QSharedPointer<ZRChartAxes> axesOf(const ZRChartView *view);
// The layer's own rectangle when it has a width, else the view's.
ZRUIKIT_EXPORT QRectF fullRect(const QRectF &layerRect, const ZRChartView *view);

// The bar a cross line at crossX shows, x held inside the plot: the nearest
// of count bars (half away from zero); -1 without bars.
ZRUIKIT_EXPORT int crossBarIndex(const ZRAxis &x, const QRectF &plot, double crossX, int count);
// The minute it shows: with slots, the last point not beyond the slot under
// x (slots run past the points), else as a bar; -1 without points.
ZRUIKIT_EXPORT int crossPointIndex(const ZRAxis &x, const QRectF &plot, double crossX, const ZRTimeShareData &data);

// The points joined by lines in the painter's pen, a point that is not
// finite leaving a gap, x rising from point to point: each run of finite
// points one polyline, cut to the segments that reach the exposed rectangle
// and one more on each side (with antialiasing on, the pixels there are those
// of the whole run).
ZRUIKIT_EXPORT void strokePolyline(QPainter *painter, const QList<QPointF> &points, const QRectF &exposed);
// A run of finite points, x rising, added to the path as the lines that
// reach the exposed rectangle (within a stroke's reach, across or along)
// and one more on each side of each stretch of them: stroked with
// antialiasing, the pixels in the rectangle are those of the whole run.
ZRUIKIT_EXPORT void addPolylineCut(QPainterPath &path, const QList<QPointF> &run, const QRectF &exposed);

// v in fixed notation; "--" for a value that is not finite.
ZRUIKIT_EXPORT QString fixedText(double v, int decimals);
// "+" for a rise or no change, nothing for a fall.
inline QString signText(bool rising)
{
    return rising ? QStringLiteral("+") : QString();
}
// "+1.23%" or "-1.23%"; "--" for a value that is not finite.
ZRUIKIT_EXPORT QString percentText(double percent);

// Line k of an indicator takes entry k mod 10.
ZRUIKIT_EXPORT QString indicatorLineToken(int k);

// A value label of a grid row in the side margins, 6 px off the plot (2 px
// where 6 leave no room), in the painter's pen; nothing where it does not
// fit. The right margin ends at rightEdge.
ZRUIKIT_EXPORT void drawLeftMarginLabel(QPainter *painter, const QFontMetricsF &metrics, double plotLeft,
                                        double baseline, const QString &label);
ZRUIKIT_EXPORT void drawRightMarginLabel(QPainter *painter, const QFontMetricsF &metrics, double plotRight,
                                         double rightEdge, double baseline, const QString &label);

// The row of the side tags at height y: font height + 4 high, centred on y
// and kept inside the plot's height; as wide as the plot.
ZRUIKIT_EXPORT QRectF sideTagRow(const QRectF &plot, double y);
// A tag in each side margin at height y: the left one ends at the plot's left
// edge (never starting left of 0), the right one starts 2 px right of the
// plot; both are centred on y, kept inside the plot's height, font height + 4
// high, with the texts centred, within the painter's clip (a layer's painter
// state is its own: no plot clip of another layer cuts them); the painter is
// restored afterwards.
ZRUIKIT_EXPORT void drawSideTags(QPainter *painter, const QRectF &plot, double y, const QString &leftText,
                                 const QString &rightText, const QColor &background, const QColor &textColor);

} // namespace zrchart
