#pragma once

#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

#include <QIcon>

// An optional 16-pixel icon followed by the value as text.
class ZRSTDUI_EXPORT ZRCellIconTextRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    explicit ZRCellIconTextRenderer(QObject *parent = nullptr);
    ~ZRCellIconTextRenderer() override;

    void setIcon(const QIcon &icon);
    QIcon icon() const;
protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QIcon m_icon;
};
