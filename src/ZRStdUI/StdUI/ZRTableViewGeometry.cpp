// ZRTableView's frozen rows and columns, row and column geometry, scrolling,
// insets and the scroll band that holds the scrolling columns' widgets.
#include "ZRStdUI/StdUI/ZRTableView.h"

#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

// Null when another kind of header is installed, so callers test the result before using it.
ZRTableViewHorizontalHeader *ZRTableView::ownHeader() const
{
    return qobject_cast<ZRTableViewHorizontalHeader *>(horizontalHeader());
}

bool ZRTableView::isFrozenColumn(int column) const
{
    const ZRTableViewHorizontalHeader *header = ownHeader();
    return header && header->isFrozenSection(column);
}

void ZRTableView::setFrozenRowCount(int count)
{
    count = qMax(0, count);
    if (count == m_frozenRowCount)
        return;
    // The count may exceed the number of rows. frozenRowsHeight and frozenRowAt cap it by the
    // model, so it can be set before the rows arrive.
    m_frozenRowCount = count;
    verticalScrollBar()->setContentsMargins(0, frozenRowsHeight(), 0, 0);
    viewport()->update();
    doItemsLayout();
}

int ZRTableView::frozenRowCount() const
{
    return m_frozenRowCount;
}

int ZRTableView::frozenRowsHeight() const
{
    if (m_frozenRowCount <= 0 || !model())
        return 0;
    // Hidden rows count towards the frozen number but add no height: three frozen rows of 40 px
    // with one hidden give 80.
    const int rows = qMin(m_frozenRowCount, model()->rowCount());
    int height = 0;
    for (int r = 0; r < rows; ++r) {
        if (!isRowHidden(r))
            height += rowHeight(r);
    }
    return height;
}

int ZRTableView::frozenRowAt(int y) const
{
    if (!model())
        return -1;
    const int rows = model()->rowCount();
    int top = 0;
    // Walks the frozen rows in their unscrolled places, each taking its top but not its bottom
    // edge. With heights 30 and 40, y 30 hits row 1 and y 70 gives -1. A hidden row has height 0
    // and can't be hit.
    for (int r = 0; r < m_frozenRowCount && r < rows; ++r) {
        const int h = rowHeight(r);
        if (y >= top && y < top + h)
            return r;
        top += h;
    }
    return -1;
}

// The header keeps the flag for both dividers: without our header there are no frozen columns.
void ZRTableView::setFrozenDividerScrollOnly(bool scrollOnly)
{
    ZRTableViewHorizontalHeader *header = ownHeader();
    if (!header || scrollOnly == header->frozenDividerScrollOnly())
        return;
    header->setFrozenDividerScrollOnly(scrollOnly); // repaints the header
    viewport()->update();
}

bool ZRTableView::frozenDividerScrollOnly() const
{
    const ZRTableViewHorizontalHeader *header = ownHeader();
    return header && header->frozenDividerScrollOnly();
}

QModelIndex ZRTableView::indexAt(const QPoint &point) const
{
    if (!model())
        return {};
    const int frozenCount = frozenColumnCount();
    const int frozenWidth = frozenColumnsWidth();
    const int frozenHeight = frozenRowsHeight();
    // Above the frozen height the scroll offset must not count, as another row may have scrolled
    // beneath; rowAt includes that offset and serves the rest.
    const int row = (frozenHeight > 0 && point.y() < frozenHeight) ? frozenRowAt(point.y()) : rowAt(point.y());
    int column = -1;
    if (frozenCount > 0 && point.x() < frozenWidth) {
        const QHeaderView *header = horizontalHeader();
        int left = 0;
        for (int visual = 0; visual < frozenCount && visual < header->count(); ++visual) {
            // Sections lie in visual order while the model wants logical columns, so each step
            // translates before it measures. A hidden section takes no width.
            const int logical = header->logicalIndex(visual);
            if (header->isSectionHidden(logical))
                continue;
            const int w = header->sectionSize(logical);
            if (point.x() >= left && point.x() < left + w) {
                column = logical;
                break;
            }
            left += w;
        }
    } else {
        column = columnAt(point.x());
    }
    if (row < 0 || column < 0)
        return {};
    return model()->index(row, column);
}

