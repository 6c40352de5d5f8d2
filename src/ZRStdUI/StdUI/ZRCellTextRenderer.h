#pragma once

#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

// The value as text, left-aligned and elided; the table view's default delegate.
class ZRSTDUI_EXPORT ZRCellTextRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    explicit ZRCellTextRenderer(QObject *parent = nullptr);
    ~ZRCellTextRenderer() override;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
