#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;
class ZRWatchListChangeCell;
class ZRWatchListInterimFeed;
class ZRWatchListPriceCell;
class ZRWatchListSymbolCell;

// The watch-list card's rows until the watch-list table comes: one line of
// symbol, price and change cells per row of the interim feed, 48 px high.
class ZRQUOTE_EXPORT ZRWatchListFeedView : public QWidget
{
    Q_OBJECT
public:
    explicit ZRWatchListFeedView(QWidget *parent = nullptr);
    ~ZRWatchListFeedView() override;

    void setChangeStyle(ZRWatchListChangeStyle style);
    ZRWatchListInterimFeed *feed() const { return m_feed; }
    int rowCount() const { return int(m_lines.size()); }
    ZRWatchListPriceCell *priceCell(int row) const { return m_lines.at(row).price; }

private:
    struct Line
    {
        QWidget *host = nullptr;
        ZRWatchListSymbolCell *symbol = nullptr;
        ZRWatchListPriceCell *price = nullptr;
        ZRWatchListChangeCell *change = nullptr;
    };

    void onRowsChanged();

    ZRWatchListInterimFeed *m_feed;
    QList<ZRWatchListRowSnapshot> m_rows; // the cells' row list
    QList<Line> m_lines;
    QVBoxLayout *m_linesLayout;
    ZRWatchListChangeStyle m_changeStyle = kZRWatchListChangeChip;
};
