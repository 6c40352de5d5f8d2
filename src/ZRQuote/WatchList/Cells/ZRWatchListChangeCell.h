#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListCellRow.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

class ZRLabel;

// The change cell of a watch-list row: the change as a chip or as coloured
// text and, in a tall row, the extended session's change with its session
// tag. Follows skin and trend colour scheme switches. Reads the table's row
// list; takes no input. Paints the second line itself; the chip or the plain
// label is its only child.
class ZRQUOTE_EXPORT ZRWatchListChangeCell : public QWidget
{
    Q_OBJECT
public:
    ZRWatchListChangeCell(const QList<ZRWatchListRowSnapshot> *rows, QWidget *parent,
                          ZRWatchListChangeStyle style = kZRWatchListChangeChip);
    ~ZRWatchListChangeCell() override;

    void setRow(int index);
    int row() const { return m_row; }
    void setChangeStyle(ZRWatchListChangeStyle style);
    ZRWatchListChangeStyle changeStyle() const { return m_style; }
    // The chip or the plain label.
    QWidget *changeWidget() const { return m_change; }
    const ZRWatchListCellLine &extLine() const { return m_ext; }
    const ZRWatchListCellLine &tagLine() const { return m_tag; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void createChangeWidget();
    void applyFonts();
    void refresh();
    void relayout();

    const QList<ZRWatchListRowSnapshot> *m_rows;
    ZRWatchListChangeStyle m_style;
    int m_row = -1;
    QPointer<QWidget> m_change;
    ZRWatchListCellLine m_ext;
    ZRWatchListCellLine m_tag; // on its pill
    QFont m_extFont;
    QFont m_tagFont;
};
