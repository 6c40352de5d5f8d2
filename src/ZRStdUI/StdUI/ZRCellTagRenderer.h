#pragma once

#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

// The value as text in a pill at the cell's left edge.
class ZRSTDUI_EXPORT ZRCellTagRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    explicit ZRCellTagRenderer(QObject *parent = nullptr);
    ~ZRCellTagRenderer() override;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
