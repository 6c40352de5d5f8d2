/*
 * Fills the cell widgets of a table column from the store: setEditorData looks up the row of the
 * index and hands it, with its number, to the binder given at construction. Painting is left empty
 * because the widget covers the cell.
 */
#include "ZRUIKit/CashFlow/ZRCashFlowCellDelegate.h"

#include "ZRUIKit/CashFlow/ZRCashFlowStore.h"

ZRCashFlowCellDelegate::ZRCashFlowCellDelegate(ZRCashFlowStore *store, Binder binder, QObject *parent)
    : ZRTableCellRenderer(parent)
    , m_store(store)
    , m_binder(std::move(binder))
{
}

ZRCashFlowCellDelegate::~ZRCashFlowCellDelegate() = default;

void ZRCashFlowCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (!editor || !m_binder || !m_store)
        return;
    const QList<ZRCashFlowItem> &rows = m_store->rows();
    if (index.row() < 0 || index.row() >= rows.size())
        return;
    m_binder(editor, rows.at(index.row()), index.row());
}

void ZRCashFlowCellDelegate::paintContent(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const
{
}
