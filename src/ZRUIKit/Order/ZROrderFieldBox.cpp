/*
 * Paints a rounded input frame from a kept pixmap and turns a left release into a call of the
 * stored handler. A paint takes the theme colours for the current enabled state and hands them to
 * frameFor, which draws anew once they, the size or the trailing width have changed. On that path
 * an invalid colour means that its part is left out.
 */
#include "ZRUIKit/Order/ZROrderFieldBox.h"

#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QHashFunctions>
#include <QPainterPath>

ZROrderFieldBox::ZROrderFieldBox(QWidget *parent)
    : QWidget(parent)
{
}

ZROrderFieldBox::~ZROrderFieldBox() = default;

void ZROrderFieldBox::setClickHandler(std::function<void()> handler)
{
    m_clickHandler = std::move(handler);
}

void ZROrderFieldBox::setTrailingWidth(int width)
{
    m_trailingWidth = width;
    update();
}

void ZROrderFieldBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the rect test lets the user drag off the box to cancel a click.
    if (event->button() == Qt::LeftButton && isEnabled() && m_clickHandler
        && rect().contains(event->position().toPoint())) {
        m_clickHandler();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ZROrderFieldBox::paintEvent(QPaintEvent *)
{
    const bool enabled = isEnabled();
    const QColor border =
        zrColorOf(enabled ? QStringLiteral("ct-line-input") : QStringLiteral("ct-line-input-disabled"));
    const QColor fill = enabled ? QColor() : zrColorOf(QStringLiteral("ct-special-input-disabled-fill"));
    const QColor trailing = m_trailingWidth > 0 ? zrColorOf(QStringLiteral("ct-block-card")) : QColor();
    QPainter painter(this);
    painter.drawPixmap(0, 0, frameFor(border, fill, trailing));
}

QPixmap ZROrderFieldBox::frameFor(const QColor &border, const QColor &fill, const QColor &trailing) const
{
    const qreal ratio = devicePixelRatioF();
    // In device pixels: a box of 100 × 36 at a ratio of 1.5 gets a pixmap of 150 × 54 and stays
    // sharp.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const quint64 key = qHashMulti(0, pixels.width(), pixels.height(), m_trailingWidth, border.rgba(), fill.rgba(),
                                   trailing.rgba());
    if (!m_frame.isNull() && key == m_frameKey)
        return m_frame;
    QPixmap frame(pixels);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the 1 wide pen on pixel centres: the line fills whole logical
    // pixels and is not cut at the widget's edge.
    path.addRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 8, 8);
    if (fill.isValid())
        painter.fillPath(path, fill);
    if (trailing.isValid()) {
        painter.save();
        // The strip is a plain rectangle; the clip gives it the frame's rounded right corners.
        painter.setClipPath(path);
        painter.fillRect(QRect(width() - m_trailingWidth, 0, m_trailingWidth, height()), trailing);
        painter.restore();
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.end();
    m_frame = frame;
    m_frameKey = key;
    return m_frame;
}
