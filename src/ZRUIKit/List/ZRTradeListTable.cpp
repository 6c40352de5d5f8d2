/*
 * Builds a trade list's columns, toolbar and column menu and leaves their wiring to the caller. A
 * definition's position in the span is the column's number throughout: columnOfKey returns it,
 * listColumns stores it, retranslateHeader sets titles by it and the menu reports it, so these
 * calls need the same span in the same order. After a language change the header and the toolbar
 * are given their texts again by their retranslate functions, while a menu keeps the titles it was
 * built with. ListAdapter forwards the table's questions to the functions it was given.
 */
#include "ZRUIKit/List/ZRTradeListTable.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRMenu.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"
#include "ZRStdUI/StdUI/ZRTableView.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QHeaderView>

namespace {

constexpr unsigned int kTradeListTableSearchPlaceholder = 60060;
constexpr unsigned int kTradeListTableColumnsTip = 60072;
constexpr unsigned int kTradeListTableRefreshTip = 60073;
constexpr unsigned int kTradeListTableResetColumns = 60074;
constexpr int kTradeListTableHeaderHeight = 28;
constexpr int kTradeListTableRowHeight = 48;
constexpr int kTradeListTableMinColumnWidth = 60;
constexpr int kTradeListTableSearchWidth = 220;
const QString kTradeListTableSurface = QStringLiteral("ct-block-primary");

} // namespace

namespace ZRTradeListSupport {

int columnOfKey(std::span<const ColumnDef> columns, const QString &key)
{
    // The first match wins, so a key repeated in the span would hide the later column.
    for (size_t i = 0; i < columns.size(); ++i)
        if (key == QLatin1String(columns[i].key))
            return int(i);
    return -1;
}

void styleListTable(ZRTableView *table)
{
    table->setHeaderHeight(kTradeListTableHeaderHeight);
    table->setHeaderTextColor(QStringLiteral("ct-text-h2"));
    table->setHeaderBackgroundColor(kTradeListTableSurface);
    table->setBackgroundColorToken(kTradeListTableSurface);
    table->setRowGridLineVisible(false);
    table->setColumnGridLineVisible(false);
    table->setHeaderBorderVisible(false);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setSortingEnabled(false);
    // Qt's table view takes its row height from the vertical header's sections.
    table->verticalHeader()->setDefaultSectionSize(kTradeListTableRowHeight);
    table->horizontalHeader()->setSectionsMovable(true);
    // A stretched last section would take up the room left over instead of keeping its own width.
    table->horizontalHeader()->setStretchLastSection(false);
    // Columns past the table's edge and rows past its bottom are there to
    // scroll to: the bars say so, in every picture of the list too.
    for (QScrollBar *scrollBar : {table->horizontalScrollBar(), table->verticalScrollBar()})
        if (auto *bar = qobject_cast<ZRScrollBar *>(scrollBar))
            bar->setAutoHide(false);
}

QList<ZRTableColumn> listColumns(std::span<const ColumnDef> columns, ZRDefaultDelegate *renderer)
{
    QList<ZRTableColumn> out;
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnDef &def = columns[i];
        ZRTableColumn column;
        column.title = IZRLang::tr(def.titleId);
        column.column = int(i);
        column.width = def.defaultWidth;
        column.minWidth = kTradeListTableMinColumnWidth;
        column.visible = true;
        column.sortable = def.sortable;
        column.resizeMode = 0;
        column.alignment = def.rightAligned ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        // One renderer serves all the columns. Nothing here takes ownership of it, so the caller
        // keeps it alive.
        column.delegate = renderer;
        out.append(column);
    }
    return out;
}

void retranslateHeader(ZRTableView *table, std::span<const ColumnDef> columns)
{
    // Titles live in the model, so a call made before the table has one changes nothing.
    QAbstractItemModel *model = table->model();
    if (!model)
        return;
    // Header data goes by logical section, which stays the same when the user drags a column
    // elsewhere, so the span's index still fits.
    for (size_t i = 0; i < columns.size(); ++i)
        model->setHeaderData(int(i), Qt::Horizontal, IZRLang::tr(columns[i].titleId), Qt::DisplayRole);
}

