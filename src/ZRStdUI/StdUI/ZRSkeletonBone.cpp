/*
 * Keeps the size and corner radius of a placeholder block and paints it as one antialiased rounded
 * rectangle in a token colour. The size goes both into the bone's own fields, which painting
 * reads, and to the widget as a fixed size, so a layout cannot stretch the block. A style change
 * sets the same token again and repaints.
 */
#include "ZRStdUI/StdUI/ZRSkeletonBone.h"

#include <QEvent>
#include <QPainter>

ZRSkeletonBone::ZRSkeletonBone(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

ZRSkeletonBone::~ZRSkeletonBone() = default;

void ZRSkeletonBone::setBoneSize(const QSize &size)
{
    setBoneSize(size.width(), size.height());
}

void ZRSkeletonBone::setBoneSize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == m_boneWidth && height == m_boneHeight)
        return;
    m_boneWidth = width;
    m_boneHeight = height;
    setFixedSize(width, height);
    update();
}

QSize ZRSkeletonBone::boneSize() const
{
    return QSize(m_boneWidth, m_boneHeight);
}

void ZRSkeletonBone::setBoneRadius(int radius)
{
    radius = std::max(0, radius);
    if (radius == m_boneRadius)
        return;
    m_boneRadius = radius;
    update();
}

int ZRSkeletonBone::boneRadius() const
{
    return m_boneRadius;
}

QColor ZRSkeletonBone::boneColor() const
{
    return m_color.value();
}

void ZRSkeletonBone::paintEvent(QPaintEvent *)
{
    if (m_boneWidth < 1 || m_boneHeight < 1)
        return;
    // Half the shorter side is the cap: a 100 × 12 bone with radius 20 is drawn with radius 6,
    // which gives fully round ends.
    const int radius = std::max(0, std::min(std::min(m_boneWidth, m_boneHeight) / 2, m_boneRadius));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(boneColor());
    painter.drawRoundedRect(QRect(0, 0, m_boneWidth, m_boneHeight), radius, radius);
}

void ZRSkeletonBone::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange) {
        m_color.setToken(m_color.token());
        update();
    }
    QWidget::changeEvent(event);
}
