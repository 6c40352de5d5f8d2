/*
 * Fills and places the widgets of one kind of watch-list cell per delegate. The symbol, price and
 * change cells are handed a row number, while the sparkline is given its series, base and trend
 * straight from the row list.
 */
#include "ZRQuote/WatchList/Table/ZRWatchListCellDelegate.h"

#include "ZRQuote/WatchList/Cells/ZRWatchListChangeCell.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListPriceCell.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListSymbolCell.h"
#include "ZRUIKit/Chart/ZRSparkline.h"

ZRWatchListCellDelegate::ZRWatchListCellDelegate(Kind kind, const QList<ZRWatchListRowSnapshot> *rows,
                                                 QObject *parent)
    : ZRTableCellRenderer(parent)
    , m_kind(kind)
    , m_rows(rows)
{
}

ZRWatchListCellDelegate::~ZRWatchListCellDelegate() = default;

void ZRWatchListCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // With no list, or an index outside it, the widget is left as it was.
    const int row = index.row();
    if (!m_rows || row < 0 || row >= m_rows->size())
        return;
    switch (m_kind) {
    case kSymbol:
        // The cast gives null for a widget of another type, which is then skipped.
        if (auto *cell = qobject_cast<ZRWatchListSymbolCell *>(editor))
            cell->setRow(row);
        break;
    case kSparkline:
        if (auto *spark = qobject_cast<ZRSparkline *>(editor)) {
            const ZRWatchListRowSnapshot &r = m_rows->at(row);
            // Values other than 1 and 2 are drawn as flat.
            const ZRSparkline::Trend trend =
                r.trend == 1 ? ZRSparkline::kUp : (r.trend == 2 ? ZRSparkline::kDown : ZRSparkline::kFlat);
            spark->setSeries(r.sparkSeries, r.sparkBase, trend);
        }
        break;
    case kPrice:
        if (auto *cell = qobject_cast<ZRWatchListPriceCell *>(editor))
            cell->setRow(row);
        break;
    case kChange:
        if (auto *cell = qobject_cast<ZRWatchListChangeCell *>(editor))
            cell->setRow(row);
        break;
    }
}

void ZRWatchListCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                   const QModelIndex &index) const
{
    // The sparkline keeps its hinted size and is centred, where the other kinds take the base
    // class's geometry. In a cell 100 wide, a hint of 60 starts 20 from the left edge; a hint
    // wider than the cell sticks out on both sides.
    if (m_kind == kSparkline && editor) {
        const QSize hint = editor->sizeHint();
        const QRect cell = option.rect;
        editor->setGeometry(cell.left() + (cell.width() - hint.width()) / 2,
                            cell.top() + (cell.height() - hint.height()) / 2, hint.width(), hint.height());
        return;
    }
    ZRTableCellRenderer::updateEditorGeometry(editor, option, index);
}
