#pragma once

#include "ZRStdUI/StdUI/ZRColumnDescriptor.h"
#include "ZRStdUI/StdUI/ZRHeaderStyle.h"
#include "ZRStdUI/StdUI/ZRTableColumn.h"
#include "ZRStdUI/StdUI/ZRTableRow.h"

#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QTableView>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class IZRTableAdapter;
class VectorTableAdapter;
class ZRCellTextRenderer;
class ZREmptyState;
class ZRTableModel;
class ZRTableViewHorizontalHeader;
class QMimeData;

// The themed table of the system: rows come from an adapter through a
// ZRTableModel, columns from ZRTableColumn records, cells are drawn by
// renderers, and sorting goes through the adapter.
class ZRSTDUI_EXPORT ZRTableView : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(bool columnGridLineVisible READ columnGridLineVisible WRITE setColumnGridLineVisible)
    Q_PROPERTY(bool rowGridLineVisible READ rowGridLineVisible WRITE setRowGridLineVisible)
    Q_PROPERTY(ZREmptyState *emptyState READ emptyState WRITE setEmptyState)
    Q_PROPERTY(int frozenColumnCount READ frozenColumnCount)
public:
    explicit ZRTableView(QWidget *parent = nullptr);
    ~ZRTableView() override;

    // The model resets and owns the adapter; without a ZRTableModel it is dropped.
    void setAdapter(std::unique_ptr<IZRTableAdapter> adapter);
    IZRTableAdapter *adapter() const;
    ZRTableModel *tableModel() const;
    void setModel(QAbstractItemModel *model) override;

    // Forwarded to a VectorTableAdapter; any other adapter only gets a warning.
    void addRow(const ZRTableRow &row);
    void addRow(ZRTableRow &&row);
    void addRows(QList<ZRTableRow> &&rows);
    void removeRow(qint64 row);

    void setColumns(const QList<ZRTableColumn> &columns);
    void addColumn(const ZRTableColumn &column);
    QList<ZRTableColumn> columns() const;
    // For tables over a plain item model.
    void setColumns(const QList<ZRColumnDescriptor> &descriptors);

    // The column's own padding, else the default.
    QMargins cellPadding(int column) const;
    QMargins cellPadding() const;
    void setCellPadding(const QMargins &padding);
    // Stored for the users of the view; the view itself neither draws nor lays out with them.
    void setBorderMargins(const QMargins &margins);
    void setBorderMargins(int left, int top, int right, int bottom);
    QMargins borderMargins() const;

    // Each header setter changes one field of the header's style.
    void setHeaderStyle(const ZRHeaderStyle &style);
    ZRHeaderStyle headerStyle() const; // defaults without a header of our kind
    void setHeaderBackgroundColor(const QString &token);
    QString headerBackgroundColor() const;
    void setHeaderBorderColor(const QString &token);
    QString headerBorderColor() const;
    void setHeaderTextColor(const QString &token);
    QString headerTextColor() const;
    void setHeaderPadding(const QMargins &padding);
    QMargins headerPadding() const;
    void setHeaderHeight(int height);
    int headerHeight() const;
    void setHeaderBorderVisible(bool visible);
    bool headerBorderVisible() const;
    int frozenColumnCount() const;
    int frozenColumnsWidth() const;

    void setColumnGridLineVisible(bool visible);
    bool columnGridLineVisible() const;
    void setRowGridLineVisible(bool visible);
    bool rowGridLineVisible() const;
    QString backgroundColorToken() const;

    void setBackgroundColorToken(const QString &token);
    void setRowSelectionColorToken(const QString &token);
    QString rowSelectionColorToken() const;
    void setRowHoverColorToken(const QString &token);
    QString rowHoverColorToken() const;
    // Empty: no border around selected rows.
    void setRowSelectionBorderColorToken(const QString &token);
    QString rowSelectionBorderColorToken() const;
    void setGridLineColorToken(const QString &token);
    QString gridLineColorToken() const;
    void setRowGridLineInsetH(int inset);
    int rowGridLineInsetH() const;

    // Frozen rows stay at the top while the rest scrolls under them.
    void setFrozenRowCount(int count);
    int frozenRowCount() const;
    void setFrozenDividerScrollOnly(bool scrollOnly);
    bool frozenDividerScrollOnly() const;

    QModelIndex indexAt(const QPoint &point) const override;
    QRect visualRect(const QModelIndex &index) const override;
    QRect sectionRect(const QModelIndex &index) const; // the same as visualRect
    int viewportXForColumn(int column) const;
    // Logical rows that can be seen; (-1, -1) without rows.
    std::pair<int, int> visibleRowRange() const;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    void setContentInsetH(int inset);
    int contentInsetH() const;
    void setContentTrailingInsetH(int inset);
    int contentTrailingInsetH() const;
    void setHeaderTrailingAccessoryWidth(int width);
    void setVerticalScrollBarOverlay(bool overlay);
    bool verticalScrollBarOverlay() const;
    // Rows above and below the visible ones whose widget cells stay open
    // (20 by default). Every open cell moves with each scroll step, so a
    // list with many widget cells keeps fewer.
    void setWidgetCellMarginRows(int rows);
    int widgetCellMarginRows() const;
    // Where a widget cell of that column lives: the band of the scrolling
    // columns while the frozen ones are split off, else the viewport.
    QWidget *widgetCellParentForColumn(int column) const;

    // A registry of merged cell areas for users of the view.
    void setGridSpan(int row, int column, int rowSpan, int columnSpan);
    int gridRowSpan(int row, int column) const;
    int gridColumnSpan(int row, int column) const;
    void clearGridSpan();

    // Seal widgets are kept hidden in the viewport for the users of the view.
    void setColumnSealWidget(int column, QWidget *widget);
    QWidget *columnSealWidget(int column) const;
    // Children of the viewport that keep their x while the content scrolls.
    void addViewportAnchoredWidget(QWidget *widget);
    void removeViewportAnchoredWidget(QWidget *widget);

    ZREmptyState *emptyState() const;
    void setEmptyState(ZREmptyState *state);
    ZREmptyState *takeEmptyState();
    // Shows or hides the empty state now, for data that change without a relayout.
    void syncEmptyState();

    bool eventFilter(QObject *watched, QEvent *event) override;

    bool rowReorderEnabled() const;
    void setRowReorderEnabled(bool enabled);
    bool isDragging() const;
    QModelIndex hoverIndex() const;
    QModelIndex previousHoverIndex() const; // the same as hoverIndex: no earlier hover is kept

