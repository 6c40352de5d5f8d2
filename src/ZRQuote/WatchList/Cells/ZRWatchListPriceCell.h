#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QList>
#include <QWidget>

class ZRLabel;

// The price cell of a watch-list row: the price in its trend's colour and,
// in a tall row, the extended session's price under it. Follows trend colour
// scheme switches. Reads the table's row list; takes no input. The second
// line's label is made the first time a row needs it.
class ZRQUOTE_EXPORT ZRWatchListPriceCell : public QWidget
{
    Q_OBJECT
public:
    ZRWatchListPriceCell(const QList<ZRWatchListRowSnapshot> *rows, QWidget *parent);
    ~ZRWatchListPriceCell() override;

    void setRow(int index);
    int row() const { return m_row; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void relayout();

    const QList<ZRWatchListRowSnapshot> *m_rows;
    int m_row = -1;
    ZRLabel *m_price;
    QString m_extText;
    ZRLabel *m_extPrice = nullptr;
};
