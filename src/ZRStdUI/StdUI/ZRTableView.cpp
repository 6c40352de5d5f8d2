#include "ZRStdUI/StdUI/ZRTableView.h"

#include "ZRStdUI/StdUI/VectorTableAdapter.h"
#include "ZRStdUI/StdUI/ZRCellTextRenderer.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include "ZRStdUI/StdUI/ZREmptyState.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QtGlobal>

#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Cells are recycled in no row order, so as tab stops they would hand the
// window's activation or a Tab press to some cell, and Qt scrolls the view to
// the focused cell's row. A click still focuses a cell.
void dropTabFocus(QWidget *cell)
{
    QList<QWidget *> widgets = cell->findChildren<QWidget *>();
    widgets.prepend(cell);
    for (QWidget *w : std::as_const(widgets)) {
        if (w->focusPolicy() & Qt::TabFocus)
            w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
    }
}

// Records may name columns the model does not have (yet); the header's
// per-section calls must not reach those.
bool hasSection(const QHeaderView *header, int logicalIndex)
{
    return logicalIndex >= 0 && logicalIndex < header->count();
}

} // namespace

ZRTableView::ZRTableView(QWidget *parent)
    : QTableView(parent)
{
    verticalHeader()->hide();
    auto *header = new ZRTableViewHorizontalHeader(this);
    setHorizontalHeader(header);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::ClickFocus);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::IgnoreAction);
    setSortingEnabled(true);
    // No arrow until a sort is accepted.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBar(new ZRScrollBar(Qt::Horizontal, this));
    setVerticalScrollBar(new ZRScrollBar(Qt::Vertical, this));
    // Where both bars show, the corner is the table's own surface, not the
    // style's framed square.
    setCornerWidget(new QWidget(this));
    connect(header, &ZRTableViewHorizontalHeader::frozenColumnCountChanged, this, [this] {
        updateScrollBandContainer();
        relayoutViewportAnchoredChildren();
        doItemsLayout();
    });
    connect(header, &QHeaderView::sectionResized, this, [this] {
        updateScrollBandContainer();
        relayoutViewportAnchoredChildren();
    });
    if (viewport()) {
        m_scrollBand = new QWidget(viewport());
        m_scrollBand->setObjectName(QStringLiteral("ZRTableViewScrollBand"));
        m_scrollBand->setAttribute(Qt::WA_NoSystemBackground);
        m_scrollBand->setAttribute(Qt::WA_MouseTracking);
        m_scrollBand->setAttribute(Qt::WA_Hover);
        m_scrollBand->installEventFilter(this);
        m_scrollBand->hide();
    }

    applyThemeColors();
    connect(&ZRThemeManager::instance(), &ZRThemeManager::themeChanged, this, &ZRTableView::applyThemeColors);

    m_emptyState = new ZREmptyState(this);

    auto *model = new ZRTableModel(this);
    model->setAdapter(std::make_unique<VectorTableAdapter>());
    setModel(model);

    m_defaultDelegate = new ZRCellTextRenderer(this);
    m_defaultDelegate->setTableView(this);
    setItemDelegate(m_defaultDelegate);

    setDragEnabled(true);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &ZRTableView::handleSortRequest);
}

ZRTableView::~ZRTableView() = default;

void ZRTableView::setAdapter(std::unique_ptr<IZRTableAdapter> adapter)
{
    if (ZRTableModel *model = tableModel())
        model->setAdapter(std::move(adapter));
    applyColumnsToHeader();
}

IZRTableAdapter *ZRTableView::adapter() const
{
    const ZRTableModel *model = tableModel();
    return model ? model->adapter() : nullptr;
}

ZRTableModel *ZRTableView::tableModel() const
{
    return qobject_cast<ZRTableModel *>(model());
}

VectorTableAdapter *ZRTableView::ensureVectorAdapter() const
{
    return dynamic_cast<VectorTableAdapter *>(adapter());
}

