/*
 * Paints one line centred across the widget's fixed extent, running the full length of the other
 * axis. Thickness is kept in a dynamic property and read back through lineThickness(), which
 * sizing and painting share, so both use the same checked value. Changes to thickness or padding
 * fix the extent again before the repaint.
 */
#include "ZRStdUI/StdUI/ZRSeparator.h"

#include <QEvent>
#include <QPainter>
#include <QVariant>

#include <cmath>

namespace {
const char kThicknessProperty[] = "zrLineThickness";
}

ZRSeparator::ZRSeparator(Orientation orientation, const QString &colorToken, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_colorToken(colorToken)
    , m_lineColor(colorToken)
{
    applyThickness();
}

ZRSeparator::~ZRSeparator() = default;

void ZRSeparator::setColorToken(const QString &token)
{
    if (token.isEmpty() || token == m_colorToken)
        return;
    m_colorToken = token;
    m_lineColor.setToken(token);
    update();
}

QString ZRSeparator::colorToken() const
{
    return m_colorToken;
}

void ZRSeparator::setLineThickness(double thickness)
{
    // The finite test comes first because NaN would pass the comparison with 0.
    if (!std::isfinite(thickness) || thickness <= 0 || qFuzzyCompare(thickness, lineThickness()))
        return;
    // Must precede applyThickness(), which reads the thickness back from the property.
    setProperty(kThicknessProperty, thickness);
    applyThickness();
    update();
}

double ZRSeparator::lineThickness() const
{
    const QVariant value = property(kThicknessProperty);
    bool ok = false;
    const double thickness = value.toDouble(&ok);
    // A style sheet may set anything: only a usable thickness counts.
    return value.isValid() && ok && std::isfinite(thickness) && thickness > 0 ? thickness : 1.0;
}

void ZRSeparator::setLinePadding(int padding)
{
    padding = std::max(0, padding);
    if (padding == m_linePadding)
        return;
    m_linePadding = padding;
    applyThickness();
    update();
}

int ZRSeparator::linePadding() const
{
    return m_linePadding;
}

void ZRSeparator::applyThickness()
{
    // Rounded up so a fractional line still fits: thickness 1.5 with padding 2 gives 5.5, so 6
    // pixels.
    const int extent = int(std::ceil(lineThickness() + 2.0 * m_linePadding));
    if (m_orientation == kVertical)
        setFixedWidth(extent);
    else
        setFixedHeight(extent);
}

void ZRSeparator::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange) {
        // Sets the unchanged token directly, since setColorToken() would return early for it.
        m_lineColor.setToken(m_colorToken);
        update();
    }
    QWidget::changeEvent(event);
}

void ZRSeparator::paintEvent(QPaintEvent *)
{
    // Without a token there is no colour to paint with.
    if (m_colorToken.isEmpty())
        return;
    const double t = lineThickness();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, t != std::floor(t));
    QRectF line(rect());
    if (m_orientation == kVertical) {
        // setLeft() keeps the right edge and so alters the width, which is why setWidth() follows.
        // With width 6 and thickness 1.5 the line runs from 2.25 to 3.75.
        line.setLeft((width() - t) * 0.5);
        line.setWidth(t);
    } else {
        line.setTop((height() - t) * 0.5);
        line.setHeight(t);
    }
    painter.fillRect(line, m_lineColor.value());
}
