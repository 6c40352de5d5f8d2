#include "ZRStdUI/StdUI/ZRTableCellRenderer.h"

#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QPainter>

#include <cmath>

ZRTableCellRenderer::ZRTableCellRenderer(QObject *parent)
    : ZRDefaultDelegate(parent)
{
}

ZRTableCellRenderer::~ZRTableCellRenderer() = default;

void ZRTableCellRenderer::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    ZRDefaultDelegate::paint(painter, option, index);
    QStyleOptionViewItem opt(option);
    if (const ZRTableView *view = tableView())
        opt.rect = opt.rect.marginsRemoved(view->cellPadding(index.column()));
    painter->save();
    paintContent(painter, opt, index);
    painter->restore();
}

QVariant ZRTableCellRenderer::cellData(const QModelIndex &index)
{
    if (!index.model())
        return {};
    return index.model()->data(index, Qt::DisplayRole);
}

bool ZRTableCellRenderer::isSelected(const QStyleOptionViewItem &option)
{
    return option.state.testFlag(QStyle::State_Selected);
}

QColor ZRTableCellRenderer::textColor(const QStyleOptionViewItem &option, const QString &token)
{
    return zrColorOf(isSelected(option) ? QStringLiteral("ct-text-anti") : token);
}

EnZRTrend ZRTableCellRenderer::trendOf(double value, bool isNumber)
{
    if (!isNumber || std::isnan(value) || value == 0)
        return kZRTrendFlat;
    return value > 0 ? kZRTrendUp : kZRTrendDown;
}

void ZRTableCellRenderer::drawElidedText(QPainter *painter, const QRect &rect, const QString &text,
                                         const QColor &color, Qt::Alignment alignment, const QFont &font)
{
    if (text.isEmpty())
        return;
    painter->setFont(font);
    painter->setPen(color);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(rect.width(), 0));
    painter->drawText(rect, int(alignment), shown);
}