void ZRTableView::setModel(QAbstractItemModel *newModel)
{
    if (newModel == model())
        return;
    clearAllWidgetCells();
    QTableView::setModel(newModel);
    if (!newModel)
        return;
    connect(newModel, &QAbstractItemModel::rowsInserted, this, &ZRTableView::syncWidgetCells);
    connect(newModel, &QAbstractItemModel::rowsRemoved, this, &ZRTableView::syncWidgetCells);
    connect(newModel, &QAbstractItemModel::rowsMoved, this, &ZRTableView::syncWidgetCells);
    // Rows that move take their widget cells' anchors along.
    const auto forgetSpan = [this] { m_widgetCellSpan.reset(); };
    connect(newModel, &QAbstractItemModel::rowsInserted, this, forgetSpan);
    connect(newModel, &QAbstractItemModel::rowsRemoved, this, forgetSpan);
    connect(newModel, &QAbstractItemModel::rowsMoved, this, forgetSpan);
    connect(newModel, &QAbstractItemModel::layoutChanged, this, forgetSpan);
    connect(newModel, &QAbstractItemModel::modelReset, this, forgetSpan);
    connect(newModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_hoverRowBeforeReset = m_hoverIndex.isValid() ? m_hoverIndex.row() : -1;
        // Closed while their indexes are valid, the widget cells go back
        // through their column's delegate (which may keep them for reuse).
        clearAllWidgetCells();
    });
}

void ZRTableView::addRow(const ZRTableRow &row)
{
    addRow(ZRTableRow(row));
}

void ZRTableView::addRow(ZRTableRow &&row)
{
    VectorTableAdapter *vector = ensureVectorAdapter();
    if (!vector) {
        qWarning().noquote() << QStringLiteral("ZRTableView::addRow: 当前适配器非 VectorTableAdapter，请改用 setAdapter 数据绑定");
        return;
    }
    vector->addRow(std::move(row));
}

void ZRTableView::addRows(QList<ZRTableRow> &&rows)
{
    VectorTableAdapter *vector = ensureVectorAdapter();
    if (!vector) {
        qWarning().noquote() << QStringLiteral("ZRTableView::addRows: 当前适配器非 VectorTableAdapter，请改用 setAdapter 数据绑定");
        return;
    }
    vector->appendRows(std::move(rows));
}

void ZRTableView::removeRow(qint64 row)
{
    if (VectorTableAdapter *vector = ensureVectorAdapter())
        vector->removeRow(row);
}

void ZRTableView::setColumns(const QList<ZRTableColumn> &columns)
{
    m_columns = columns;
    if (VectorTableAdapter *vector = ensureVectorAdapter())
        vector->setColumnCount(int(m_columns.size()));
    applyColumnsToHeader();
}

void ZRTableView::addColumn(const ZRTableColumn &column)
{
    m_columns.append(column);
    if (VectorTableAdapter *vector = ensureVectorAdapter())
        vector->setColumnCount(int(m_columns.size()));
    applyColumnsToHeader();
}

QList<ZRTableColumn> ZRTableView::columns() const
{
    return m_columns;
}

void ZRTableView::applyColumnsToHeader()
{
    auto *ownHeader = qobject_cast<ZRTableViewHorizontalHeader *>(horizontalHeader());
    QHeaderView *header = horizontalHeader();
    clearAllWidgetCells();
    m_widgetCellColumns.clear();
    m_columnCellPaddings.clear();
    for (const ZRTableColumn &col : std::as_const(m_columns)) {
        const int c = col.column;
        // The first record of a column that sets a padding wins.
        if (c >= 0 && col.cellPadding) {
            if (c >= int(m_columnCellPaddings.size()))
                m_columnCellPaddings.resize(std::size_t(c) + 1);
            if (!m_columnCellPaddings[std::size_t(c)])
                m_columnCellPaddings[std::size_t(c)] = col.cellPadding;
        }
        if (model())
            model()->setHeaderData(c, Qt::Horizontal, col.title, Qt::DisplayRole);
        // Header-wide limits: the last record that sets one wins.
        if (col.minWidth > 0)
            header->setMinimumSectionSize(col.minWidth);
        if (col.maxWidth > 0)
            header->setMaximumSectionSize(col.maxWidth);
        if (hasSection(header, c)) {
            header->resizeSection(c, col.width);
            header->setSectionHidden(c, !col.visible);
            if (col.resizeMode == 0)
                header->setSectionResizeMode(c, QHeaderView::Interactive);
            else if (col.resizeMode == 1 || col.resizeMode == 2)
                header->setSectionResizeMode(c, QHeaderView::Stretch);
        }
        if (col.delegate)
            col.delegate->setWidgetFactory(col.widgetFactory);
        if (col.widgetFactory)
            m_widgetCellColumns.insert(c);
        setColumnDelegate(c, col.delegate);
        if (ownHeader) {
            ownHeader->setSectionAlignment(c, col.alignment);
            if (col.headerPadding)
                ownHeader->setSectionPadding(c, *col.headerPadding);
            else
                ownHeader->resetSectionPadding(c);
        }
    }
    updateScrollBandContainer();
    syncWidgetCells();
}