Q_SIGNALS:
    void enterIndex(const QModelIndex &index);
    void leaveIndex(const QModelIndex &index);
    void emptyAreaClicked(int row);
    void emptyAreaHovered(int row);
    void emptyAreaDoubleClicked(int row);

public Q_SLOTS:
    void reset() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void updateGeometries() override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void startDrag(Qt::DropActions supportedActions) override;

    QPixmap renderToPixmap(const QList<QModelIndex> &indexes, QRect *rect) const;
    QList<QModelIndex> selectedDraggableIndexes() const;
    QModelIndex dropIndex(const QPoint &pos) const;
    bool isIndexDropEnabled(const QModelIndex &index) const;

    // Called for every painted row before its hover or selection band.
    virtual void paintRowDecorationBackground(QPainter &painter, int row, int y, int height) const;

private:
    ZRTableViewHorizontalHeader *ownHeader() const;
    bool isFrozenColumn(int column) const;
    int frozenRowsHeight() const;
    int frozenRowAt(int y) const;
    std::pair<int, int> rowVisualIndexRange() const;
    std::pair<int, int> scrollingRowRange() const;
    // Whether a row of first to last may hold widget cells.
    bool hasWidgetCellsInRows(int first, int last) const;
    std::pair<int, int> columnVisualIndexRange(const QRect &rect) const;
    void updateHeaders();
    void updateHorizontalScrollBarGeometry();
    QRect scrollBandRect() const;
    void updateScrollBandContainer();
    void relayoutViewportAnchoredChildren();

    void syncWidgetCells();
    void doSyncWidgetCells();
    QSet<int> openWidgetCellRows() const;
    void openWidgetCellsForRow(int row);
    void closeWidgetCellsForRow(int row);
    void clearAllWidgetCells();
    void reparentWidgetCells();

    // What every row of one paint pass shares, worked out once per pass.
    struct RowPaintPass
    {
        QRect viewport;
        QRect dirty;
        ZRTableViewHorizontalHeader *header = nullptr; // null when the header is not ours
        int frozenWidth = 0;                           // at most the viewport's width
        int frozenHeight = 0;                          // at most the viewport's height
        int frozenCount = 0;
        int lastColumn = -1; // last visual column in the header's rectangle
        QStyle::State cellState;
    };
    void paintRow(QPainter &painter, const RowPaintPass &pass, int row, int y, int h, bool frozen,
                  QStyleOptionViewItem &option);
    void paintRowBackground(QPainter &painter, int row, int y, int height) const;
    void drawGridLines(QPainter &painter, ZRTableViewHorizontalHeader *header, const QRect &rect);
    void drawSelectionBorder(QPainter &painter, const QRect &dirty);
    bool rowTouchesSelection(int row) const;
    int rowTop(int row) const;
    void updateHoverForViewportPos(const QPoint &pos);
    void updateRowRegion(int row);
    int emptyAreaRow(const QPoint &pos) const;
    void updateEmptyState();
    bool isOwnDrop(const QDropEvent *event) const;

    friend struct ZRTableViewPeer; // tests set the hover and read the widget-cell columns
    VectorTableAdapter *ensureVectorAdapter() const;
    void applyColumnsToHeader();
    void setColumnDelegate(int column, ZRDefaultDelegate *renderer);
    void handleSortRequest(int column, Qt::SortOrder order);
    bool isColumnSortable(int column) const;
    void applyThemeColors();
    template<typename Change>
    void changeHeaderStyle(Change change);

    QString m_backgroundColorToken = QStringLiteral("ct-block-page");
    bool m_columnGridLineVisible = false;
    bool m_rowGridLineVisible = true;
    // Follows its row through inserts, removes and moves; a reset keeps the row number.
    QPersistentModelIndex m_hoverIndex;
    int m_hoverRowBeforeReset = -1;
    QMargins m_borderMargins;
    QMargins m_cellPadding{8, 0, 8, 0};
    QList<ZRTableColumn> m_columns;
    // The records' own cell paddings by logical column, rebuilt when the records are applied.
    std::vector<std::optional<QMargins>> m_columnCellPaddings;
    ZRCellTextRenderer *m_defaultDelegate = nullptr;
    bool m_rowReorderEnabled = true;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sortGuard = false;
    QSet<int> m_widgetCellColumns;

    int m_frozenRowCount = 0;
    QString m_rowSelectionColorToken = QStringLiteral("ct-block-selected");
    QString m_rowHoverColorToken = QStringLiteral("ct-block-hover");
    QString m_rowSelectionBorderColorToken;
    QString m_gridLineColorToken = QStringLiteral("ct-line-h4");
    QPointer<ZREmptyState> m_emptyState;
    QHash<int, QPointer<QWidget>> m_columnSeals;
    int m_headerTrailingAccessoryWidth = 0;
    QList<QRect> m_gridSpans;
    QSet<QWidget *> m_widgetCellWidgets;
    // Column-0 anchors of the rows whose widget cells are open: they move with
    // their rows as Qt's persistent editors do, and turn invalid when the row
    // (and with it the editor) goes.
    QList<QPersistentModelIndex> m_widgetCellRows;
    // The first and last row with widget cells; worked out again once they or the rows change.
    mutable std::optional<std::pair<int, int>> m_widgetCellSpan;
    int m_widgetCellMarginRows = 20;
    bool m_syncingWidgetCells = false;
    QPointer<QWidget> m_scrollBand;
    QList<std::pair<QPointer<QWidget>, int>> m_anchoredWidgets;
    int m_bandFrozenWidth = -1;
    QSize m_bandSize;
    int m_contentInsetH = 0;
    int m_rowGridLineInsetH = 0;
    bool m_verticalScrollBarOverlay = false;
    int m_contentTrailingInsetH = 0;
    // The payload of the drag this view is running; drops of other drags are refused.
    QPointer<QMimeData> m_dragMimeData;
};
