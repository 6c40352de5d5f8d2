/*
 * Reuses the inherited numberText() for the text and its parsed number and success flag for the
 * colour, so both come from one conversion.
 */
#include "ZRStdUI/StdUI/ZRCellPriceRenderer.h"

#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPainter>

ZRCellPriceRenderer::ZRCellPriceRenderer(int decimals, QObject *parent)
    : ZRCellNumberRenderer(decimals, parent)
{
}

ZRCellPriceRenderer::~ZRCellPriceRenderer() = default;

void ZRCellPriceRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    double x = 0;
    bool ok = false;
    const QString text = numberText(cellData(index), &x, &ok);
    // The trend colour applies to unselected cells only; ok tells trendOf() whether x is a real
    // number.
    const QColor color = isSelected(option) ? zrColorOf(QStringLiteral("ct-text-anti"))
                                            : ZRTrendColor::colorOf(trendOf(x, ok));
    drawElidedText(painter, option.rect, text, color, Qt::AlignRight | Qt::AlignVCenter, option.font);
}
