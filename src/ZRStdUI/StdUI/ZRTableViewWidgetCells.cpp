// ZRTableView's widget cells (persistent editors kept near the viewport),
// column seals and widgets anchored to the viewport.
#include "ZRStdUI/StdUI/ZRTableView.h"

#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"

#include <QAccessible>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace {

// Cells are recycled in no row order, so as tab stops they would hand the
// window's activation or a Tab press to some cell, and Qt scrolls the view to
// the focused cell's row. A click still focuses a cell.
void dropTabFocus(QWidget *cell)
{
    // findChildren returns only descendants, at any depth, so the cell itself has to be added to
    // the list.
    QList<QWidget *> widgets = cell->findChildren<QWidget *>();
    widgets.prepend(cell);
    for (QWidget *w : std::as_const(widgets)) {
        // Only the tab bit goes: Qt::StrongFocus (11) becomes 10, which still holds the click bit
        // (2). Widgets without the tab bit keep their policy untouched.
        if (w->focusPolicy() & Qt::TabFocus)
            w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
    }
}

} // namespace

// Entry point for bringing the open cells in line with the viewport. A hidden table is left as it
// is, since showEvent() calls this again; with no widget columns left, the rows still recorded are
// cleared.
void ZRTableView::syncWidgetCells()
{
    if (!m_widgetCellColumns.isEmpty()) {
        if (isVisible())
            doSyncWidgetCells();
    } else if (!m_widgetCellRows.isEmpty()) {
        clearAllWidgetCells();
    }
}

void ZRTableView::doSyncWidgetCells()
{
    // A call that arrives while cells are being opened or closed returns at once, so the sets the
    // loops below work from stay true.
    if (m_syncingWidgetCells || !model() || m_widgetCellColumns.isEmpty())
        return;
    m_syncingWidgetCells = true;
    const int rows = model()->rowCount();
    QSet<int> wanted;
    for (int r = 0; r < m_frozenRowCount && r < rows; ++r)
        wanted.insert(r);
    // The window around the scrolling rows: the frozen rows are wanted above,
    // and counting from row 0 would open every row above the visible ones.
    const auto [first, last] = scrollingRowRange();
    // A negative first row means there are no scrolling rows to surround. Otherwise the margin is
    // added on both sides and clamped to the model: rows 20 to 35 with a margin of 5 in a model of
    // 38 rows give 15 to 37.
    if (first >= 0) {
        for (int r = qMax(0, first - m_widgetCellMarginRows); r <= qMin(rows - 1, last + m_widgetCellMarginRows); ++r)
            wanted.insert(r);
    }
    // Anchors of removed rows are invalid: Qt released their editors with the rows.
    m_widgetCellRows.removeIf([](const QPersistentModelIndex &anchor) { return !anchor.isValid(); });
    // The span is a cache over m_widgetCellRows and has to be dropped whenever that list changes.
    m_widgetCellSpan.reset();
    const QSet<int> open = openWidgetCellRows();
    // The loop runs over a copy of the row numbers, because closing a row edits m_widgetCellRows.
    for (int r : open) {
        if (!wanted.contains(r))
            closeWidgetCellsForRow(r);
    }
    // Rows that are already open are skipped, so their editors and whatever state those hold
    // survive a scroll.
    for (int r : std::as_const(wanted)) {
        if (!open.contains(r))
            openWidgetCellsForRow(r);
    }
    m_syncingWidgetCells = false;
}

// Returns row numbers as they are now, computed from the persistent anchors. The result is a
// separate set, so callers may open and close rows while looping over it.
QSet<int> ZRTableView::openWidgetCellRows() const
{
    QSet<int> rows;
    for (const QPersistentModelIndex &anchor : m_widgetCellRows) {
        if (anchor.isValid())
            rows.insert(anchor.row());
    }
    return rows;
}

