/*
 * Draws a small price curve around a middle baseline. The setters store the inputs and request a
 * paint; paintEvent passes them with the widget's size to geometryFor, a pure calculation of
 * points, scale and fill path, and then paints baseline, fill and line in that order, so the line
 * lies on top. Colours are looked up in each paint, which is why the theme and trend-colour
 * messages need no more than an update.
 */
#include "ZRUIKit/Chart/ZRSparkline.h"

#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSparkEpsilon = 1e-9;

EnZRTrend sparkTrendOf(ZRSparkline::Trend trend)
{
    switch (trend) {
    case ZRSparkline::kUp:
        return kZRTrendUp;
    case ZRSparkline::kDown:
        return kZRTrendDown;
    default:
        return kZRTrendFlat;
    }
}

} // namespace

ZRSparkline::ZRSparkline(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    IZRMessageDispatch::bind(
        kZRMsg_ThemeChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); }, this);
}

ZRSparkline::~ZRSparkline()
{
    // The bound callbacks capture this, so they have to go before the widget does.
    IZRMessageDispatch::unBind(this);
}

void ZRSparkline::setSeries(const QList<double> &values, double reference, Trend trend)
{
    m_values = values;
    m_reference = reference;
    m_trend = trend;
    update();
}

void ZRSparkline::clear()
{
    if (m_values.isEmpty())
        return;
    m_values.clear();
    update();
}

void ZRSparkline::setSize(Size size)
{
    if (size == m_size)
        return;
    m_size = size;
    // The size policy is fixed, so the layout has to ask for the new sizeHint: 44 px high for
    // kList, 32 for kGrid.
    updateGeometry();
    update();
}

QSize ZRSparkline::sizeHint() const
{
    return {56, heightPx(m_size)};
}

QSize ZRSparkline::minimumSizeHint() const
{
    return sizeHint();
}

ZRSparkline::Geometry ZRSparkline::geometryFor(const QList<double> &values, double reference,
                                               const QSize &widgetSize)
{
    Geometry g;
    // Leaves 9 px free on the left and 1 on the right: a width of 56 gives a plot from 9 to 55.
    g.plot = QRectF(9, 0, std::max(widgetSize.width() - 10, 0), std::max(widgetSize.height(), 0));
    g.baselineY = g.plot.center().y();
    if (g.plot.width() <= 0 || g.plot.height() <= 0)
        return g;

    QList<double> kept;
    kept.reserve(values.size());
    double deviation = 0.0;
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        kept.append(v);
        // A huge value against the reference may overflow to infinity: it
        // then leaves a zero scale instead of a NaN one.
        const double d = std::abs(v - reference);
        if (std::isfinite(d))
            deviation = std::max(deviation, d);
    }
    if (kept.size() < 2)
        return g;

    // The largest deviation ends 6 px inside the plot's edge. Height 44, reference 100 and values
    // 98 and 101: deviation 2, scale (22 - 6) / 2 = 8, so 98 lies 16 px below the baseline and 101
    // 8 px above.
    g.scale = deviation < 1e-12 ? 0.0 : std::max(g.plot.height() * 0.5 - 6.0, 0.0) / deviation;
    const qsizetype n = kept.size();
    g.points.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double x = g.plot.left() + g.plot.width() * double(i) / double(n - 1);
        double dy = (kept.at(i) - reference) * g.scale;
        // A difference that overflowed, or a reference that is not a number, puts the point on the
        // baseline.
        if (!std::isfinite(dy))
            dy = 0.0;
        g.points.append(QPointF(x, g.baselineY - dy));
    }
    g.hasLine = true;

    if (g.scale <= 0.0)
        return g;
    g.top = g.points.first().y();
    g.bottom = g.top;
    for (const QPointF &p : std::as_const(g.points)) {
        g.top = std::min(g.top, p.y());
        g.bottom = std::max(g.bottom, p.y());
    }
    // A level line off the baseline has a scale but no height, so it gets no fill.
    if (g.bottom - g.top < kSparkEpsilon)
        return g;
    g.fill.setFillRule(Qt::WindingFill);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF a = g.points.at(i);
        const QPointF b = g.points.at(i + 1);
        if (std::abs(a.y() - g.bottom) < kSparkEpsilon && std::abs(b.y() - g.bottom) < kSparkEpsilon)
            continue;
        g.fill.moveTo(a);
        g.fill.lineTo(b);
        g.fill.lineTo(b.x(), g.bottom);
        g.fill.lineTo(a.x(), g.bottom);
        g.fill.closeSubpath();
    }
    return g;
}

double ZRSparkline::fadeAlpha(Trend trend, int scheme)
{
    if (trend == kFlat)
        return 0.3;
    // Rising lines get 0.1 under the green-up scheme and 0.3 otherwise; for falling ones it is the
    // reverse.
    return ((scheme == kZRSchemeGreenUp) != (trend == kUp)) ? 0.3 : 0.1;
}

void ZRSparkline::paintEvent(QPaintEvent *)
{
    // Qualified, because size() of this class returns the Size enum.
    const Geometry g = geometryFor(m_values, m_reference, QWidget::size());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPen baseline(zrColorOf(QStringLiteral("ct-line-h4")), 0.6, Qt::CustomDashLine, Qt::SquareCap);
    // Dashes count in pen widths: 10/3 of 0.6 is 2 px.
    baseline.setDashPattern({10.0 / 3.0, 10.0 / 3.0});
    painter.setPen(baseline);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(g.plot.left(), g.baselineY), QPointF(g.plot.right(), g.baselineY));

    if (!g.hasLine)
        return;
    const QColor color = ZRTrendColor::colorOf(sparkTrendOf(m_trend));

    if (!g.fill.isEmpty() && g.bottom > g.top) {
        QLinearGradient fill(0, g.top, 0, g.bottom);
        QColor from = color;
        from.setAlpha(77); // 0.3 of full
        QColor to = color;
        to.setAlpha(0);
        fill.setColorAt(0, from);
        fill.setColorAt(1, to);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(g.fill);
    }

    const double right = g.plot.right();
    // The gradient reaches 1.714 plot widths to the left, so at the plot's left edge it is 58%
    // done: a fade alpha of 0.3 shows there as about 0.59.
    QLinearGradient fade(right, 0, right - std::max(1.714 * g.plot.width(), 1.0), 0);
    QColor faded = color;
    faded.setAlphaF(float(fadeAlpha(m_trend, ZRTrendColor::currentScheme())));
    fade.setColorAt(0, color);
    fade.setColorAt(1, faded);
    painter.setPen(QPen(QBrush(fade), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(g.points.constData(), int(g.points.size()));
}
