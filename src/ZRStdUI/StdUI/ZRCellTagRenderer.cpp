/*
 * Sizes a pill to the cell text and draws the text centred in it; an empty value draws nothing.
 */
#include "ZRStdUI/StdUI/ZRCellTagRenderer.h"

#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPainter>

#include <algorithm>

ZRCellTagRenderer::ZRCellTagRenderer(QObject *parent)
    : ZRTableCellRenderer(parent)
{
}

ZRCellTagRenderer::~ZRCellTagRenderer() = default;

void ZRCellTagRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const QString text = cellData(index).toString();
    if (text.isEmpty())
        return;
    const QRect &r = option.rect;
    const QFontMetrics fm(option.font);
    // The pill is the font height plus 8, but keeps 8 pixels of the row free: a font height of 16
    // gives 24 in a 40-pixel row and 20 in a 28-pixel one.
    const int height = std::min(fm.height() + 8, r.height() - 8);
    const QRect pill(r.left(), r.center().y() - height / 2, fm.horizontalAdvance(text) + 16, height);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(zrColorOf(QStringLiteral("ct-block-accent")));
    // Half the height as radius makes the ends round.
    painter->drawRoundedRect(pill, height / 2, height / 2);
    painter->setFont(option.font);
    painter->setPen(zrColorOf(QStringLiteral("ct-text-anti")));
    painter->drawText(pill, Qt::AlignCenter, text);
}
