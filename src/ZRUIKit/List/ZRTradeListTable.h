#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRStdUI/StdUI/IZRTableAdapter.h"
#include "ZRStdUI/StdUI/ZRTableColumn.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <span>

class QBoxLayout;
class QWidget;
class ZRDefaultDelegate;
class ZRIconButton;
class ZRMenu;
class ZRSearchEdit;
class ZRTableView;

// What the order and the position list share of their tables: the column
// table's form, the table's look, the toolbar and the column chooser. Main
// thread.
namespace ZRTradeListSupport {

struct ColumnDef
{
    const char *key;
    unsigned int titleId;
    bool rightAligned;
    bool sortable;
    int defaultWidth;
};

// Exact, case-sensitive; -1 for no column.
ZRUIKIT_EXPORT int columnOfKey(std::span<const ColumnDef> columns, const QString &key);
// The header's 28 px, no grid, no selection, 48 px rows, movable sections,
// Qt's item sorting off (a header click sorts through the list's adapter),
// the horizontal scroll bar shown whenever the columns do not fit.
ZRUIKIT_EXPORT void styleListTable(ZRTableView *table);
// One interactive, visible column per definition, 60 px at least, titled in
// the current language and painted by `renderer`.
ZRUIKIT_EXPORT QList<ZRTableColumn> listColumns(std::span<const ColumnDef> columns, ZRDefaultDelegate *renderer);
// Sets the header titles again in the current language.
ZRUIKIT_EXPORT void retranslateHeader(ZRTableView *table, std::span<const ColumnDef> columns);

// The embedded toolbar "zrListEmbeddedToolbar": search, stretch, then what
// the caller adds, the column button and the refresh button.
struct Toolbar
{
    QWidget *bar = nullptr;
    QBoxLayout *layout = nullptr; // insert before `columnsButton`
    ZRSearchEdit *search = nullptr;
    ZRIconButton *columnsButton = nullptr;
    ZRIconButton *refreshButton = nullptr;
};
ZRUIKIT_EXPORT Toolbar makeListToolbar(QWidget *parent);
// Placeholder and tooltips in the current language.
ZRUIKIT_EXPORT void retranslateToolbar(const Toolbar &toolbar);

// The column chooser: a checkable row per column, checked while shown, then a
// separator and the reset row. `onToggle` gets the column and its new state.
ZRUIKIT_EXPORT ZRMenu *newColumnMenu(QWidget *parent, std::span<const ColumnDef> columns,
                                     const std::function<bool(int)> &isVisible,
                                     std::function<void(int, bool)> onToggle, std::function<void()> onReset);

// An adapter over three functions: the row count, the cell map of a row's
// column and the sort. Empty functions give no rows, invalid cells and no sort.
class ZRUIKIT_EXPORT ListAdapter : public IZRTableAdapter
{
public:
    using RowCount = std::function<qint64()>;
    using CellValue = std::function<QVariant(qint64 row, int column)>;
    using Sort = std::function<bool(int column, Qt::SortOrder order)>;

    ListAdapter(int columnCount, RowCount rowCount, CellValue cellValue, Sort sort);
    ~ListAdapter() override;

    qint64 rowCount() const override;
    int columnCount() const override { return m_columnCount; }
    QVariant cellValue(qint64 row, int column) const override;
    bool sort(int column, Qt::SortOrder order) override;

private:
    int m_columnCount = 0;
    RowCount m_rowCount;
    CellValue m_cellValue;
    Sort m_sort;
};

} // namespace ZRTradeListSupport