void ZRTableView::setColumns(const QList<ZRColumnDescriptor> &descriptors)
{
    if (auto *items = qobject_cast<QStandardItemModel *>(model()))
        items->setColumnCount(int(descriptors.size()));
    QHeaderView *header = horizontalHeader();
    auto *ownHeader = qobject_cast<ZRTableViewHorizontalHeader *>(header);
    for (const ZRColumnDescriptor &d : descriptors) {
        const int c = d.column;
        if (model())
            model()->setHeaderData(c, Qt::Horizontal, d.title, Qt::EditRole);
        if (d.minWidth > 0)
            header->setMinimumSectionSize(d.minWidth);
        if (d.maxWidth > 0)
            header->setMaximumSectionSize(d.maxWidth);
        if (hasSection(header, c)) {
            header->resizeSection(c, d.width);
            header->setSectionHidden(c, !d.visible);
        }
        if (d.stretchLast)
            header->setStretchLastSection(true);
        if (ownHeader && d.headerDelegate)
            ownHeader->setSectionDelegate(c, d.headerDelegate);
        if (d.delegate)
            setItemDelegateForColumn(c, d.delegate);
    }
}

void ZRTableView::setColumnDelegate(int column, ZRDefaultDelegate *renderer)
{
    if (!renderer || itemDelegateForColumn(column) == renderer)
        return;
    renderer->setTableView(this);
    setItemDelegateForColumn(column, renderer);
}

QMargins ZRTableView::cellPadding(int column) const
{
    // Every cell's renderer asks, so this is a lookup, not a scan of the records.
    if (column >= 0 && column < int(m_columnCellPaddings.size()) && m_columnCellPaddings[std::size_t(column)])
        return *m_columnCellPaddings[std::size_t(column)];
    return m_cellPadding;
}

QMargins ZRTableView::cellPadding() const
{
    return m_cellPadding;
}

void ZRTableView::setCellPadding(const QMargins &padding)
{
    if (padding == m_cellPadding)
        return;
    m_cellPadding = padding;
    viewport()->update();
}

void ZRTableView::setBorderMargins(const QMargins &margins)
{
    m_borderMargins = margins;
}

void ZRTableView::setBorderMargins(int left, int top, int right, int bottom)
{
    setBorderMargins(QMargins(left, top, right, bottom));
}

QMargins ZRTableView::borderMargins() const
{
    return m_borderMargins;
}

void ZRTableView::handleSortRequest(int column, Qt::SortOrder order)
{
    if (m_sortGuard)
        return;
    if (isColumnSortable(column)) {
        m_sortColumn = column;
        m_sortOrder = order;
        // A refused request may have hidden the indicator; an accepted one shows it again.
        horizontalHeader()->setSortIndicatorShown(true);
        if (IZRTableAdapter *a = adapter())
            a->sort(column, order);
        return;
    }
    m_sortGuard = true;
    horizontalHeader()->setSortIndicator(m_sortColumn, m_sortOrder);
    horizontalHeader()->setSortIndicatorShown(m_sortColumn >= 0);
    m_sortGuard = false;
}

