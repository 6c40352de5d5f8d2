#pragma once

#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

// A bar filled by the value as a fraction (values outside 0 to 1 are percentages).
class ZRSTDUI_EXPORT ZRCellProgressRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    explicit ZRCellProgressRenderer(QObject *parent = nullptr);
    ~ZRCellProgressRenderer() override;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
