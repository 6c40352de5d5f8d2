#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListCellRow.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QFont>
#include <QList>
#include <QWidget>

// The price cell of a watch-list row: the price in its trend's colour and,
// in a tall row, the extended session's price under it. Follows trend colour
// scheme switches. Reads the table's row list; takes no input. Paints its
// texts itself: a row opens no child widgets.
class ZRQUOTE_EXPORT ZRWatchListPriceCell : public QWidget
{
    Q_OBJECT
public:
    ZRWatchListPriceCell(const QList<ZRWatchListRowSnapshot> *rows, QWidget *parent);
    ~ZRWatchListPriceCell() override;

    void setRow(int index);
    int row() const { return m_row; }
    const ZRWatchListCellLine &priceLine() const { return m_price; }
    const ZRWatchListCellLine &extLine() const { return m_ext; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void applyFonts();
    void relayout();

    const QList<ZRWatchListRowSnapshot> *m_rows;
    int m_row = -1;
    ZRWatchListCellLine m_price;
    ZRWatchListCellLine m_ext;
    QFont m_priceFont;
    QFont m_extFont;
};
