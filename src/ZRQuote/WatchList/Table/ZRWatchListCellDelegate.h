#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/ZRQuoteGlobal.h"
#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

#include <QList>

// Binds the widget cells of the watch-list table (symbol and name, sparkline,
// price, change) to their rows; the widgets paint themselves.
class ZRQUOTE_EXPORT ZRWatchListCellDelegate : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    enum Kind {
        kSymbol = 0,
        kSparkline = 1,
        kPrice = 2,
        kChange = 3,
    };

    ZRWatchListCellDelegate(Kind kind, const QList<ZRWatchListRowSnapshot> *rows, QObject *parent);
    ~ZRWatchListCellDelegate() override;

    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    void setRows(const QList<ZRWatchListRowSnapshot> *rows) { m_rows = rows; }

protected:
    void paintContent(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const override {}

private:
    Kind m_kind;
    const QList<ZRWatchListRowSnapshot> *m_rows;
};
