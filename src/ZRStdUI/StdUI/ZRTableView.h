#pragma once

#include "ZRStdUI/StdUI/ZRColumnDescriptor.h"
#include "ZRStdUI/StdUI/ZRHeaderStyle.h"
#include "ZRStdUI/StdUI/ZRTableColumn.h"
#include "ZRStdUI/StdUI/ZRTableRow.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QTableView>

#include <memory>

class IZRTableAdapter;
class VectorTableAdapter;
class ZRCellTextRenderer;
class ZRTableModel;

// The themed table of the system: rows come from an adapter through a
// ZRTableModel, columns from ZRTableColumn records, cells are drawn by
// renderers, and sorting goes through the adapter.
class ZRSTDUI_EXPORT ZRTableView : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(bool columnGridLineVisible READ columnGridLineVisible WRITE setColumnGridLineVisible)
    Q_PROPERTY(bool rowGridLineVisible READ rowGridLineVisible WRITE setRowGridLineVisible)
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

    bool rowReorderEnabled() const;
    void setRowReorderEnabled(bool enabled);
    bool isDragging() const;
    QModelIndex hoverIndex() const;
    QModelIndex previousHoverIndex() const;

Q_SIGNALS:
    void enterIndex(const QModelIndex &index);
    void leaveIndex(const QModelIndex &index);
    void emptyAreaClicked(int row);
    void emptyAreaHovered(int row);
    void emptyAreaDoubleClicked(int row);

public Q_SLOTS:
    void reset() override;

protected:
    // Called for every painted row before its hover or selection band.
    virtual void paintRowDecorationBackground(QPainter &painter, int row, int y, int height) const;

private:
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
    QModelIndex m_hoverIndex;
    QMargins m_borderMargins;
    QMargins m_cellPadding{8, 0, 8, 0};
    QList<ZRTableColumn> m_columns;
    ZRCellTextRenderer *m_defaultDelegate = nullptr;
    bool m_rowReorderEnabled = true;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sortGuard = false;
    QSet<int> m_widgetCellColumns;
};
