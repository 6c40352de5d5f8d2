#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"
#include "ZRUIKit/History/ZRHistoryRows.h"

#include <functional>

struct ZRHistorySegment;
struct ZROrder;

// The renderer of a widget column of the history list: paints nothing and
// binds each cell widget to the visible row of its index, again whenever the
// table rebinds it, so a cell never refers to rows a fetch replaced.
class ZRUIKIT_EXPORT ZRHistoryCellDelegate : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    using DetailCallback = std::function<void(const ZROrder &)>;

    ZRHistoryCellDelegate(zr_history_row::ColumnKind kind, ZRHistorySegment *segment, QObject *parent = nullptr);
    ~ZRHistoryCellDelegate() override;

    void setDetailCallback(DetailCallback callback);
    // Nothing for an index outside the visible rows or a cell of another class.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    zr_history_row::ColumnKind m_kind;
    ZRHistorySegment *m_segment = nullptr;
    DetailCallback m_detailCallback;
};