bool ZRTableView::isColumnSortable(int column) const
{
    for (const ZRTableColumn &col : m_columns) {
        if (col.column == column)
            return col.sortable;
    }
    return false;
}

void ZRTableView::reset()
{
    // A model reset has already invalidated the hover; the row number it had stays hovered.
    const int hoverRow = m_hoverIndex.isValid() ? m_hoverIndex.row() : m_hoverRowBeforeReset;
    m_hoverRowBeforeReset = -1;
    clearAllWidgetCells();
    QTableView::reset();
    if (hoverRow >= 0 && model() && hoverRow < model()->rowCount())
        m_hoverIndex = model()->index(hoverRow, 0);
    else
        m_hoverIndex = QModelIndex();
    syncWidgetCells();
}

void ZRTableView::paintRowDecorationBackground(QPainter &, int, int, int) const
{
}

template<typename Change>
void ZRTableView::changeHeaderStyle(Change change)
{
    auto *header = qobject_cast<ZRTableViewHorizontalHeader *>(horizontalHeader());
    if (!header)
        return;
    ZRHeaderStyle style = header->headerStyle();
    change(style);
    header->setHeaderStyle(style);
}

void ZRTableView::setHeaderStyle(const ZRHeaderStyle &style)
{
    changeHeaderStyle([&](ZRHeaderStyle &s) { s = style; });
}

ZRHeaderStyle ZRTableView::headerStyle() const
{
    const auto *header = qobject_cast<ZRTableViewHorizontalHeader *>(horizontalHeader());
    return header ? header->headerStyle() : ZRHeaderStyle();
}

void ZRTableView::setHeaderBackgroundColor(const QString &token)
{
    changeHeaderStyle([&](ZRHeaderStyle &s) { s.backgroundColor = token; });
}

QString ZRTableView::headerBackgroundColor() const
{
    return headerStyle().backgroundColor;
}

void ZRTableView::setHeaderBorderColor(const QString &token)
{
    changeHeaderStyle([&](ZRHeaderStyle &s) { s.borderColor = token; });
}

QString ZRTableView::headerBorderColor() const
{
    return headerStyle().borderColor;
}

void ZRTableView::setHeaderTextColor(const QString &token)
{
    changeHeaderStyle([&](ZRHeaderStyle &s) { s.textColor = token; });
}

QString ZRTableView::headerTextColor() const
{
    return headerStyle().textColor;
}

void ZRTableView::setHeaderPadding(const QMargins &padding)
{
    changeHeaderStyle([&](ZRHeaderStyle &s) { s.padding = padding; });
}

QMargins ZRTableView::headerPadding() const
{
    return headerStyle().padding;
}

void ZRTableView::setHeaderHeight(int height)
{
    changeHeaderStyle([&](ZRHeaderStyle &s) { s.height = height; });
}

int ZRTableView::headerHeight() const
{
    return headerStyle().height;
}

void ZRTableView::setHeaderBorderVisible(bool visible)
{
    changeHeaderStyle([&](ZRHeaderStyle &s) { s.borderVisible = visible; });
}

bool ZRTableView::headerBorderVisible() const
{
    return headerStyle().borderVisible;
}

int ZRTableView::frozenColumnCount() const
{
    const auto *header = qobject_cast<ZRTableViewHorizontalHeader *>(horizontalHeader());
    return header ? header->frozenColumnCount() : 0;
}

int ZRTableView::frozenColumnsWidth() const
{
    const auto *header = qobject_cast<ZRTableViewHorizontalHeader *>(horizontalHeader());
    return header ? header->frozenColumnsWidth() : 0;
}

void ZRTableView::setColumnGridLineVisible(bool visible)
{
    if (visible == m_columnGridLineVisible)
        return;
    m_columnGridLineVisible = visible;
    viewport()->update();
}

bool ZRTableView::columnGridLineVisible() const
{
    return m_columnGridLineVisible;
}

void ZRTableView::setRowGridLineVisible(bool visible)
{
    if (visible == m_rowGridLineVisible)
        return;
    m_rowGridLineVisible = visible;
    viewport()->update();
}