// A frozen row uses its plain section position, any other one has the scroll offset taken off.
// With rows of 40 px scrolled by 100, row 1 is at 40 when frozen and at -60 when not.
int ZRTableView::rowTop(int row) const
{
    return row < m_frozenRowCount ? verticalHeader()->sectionPosition(row) : rowViewportPosition(row);
}

QRect ZRTableView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || isIndexHidden(index))
        return {};
    return QRect(viewportXForColumn(index.column()), rowTop(index.row()), columnWidth(index.column()),
                 rowHeight(index.row()));
}

QRect ZRTableView::sectionRect(const QModelIndex &index) const
{
    return visualRect(index);
}

int ZRTableView::viewportXForColumn(int column) const
{
    if (isFrozenColumn(column))
        return ownHeader()->sectionViewportPosition(column);
    return columnViewportPosition(column);
}

std::pair<int, int> ZRTableView::rowVisualIndexRange() const
{
    const QHeaderView *vh = verticalHeader();
    // Both ends are visual indexes. The caller must have checked the model, which is read below
    // without a test.
    const int top = vh->visualIndexAt(0);
    // Scrolled past the last row (rows went and the bar has not caught up
    // yet): no row is visible, rather than every row.
    if (top < 0 && vh->count() > 0 && vh->offset() > 0 && vh->offset() >= vh->length())
        return {0, -1};
    const int first = qMax(0, top);
    int last = vh->visualIndexAt(vh->height());
    // No section at the bottom edge means the rows end above it, so the range runs to the last
    // row: 5 short rows in a tall view give {0, 4}.
    if (last == -1)
        last = qMax(first, model()->rowCount() - 1);
    return {first, last};
}

std::pair<int, int> ZRTableView::columnVisualIndexRange(const QRect &rect) const
{
    const QHeaderView *header = horizontalHeader();
    // Plain scrolled positions are asked for here, with no regard to the frozen strip, so frozen
    // columns covering other sections don't show up in this range.
    int first = header->QHeaderView::visualIndexAt(rect.left());
    int last = header->QHeaderView::visualIndexAt(rect.right());
    // Right to left, the left edge holds the higher index. The swap has to come before the -1
    // tests, which take a missing last as "past the end" and a missing first as "from the start".
    if (isRightToLeft())
        std::swap(first, last);
    if (last == -1)
        last = header->count() - 1;
    if (first == -1)
        first = 0;
    return {first, last};
}

std::pair<int, int> ZRTableView::scrollingRowRange() const
{
    if (!model() || model()->rowCount() == 0)
        return {-1, -1};
    const int rows = model()->rowCount();
    const auto [firstVisual, lastVisual] = rowVisualIndexRange();
    // An inverted range is how rowVisualIndexRange reports that nothing is visible.
    if (lastVisual < firstVisual)
        return {-1, -1};
    int first = verticalHeader()->logicalIndex(qMin(firstVisual, rows - 1));
    int last = verticalHeader()->logicalIndex(qMin(lastVisual, rows - 1));
    // With moved rows the logical number at the top can be larger than the one at the bottom;
    // callers rely on first <= last.
    if (first > last)
        std::swap(first, last);
    return {qMax(0, first), qMin(last, rows - 1)};
}

std::pair<int, int> ZRTableView::visibleRowRange() const
{
    auto range = scrollingRowRange();
    // The result stays one unbroken range: with 2 frozen rows and 50 to 70 scrolled into view it
    // is (0, 70), which takes in the rows between as well. Without a scrolling range it stays (-1,
    // -1).
    if (range.first >= 0 && m_frozenRowCount > 0)
        range.first = 0; // frozen rows are always visible
    return range;
}

void ZRTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (index.isValid() && model() && frozenColumnsWidth() > 0 && isFrozenColumn(index.column())) {
        // A frozen column is in view at any scroll position, so only the vertical part of the base
        // scroll is wanted. The horizontal offset is noted first and put back afterwards.
        const int offset = horizontalOffset();
        QTableView::scrollTo(index, hint);
        if (horizontalScrollBar()->value() != offset)
            horizontalScrollBar()->setValue(offset);
        return;
    }
    QTableView::scrollTo(index, hint);
}

void ZRTableView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (ZRTableViewHorizontalHeader *header = ownHeader()) {
        const int w = header->frozenColumnsWidth();
        if (w > 0) {
            relayoutViewportAnchoredChildren();
            if (dx != 0) {
                // The base call shifts the viewport's pixels, the frozen ones too. With a strip of
                // 100 px and dx 30 they end up at 30 to 129, so 130 px from the left need painting
                // again.
                viewport()->update(0, 0, w + qAbs(dx), viewport()->height());
                header->viewport()->update();
            }
        }
    }
    const int h = frozenRowsHeight();
    // The same repair for the frozen rows, whose pixels moved by dy.
    if (h > 0 && dy != 0)
        viewport()->update(0, 0, viewport()->width(), h + qAbs(dy));
    // Comes last because the rows in view, and so the widget cells that should be open, depend on
    // the new scroll position.
    syncWidgetCells();
}

void ZRTableView::updateGeometries()
{
    updateEmptyState();
    updateHeaders();
    updateHorizontalScrollBarGeometry();
    verticalScrollBar()->setContentsMargins(0, frozenRowsHeight(), 0, 0);
    QTableView::updateGeometries();
    QScrollBar *bar = horizontalScrollBar();
    // The base call works out the scroll range, so the inset must be added after it or would be
    // overwritten: a maximum of 300 with an inset of 40 becomes 340. A maximum of 0 means that all
    // columns fit, and then no scrolling is added for the inset alone.
    if (m_contentTrailingInsetH > 0 && bar && bar->maximum() > 0)
        bar->setMaximum(bar->maximum() + m_contentTrailingInsetH);
    updateScrollBandContainer();
    reparentWidgetCells();
    relayoutViewportAnchoredChildren();
    syncWidgetCells();
}

void ZRTableView::updateHeaders()
{
    const int left = verticalHeader()->isHidden() ? 0 : verticalHeader()->sizeHint().width();
    const int top = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    // An overlaid bar takes its width off the margin, which may turn negative: no accessory and a
    // 10 px bar give -10, stretching the viewport beneath the bar.
    int right = m_headerTrailingAccessoryWidth;
    if (m_verticalScrollBarOverlay)
        right -= verticalScrollBar()->sizeHint().width();
    if (isRightToLeft())
        setViewportMargins(right, top, left, 0);
    else
        setViewportMargins(left, top, right, 0);
}

void ZRTableView::updateHorizontalScrollBarGeometry()
{
    const int w = frozenColumnsWidth();
    if (w <= 0)
        return;
    // Keeps the bar clear of the frozen columns, which start at the right edge in a right-to-left
    // layout.
    if (isRightToLeft())
        horizontalScrollBar()->setContentsMargins(0, 0, w, 0);
    else
        horizontalScrollBar()->setContentsMargins(w, 0, 0, 0);
}

void ZRTableView::setContentInsetH(int inset)
{
    inset = qMax(0, inset);
    if (inset == m_contentInsetH)
        return;
    m_contentInsetH = inset;
    // The header clips its sections by its own copy of the inset, so both have to change together.
    if (ZRTableViewHorizontalHeader *header = ownHeader())
        header->setContentInsetH(inset);
    updateGeometries();
    viewport()->update();
}

int ZRTableView::contentInsetH() const
{
    return m_contentInsetH;
}

void ZRTableView::setContentTrailingInsetH(int inset)
{
    inset = qMax(0, inset);
    if (inset == m_contentTrailingInsetH)
        return;
    // Only the horizontal scroll range grows, in updateGeometries; no column moves or changes its
    // width.
    m_contentTrailingInsetH = inset;
    updateGeometries();
}

int ZRTableView::contentTrailingInsetH() const
{
    return m_contentTrailingInsetH;
}

