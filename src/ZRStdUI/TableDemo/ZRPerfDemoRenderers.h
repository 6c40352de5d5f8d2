#pragma once

#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

#include <QImage>

#include <map>
#include <tuple>

// Cell renderers of the table performance demo.

// Two rounded boxes "涨" and "跌"; the one equal to the cell text is filled in its trend colour.
class ZRSTDUI_EXPORT ZRPerfDemoTrendButtonsRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    using ZRTableCellRenderer::ZRTableCellRenderer;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A pixmap, icon or image value scaled to the cell height minus 8, 8 pixels from the left.
class ZRSTDUI_EXPORT ZRPerfDemoThumbnailRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    using ZRTableCellRenderer::ZRTableCellRenderer;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // Null for a value of another type or an empty picture.
    QImage scaledPicture(const QVariant &value, int height) const;

    // The rows share a few pictures: each is smooth-scaled once per height, not
    // in every cell paint. Keyed by value type, the picture's cache key and height.
    mutable std::map<std::tuple<int, qint64, int>, QImage> m_scaled;
};

// Paints nothing: its editor is the column's switch, set from the cell value and
// centred in the cell. Toggling the switch is not written back.
class ZRSTDUI_EXPORT ZRPerfDemoSwitchRenderer : public ZRTableCellRenderer
{
    Q_OBJECT
public:
    using ZRTableCellRenderer::ZRTableCellRenderer;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