bool ZRTableView::rowGridLineVisible() const
{
    return m_rowGridLineVisible;
}

QString ZRTableView::backgroundColorToken() const
{
    return m_backgroundColorToken;
}

bool ZRTableView::rowReorderEnabled() const
{
    return m_rowReorderEnabled;
}

void ZRTableView::setRowReorderEnabled(bool enabled)
{
    m_rowReorderEnabled = enabled;
    setDragEnabled(enabled);
}

bool ZRTableView::isDragging() const
{
    return state() == QAbstractItemView::DraggingState;
}

QModelIndex ZRTableView::hoverIndex() const
{
    return m_hoverIndex;
}

QModelIndex ZRTableView::previousHoverIndex() const
{
    return m_hoverIndex;
}

void ZRTableView::applyThemeColors()
{
    const bool ownBackground = !m_backgroundColorToken.isEmpty();
    QPalette pal = palette();
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        const auto group = QPalette::ColorGroup(g);
        if (ownBackground)
            pal.setColor(group, QPalette::Base, zrColorOf(m_backgroundColorToken));
        pal.setColor(group, QPalette::Window, Qt::transparent);
        pal.setColor(group, QPalette::AlternateBase, zrColorOf(QStringLiteral("ct-block-card")));
        pal.setColor(group, QPalette::Text, zrColorOf(QStringLiteral("ct-text-h1")));
        pal.setColor(group, QPalette::Highlight, zrColorOf(QStringLiteral("ct-block-selected")));
        pal.setColor(group, QPalette::HighlightedText, zrColorOf(QStringLiteral("ct-text-anti")));
    }
    setPalette(pal);
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(ownBackground);
    viewport()->update();

    QHeaderView *header = horizontalHeader();
    QPalette headerPal = header->palette();
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        const auto group = QPalette::ColorGroup(g);
        if (ownBackground) {
            const QColor bg = zrColorOf(m_backgroundColorToken);
            headerPal.setColor(group, QPalette::Button, bg);
            headerPal.setColor(group, QPalette::Window, bg);
            headerPal.setColor(group, QPalette::Base, bg);
        }
        headerPal.setColor(group, QPalette::ButtonText, zrColorOf(QStringLiteral("ct-text-h3")));
    }
    header->setPalette(headerPal);
    header->viewport()->setPalette(headerPal);
    header->setAutoFillBackground(ownBackground);
    header->viewport()->setAutoFillBackground(ownBackground);
    header->viewport()->update();
}

// ---- colours and grid settings -------------------------------------------

void ZRTableView::setBackgroundColorToken(const QString &token)
{
    if (token == m_backgroundColorToken)
        return;
    m_backgroundColorToken = token;
    applyThemeColors();
}

void ZRTableView::setRowSelectionColorToken(const QString &token)
{
    if (token == m_rowSelectionColorToken)
        return;
    m_rowSelectionColorToken = token;
    viewport()->update();
}

QString ZRTableView::rowSelectionColorToken() const
{
    return m_rowSelectionColorToken;
}

void ZRTableView::setRowHoverColorToken(const QString &token)
{
    if (token == m_rowHoverColorToken)
        return;
    m_rowHoverColorToken = token;
    viewport()->update();
}

QString ZRTableView::rowHoverColorToken() const
{
    return m_rowHoverColorToken;
}

void ZRTableView::setRowSelectionBorderColorToken(const QString &token)
{
    m_rowSelectionBorderColorToken = token;
}

QString ZRTableView::rowSelectionBorderColorToken() const
{
    return m_rowSelectionBorderColorToken;
}

void ZRTableView::setGridLineColorToken(const QString &token)
{
    m_gridLineColorToken = token;
    viewport()->update();
}

QString ZRTableView::gridLineColorToken() const
{
    return m_gridLineColorToken;
}

void ZRTableView::setRowGridLineInsetH(int inset)
{
    inset = qMax(0, inset);
    if (inset == m_rowGridLineInsetH)
        return;
    m_rowGridLineInsetH = inset;
    viewport()->update();
}

