#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QObject>
#include <QPoint>

class QLabel;
class QMouseEvent;
class ZRListView;

// Reordering rows of a list view by dragging: after the pointer moved more
// than 7 pixels it floats an image of the row and, on release over another
// row, announces the move. It moves neither data nor rows.
class ZRSTDUI_EXPORT ZRListReorderHelper : public QObject
{
    Q_OBJECT
public:
    explicit ZRListReorderHelper(ZRListView *view);
    ~ZRListReorderHelper() override;

    // Event positions are in viewport coordinates.
    void handlePress(QMouseEvent *event);
    void handleMove(QMouseEvent *event);
    void handleRelease(QMouseEvent *event);
    bool isDragging() const;

Q_SIGNALS:
    void itemsMoved(int from, int to);

private:
    friend class ZRListView;
    void startDrag(QPoint point);
    void finishDrag();
    void placeLabel(QPoint viewportPoint);

    ZRListView *m_view = nullptr;
    int m_fromRow = -1;
    int m_toRow = -1;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    bool m_dragging = false;
    QLabel *m_dragLabel = nullptr;
};
