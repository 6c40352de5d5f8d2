/*
 * Tracks one press, move and release sequence and turns it into a row move. A press records the
 * row, a move past the threshold starts the drag and floats a label, and the release looks up the
 * target row and ends the drag. The view's recycling is suspended from startDrag to finishDrag.
 */
#include "ZRStdUI/List/ZRListReorderHelper.h"

#include "ZRStdUI/List/ZRListView.h"
#include "ZRStdUI/List/ZRListViewHolder.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr int kReorderDragThreshold = 7;
}

ZRListReorderHelper::ZRListReorderHelper(ZRListView *view)
    : QObject(view)
    , m_view(view)
{
}

ZRListReorderHelper::~ZRListReorderHelper()
{
    delete m_dragLabel;
}

void ZRListReorderHelper::handlePress(QMouseEvent *event)
{
    m_pressPoint = m_lastPoint = event->position().toPoint();
    // Both rows start equal, and -1 for a press on no row keeps handleMove from starting a drag.
    m_fromRow = m_toRow = m_view ? m_view->itemRowAt(m_pressPoint) : -1;
}

void ZRListReorderHelper::handleMove(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_dragging) {
        m_lastPoint = pos;
        m_toRow = m_view->itemRowAt(pos);
        placeLabel(pos);
        return;
    }
    // The distance is the sum of both axes: 4 across and 4 down make 8 and start the drag.
    if ((pos - m_pressPoint).manhattanLength() > kReorderDragThreshold && m_fromRow >= 0)
        startDrag(pos);
}

void ZRListReorderHelper::handleRelease(QMouseEvent *)
{
    if (!m_dragging)
        return;
    // Looked up again, as the rows under the resting pointer may have changed since the last move.
    m_toRow = m_view->itemRowAt(m_lastPoint);
    finishDrag();
}

bool ZRListReorderHelper::isDragging() const
{
    return m_dragging;
}

void ZRListReorderHelper::startDrag(QPoint point)
{
    m_dragging = true;
    m_lastPoint = point;
    m_view->setRecycleSuspended(true);
    m_dragLabel = new QLabel(m_view);
    m_dragLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (ZRListViewHolder *holder = m_view->holderAt(m_fromRow)) {
        const QPixmap image = holder->grab();
        m_dragLabel->setPixmap(image);
        // The grabbed image is in device pixels: 200 wide at a ratio of 2 needs a label 100 wide.
        m_dragLabel->resize(image.size() / image.devicePixelRatio());
    } else {
        m_dragLabel->setText(tr("拖拽"));
        m_dragLabel->resize(64, 32);
    }
    placeLabel(point);
    m_dragLabel->show();
    m_dragLabel->raise();
}

void ZRListReorderHelper::placeLabel(QPoint viewportPoint)
{
    if (!m_dragLabel)
        return;
    // The label is a child of the view, not of the viewport, so the point must be converted.
    const QPoint centre = m_view->viewport()->mapTo(m_view, viewportPoint);
    m_dragLabel->move(centre - QPoint(m_dragLabel->width() / 2, m_dragLabel->height() / 2));
}

void ZRListReorderHelper::finishDrag()
{
    const bool moved = m_dragging && m_fromRow >= 0 && m_toRow >= 0 && m_fromRow != m_toRow;
    // Copied because the members are reset before the signal goes out.
    const int from = m_fromRow;
    const int to = m_toRow;
    m_dragging = false;
    m_fromRow = m_toRow = -1;
    m_view->setRecycleSuspended(false);
    delete m_dragLabel;
    m_dragLabel = nullptr;
    // Last, so a receiver that resets the list finds the drag over.
    if (moved)
        Q_EMIT itemsMoved(from, to);
}