int ZRTableView::rowGridLineInsetH() const
{
    return m_rowGridLineInsetH;
}

// ---- frozen rows and columns, geometry ------------------------------------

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
    const int row = (frozenHeight > 0 && point.y() < frozenHeight) ? frozenRowAt(point.y()) : rowAt(point.y());
    int column = -1;
    if (frozenCount > 0 && point.x() < frozenWidth) {
        const QHeaderView *header = horizontalHeader();
        int left = 0;
        for (int visual = 0; visual < frozenCount && visual < header->count(); ++visual) {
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
    const int top = vh->visualIndexAt(0);
    // Scrolled past the last row (rows went and the bar has not caught up
    // yet): no row is visible, rather than every row.
    if (top < 0 && vh->count() > 0 && vh->offset() > 0 && vh->offset() >= vh->length())
        return {0, -1};
    const int first = qMax(0, top);
    int last = vh->visualIndexAt(vh->height());
    if (last == -1)
        last = qMax(first, model()->rowCount() - 1);
    return {first, last};
}

std::pair<int, int> ZRTableView::columnVisualIndexRange(const QRect &rect) const
{
    const QHeaderView *header = horizontalHeader();
    int first = header->QHeaderView::visualIndexAt(rect.left());
    int last = header->QHeaderView::visualIndexAt(rect.right());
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
    if (lastVisual < firstVisual)
        return {-1, -1};
    int first = verticalHeader()->logicalIndex(qMin(firstVisual, rows - 1));
    int last = verticalHeader()->logicalIndex(qMin(lastVisual, rows - 1));
    if (first > last)
        std::swap(first, last);
    return {qMax(0, first), qMin(last, rows - 1)};
}

std::pair<int, int> ZRTableView::visibleRowRange() const
{
    auto range = scrollingRowRange();
    if (range.first >= 0 && m_frozenRowCount > 0)
        range.first = 0; // frozen rows are always visible
    return range;
}

void ZRTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (index.isValid() && model() && frozenColumnsWidth() > 0 && isFrozenColumn(index.column())) {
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
                viewport()->update(0, 0, w + qAbs(dx), viewport()->height());
                header->viewport()->update();
            }
        }
    }
    const int h = frozenRowsHeight();
    if (h > 0 && dy != 0)
        viewport()->update(0, 0, viewport()->width(), h + qAbs(dy));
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
        for (int column : std::as_const(m_widgetCellColumns))
            needed = needed || !header->isFrozenSection(column);
    }
    if (!m_scrollBand)
        return;
    if (needed) {
        const QRect band = scrollBandRect();
        if (!m_scrollBand->isHidden() && w == m_bandFrozenWidth && band.size() == m_bandSize)
            return;
        m_scrollBand->setGeometry(band);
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

// ---- widget cells, seals and anchored widgets ------------------------------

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
    if (first >= 0) {
        for (int r = qMax(0, first - m_widgetCellMarginRows); r <= qMin(rows - 1, last + m_widgetCellMarginRows); ++r)
            wanted.insert(r);
    }
    // Anchors of removed rows are invalid: Qt released their editors with the rows.
    m_widgetCellRows.removeIf([](const QPersistentModelIndex &anchor) { return !anchor.isValid(); });
    m_widgetCellSpan.reset();
    const QSet<int> open = openWidgetCellRows();
    for (int r : open) {
        if (!wanted.contains(r))
            closeWidgetCellsForRow(r);
    }
    for (int r : std::as_const(wanted)) {
        if (!open.contains(r))
            openWidgetCellsForRow(r);
    }
    m_syncingWidgetCells = false;
}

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
        openPersistentEditor(index);
        QWidget *widget = indexWidget(index);
        if (!widget)
            continue;
        QWidget *parent = widgetCellParentForColumn(column);
        if (widget->parentWidget() != parent) {
            widget->setParent(parent);
            widget->show();
        }
        if (!m_widgetCellWidgets.contains(widget)) {
            m_widgetCellWidgets.insert(widget);
            widget->setAttribute(Qt::WA_MouseTracking);
            widget->installEventFilter(this);
            dropTabFocus(widget);
        }
    }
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
        if (QWidget *widget = indexWidget(index))
            m_widgetCellWidgets.remove(widget);
        closePersistentEditor(index);
    }
}

