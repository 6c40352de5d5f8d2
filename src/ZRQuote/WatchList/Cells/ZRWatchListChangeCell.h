#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ZRLabel;

// The change cell of a watch-list row: the change as a chip or as coloured
// text and, in a tall row, the extended session's change with its session
// tag. Follows skin and trend colour scheme switches. Reads the table's row
// list; takes no input. The second line's labels are made the first time a
// row needs them.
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void createChangeWidget();
    void createSecondLine();
    void refresh();
    void relayout();

    const QList<ZRWatchListRowSnapshot> *m_rows;
    ZRWatchListChangeStyle m_style;
    int m_row = -1;
    QPointer<QWidget> m_change;
    QString m_extText;
    QString m_tagText;
    ZRLabel *m_extChange = nullptr;
    ZRLabel *m_sessionTag = nullptr;
};