void ZRTableView::openWidgetCellsForRow(int row)
{
    if (!model())
        return;
    for (int column : std::as_const(m_widgetCellColumns)) {
        const QModelIndex index = model()->index(row, column);
        if (!index.isValid())
            continue;
        // The delegate creates the editor here and indexWidget() then finds it. A delegate that
        // creates none leaves null, and the column is skipped.
        openPersistentEditor(index);
        QWidget *widget = indexWidget(index);
        if (!widget)
            continue;
        QWidget *parent = widgetCellParentForColumn(column);
        if (widget->parentWidget() != parent) {
            // QWidget::setParent() hides the widget, hence the show() after it.
            widget->setParent(parent);
            widget->show();
        }
        // The set makes the preparation happen once per widget. Mouse tracking is needed because
        // eventFilter() derives the row hover from moves made with no button pressed.
        if (!m_widgetCellWidgets.contains(widget)) {
            m_widgetCellWidgets.insert(widget);
            widget->setAttribute(Qt::WA_MouseTracking);
            widget->installEventFilter(this);
            dropTabFocus(widget);
        }
    }
    // One anchor in column 0 stands for the whole row. Being persistent, it follows the row when
    // others are inserted or removed above it. It is added even if no column gave a widget, so the
    // next sync does not try the row again.
    m_widgetCellRows.append(QPersistentModelIndex(model()->index(row, 0)));
    m_widgetCellSpan.reset();
}

void ZRTableView::closeWidgetCellsForRow(int row)
{
    m_widgetCellRows.removeIf([row](const QPersistentModelIndex &anchor) { return anchor.row() == row; });
    m_widgetCellSpan.reset();
    if (!model())
        return;
    for (int column : std::as_const(m_widgetCellColumns)) {
        const QModelIndex index = model()->index(row, column);
        if (!index.isValid())
            continue;
        // The pointer must leave the set before the editor closes: afterwards indexWidget() no
        // longer finds it, and the set would keep a pointer to a widget about to be deleted.
        if (QWidget *widget = indexWidget(index))
            m_widgetCellWidgets.remove(widget);
        closePersistentEditor(index);
    }
}

// Skips Qt's handling for changes that can have no visible effect. Active accessibility and a size
// policy other than AdjustIgnored rule the shortcut out, since both can make a change outside the
// viewport matter.
void ZRTableView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    const bool rowRun = topLeft.isValid() && bottomRight.isValid() && topLeft.parent() == bottomRight.parent()
                        && topLeft.row() <= bottomRight.row();
    const int firstRow = topLeft.row();
    const int lastRow = bottomRight.row();
    // A refresh notifies its changed rows, most of them far off screen: rows
    // without widgets that lie wholly above or below the viewport have nothing
    // to bind and nothing to repaint, and Qt would still look up their editors.
    // Frozen rows always show.
    if (rowRun && firstRow >= m_frozenRowCount && !QAccessible::isActive()
        && sizeAdjustPolicy() == QAbstractScrollArea::AdjustIgnored && !hasWidgetCellsInRows(firstRow, lastRow)) {
        // Row tops are in viewport coordinates. With a viewport 600 high, a run whose last row
        // starts at -30 and is 30 high is skipped, as is one starting at 600; a run reaching from
        // -400 to 900 goes on to Qt.
        if (rowTop(lastRow) + rowHeight(lastRow) <= 0 || rowTop(firstRow) >= viewport()->height())
            return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
    // Qt repaints a run where its rows would sit scrolled, frozen ones too.
    if (rowRun && !topLeft.parent().isValid() && firstRow < m_frozenRowCount) {
        // Only the frozen part of the run is repainted here: with 2 frozen rows, a change of rows
        // 1 to 9 updates row 1.
        for (int row = firstRow; row <= std::min(lastRow, m_frozenRowCount - 1); ++row)
            viewport()->update(QRect(0, rowTop(row), viewport()->width(), rowHeight(row)));
    }
}