void ZRTableView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // A refresh notifies every cell of its changed rows, most of them far off
    // screen: a cell of a row without widgets that lies above or below the
    // viewport has nothing to bind and nothing to repaint, and Qt would still
    // look up an editor for it through a persistent index.
    if (topLeft == bottomRight && topLeft.isValid() && !QAccessible::isActive()
        && sizeAdjustPolicy() == QAbstractScrollArea::AdjustIgnored && !hasWidgetCellsInRow(topLeft.row())) {
        const int top = rowTop(topLeft.row());
        if (top + rowHeight(topLeft.row()) <= 0 || top >= viewport()->height())
            return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

bool ZRTableView::hasWidgetCellsInRow(int row) const
{
    if (!m_widgetCellSpan) {
        int first = std::numeric_limits<int>::max();
        int last = -1;
        for (const QPersistentModelIndex &anchor : m_widgetCellRows) {
            if (anchor.isValid()) {
                first = std::min(first, anchor.row());
                last = std::max(last, anchor.row());
            }
        }
        m_widgetCellSpan = std::pair(first, last);
    }
    return row >= m_widgetCellSpan->first && row <= m_widgetCellSpan->second;
}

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
    m_widgetCellRows.clear();
    m_widgetCellSpan.reset();
}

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
            const QPoint pos = widget->mapTo(viewport(), QPoint()) - parent->mapTo(viewport(), QPoint());
            widget->setParent(parent);
            widget->move(pos);
            widget->show();
        }
    }
}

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
            QCoreApplication::sendEvent(viewport(), event);
            return true;
        default:
            break;
        }
    }
    if (event->type() == QEvent::MouseMove && watched->isWidgetType() && viewport()) {
        auto *widget = static_cast<QWidget *>(watched);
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
    syncWidgetCells();
}

// ---- painting -------------------------------------------------------------

