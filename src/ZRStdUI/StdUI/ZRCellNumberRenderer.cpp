/*
 * Formats the cell value through numberText() and draws it right-aligned, which lines up the
 * decimal points of a column.
 */
#include "ZRStdUI/StdUI/ZRCellNumberRenderer.h"

#include <QPainter>

ZRCellNumberRenderer::ZRCellNumberRenderer(int decimals, QObject *parent)
    : ZRTableCellRenderer(parent)
    , m_decimals(decimals)
{
}

ZRCellNumberRenderer::~ZRCellNumberRenderer() = default;

void ZRCellNumberRenderer::setDecimals(int decimals)
{
    m_decimals = decimals;
}

int ZRCellNumberRenderer::decimals() const
{
    return m_decimals;
}

// The conversion decides, not the stored type: the string "3.14159" also counts as a number and
// gives "3.14" with two decimals. "abc" comes back unchanged, with ok false and number 0.
QString ZRCellNumberRenderer::numberText(const QVariant &value, double *number, bool *ok) const
{
    *number = value.toDouble(ok);
    return *ok ? QString::number(*number, 'f', m_decimals) : value.toString();
}

void ZRCellNumberRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    double x = 0;
    bool ok = false;
    const QString text = numberText(cellData(index), &x, &ok);
    drawElidedText(painter, option.rect, text, textColor(option, QStringLiteral("ct-text-h1")),
                   Qt::AlignRight | Qt::AlignVCenter, option.font);
}
