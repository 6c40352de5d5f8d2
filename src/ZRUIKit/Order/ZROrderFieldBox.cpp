#include "ZRUIKit/Order/ZROrderFieldBox.h"

#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QMouseEvent>
#include <QPainter>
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
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 8, 8);
    const QColor border =
        zrColorOf(isEnabled() ? QStringLiteral("ct-line-input") : QStringLiteral("ct-line-input-disabled"));
    if (!isEnabled())
        painter.fillPath(path, zrColorOf(QStringLiteral("ct-special-input-disabled-fill")));
    if (m_trailingWidth > 0) {
        painter.save();
        painter.setClipPath(path);
        painter.fillRect(QRect(width() - m_trailingWidth, 0, m_trailingWidth, height()),
                         zrColorOf(QStringLiteral("ct-block-card")));
        painter.restore();
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}
