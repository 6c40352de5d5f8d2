/*
 * Paints the renderer's one shared icon, if set, and then the cell value in the width that
 * remains.
 */
#include "ZRStdUI/StdUI/ZRCellIconTextRenderer.h"

#include <QPainter>

ZRCellIconTextRenderer::ZRCellIconTextRenderer(QObject *parent)
    : ZRTableCellRenderer(parent)
{
}

ZRCellIconTextRenderer::~ZRCellIconTextRenderer() = default;

void ZRCellIconTextRenderer::setIcon(const QIcon &icon)
{
    m_icon = icon;
}

QIcon ZRCellIconTextRenderer::icon() const
{
    return m_icon;
}

void ZRCellIconTextRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    const QRect &r = option.rect;
    int textLeft = r.left();
    if (!m_icon.isNull()) {
        // The text starts 20 pixels in: 16 for the icon and a gap of 4. Without an icon it starts
        // at the cell edge.
        m_icon.paint(painter, QRect(r.left(), r.center().y() - 8, 16, 16), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
        textLeft += 20;
    }
    // QRect::right() is the last pixel inside, hence the + 1: a cell 100 wide from 0 leaves 80. A
    // cell narrower than the icon gets width 0.
    const QRect textRect(textLeft, r.top(), std::max(r.right() - textLeft + 1, 0), r.height());
    drawElidedText(painter, textRect, cellData(index).toString(), textColor(option, QStringLiteral("ct-text-h1")),
                   Qt::AlignLeft | Qt::AlignVCenter, option.font);
}