void ZRTableView::setHeaderTrailingAccessoryWidth(int width)
{
    m_headerTrailingAccessoryWidth = qMax(0, width);
    updateGeometries();
}

void ZRTableView::setVerticalScrollBarOverlay(bool overlay)
{
    if (overlay == m_verticalScrollBarOverlay)
        return;
    m_verticalScrollBarOverlay = overlay;
    // The viewport now reaches under the bar, so the bar has to be stacked above it to stay
    // visible.
    if (overlay)
        verticalScrollBar()->raise();
    updateGeometries();
    viewport()->update();
}

bool ZRTableView::verticalScrollBarOverlay() const
{
    return m_verticalScrollBarOverlay;
}

void ZRTableView::setWidgetCellMarginRows(int rows)
{
    rows = qMax(0, rows);
    if (rows == m_widgetCellMarginRows)
        return;
    m_widgetCellMarginRows = rows;
    syncWidgetCells();
}

int ZRTableView::widgetCellMarginRows() const
{
    return m_widgetCellMarginRows;
}

void ZRTableView::setGridSpan(int row, int column, int rowSpan, int columnSpan)
{
    if (rowSpan <= 1 && columnSpan <= 1)
        return;
    // Column is x and row is y, and the lookups pass them in the same order. setGridSpan(2, 1, 3,
    // 2) covers rows 2 to 4 of columns 1 and 2, and each of those cells reports the whole span.
    // Where areas overlap, the one registered first answers, since the lookups stop at the first
    // match.
    m_gridSpans.append(QRect(column, row, columnSpan, rowSpan));
}

int ZRTableView::gridRowSpan(int row, int column) const
{
    for (const QRect &span : m_gridSpans) {
        if (span.contains(column, row))
            return span.height();
    }
    return 1;
}

int ZRTableView::gridColumnSpan(int row, int column) const
{
    for (const QRect &span : m_gridSpans) {
        if (span.contains(column, row))
            return span.width();
    }
    return 1;
}

void ZRTableView::clearGridSpan()
{
    m_gridSpans.clear();
}

QRect ZRTableView::scrollBandRect() const
{
    if (!viewport())
        return {};
    const int width = viewport()->width();
    // The inset takes at most a third of the viewport: 900 px wide, an inset of 24 leaves 876, one
    // of 400 leaves 600.
    return QRect(0, 0, qMax(0, width - qMin(m_contentInsetH, width / 3)), viewport()->height());
}

void ZRTableView::updateScrollBandContainer()
{
    if (!viewport())
        return;
    const ZRTableViewHorizontalHeader *header = ownHeader();
    const int w = header ? qMin(viewport()->width(), header->frozenColumnsWidth()) : 0;
    bool needed = false;
    if (w >= 1) {
        // The band matters only while frozen columns have a width and at least one widget column
        // scrolls; frozen widget columns don't need it.
        for (int column : std::as_const(m_widgetCellColumns))
            needed = needed || !header->isFrozenSection(column);
    }
    if (!m_scrollBand)
        return;
    if (needed) {
        const QRect band = scrollBandRect();
        // Geometry passes are frequent, so an unchanged band skips the new mask and the
        // reparenting.
        if (!m_scrollBand->isHidden() && w == m_bandFrozenWidth && band.size() == m_bandSize)
            return;
        m_scrollBand->setGeometry(band);
        // The mask cuts out the frozen strip, so widgets scrolled to the left vanish behind it
        // instead of covering it. In a band 800 px wide with 200 frozen, they show from x 200 on.
        // The band starts at the viewport's origin, so both share coordinates.
        m_scrollBand->setMask(QRegion(band).subtracted(QRegion(0, 0, w, band.height())));
        m_bandFrozenWidth = w;
        m_bandSize = band.size();
        m_scrollBand->show();
        reparentWidgetCells();
    } else if (!m_scrollBand->isHidden()) {
        m_scrollBand->hide();
        reparentWidgetCells();
        m_bandFrozenWidth = -1;
        m_bandSize = QSize();
    }
}
