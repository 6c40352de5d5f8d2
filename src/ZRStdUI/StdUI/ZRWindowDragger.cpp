/*
 * Stores the cursor's offset from the frame's top-left corner at the grab and subtracts it from
 * each later position.
 */
#include "ZRStdUI/StdUI/ZRWindowDragger.h"

#include <QWidget>

void ZRWindowDragger::begin(const QWidget *window, const QPoint &globalPos)
{
    m_dragging = true;
    m_offset = globalPos - window->frameGeometry().topLeft();
}

bool ZRWindowDragger::moveTo(QWidget *window, const QPoint &globalPos) const
{
    if (!m_dragging)
        return false;
    window->move(globalPos - m_offset);
    return true;
}
