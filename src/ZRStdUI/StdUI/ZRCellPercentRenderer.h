#pragma once

#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

// A number as a signed percentage with two decimals, in its trend colour.
class ZRSTDUI_EXPORT ZRCellPercentRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    explicit ZRCellPercentRenderer(QObject *parent = nullptr);
    ~ZRCellPercentRenderer() override;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
