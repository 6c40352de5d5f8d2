/*
 * Sets up the table of a history list and the parts that feed it. buildHistoryTable styles the
 * view and turns kColumns into table columns, drawn either by one shared renderer or by widgets
 * from makeCellWidgetFactory. makeAdapter supplies row count and cell values straight from the
 * segment; buildHistoryTable does not install it, so that is left to the caller.
 */
#include "ZRUIKit/History/ZRHistoryTable.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"
#include "ZRUIKit/History/ZRHistoryActionCell.h"
#include "ZRUIKit/History/ZRHistoryCellDelegate.h"
#include "ZRUIKit/History/ZRHistorySegment.h"
#include "ZRUIKit/History/ZRHistoryStatusCell.h"
#include "ZRUIKit/History/ZRHistorySymbolCell.h"
#include "ZRUIKit/List/ZRTradeListCellRenderer.h"

#include <QHeaderView>

namespace {

constexpr unsigned int kHistoryEmptyText = 60482;
constexpr int kHistoryRowHeight = 32;
constexpr int kHistoryMinimumColumnWidth = 60;
// Three widget cells a row: a few rows around the visible ones are open, and
// the widgets of rows that scroll away serve the rows that scroll in.
constexpr int kHistoryWidgetMarginRows = 2;
constexpr int kHistorySpareCells = 64;
// The page the list lies on: the skins' card surface ("ct-block-primary" is
// the brand colour in these skins).
const QString kHistorySurface = QStringLiteral("ct-block-card");

} // namespace

namespace zr_history_row {

// Overwrites the segment's table, emptyState, renderer and actionDelegate pointers. The widget
// delegates are handed the segment's address, so the segment must stay where it is for as long as
// the table lives.
void buildHistoryTable(ZRHistorySegment &segment, QWidget *parent)
{
    auto *table = new ZRTableView(parent);
    segment.table = table;

    // Starts from the table's current style, so fields not set here, such as the padding read
    // further down, keep their values.
    ZRHeaderStyle header = table->headerStyle();
    header.backgroundColor = kHistorySurface;
    header.borderColor = QStringLiteral("ct-line-list");
    header.textColor = QStringLiteral("ct-text-h2");
    header.height = kHistoryRowHeight;
    header.borderVisible = true;
    header.borderInsetH = 8;
    header.fontSizeToken = QStringLiteral("caption1");
    table->setHeaderStyle(header);
    if (auto *own = qobject_cast<ZRTableViewHorizontalHeader *>(table->horizontalHeader()))
        own->setSectionGridVisible(false);

    table->setBackgroundColorToken(kHistorySurface);
    table->setColumnGridLineVisible(false);
    table->setGridLineColorToken(QStringLiteral("ct-line-list"));
    table->setRowGridLineVisible(true);
    table->setContentInsetH(8);
    table->setRowGridLineInsetH(16);
    table->setVerticalScrollBarOverlay(true);
    table->setWidgetCellMarginRows(kHistoryWidgetMarginRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setRowSelectionColorToken(QStringLiteral("ct-special-list-trade-bg-orange2"));
    table->setRowSelectionBorderColorToken(QStringLiteral("ct-gradient-trends-orange30"));
    table->setSortingEnabled(false);
    table->setRowReorderEnabled(false);
    table->verticalHeader()->setDefaultSectionSize(kHistoryRowHeight);
    // Dragging a header changes only the visual order. Column numbers in kColumns, the adapter and
    // the delegates are logical, so they stay valid.
    table->horizontalHeader()->setSectionsMovable(true);
    table->horizontalHeader()->setStretchLastSection(false);

    auto *empty = new ZREmptyState(table);
    empty->setKind(FEmptyStateKind::NoOrder);
    empty->setText(IZRLang::tr(kHistoryEmptyText));
    table->setEmptyState(empty);
    segment.emptyState = empty;

    // One renderer serves all text and number columns.
    segment.renderer = new ZRTradeListCellRenderer(table);

    QList<ZRTableColumn> columns;
    for (int i = 0; i < kColumnCount; ++i) {
        const Column &def = kColumns[i];
        ZRTableColumn column;
        column.title = IZRLang::tr(def.titleId);
        // Ties the table column to its kColumns entry, the same number zrHistoryCellValue
        // receives: column 5 is "qty", a number, and so is right-aligned.
        column.column = i;
        column.width = def.width;
        column.minWidth = kHistoryMinimumColumnWidth;
        column.visible = true;
        column.sortable = false;
        column.resizeMode = 0;
        column.alignment = def.kind == kNumber ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        if (isWidgetKind(def.kind)) {
            // Each widget column gets its own delegate, so the limit of 64 spare widgets applies
            // to each of the three columns separately.
            auto *delegate = new ZRHistoryCellDelegate(def.kind, &segment, table);
            delegate->setSpareWidgetLimit(kHistorySpareCells);
            column.delegate = delegate;
            column.widgetFactory = makeCellWidgetFactory(def.kind);
            if (def.kind == kAction) {
                segment.actionDelegate = delegate;
                const QMargins padding = header.padding;
                // Only the left padding of the action header becomes 16; the other sides are taken
                // over from the header style.
                column.headerPadding = QMargins(16, padding.top(), padding.right(), padding.bottom());
            }
        } else {
            column.delegate = segment.renderer;
        }
        columns.append(column);
    }
    table->setColumns(columns);
}

std::unique_ptr<IZRTableAdapter> makeAdapter(ZRHistorySegment &segment)
{
    // Both lambdas keep this raw pointer, so the adapter must not be called once the segment is
    // gone.
    ZRHistorySegment *state = &segment;
    return std::make_unique<ZRHistoryOrderAdapter>(
        kColumnCount, [state] { return qint64(state->visibleRows.size()); },
        [state](qint64 row, int column) {
            // visibleRow gives null for a row beyond the visible ones, for example when the list
            // has just shrunk, and the cell is then an empty map.
            const ZROrder *order = state->visibleRow(row);
            return order ? zrHistoryCellValue(*order, column, state->wealthMode) : QVariantMap();
        });
}

std::function<QWidget *(QWidget *parent)> makeCellWidgetFactory(ColumnKind kind)
{
    switch (kind) {
    case kAction:
        return [](QWidget *parent) -> QWidget * { return new ZRHistoryActionCell(parent); };
    case kSymbol:
        return [](QWidget *parent) -> QWidget * { return new ZRHistorySymbolCell(parent); };
    case kStatus:
        return [](QWidget *parent) -> QWidget * { return new ZRHistoryStatusCell(parent); };
    default:
        // An empty function, not one that returns null: test it before calling. buildHistoryTable
        // asks only for the widget kinds.
        return {};
    }
}

} // namespace zr_history_row
