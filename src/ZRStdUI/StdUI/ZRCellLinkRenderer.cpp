/*
 * Draws the cell value underlined and left-aligned, taking its colour from the base class's
 * textColor().
 */
#include "ZRStdUI/StdUI/ZRCellLinkRenderer.h"

#include <QPainter>

ZRCellLinkRenderer::ZRCellLinkRenderer(QObject *parent)
    : ZRTableCellRenderer(parent)
{
}

ZRCellLinkRenderer::~ZRCellLinkRenderer() = default;

void ZRCellLinkRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    // The option is const, so the underline goes on a copy of its font.
    QFont font = option.font;
    font.setUnderline(true);
    drawElidedText(painter, option.rect, cellData(index).toString(),
                   textColor(option, QStringLiteral("ct-text-link")), Qt::AlignLeft | Qt::AlignVCenter, font);
}
