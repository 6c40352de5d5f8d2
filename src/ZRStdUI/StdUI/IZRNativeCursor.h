#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QPoint>
#include <QtCore/qnamespace.h>

#include <optional>

class QWindow;

// What the cursor synchronisation needs of the platform: the cursor shape it
// shows now, a way to set one, and whether a native child window that no
// widget owns (an embedded browser's, say) lies under a point.
class ZRSTDUI_EXPORT IZRNativeCursor
{
public:
    virtual ~IZRNativeCursor();

    // Empty when no cursor is known.
    virtual std::optional<Qt::CursorShape> currentShape() const = 0;
    // Through the window (as a widget's cursor would be).
    virtual void setWindowShape(QWindow *window, Qt::CursorShape shape) = 0;
    // Directly, when setting it through the window did not take.
    virtual void setShape(QWindow *window, Qt::CursorShape shape) = 0;
    // Walks the window's native children under the global point (at most
    // eight levels); true at the first one that belongs to no widget.
    virtual bool foreignChildAt(QWindow *window, const QPoint &globalPos) const = 0;
};
