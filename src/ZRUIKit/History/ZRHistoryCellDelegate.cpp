/*
 * Connects the cell widgets of the history table to the segment's rows. On each bind setEditorData
 * looks up the visible row of the index, then passes it to the cell class that belongs to this
 * delegate's column kind. A missing editor, segment or row leaves the cell as it was.
 */
#include "ZRUIKit/History/ZRHistoryCellDelegate.h"

#include "ZRUIKit/History/ZRHistoryActionCell.h"
#include "ZRUIKit/History/ZRHistorySegment.h"
#include "ZRUIKit/History/ZRHistoryStatusCell.h"
#include "ZRUIKit/History/ZRHistorySymbolCell.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"

ZRHistoryCellDelegate::ZRHistoryCellDelegate(zr_history_row::ColumnKind kind, ZRHistorySegment *segment,
                                             QObject *parent)
    : ZRTableCellRenderer(parent)
    , m_kind(kind)
    , m_segment(segment)
{
}

ZRHistoryCellDelegate::~ZRHistoryCellDelegate() = default;

void ZRHistoryCellDelegate::setDetailCallback(DetailCallback callback)
{
    m_detailCallback = std::move(callback);
}

void ZRHistoryCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (!editor || !m_segment)
        return;
    const ZROrder *row = m_segment->visibleRow(index.row());
    if (!row)
        return;
    const bool wealth = m_segment->wealthMode;
    switch (m_kind) {
    case zr_history_row::kAction:
        if (auto *cell = qobject_cast<ZRHistoryActionCell *>(editor)) {
            // Set on every bind, so a callback given after the cells were made reaches them when
            // they are next bound.
            cell->setDetailCallback(m_detailCallback);
            // A null row clears the cell, so a reused widget does not keep the icon of the order
            // it showed before.
            cell->setOrder(wealth || !zrOrderCanModify(*row) ? nullptr : row);
        }
        break;
    case zr_history_row::kSymbol:
        if (auto *cell = qobject_cast<ZRHistorySymbolCell *>(editor))
            cell->setOrder(row, !wealth);
        break;
    case zr_history_row::kStatus:
        if (auto *cell = qobject_cast<ZRHistoryStatusCell *>(editor))
            cell->setOrder(row, wealth);
        break;
    default:
        break;
    }
}

void ZRHistoryCellDelegate::paintContent(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const
{
}
