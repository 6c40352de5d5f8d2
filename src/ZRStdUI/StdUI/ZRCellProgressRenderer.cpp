/*
 * Converts the cell value to a ratio from 0 to 1 and draws a full-width track with the filled part
 * over it.
 */
#include "ZRStdUI/StdUI/ZRCellProgressRenderer.h"

#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ZRCellProgressRenderer::ZRCellProgressRenderer(QObject *parent)
    : ZRTableCellRenderer(parent)
{
}

ZRCellProgressRenderer::~ZRCellProgressRenderer() = default;

void ZRCellProgressRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    bool ok = false;
    const double x = cellData(index).toDouble(&ok);
    // A value that is not a number leaves the cell without even the track.
    if (!ok)
        return;
    double ratio = x;
    // 0.5 and 50 both fill half, 250 fills the whole bar and -5 nothing; 1 means full, not one
    // percent. NaN is caught first, since std::clamp would pass it on to the int conversion below.
    if (!(x >= 0 && x <= 1))
        ratio = std::isnan(x) ? 0 : std::clamp(x / 100, 0.0, 1.0);
    const QRect &r = option.rect;
    const QRect track(r.left(), r.center().y() - 3, r.width(), 6);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(zrColorOf(QStringLiteral("ct-line-h2")));
    painter->drawRoundedRect(track, 3, 3);
    const int fill = int(std::round(track.width() * ratio)); // half away from zero
    if (fill <= 0)
        return;
    painter->setBrush(zrColorOf(QStringLiteral("ct-block-accent")));
    painter->drawRoundedRect(QRect(track.left(), track.top(), fill, 6), 3, 3);
}
