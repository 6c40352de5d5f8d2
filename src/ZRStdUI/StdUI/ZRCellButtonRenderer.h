#pragma once

#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

// A button shape over the cell with the value as its text.
class ZRSTDUI_EXPORT ZRCellButtonRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    explicit ZRCellButtonRenderer(QObject *parent = nullptr);
    ~ZRCellButtonRenderer() override;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
