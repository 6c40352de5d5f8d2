#include "ZRUIKit/Chart/ZRChartPaint.h"

#include "ZRUIKit/Chart/ZRAxis.h"
#include "ZRUIKit/Chart/ZRChartFont.h"
#include "ZRUIKit/Chart/ZRChartMath.h"
#include "ZRUIKit/Chart/ZRChartView.h"
#include "ZRUIKit/Chart/ZRTimeShareData.h"

#include <QFontMetricsF>
#include <QPainter>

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

// Past this distance from the exposed columns a line's caps, joins and their
// antialiased edges leave its pixels alone.
constexpr double kStrokeReach = 3.0;

bool isPointSet(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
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
        // The run a..b cut to the segments that reach the exposed columns and
        // one more on each side. The stroker caps the first and last segment
        // it is given, and a thin pen's cap (width 1 or less) shifts the
        // antialiased pixels of that whole segment, not just its end: the
        // capped segments must lie wholly beside the exposed columns.
        int first = a;
        while (first + 2 <= b && points.at(first + 2).x() < low)
            ++first;
        int last = b;
        while (last - 2 >= first && points.at(last - 2).x() > high)
            --last;
        if (points.at(first).x() <= high && points.at(last).x() >= low)
            painter->drawPolyline(points.constData() + first, last - first + 1);
        a = b + 1;
    }
}

void addPolylineCut(QPainterPath &path, const QList<QPointF> &run, const QRectF &exposed)
{
    const QRectF reach = exposed.adjusted(-kStrokeReach, -kStrokeReach, kStrokeReach, kStrokeReach);
    const int segments = int(run.size()) - 1;
    const auto reaches = [&](int s) {
        return s >= 0 && s < segments && QRectF(run.at(s), run.at(s + 1)).normalized().intersects(reach);
    };
    // A segment is kept when it or a neighbour reaches the rectangle: the
    // capped ends of each stretch then lie wholly outside it (a thin pen's
    // cap shifts the antialiased pixels of its whole segment), and what is
    // left out never comes near it.
    bool open = false;
    for (int s = 0; s < segments; ++s) {
        if (!(reaches(s - 1) || reaches(s) || reaches(s + 1))) {
            open = false;
            continue;
        }
        if (!open)
            path.moveTo(run.at(s));
        path.lineTo(run.at(s + 1));
        open = true;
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
