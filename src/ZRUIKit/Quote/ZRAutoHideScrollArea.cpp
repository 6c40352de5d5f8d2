/*
 * Fixes the scroll bar policies and attaches a helper that restyles the vertical bar and is owned
 * by the area.
 */
#include "ZRUIKit/Quote/ZRAutoHideScrollArea.h"

#include "ZRUIKit/Quote/ZRAutoHideScrollBar.h"

ZRAutoHideScrollArea::ZRAutoHideScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new ZRAutoHideScrollBar(this); // a child of the area
}

ZRAutoHideScrollArea::~ZRAutoHideScrollArea() = default;
