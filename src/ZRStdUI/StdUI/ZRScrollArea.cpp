/*
 * Installs a ZRScrollBar on each axis; the area takes ownership of both bars.
 */
#include "ZRStdUI/StdUI/ZRScrollArea.h"

#include "ZRStdUI/StdUI/ZRScrollBar.h"

ZRScrollArea::ZRScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setVerticalScrollBar(new ZRScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new ZRScrollBar(Qt::Horizontal, this));
}
