#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QGraphicsItem>
#include <QRectF>

#include <functional>

class ZRChartLayerBase;

// The part of a layer that follows the cross line (its lines, tags and what
// reads the bar under it), drawn over the pane's picture so that it moves
// without the layer being drawn again. The owner paints it through the given
// function and keeps its rectangle equal to its own.
class ZRUIKIT_EXPORT ZRChartOverlayItem : public QGraphicsItem
{
public:
    using Painter = std::function<void(QPainter *)>;

    ZRChartOverlayItem(ZRChartLayerBase *owner, Painter paint);

    void setRect(const QRectF &rect);
    // Repaints rect (item coordinates; all of it when null) over the picture.
    void refresh(const QRectF &rect = QRectF());

    int type() const override;
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

private:
    ZRChartLayerBase *m_owner;
    Painter m_paint;
    QRectF m_rect;
};
