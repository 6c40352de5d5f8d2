// ZRTableView's hover, mouse and selection handling, its empty state and
// row dragging and dropping.
#include "ZRStdUI/StdUI/ZRTableView.h"

#include "ZRStdUI/StdUI/IZRTableAdapter.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Hover is tracked per row: moving to another cell of the same row returns early, so m_hoverIndex
// keeps the cell through which the row was entered and no signal is sent.
void ZRTableView::updateHoverForViewportPos(const QPoint &pos)
{
    QModelIndex index = indexAt(pos);
    if (!index.isValid()) {
        const ZRTableViewHorizontalHeader *header = ownHeader();
        // Beside the last section no cell is hit, so the row is looked up at the leading edge of
        // the viewport. Below the last row this finds nothing either, and the hover ends.
        if (header && header->testEmptyArea(pos.x()))
            index = indexAt(QPoint(isRightToLeft() ? viewport()->width() - 1 : 0, pos.y()));
    }
    const int newRow = index.isValid() ? index.row() : -1;
    const int oldRow = m_hoverIndex.isValid() ? m_hoverIndex.row() : -1;
    if (newRow == oldRow)
        return;
    if (m_hoverIndex.isValid()) {
        const QModelIndex old = m_hoverIndex;
        Q_EMIT leaveIndex(old);
        updateRowRegion(oldRow);
    }
    if (index.isValid()) {
        Q_EMIT enterIndex(index);
        updateRowRegion(newRow);
    }
    // Assigned after both signals, so their slots still see the previous hover. The repaints
    // requested above are only queued and will paint with the new one.
    m_hoverIndex = index;
}

void ZRTableView::updateRowRegion(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    // Full viewport width, because row backgrounds and borders reach past the last column.
    viewport()->update(0, rowTop(row), viewport()->width(), rowHeight(row));
}

void ZRTableView::leaveEvent(QEvent *event)
{
    if (m_hoverIndex.isValid()) {
        const QModelIndex old = m_hoverIndex;
        Q_EMIT leaveIndex(old);
        m_hoverIndex = QModelIndex();
        updateRowRegion(old.row());
    }
    QTableView::leaveEvent(event);
}

void ZRTableView::mouseMoveEvent(QMouseEvent *event)
{
    updateHoverForViewportPos(event->position().toPoint());
    // The base handler runs only while a button is held, for drag selection and for starting a
    // drag; plain moves end with the hover update.
    if (event->buttons() != Qt::NoButton)
        QAbstractItemView::mouseMoveEvent(event);
}

// Returns the row beside whose last column pos lies, or -1. testEmptyArea judges x alone, so it is
// the probe that rejects positions below the last row.
int ZRTableView::emptyAreaRow(const QPoint &pos) const
{
    if (indexAt(pos).isValid())
        return -1;
    const ZRTableViewHorizontalHeader *header = ownHeader();
    if (!header || !header->testEmptyArea(pos.x()))
        return -1;
    const QModelIndex probe = indexAt(QPoint(isRightToLeft() ? viewport()->width() - 1 : 0, pos.y()));
    return probe.isValid() ? probe.row() : -1;
}

void ZRTableView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int row = emptyAreaRow(event->position().toPoint());
        if (row >= 0) {
            selectRow(row);
            Q_EMIT emptyAreaClicked(row);
            // The base class must not get this press: on a position without an item it may clear
            // the selection just made.
            return;
        }
    }
    QAbstractItemView::mousePressEvent(event);
}

void ZRTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Unlike a press, this reacts to any button and still passes the event on to the base class.
    const int row = emptyAreaRow(event->position().toPoint());
    if (row >= 0)
        Q_EMIT emptyAreaDoubleClicked(row);
    QAbstractItemView::mouseDoubleClickEvent(event);
}

void ZRTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // A set, because selected and deselected ranges can name the same row several times.
    QSet<int> rows;
    for (const QItemSelection *selection : {&selected, &deselected}) {
        for (const QItemSelectionRange &range : *selection) {
            for (int r = range.top(); r <= range.bottom(); ++r)
                rows.insert(r);
        }
    }
    for (int row : std::as_const(rows)) {
        updateRowRegion(row);
        if (model() && row > 0)
            viewport()->update(0, rowViewportPosition(row) - 2, viewport()->width(), 4);
    }
}

// ---- empty state ------------------------------------------------------------

ZREmptyState *ZRTableView::emptyState() const
{
    return m_emptyState.data();
}