// Tests against the lowest and highest open row, not each row. With row 0 and rows 100 to 120
// open, rows 40 to 50 count as having cells; that only costs the shortcut in dataChanged(). With
// nothing open the span is (max int, -1), which no range meets.
bool ZRTableView::hasWidgetCellsInRows(int first, int last) const
{
    if (!m_widgetCellSpan) {
        int spanFirst = std::numeric_limits<int>::max();
        int spanLast = -1;
        for (const QPersistentModelIndex &anchor : m_widgetCellRows) {
            if (anchor.isValid()) {
                spanFirst = std::min(spanFirst, anchor.row());
                spanLast = std::max(spanLast, anchor.row());
            }
        }
        m_widgetCellSpan = std::pair(spanFirst, spanLast);
    }
    return last >= m_widgetCellSpan->first && first <= m_widgetCellSpan->second;
}

// Runs while the indexes are still valid, the last moment at which the editors of these rows can
// be looked up and taken out of the set. The anchors stay and are pruned by the next
// doSyncWidgetCells().
void ZRTableView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // Qt releases the editors of these rows with them.
    if (!parent.isValid() && model()) {
        for (int row : openWidgetCellRows()) {
            if (row < start || row > end)
                continue;
            for (int column : std::as_const(m_widgetCellColumns))
                m_widgetCellWidgets.remove(indexWidget(model()->index(row, column)));
        }
    }
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void ZRTableView::clearAllWidgetCells()
{
    m_widgetCellWidgets.clear();
    const QSet<int> open = openWidgetCellRows();
    for (int row : open)
        closeWidgetCellsForRow(row);
    // Anchors that had become invalid are not among the open rows, so they are dropped here.
    m_widgetCellRows.clear();
    m_widgetCellSpan.reset();
}

// Cells of scrolling columns belong in the scroll band, the others directly in the viewport.
// isHidden() asks for an explicit hide, so a band whose window is not shown yet still counts.
QWidget *ZRTableView::widgetCellParentForColumn(int column) const
{
    if (m_scrollBand && !m_scrollBand->isHidden() && !isFrozenColumn(column))
        return m_scrollBand;
    return viewport();
}

void ZRTableView::reparentWidgetCells()
{
    if (!model())
        return;
    const QSet<int> open = openWidgetCellRows();
    for (int row : open) {
        for (int column : std::as_const(m_widgetCellColumns)) {
            QWidget *widget = indexWidget(model()->index(row, column));
            if (!widget)
                continue;
            QWidget *parent = widgetCellParentForColumn(column);
            if (widget->parentWidget() == parent)
                continue;
            // Taken before the parent changes, so the cell keeps its place on screen: at (120, 40)
            // in the viewport, with the new parent at (100, 0), it goes to (20, 40).
            const QPoint pos = widget->mapTo(viewport(), QPoint()) - parent->mapTo(viewport(), QPoint());
            widget->setParent(parent);
            widget->move(pos);
            widget->show();
        }
    }
}

