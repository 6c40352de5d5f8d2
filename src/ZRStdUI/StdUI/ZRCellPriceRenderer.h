#pragma once

#include "ZRStdUI/StdUI/ZRCellNumberRenderer.h"

// A number as the number renderer shows it, in the trend colour of its sign.
class ZRSTDUI_EXPORT ZRCellPriceRenderer : public ZRCellNumberRenderer
{
    Q_OBJECT
public:
    explicit ZRCellPriceRenderer(int decimals = 2, QObject *parent = nullptr);
    ~ZRCellPriceRenderer() override;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
