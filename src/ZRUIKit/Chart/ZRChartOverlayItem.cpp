/*
 * Forwards painting to the owner's function and sends repaint requests to the owner's view.
 */
#include "ZRUIKit/Chart/ZRChartOverlayItem.h"

#include "ZRUIKit/Chart/ZRChartLayerBase.h"
#include "ZRUIKit/Chart/ZRChartView.h"

ZRChartOverlayItem::ZRChartOverlayItem(ZRChartLayerBase *owner, Painter paint)
    : QGraphicsItem(owner)
    , m_owner(owner)
    , m_paint(std::move(paint))
{
    setFlag(ItemHasNoContents);
}

void ZRChartOverlayItem::setRect(const QRectF &rect)
{
    if (rect == m_rect)
        return;
    // Must precede the assignment: the scene still needs the old bounding rectangle to update its
    // index.
    prepareGeometryChange();
    m_rect = rect;
    refresh();
}

void ZRChartOverlayItem::refresh(const QRectF &rect)
{
    if (m_owner && m_owner->view())
        m_owner->view()->refreshItem(this, rect);
}

int ZRChartOverlayItem::type() const
{
    return ZRChartView::kOverlayItemType;
}

void ZRChartOverlayItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Calling an empty std::function would throw, so an item without one draws nothing.
    if (m_paint)
        m_paint(painter);
}
