// ZRTableView: construction, adapter, model and rows, columns and their
// header, sorting, header style and colours.
#include "ZRStdUI/StdUI/ZRTableView.h"

#include "ZRStdUI/StdUI/VectorTableAdapter.h"
#include "ZRStdUI/StdUI/ZRCellTextRenderer.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QStandardItemModel>

namespace {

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
