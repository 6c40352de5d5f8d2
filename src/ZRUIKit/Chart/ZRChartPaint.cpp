#include "ZRUIKit/Chart/ZRChartPaint.h"

#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartFont.h"
#include "ZRUIKit/Chart/ZRChartMath.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRTimeShareData.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zrchart {

QSharedPointer<ZRChartAxes> axesOf(const ZRChartView *view)
{
    return view ? view->axes() : QSharedPointer<ZRChartAxes>();
}

QRectF fullRect(const QRectF &layerRect, const ZRChartView *view)
{
    if (layerRect.width() > 0 || !view)
        return layerRect;
    return view->layerRect();
}

namespace {

// Points per band of a stroked polyline.
constexpr int kStrokeBand = 16;
// Past this distance from a band's columns a line's caps, joins and their
// antialiased edges leave its pixels alone.
constexpr double kStrokeReach = 3.0;

bool isPointSet(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// One band: the points around columns [left, right) of the run a..b, drawn
// clipped to those columns (device-pixel aligned, so that neighbouring bands
// share no pixel).
void strokeBand(QPainter *painter, const QList<QPointF> &points, int a, int b, int from, int to, double left,
                double right, const QRectF &exposed)
{
    int start = from;
    while (start > a && points.at(start).x() > left - kStrokeReach)
        --start;
    int end = to;
    while (end < b && points.at(end).x() < right + kStrokeReach)
        ++end;
    QPainterPath path(points.at(start));
    for (int i = start + 1; i <= end; ++i)
        path.lineTo(points.at(i));
    painter->save();
    const QRectF rows = exposed.adjusted(0, -1, 0, 1);
    painter->setClipRect(QRectF(std::max(left, rows.left() - 1), rows.top(),
                                std::min(right, rows.right() + 1) - std::max(left, rows.left() - 1), rows.height()),
                         Qt::IntersectClip);
    painter->drawPath(path);
    painter->restore();
}

double crossAxisValue(const ZRAxis &x, const QRectF &plot, double crossX)
{
    return x.valueAt(std::clamp(crossX, plot.left(), std::max(plot.left(), plot.right())));
}

} // namespace

int crossBarIndex(const ZRAxis &x, const QRectF &plot, double crossX, int count)
{
    if (count <= 0)
        return -1;
    return std::max(boundedInt(std::round(crossAxisValue(x, plot, crossX)), -1, count - 1), 0);
}

int crossPointIndex(const ZRAxis &x, const QRectF &plot, double crossX, const ZRTimeShareData &data)
{
    const int n = int(data.points.size());
    if (n <= 0 || data.slotTimes.isEmpty())
        return crossBarIndex(x, plot, crossX, n);
    const int slot = boundedInt(std::round(crossAxisValue(x, plot, crossX)), -1, std::numeric_limits<int>::max());
    int found = 0;
    for (int i = 0; i < n && data.points.at(i).slot <= slot; ++i)
        found = i;
    return found;
}

void strokePolyline(QPainter *painter, const QList<QPointF> &points, const QRectF &exposed)
{
    const PixelGrid pixels(painter->deviceTransform());
    const double low = exposed.left() - kStrokeReach;
    const double high = exposed.right() + kStrokeReach;
    const int n = int(points.size());
    for (int a = 0; a < n;) {
        if (!isPointSet(points.at(a))) {
            ++a;
            continue;
        }
        int b = a;
        while (b + 1 < n && isPointSet(points.at(b + 1)))
            ++b;
        // The run a..b: its points near the exposed columns, in bands.
        int first = a;
        while (first < b && points.at(first + 1).x() < low)
            ++first;
        int last = b;
        while (last > first && points.at(last - 1).x() > high)
            --last;
        if (points.at(first).x() <= high && points.at(last).x() >= low) {
            if (first == last) {
                strokeBand(painter, points, a, b, first, last, -kMaxPixel, kMaxPixel, exposed);
            } else {
                for (int from = first; from < last; from += kStrokeBand) {
                    const int to = std::min(from + kStrokeBand, last);
                    // A band whose rows miss the exposed ones draws nothing there.
                    double top = kMaxPixel;
                    double bottom = -kMaxPixel;
                    for (int i = std::max(from - 1, a); i <= std::min(to + 1, b); ++i) {
                        top = std::min(top, points.at(i).y());
                        bottom = std::max(bottom, points.at(i).y());
                    }
                    if (top - kStrokeReach > exposed.bottom() || bottom + kStrokeReach < exposed.top())
                        continue;
                    const double left = from == a ? -kMaxPixel : pixels.columnOf(points.at(from).x());
                    const double right = to == b ? kMaxPixel : pixels.columnOf(points.at(to).x());
                    strokeBand(painter, points, a, b, from, to, left, right, exposed);
                }
            }
        }
        a = b + 1;
    }
}

QString fixedText(double v, int decimals)
{
    if (!std::isfinite(v))
        return QStringLiteral("--");
    return QStringLiteral("%1").arg(v, 0, 'f', decimals, QLatin1Char(' '));
}

QString percentText(double percent)
{
    if (!std::isfinite(percent))
        return QStringLiteral("--");
    return QStringLiteral("%1%2%").arg(signText(percent >= 0), fixedText(percent, 2));
}

QString indicatorLineToken(int k)
{
    static const char *const palette[10] = {
        "ct-colorful-blue",   "ct-colorful-cyan",   "ct-colorful-green", "ct-colorful-lime",   "ct-colorful-yellow",
        "ct-colorful-orange", "ct-colorful-red",    "ct-colorful-purple", "ct-colorful-violet", "ct-colorful-indigo",
    };
    return QLatin1String(palette[((k % 10) + 10) % 10]);
}

void drawLeftMarginLabel(QPainter *painter, const QFontMetricsF &metrics, double plotLeft, double baseline,
                         const QString &label)
{
    const double w = metrics.horizontalAdvance(label);
    const double gap = plotLeft - w - 6 >= 0.5 ? 6 : 2;
    if (plotLeft - w - gap >= 0.5)
        painter->drawText(QPointF(plotLeft - w - gap, baseline), label);
}

void drawRightMarginLabel(QPainter *painter, const QFontMetricsF &metrics, double plotRight, double rightEdge,
                          double baseline, const QString &label)
{
    const double w = metrics.horizontalAdvance(label);
    const double gap = rightEdge - plotRight - w - 6 >= 0.5 ? 6 : 2;
    if (rightEdge - plotRight - w - gap >= 0.5)
        painter->drawText(QPointF(plotRight + gap, baseline), label);
}

QRectF sideTagRow(const QRectF &plot, double y)
{
    const double h = QFontMetricsF(zrChartFont(12)).height() + 4;
    return QRectF(plot.left(), std::max(std::min(y - h / 2, plot.bottom() - h), plot.top()), plot.width(), h);
}

void drawSideTags(QPainter *painter, const QRectF &plot, double y, const QString &leftText, const QString &rightText,
                  const QColor &background, const QColor &textColor)
{
    const QFont font = zrChartFont(12);
    const QFontMetricsF metrics(font);
    const QRectF row = sideTagRow(plot, y);
    const double leftW = metrics.horizontalAdvance(leftText) + 8;
    const double rightW = metrics.horizontalAdvance(rightText) + 8;
    const QRectF left(std::max(plot.left() - leftW, 0.0), row.top(), leftW, row.height());
    const QRectF right(plot.right() + 2, row.top(), rightW, row.height());
    painter->save();
    painter->setFont(font);
    painter->setPen(Qt::NoPen);
    if (background.isValid()) {
        painter->fillRect(left, background);
        painter->fillRect(right, background);
    }
    if (textColor.isValid()) {
        painter->setPen(textColor);
        painter->drawText(left, Qt::AlignCenter, leftText);
        painter->drawText(right, Qt::AlignCenter, rightText);
    }
    painter->restore();
}

} // namespace zrchart
