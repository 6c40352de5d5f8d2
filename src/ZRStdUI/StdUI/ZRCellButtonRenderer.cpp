/*
 * Draws a rounded, highlighted block across the cell and centres the elided cell value in it; it
 * only paints and handles no clicks.
 */
#include "ZRStdUI/StdUI/ZRCellButtonRenderer.h"

#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPainter>

ZRCellButtonRenderer::ZRCellButtonRenderer(QObject *parent)
    : ZRTableCellRenderer(parent)
{
}

ZRCellButtonRenderer::~ZRCellButtonRenderer() = default;

void ZRCellButtonRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    // Six pixels stay free above and below, so a 40-pixel row gets a 28-pixel button.
    const QRect button = option.rect.adjusted(0, 6, 0, -6);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(zrColorOf(QStringLiteral("ct-block-highlight")));
    painter->drawRoundedRect(button, 6, 6);
    drawElidedText(painter, button, cellData(index).toString(), zrColorOf(QStringLiteral("ct-text-anti")),
                   Qt::AlignCenter, option.font);
}
