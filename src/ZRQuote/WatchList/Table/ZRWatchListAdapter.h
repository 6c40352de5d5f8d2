#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/WatchList/Table/ZRWatchListColumns.h"
#include "ZRQuote/ZRQuoteGlobal.h"
#include "ZRStdUI/StdUI/IZRTableAdapter.h"

#include <QList>

#include <functional>

// The watch-list table's data as the view's model serves them: reads the
// table's row list in place. The table nulls the list before it goes.
class ZRQUOTE_EXPORT ZRWatchListAdapter : public IZRTableAdapter
{
public:
    using MoveCallback = std::function<bool(qint64 from, qint64 to)>;

    ZRWatchListAdapter(MoveCallback move, const QList<ZRWatchListRowSnapshot> *rows,
                       const zrwatchlistcolumns::Layout &layout);
    ~ZRWatchListAdapter() override;

    qint64 rowCount() const override;
    int columnCount() const override;
    QVariant cellValue(qint64 row, int column) const override;
    bool moveRow(qint64 from, qint64 to) override;

    void setLayout(const zrwatchlistcolumns::Layout &layout) { m_layout = layout; }
    void setRows(const QList<ZRWatchListRowSnapshot> *rows) { m_rows = rows; }

private:
    MoveCallback m_move;
    const QList<ZRWatchListRowSnapshot> *m_rows;
    zrwatchlistcolumns::Layout m_layout;
};