// Scrolling a viewport moves its child widgets along. This puts back those that must not follow:
// the scroll band, the cells of frozen columns and the horizontally anchored widgets.
void ZRTableView::relayoutViewportAnchoredChildren()
{
    if (!viewport())
        return;
    const QRect v = viewport()->rect();
    const ZRTableViewHorizontalHeader *header = ownHeader();
    if (m_scrollBand) {
        const int w = header ? qMin(v.width(), header->frozenColumnsWidth()) : 0;
        if (scrollBandRect().size() != m_bandSize || w != m_bandFrozenWidth)
            updateScrollBandContainer();
        if (m_scrollBand->geometry() != scrollBandRect()) {
            // The offset is read before the band moves. Moving the band back would drag its cells
            // with it, so each takes over the offset: with the band at (-30, 0), a cell at x 200
            // goes to 170.
            const QPoint p = m_scrollBand->pos();
            m_scrollBand->setGeometry(scrollBandRect());
            if (p != QPoint(0, 0) && model()) {
                const QSet<int> open = openWidgetCellRows();
                for (int row : open) {
                    for (int column : std::as_const(m_widgetCellColumns)) {
                        QWidget *widget = indexWidget(model()->index(row, column));
                        if (widget && widget->parentWidget() == m_scrollBand)
                            widget->move(widget->pos() + p);
                    }
                }
            }
        }
    }
    if (model() && !m_widgetCellColumns.isEmpty() && !m_widgetCellRows.isEmpty()) {
        const QSet<int> open = openWidgetCellRows();
        const QHeaderView *h = horizontalHeader();
        // Frozen columns are the first visual positions, so they are mapped to logical columns in
        // case sections were moved. The count is capped because fewer sections may exist.
        for (int visual = 0; visual < qMin(frozenColumnCount(), h->count()); ++visual) {
            const int column = h->logicalIndex(visual);
            if (h->isSectionHidden(column) || !m_widgetCellColumns.contains(column))
                continue;
            for (int row : open) {
                const QModelIndex index = model()->index(row, column);
                QWidget *widget = indexWidget(index);
                const QRect rect = visualRect(index);
                if (widget && rect.isValid() && rect.intersects(v) && widget->geometry() != rect)
                    widget->setGeometry(rect);
            }
        }
    }
    for (const auto &[widget, x] : std::as_const(m_anchoredWidgets)) {
        if (!widget || !widget->isVisible())
            continue;
        // The test rectangle spans the full viewport width so that only the vertical position
        // decides; a widget already carried out sideways would otherwise never come back.
        if (QRect(0, widget->y(), v.width(), widget->height()).intersects(v) && widget->x() != x)
            widget->move(x, widget->y());
    }
    m_anchoredWidgets.removeIf([](const auto &entry) { return entry.first.isNull(); });
}

void ZRTableView::setColumnSealWidget(int column, QWidget *widget)
{
    if (!widget) {
        m_columnSeals.remove(column);
        return;
    }
    // The table owns its seals: a replaced one is deleted, unless the same widget is set again.
    // The new one becomes a hidden child of the viewport.
    QPointer<QWidget> previous = m_columnSeals.value(column);
    if (previous && previous != widget)
        delete previous.data();
    m_columnSeals.insert(column, widget);
    widget->setParent(viewport());
    widget->hide();
}

QWidget *ZRTableView::columnSealWidget(int column) const
{
    return m_columnSeals.value(column).data();
}

// The x position at the time of the call becomes the fixed one, so place the widget first. Adding
// it again changes nothing; to move the anchor, remove the widget and add it anew.
void ZRTableView::addViewportAnchoredWidget(QWidget *widget)
{
    if (!widget)
        return;
    for (const auto &entry : std::as_const(m_anchoredWidgets)) {
        if (entry.first == widget)
            return;
    }
    m_anchoredWidgets.append({QPointer<QWidget>(widget), widget->x()});
}

void ZRTableView::removeViewportAnchoredWidget(QWidget *widget)
{
    m_anchoredWidgets.removeIf([widget](const auto &entry) { return entry.first.isNull() || entry.first == widget; });
}

bool ZRTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scrollBand && watched == m_scrollBand && viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::Wheel:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::ToolTip:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
            // The band lies over the viewport, so pointer events are handed on and consumed. Their
            // positions are not translated, which fits only while both origins coincide.
            QCoreApplication::sendEvent(viewport(), event);
            return true;
        default:
            break;
        }
    }
    if (event->type() == QEvent::MouseMove && watched->isWidgetType() && viewport()) {
        auto *widget = static_cast<QWidget *>(watched);
        // A move over a cell never reaches the viewport by itself, so its position is mapped there
        // for the hover. The event is not consumed and the cell still gets it.
        if (m_widgetCellWidgets.contains(widget)) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            updateHoverForViewportPos(widget->mapTo(viewport(), pos));
        }
    }
    return QTableView::eventFilter(watched, event);
}

void ZRTableView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    // Catches up on the syncs that were skipped while the table was hidden.
    syncWidgetCells();
}
