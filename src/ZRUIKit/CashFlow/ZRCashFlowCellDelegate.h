#pragma once

#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

#include "ZRBizData/Trade/Model/ZRCashFlow.h"

#include <functional>

class ZRCashFlowStore;

// The renderer of a widget column of the cash-flow list: it paints nothing
// (the cell is a widget) and binds each cell widget to the store's row of its
// index through the binder, again whenever the table rebinds it.
class ZRCashFlowCellDelegate final : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    using Binder = std::function<void(QWidget *cell, const ZRCashFlowItem &row, int rowIndex)>;

    ZRCashFlowCellDelegate(ZRCashFlowStore *store, Binder binder, QObject *parent = nullptr);
    ~ZRCashFlowCellDelegate() override;

    // Nothing for a row the store no longer has.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    ZRCashFlowStore *m_store = nullptr;
    Binder m_binder;
};
