/*
 * Gives the high and low labels a scene item of their own, while the drawing itself is handed back
 * to the owning candle layer.
 */
#include "ZRUIKit/Chart/ZRHighLowMarkItem.h"

#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Chart/ZRChartMath.h"

ZRHighLowMarkItem::ZRHighLowMarkItem(ZRChartKLineLayer *owner)
    : m_owner(owner)
{
    // Painted by the pane's view; the layer has it repainted.
    setFlag(ItemHasNoContents);
}

void ZRHighLowMarkItem::setRect(const QRectF &rect)
{
    if (zrchart::fuzzyEqual(m_rect, rect))
        return;
    // Must precede the assignment, as boundingRect returns m_rect.
    prepareGeometryChange();
    m_rect = rect;
}

void ZRHighLowMarkItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_owner)
        m_owner->paintHighLowMarks(painter);
}
