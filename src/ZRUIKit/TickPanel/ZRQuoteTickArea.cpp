/*
 * Each resize, after the base widget's handling, calls the owner's callback if one is set.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTickArea.h"

ZRQuoteTickArea::ZRQuoteTickArea(QWidget *parent)
    : QWidget(parent)
{
}

ZRQuoteTickArea::~ZRQuoteTickArea() = default;

void ZRQuoteTickArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (onResized)
        onResized();
}
