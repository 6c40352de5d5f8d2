#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListCellRow.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QList>
#include <QWidget>

class ZRMarketTag;
class ZRStockStatusBadge;

// The security cell of a watch-list row: name, code, market tag and status
// badge. Variant 0 name over code (one line in a compact row), 1 tag and
// code, 2 name and badge. Reads the table's row list; takes no input.
// Paints the name and the code itself; the tag and the badge (made for the
// first row with a status) are children.
class ZRQUOTE_EXPORT ZRWatchListSymbolCell : public QWidget
{
    Q_OBJECT
public:
    ZRWatchListSymbolCell(const QList<ZRWatchListRowSnapshot> *rows, QWidget *parent, int variant = 0);
    ~ZRWatchListSymbolCell() override;

    // Shows that row at once; -1 or an index past the list shows nothing.
    void setRow(int index);
    int row() const { return m_row; }
    const ZRWatchListCellLine &nameLine() const { return m_name; }
    const ZRWatchListCellLine &codeLine() const { return m_code; }

    // The code without its market letters: "hk00700" → "00700", "A600000" → "600000".
    static QString displaySymbol(const QString &code);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void applyFonts();
    void relayout();

    const QList<ZRWatchListRowSnapshot> *m_rows;
    int m_variant = 0;
    int m_row = -1;
    ZRWatchListCellLine m_name;
    ZRWatchListCellLine m_code;
    QFont m_nameFont;
    QFont m_codeFont;
    ZRMarketTag *m_tag;
    ZRStockStatusBadge *m_badge = nullptr;
    int m_tagWidth = 0; // of the tag's market and text
    bool m_hasTag = false;
    bool m_hasBadge = false;
};