void ZRTableView::setEmptyState(ZREmptyState *state)
{
    // Passing the current panel must not delete it.
    if (state == m_emptyState.data())
        return;
    // The table owns its panel: the previous one is deleted, and passing null just removes it.
    delete m_emptyState.data();
    m_emptyState = state;
    if (state) {
        // QWidget::setParent hides the panel, so updateEmptyState has to come after it to show it
        // again over an empty model.
        state->setParent(this);
        updateEmptyState();
    }
}

// Only the table's pointer is cleared. The panel keeps its parent and its visibility, so a caller
// that wants it to outlive the table must reparent it.
ZREmptyState *ZRTableView::takeEmptyState()
{
    ZREmptyState *state = m_emptyState.data();
    m_emptyState = nullptr;
    return state;
}

void ZRTableView::syncEmptyState()
{
    updateEmptyState();
}

void ZRTableView::updateEmptyState()
{
    if (!m_emptyState)
        return;
    // Without a model the panel stays hidden. The geometry is a snapshot, so this must run again
    // after a resize as well as after a change of the row count.
    if (model() && model()->rowCount() == 0) {
        // Where the rows would be: under the header, clear of the scroll bars.
        m_emptyState->setGeometry(viewport()->geometry());
        m_emptyState->showEmptyState();
    } else {
        m_emptyState->hide();
    }
}

// ---- drag and drop -----------------------------------------------------------

QList<QModelIndex> ZRTableView::selectedDraggableIndexes() const
{
    return selectionModel() ? selectionModel()->selectedRows(0) : QList<QModelIndex>();
}

QModelIndex ZRTableView::dropIndex(const QPoint &pos) const
{
    return indexAt(pos);
}

bool ZRTableView::isIndexDropEnabled(const QModelIndex &index) const
{
    return model() && (model()->flags(index) & Qt::ItemIsDropEnabled);
}

QPixmap ZRTableView::renderToPixmap(const QList<QModelIndex> &indexes, QRect *rect) const
{
    QRect r;
    for (const QModelIndex &index : indexes) {
        const QRect cell = visualRect(index);
        // The union spans gaps between rows: cells at y = 40 and y = 88, both 24 high, give a
        // height of 72, with the second drawn at 48 and transparency between them.
        r = r.isNull() ? cell : r.united(cell);
    }
    if (rect)
        *rect = r;
    // At least one pixel, since a painter cannot draw on the null pixmap that an empty list would
    // give.
    QPixmap pixmap(r.size().expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setOpacity(0.7);
    for (const QModelIndex &index : indexes) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index).translated(-r.topLeft());
        option.state |= QStyle::State_Selected;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
    return pixmap;
}

void ZRTableView::startDrag(Qt::DropActions supportedActions)
{
    const QList<QModelIndex> rows = selectedDraggableIndexes();
    if (rows.isEmpty() || !model())
        return;
    QRect r;
    const QPixmap pixmap = renderToPixmap(rows, &r);
    auto *drag = new QDrag(this);
    drag->setPixmap(pixmap);
    drag->setHotSpot(QPoint(r.width() / 2, r.height() / 2));
    QMimeData *mime = model()->mimeData(rows);
    // Must be set before exec, which returns only when the drag is over: dropEvent runs meanwhile
    // and isOwnDrop compares against this pointer. The QDrag owns the data.
    m_dragMimeData = mime;
    drag->setMimeData(mime);
    drag->exec(supportedActions);
    m_dragMimeData = nullptr;
}

bool ZRTableView::isOwnDrop(const QDropEvent *event) const
{
    // Every table uses the same row format, so the payload alone cannot tell
    // whose row number it carries.
    if (event->source() == this)
        return true;
    return m_dragMimeData && event->mimeData() == m_dragMimeData.data();
}

void ZRTableView::dropEvent(QDropEvent *event)
{
    // Ignored up front, so each early return rejects the drop; only a successful moveRow accepts
    // it. The base class is not called, leaving the move entirely to the adapter.
    event->ignore();
    ZRTableModel *table = tableModel();
    if (!m_rowReorderEnabled || !table || !table->adapter() || !isOwnDrop(event))
        return;
    const QMimeData *mime = event->mimeData();
    const int source = mime ? ZRTableModel::firstEncodedRow(mime->data(ZRTableModel::dragDropFormat())) : -1;
    if (source < 0)
        return;
    const QModelIndex target = dropIndex(event->position().toPoint());
    if (!target.isValid())
        return;
    // A single source row moves per drop, however many were dragged.
    if (table->adapter()->moveRow(source, target.row())) {
        event->setDropAction(event->proposedAction());
        event->accept();
    }
}