Toolbar makeListToolbar(QWidget *parent)
{
    Toolbar toolbar;
    // The layout and the controls belong to this widget, so the plain pointers in the returned
    // struct are valid only as long as it lives. With a null parent the caller owns it.
    toolbar.bar = new QWidget(parent);
    toolbar.bar->setObjectName(QStringLiteral("zrListEmbeddedToolbar"));
    auto *layout = new QHBoxLayout(toolbar.bar);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(8);
    toolbar.layout = layout;
    toolbar.search = new ZRSearchEdit(toolbar.bar);
    toolbar.search->setFixedWidth(kTradeListTableSearchWidth);
    layout->addWidget(toolbar.search);
    // The stretch keeps the search at the left edge; what is inserted before the column button
    // lands with the buttons at the right.
    layout->addStretch(1);
    toolbar.columnsButton =
        new ZRIconButton(QStringLiteral("icon_filter_16.svg"), FIconColorStyle::H2, toolbar.bar);
    toolbar.refreshButton =
        new ZRIconButton(QStringLiteral("icon_stock_search_normal_20.svg"), FIconColorStyle::H2, toolbar.bar);
    layout->addWidget(toolbar.columnsButton);
    layout->addWidget(toolbar.refreshButton);
    // Comes after the search and both buttons are created, because it uses all three.
    retranslateToolbar(toolbar);
    return toolbar;
}

void retranslateToolbar(const Toolbar &toolbar)
{
    toolbar.search->setPlaceholderText(IZRLang::tr(kTradeListTableSearchPlaceholder));
    toolbar.columnsButton->setToolTip(IZRLang::tr(kTradeListTableColumnsTip));
    toolbar.refreshButton->setToolTip(IZRLang::tr(kTradeListTableRefreshTip));
}

ZRMenu *newColumnMenu(QWidget *parent, std::span<const ColumnDef> columns, const std::function<bool(int)> &isVisible,
                      std::function<void(int, bool)> onToggle, std::function<void()> onReset)
{
    // Each call makes a new menu, owned by `parent`. Its check marks are read from isVisible once,
    // here, and do not follow later changes to the columns.
    auto *menu = new ZRMenu(parent);
    menu->setObjectName(QStringLiteral("zrListColumnMenu"));
    for (size_t i = 0; i < columns.size(); ++i) {
        QAction *action = menu->addAction(IZRLang::tr(columns[i].titleId));
        action->setCheckable(true);
        // Set before the connection is made, so that filling in the initial state does not call
        // onToggle.
        action->setChecked(isVisible(int(i)));
        // Each row holds its own copy of onToggle and of its column number. The menu is the
        // connection's context, so what the callbacks capture has to live as long as the menu
        // does.
        QObject::connect(action, &QAction::toggled, menu,
                         [onToggle, column = int(i)](bool checked) { onToggle(column, checked); });
    }
    menu->addSeparator();
    QAction *reset = menu->addAction(IZRLang::tr(kTradeListTableResetColumns));
    QObject::connect(reset, &QAction::triggered, menu, [onReset = std::move(onReset)] { onReset(); });
    return menu;
}

// The column count is fixed for the adapter's life, whereas rows and cells are asked for on each
// call. What the functions capture must therefore outlive the adapter.
ListAdapter::ListAdapter(int columnCount, RowCount rowCount, CellValue cellValue, Sort sort)
    : m_columnCount(columnCount)
    , m_rowCount(std::move(rowCount))
    , m_cellValue(std::move(cellValue))
    , m_sort(std::move(sort))
{
}

ListAdapter::~ListAdapter() = default;

qint64 ListAdapter::rowCount() const
{
    // Calling an empty std::function throws, so each forwarding method tests its own first.
    return m_rowCount ? m_rowCount() : 0;
}

QVariant ListAdapter::cellValue(qint64 row, int column) const
{
    return m_cellValue ? m_cellValue(row, column) : QVariant();
}

bool ListAdapter::sort(int column, Qt::SortOrder order)
{
    return m_sort ? m_sort(column, order) : false;
}

} // namespace ZRTradeListSupport