void ZRTableView::paintEvent(QPaintEvent *event)
{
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
    const int inset = qMin(m_contentInsetH, v.width() / 3);
    painter.setClipRect(dirty & v.adjusted(inset, 0, -inset, 0));
    if (!m_backgroundColorToken.isEmpty())
        painter.fillRect(dirty, palette().brush(QPalette::Base));

    const bool active = isActiveWindow();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.showDecorationSelected = true;
    option.palette = palette();
    if (active)
        option.state |= QStyle::State_Active;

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
    for (int r = 0; r < m_frozenRowCount && r < rows; ++r) {
        if (isRowHidden(r))
            continue;
        const int y = verticalHeader()->sectionPosition(r);
        const int h = rowHeight(r);
        if (dirty.top() < y + h && y < dirty.bottom() + 1)
            paintRow(painter, pass, r, y, h, true, option);
    }
    const auto [firstVisual, lastVisual] = rowVisualIndexRange();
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
    painter.setClipRect(dirty & v);
    paintRowDecorationBackground(painter, row, y, h);
    painter.restore();
    paintRowBackground(painter, row, y, h);

    const int top = frozen ? v.top() : v.top() + pass.frozenHeight;
    const int bandHeight = frozen ? pass.frozenHeight : v.height() - pass.frozenHeight;
    const QHeaderView *header = horizontalHeader();

    auto paintColumns = [&](int fromVisual, int toVisual, bool frozenColumns) {
        for (int visual = fromVisual; visual <= toVisual; ++visual) {
            const int column = header->logicalIndex(visual);
            if (column < 0 || header->isSectionHidden(column))
                continue;
            const int x = frozenColumns ? pass.header->sectionViewportPosition(column) : columnViewportPosition(column);
            const int w = columnWidth(column);
            if (dirty.left() >= x + w || x >= dirty.right() + 1)
                continue;
            const QModelIndex index = model()->index(row, column);
            if (!index.isValid())
                continue;
            option.rect = QRect(x, y, w, h);
            option.state = pass.cellState;
            if (selectionModel() && selectionModel()->isSelected(index))
                option.state |= QStyle::State_Selected;
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    };

    painter.save();
    painter.setClipRect(QRect(v.left() + pass.frozenWidth, top, v.width() - pass.frozenWidth, bandHeight) & dirty,
                        Qt::IntersectClip);
    paintColumns(pass.frozenCount, pass.lastColumn, false);
    painter.restore();
    if (pass.frozenCount > 0 && pass.header) {
        painter.save();
        painter.setClipRect(QRect(v.left(), top, pass.frozenWidth, bandHeight) & dirty, Qt::IntersectClip);
        paintColumns(0, qMin(pass.frozenCount, header->count()) - 1, true);
        painter.restore();
    }
}

void ZRTableView::paintRowBackground(QPainter &painter, int row, int y, int height) const
{
    if (!model())
        return;
    const bool selected = selectionModel() && selectionModel()->isSelected(model()->index(row, 0));
    const bool hovered = m_hoverIndex.isValid() && m_hoverIndex.row() == row;
    if (!selected && !hovered)
        return;
    const QString &token = selected ? m_rowSelectionColorToken : m_rowHoverColorToken;
    if (token.isEmpty())
        return;
    const QRect v = viewport()->rect();
    painter.fillRect(QRect(v.left(), y, v.width(), height), zrColorOf(token));
}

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
        const int x1 = qMin(m_rowGridLineInsetH, v.width() / 2);
        const int x2 = qMax(x1, v.width() - x1 - 1);
        auto drawRowLine = [&](int row, int top) {
            if (rowTouchesSelection(row) || rowTouchesSelection(row + 1))
                return;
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
        const QRect box(v.left() + m_contentInsetH, y, v.width() - 2 * m_contentInsetH, h);
        if (box.width() <= 1 || box.height() <= 1)
            continue;
        const int left = int(std::ceil(box.left() * ratio));
        const int right = int(std::floor((box.right() + 1) * ratio));
        const int top = int(std::ceil(box.top() * ratio));
        const int bottom = int(std::floor((box.bottom() + 1) * ratio));
        if (right - left <= t || bottom - top <= t)
            continue;
        painter.save();
        painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
        painter.fillRect(QRect(left, top, right - left, t), color);
        painter.fillRect(QRect(left, bottom - t, right - left, t), color);
        painter.fillRect(QRect(left, top, t, bottom - top), color);
        painter.fillRect(QRect(right - t, top, t, bottom - top), color);
        painter.restore();
    }
}

// ---- hover, mouse and selection --------------------------------------------

void ZRTableView::updateHoverForViewportPos(const QPoint &pos)
{
    QModelIndex index = indexAt(pos);
    if (!index.isValid()) {
        const ZRTableViewHorizontalHeader *header = ownHeader();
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
    m_hoverIndex = index;
}

void ZRTableView::updateRowRegion(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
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
    if (event->buttons() != Qt::NoButton)
        QAbstractItemView::mouseMoveEvent(event);
}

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
            return;
        }
    }
    QAbstractItemView::mousePressEvent(event);
}

void ZRTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int row = emptyAreaRow(event->position().toPoint());
    if (row >= 0)
        Q_EMIT emptyAreaDoubleClicked(row);
    QAbstractItemView::mouseDoubleClickEvent(event);
}

void ZRTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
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
    delete m_emptyState.data();
    m_emptyState = state;
    if (state) {
        state->setParent(this);
        updateEmptyState();
    }
}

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
    if (model() && model()->rowCount() == 0) {
        const int headerHeight = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
        m_emptyState->setGeometry(rect().adjusted(0, headerHeight, 0, 0));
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
        r = r.isNull() ? cell : r.united(cell);
    }
    if (rect)
        *rect = r;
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
    if (table->adapter()->moveRow(source, target.row())) {
        event->setDropAction(event->proposedAction());
        event->accept();
    }
}
