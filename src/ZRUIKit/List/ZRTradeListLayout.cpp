/*
 * Sizing, font and colour helpers for the trade lists, free of state. Measuring and link layout
 * use the same two pixel sizes, so a column sized with these fonts suits the text painted with
 * them.
 */
#include "ZRUIKit/List/ZRTradeListLayout.h"

#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <algorithm>

namespace {

constexpr int kPrimaryPixelSize = 12;
constexpr int kSecondaryPixelSize = 10;
constexpr int kActionSpacing = 18;

} // namespace

namespace ZRTradeListSupport {

// Widens columns in proportion to their width and does not shrink them: a sum at or above the
// available width comes back unchanged, and columns of 0 or less get nothing.
QList<int> distributeWidths(const QList<int> &widths, int available)
{
    QList<int> out = widths;
    if (out.isEmpty() || available <= 0)
        return out;
    qint64 sum = 0;
    for (const int width : out)
        sum += std::max(width, 0);
    if (sum <= 0 || sum >= available)
        return out;
    const qint64 spare = available - sum;
    qint64 given = 0;
    int first = -1;
    for (int i = 0; i < out.size(); ++i) {
        if (out.at(i) <= 0)
            continue;
        if (first < 0)
            first = i;
        // Division rounds down and the rest goes to the first positive column, so the sum is
        // exact: 100, 0, 50, 50 in 301 get 50, 0, 25, 25 and the spare 1, giving 151, 0, 75, 75.
        // The product is taken in 64 bits.
        const qint64 share = spare * out.at(i) / sum;
        out[i] += int(share);
        given += share;
    }
    out[first] += int(spare - given);
    return out;
}

QFont primaryTextFont(const QFont &font)
{
    QFont out(font);
    out.setPixelSize(kPrimaryPixelSize);
    return out;
}

QFont secondaryTextFont(const QFont &font)
{
    QFont out(font);
    out.setPixelSize(kSecondaryPixelSize);
    return out;
}

// Text only, without cell padding; the metrics must belong to the two fonts above.
int cellTextWidth(const QFontMetrics &primary, const QFontMetrics &secondary, const QVariantMap &cell)
{
    const int first = primary.horizontalAdvance(cell.value(QStringLiteral("p")).toString());
    const QString second = cell.value(QStringLiteral("s")).toString();
    return second.isEmpty() ? first : std::max(first, secondary.horizontalAdvance(second));
}

QList<ActionRect> actionRects(const QFont &font, const QRect &cell, const QStringList &actions)
{
    const QFontMetrics metrics(primaryTextFont(font));
    QList<ActionRect> out;
    out.reserve(actions.size());
    int x = cell.left();
    for (int i = 0; i < actions.size(); ++i) {
        const int width = metrics.horizontalAdvance(actions.at(i));
        // Clipped links keep their entry, with an empty rectangle when wholly outside the cell.
        // Texts of 24 and 36 from x = 10 start at 10 and 52.
        out.append({i, QRect(x, cell.top(), width, cell.height()).intersected(cell)});
        x += width + kActionSpacing;
    }
    return out;
}

// A known tone wins over the direction. Without one, a direction other than "buy" or "sell" counts
// as flat, and an empty one gives an empty token.
QString trendTokenOf(const QString &tone, const QString &direction)
{
    if (tone == QLatin1String("up"))
        return QLatin1String(ZRTrendColor::colorTokenOf(kZRTrendUp));
    if (tone == QLatin1String("down"))
        return QLatin1String(ZRTrendColor::colorTokenOf(kZRTrendDown));
    if (tone == QLatin1String("stable"))
        return QLatin1String(ZRTrendColor::colorTokenOf(kZRTrendFlat));
    if (direction.isEmpty())
        return {};
    if (direction == QLatin1String("buy"))
        return QLatin1String(ZRTrendColor::colorTokenOf(kZRTrendUp));
    if (direction == QLatin1String("sell"))
        return QLatin1String(ZRTrendColor::colorTokenOf(kZRTrendDown));
    return QLatin1String(ZRTrendColor::colorTokenOf(kZRTrendFlat));
}

} // namespace ZRTradeListSupport
