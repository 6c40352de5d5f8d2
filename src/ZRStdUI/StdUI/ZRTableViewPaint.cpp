// ZRTableView's painting: rows in frozen and scrolling passes, row
// backgrounds, grid lines and the selection border.
#include "ZRStdUI/StdUI/ZRTableView.h"

#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

void ZRTableView::paintEvent(QPaintEvent *event)
{
    // With no sections or no delegate the base class paints. Past this point both headers have
    // sections, so model() is used without a check.
    if (horizontalHeader()->count() == 0 || verticalHeader()->count() == 0 || !itemDelegate()) {
        QTableView::paintEvent(event);
        return;
    }
    const QRect v = viewport()->rect();
    const QRect dirty = event->rect() & v;
    if (dirty.isEmpty())
        return;
    ZRTableViewHorizontalHeader *header = ownHeader();

    QPainter painter(viewport());
    // Capped at a third of the width so that content remains visible: a width of 90 with an inset
    // of 40 uses 30 and leaves the middle 30 pixels.
    const int inset = qMin(m_contentInsetH, v.width() / 3);
    painter.setClipRect(dirty & v.adjusted(inset, 0, -inset, 0));
    // The token only decides whether to fill; the colour comes from the palette. The fill is
    // clipped to the inset area.
    if (!m_backgroundColorToken.isEmpty())
        painter.fillRect(dirty, palette().brush(QPalette::Base));

    const bool active = isActiveWindow();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.showDecorationSelected = true;
    option.palette = palette();
    if (active)
        option.state |= QStyle::State_Active;

    // Values that stay the same for the whole event are worked out once and shared by the paintRow
    // calls.
    RowPaintPass pass;
    pass.viewport = v;
    pass.dirty = dirty;
    pass.header = header;
    pass.frozenWidth = qMin(v.width(), frozenColumnsWidth());
    pass.frozenHeight = qMin(v.height(), frozenRowsHeight());
    pass.frozenCount = frozenColumnCount();
    pass.lastColumn = columnVisualIndexRange(horizontalHeader()->rect()).second;
    pass.cellState = QStyle::State_Enabled | (active ? QStyle::State_Active : QStyle::State_None);

    const int rows = model()->rowCount();
    // Frozen rows are the first logical rows. They are placed by sectionPosition, which ignores
    // scrolling, while the loop below uses rowViewportPosition.
    for (int r = 0; r < m_frozenRowCount && r < rows; ++r) {
        if (isRowHidden(r))
            continue;
        const int y = verticalHeader()->sectionPosition(r);
        const int h = rowHeight(r);
        // Overlap test with exclusive ends: for a dirty area from 40 to 59, a row at y = 20 with
        // height 20 is skipped, and one starting at 59 is painted.
        if (dirty.top() < y + h && y < dirty.bottom() + 1)
            paintRow(painter, pass, r, y, h, true, option);
    }
    const auto [firstVisual, lastVisual] = rowVisualIndexRange();
    // Walks visual positions, since rows may have been reordered, but tells frozen rows by logical
    // index so that none is painted twice.
    for (int visual = firstVisual; visual <= lastVisual && visual < rows; ++visual) {
        const int r = verticalHeader()->logicalIndex(visual);
        if (r < m_frozenRowCount || isRowHidden(r))
            continue;
        const int y = rowViewportPosition(r);
        const int h = rowHeight(r);
        if (dirty.top() < y + h && y < dirty.bottom() + 1)
            paintRow(painter, pass, r, y, h, false, option);
    }

    QPen divider(zrColorOf(QStringLiteral("ct-line-list")), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const bool scrollOnly = header && header->frozenDividerScrollOnly();
    // Dividers, grid and border come after the rows, or the cells would cover them. In scroll-only
    // mode the vertical divider appears once the columns are scrolled away from the start.
    if (pass.frozenWidth > 0 && (!scrollOnly || horizontalOffset() > 0)) {
        painter.setPen(divider);
        painter.drawLine(pass.frozenWidth - 1, 0, pass.frozenWidth - 1, v.height() - 1);
    }
    if (m_frozenRowCount > 0) {
        painter.setPen(divider);
        painter.drawLine(0, pass.frozenHeight - 1, v.width(), pass.frozenHeight - 1);
    }
    drawGridLines(painter, header, dirty);
    drawSelectionBorder(painter, dirty);
}

void ZRTableView::paintRow(QPainter &painter, const RowPaintPass &pass, int row, int y, int h, bool frozen,
                           QStyleOptionViewItem &option)
{
    const QRect &v = pass.viewport;
    const QRect &dirty = pass.dirty;
    painter.save();
    // Replaces the inset clip, so the decoration may use the full viewport width. The restore
    // brings the inset back for the row background and the cells.
    painter.setClipRect(dirty & v);
    paintRowDecorationBackground(painter, row, y, h);
    painter.restore();
    paintRowBackground(painter, row, y, h);

    // The vertical band that the cells may use: with a viewport height of 300 and a frozen height
    // of 48, scrolling rows get 48 to 299. This keeps a half-scrolled row's cells out of the
    // frozen rows.
    const int top = frozen ? v.top() : v.top() + pass.frozenHeight;
    const int bandHeight = frozen ? pass.frozenHeight : v.height() - pass.frozenHeight;
    const QHeaderView *header = horizontalHeader();

    auto paintColumns = [&](int fromVisual, int toVisual, bool frozenColumns) {
        for (int visual = fromVisual; visual <= toVisual; ++visual) {
            const int column = header->logicalIndex(visual);
            if (column < 0 || header->isSectionHidden(column))
                continue;
            // pass.header is dereferenced only in the frozen pass, which the caller enters only
            // when it is not null.
            const int x = frozenColumns ? pass.header->sectionViewportPosition(column) : columnViewportPosition(column);
            const int w = columnWidth(column);
            if (dirty.left() >= x + w || x >= dirty.right() + 1)
                continue;
            const QModelIndex index = model()->index(row, column);
            if (!index.isValid())
                continue;
            option.rect = QRect(x, y, w, h);
            // The option is reused from cell to cell, so the state is assigned afresh; otherwise a
            // selected cell would pass its highlight on to the next.
            option.state = pass.cellState;
            if (selectionModel() && selectionModel()->isSelected(index))
                option.state |= QStyle::State_Selected;
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    };

    painter.save();
    // Intersecting keeps the inset clip. Scrolling cells are cut at the frozen edge: with a frozen
    // width of 120, a column from 80 to 179 shows only from 120 on.
    painter.setClipRect(QRect(v.left() + pass.frozenWidth, top, v.width() - pass.frozenWidth, bandHeight) & dirty,
                        Qt::IntersectClip);
    paintColumns(pass.frozenCount, pass.lastColumn, false);
    painter.restore();
    if (pass.frozenCount > 0 && pass.header) {
        painter.save();
        painter.setClipRect(QRect(v.left(), top, pass.frozenWidth, bandHeight) & dirty, Qt::IntersectClip);
        // frozenCount is a number of visual positions, limited here to the existing sections.
        paintColumns(0, qMin(pass.frozenCount, header->count()) - 1, true);
        painter.restore();
    }
}

void ZRTableView::paintRowBackground(QPainter &painter, int row, int y, int height) const
{
    if (!model())
        return;
    // The cell in column 0 stands for the whole row.
    const bool selected = selectionModel() && selectionModel()->isSelected(model()->index(row, 0));
    const bool hovered = m_hoverIndex.isValid() && m_hoverIndex.row() == row;
    if (!selected && !hovered)
        return;
    // Selection wins over hover. A selected row with an empty selection token gets no fill, even
    // while hovered.
    const QString &token = selected ? m_rowSelectionColorToken : m_rowHoverColorToken;
    if (token.isEmpty())
        return;
    const QRect v = viewport()->rect();
    painter.fillRect(QRect(v.left(), y, v.width(), height), zrColorOf(token));
}

// Tells whether this row itself is selected while selection borders are in use. Rows out of range
// give false, so drawGridLines can ask about row + 1 at the last row.
bool ZRTableView::rowTouchesSelection(int row) const
{
    if (m_rowSelectionBorderColorToken.isEmpty() || !model() || !selectionModel())
        return false;
    if (row < 0 || row >= model()->rowCount() || isRowHidden(row))
        return false;
    return selectionModel()->isSelected(model()->index(row, 0));
}

void ZRTableView::drawGridLines(QPainter &painter, ZRTableViewHorizontalHeader *header, const QRect &rect)
{
    if (!m_columnGridLineVisible && !m_rowGridLineVisible)
        return;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    const QString token = m_gridLineColorToken.isEmpty() ? QStringLiteral("ct-line-h4") : m_gridLineColorToken;
    painter.setPen(QPen(zrColorOf(token), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QRect v = viewport()->rect();
    const int rows = model() ? model()->rowCount() : 0;
    if (m_rowGridLineVisible && rows > 0) {
        // The inset is held to half the width and x2 never falls left of x1. A width of 200 with
        // an inset of 16 gives a line from 16 to 183.
        const int x1 = qMin(m_rowGridLineInsetH, v.width() / 2);
        const int x2 = qMax(x1, v.width() - x1 - 1);
        auto drawRowLine = [&](int row, int top) {
            // Next to a selected row the line is left out, as the selection border occupies that
            // edge. Without a border colour the lines stay.
            if (rowTouchesSelection(row) || rowTouchesSelection(row + 1))
                return;
            // The line takes the row's last pixel: a top of 48 and a height of 24 put it at 71.
            const int y = top + rowHeight(row) - 1;
            if (rect.top() <= y && y <= rect.bottom())
                painter.drawLine(x1, y, x2, y);
        };
        for (int j = 0; j < rows && j < m_frozenRowCount; ++j) {
            if (!isRowHidden(j))
                drawRowLine(j, verticalHeader()->sectionPosition(j));
        }
        const auto [first, last] = rowVisualIndexRange();
        for (int visual = first; visual <= last && visual < rows; ++visual) {
            const int j = verticalHeader()->logicalIndex(visual);
            if (isRowHidden(j) || j < m_frozenRowCount)
                continue;
            drawRowLine(j, rowViewportPosition(j));
        }
    }
    if (m_columnGridLineVisible) {
        const QHeaderView *h = horizontalHeader();
        const int frozenCount = header ? header->frozenColumnCount() : 0;
        const auto [first, last] = columnVisualIndexRange(h->rect());
        for (int visual = first; visual <= last && visual < h->count(); ++visual) {
            const int column = h->logicalIndex(visual);
            if (h->isSectionHidden(column))
                continue;
            // Frozen columns are told by visual position and take their unscrolled place from the
            // header, as in paintRow.
            const int left = (visual < frozenCount && header) ? header->sectionViewportPosition(column)
                                                              : columnViewportPosition(column);
            const int x = left + columnWidth(column) - 1;
            if (rect.left() <= x && x <= rect.right())
                painter.drawLine(x, 0, x, v.height());
        }
    }
    painter.restore();
}

void ZRTableView::drawSelectionBorder(QPainter &painter, const QRect &dirty)
{
    if (m_rowSelectionBorderColorToken.isEmpty() || !selectionModel() || !model())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Thickness in device pixels: 1 at a ratio of 1.25, 2 at 1.5.
    const int t = qMax(1, qRound(ratio));
    const QColor color = zrColorOf(m_rowSelectionBorderColorToken);
    const QRect v = viewport()->rect();
    // Only selected rows get a border, so walk the selection rather than every row.
    const QModelIndexList selected = selectionModel()->selectedRows(0);
    for (const QModelIndex &index : selected) {
        const int j = index.row();
        if (isRowHidden(j))
            continue;
        const int y = rowTop(j);
        const int h = rowHeight(j);
        if (!(dirty.top() < y + h && y < dirty.bottom() + 1))
            continue;
        // An inset that uses up the width leaves a box too narrow to draw, which the next check
        // skips.
        const QRect box(v.left() + m_contentInsetH, y, v.width() - 2 * m_contentInsetH, h);
        if (box.width() <= 1 || box.height() <= 1)
            continue;
        // Edges are rounded inwards to whole device pixels, keeping the border inside its row. At
        // a ratio of 1.5, a row at y = 31 with height 25 runs from 47 (46.5 rounded up) to 84, the
        // end being exclusive; QRect::bottom() is inclusive, hence the + 1.
        const int left = int(std::ceil(box.left() * ratio));
        const int right = int(std::floor((box.right() + 1) * ratio));
        const int top = int(std::ceil(box.top() * ratio));
        const int bottom = int(std::floor((box.bottom() + 1) * ratio));
        if (right - left <= t || bottom - top <= t)
            continue;
        painter.save();
        // Scaling by the inverse ratio makes one painter unit one device pixel, so the four strips
        // below stay sharp at fractional ratios. The restore undoes it before the next row.
        painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
        painter.fillRect(QRect(left, top, right - left, t), color);
        painter.fillRect(QRect(left, bottom - t, right - left, t), color);
        painter.fillRect(QRect(left, top, t, bottom - top), color);
        painter.fillRect(QRect(right - t, top, t, bottom - top), color);
        painter.restore();
    }
}
