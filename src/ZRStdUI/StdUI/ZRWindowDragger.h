#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QPoint>

class QWidget;

// Moves a frameless window with the mouse: begin remembers where the window
// was grabbed, moveTo keeps that point under the cursor, end stops. The
// caller decides which presses start a drag and which moves follow it.
class ZRSTDUI_EXPORT ZRWindowDragger
{
public:
    void begin(const QWidget *window, const QPoint &globalPos);
    // Moves window while a drag runs; false (and nothing moved) otherwise.
    bool moveTo(QWidget *window, const QPoint &globalPos) const;
    void end() { m_dragging = false; }
    bool isDragging() const { return m_dragging; }

private:
    bool m_dragging = false;
    QPoint m_offset;
};
