#pragma once

#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

// The value as underlined text in the link colour.
class ZRSTDUI_EXPORT ZRCellLinkRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    explicit ZRCellLinkRenderer(QObject *parent = nullptr);
    ~ZRCellLinkRenderer() override;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
