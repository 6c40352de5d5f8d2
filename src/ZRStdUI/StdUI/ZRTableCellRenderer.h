#pragma once

#include "ZRStdUI/StdUI/ZRDefaultDelegate.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

// The base of the cell renderers: paints the cell panel, then hands the cell
// shrunk by the column's cell padding to paintContent.
class ZRSTDUI_EXPORT ZRTableCellRenderer : public ZRDefaultDelegate
{
    Q_OBJECT
public:
    explicit ZRTableCellRenderer(QObject *parent = nullptr);
    ~ZRTableCellRenderer() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    virtual void paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const = 0;

    // The display value; invalid for an index without a model.
    static QVariant cellData(const QModelIndex &index);
    static bool isSelected(const QStyleOptionViewItem &option);
    // "ct-text-anti" when selected, else the given token.
    static QColor textColor(const QStyleOptionViewItem &option, const QString &token);
    // Rising above 0, falling below 0, flat for 0, NaN or a non-number.
    static EnZRTrend trendOf(double value, bool isNumber);
    // Elided at the right to the rectangle's width.
    static void drawElidedText(QPainter *painter, const QRect &rect, const QString &text, const QColor &color,
                               Qt::Alignment alignment, const QFont &font);
};
