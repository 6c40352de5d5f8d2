/*
 * Draws the cell value as plain text over the whole cell rectangle, with the colour from the base
 * class's textColor() and the font from the style option.
 */
#include "ZRStdUI/StdUI/ZRCellTextRenderer.h"

#include <QPainter>

ZRCellTextRenderer::ZRCellTextRenderer(QObject *parent)
    : ZRTableCellRenderer(parent)
{
}

ZRCellTextRenderer::~ZRCellTextRenderer() = default;

void ZRCellTextRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    drawElidedText(painter, option.rect, cellData(index).toString(),
                   textColor(option, QStringLiteral("ct-text-h1")), Qt::AlignLeft | Qt::AlignVCenter, option.font);
}
