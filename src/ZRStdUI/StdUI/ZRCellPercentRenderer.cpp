/*
 * Formats the cell value as a percentage and colours it by its trend, unless the cell is selected.
 */
#include "ZRStdUI/StdUI/ZRCellPercentRenderer.h"

#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPainter>

ZRCellPercentRenderer::ZRCellPercentRenderer(QObject *parent)
    : ZRTableCellRenderer(parent)
{
}

ZRCellPercentRenderer::~ZRCellPercentRenderer() = default;

void ZRCellPercentRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const QVariant value = cellData(index);
    bool ok = false;
    const double x = value.toDouble(&ok);
    QString text;
    // The value is already in percent and is not scaled: 1.5 gives "+1.50%" and -2 gives "-2.00%".
    // Zero gets no sign.
    if (ok)
        text = (x > 0 ? QStringLiteral("+") : QString()) + QString::number(x, 'f', 2) + QLatin1Char('%');
    else
        text = value.toString();
    // A selected cell takes the anti colour instead of the trend colour.
    const QColor color = isSelected(option) ? zrColorOf(QStringLiteral("ct-text-anti"))
                                            : ZRTrendColor::colorOf(trendOf(x, ok));
    drawElidedText(painter, option.rect, text, color, Qt::AlignRight | Qt::AlignVCenter, option.font);
}
