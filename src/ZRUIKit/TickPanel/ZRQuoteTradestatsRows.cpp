/*
 * Stateless functions between the service's reply and the painted table. One builds the request;
 * another cuts, sorts and formats the reply into rows and works out each row's buy, sell and
 * neutral shares. The bar split takes those shares at paint time and turns them into whole pixel
 * widths.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsRows.h"

#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRows.h"

#include <algorithm>
#include <cmath>

namespace {

QString tradestatsPartText(qint64 volume)
{
    return volume > 0 ? tickVolumeText(volume) : QStringLiteral("0");
}

// Hundredths of a percent as "12.34%", written from the integer.
QString tradestatsRateText(qint32 rate)
{
    if (rate <= 0)
        return QStringLiteral("0.00%");
    // The two decimals are written digit by digit to keep a leading zero: 1205 becomes "12.05%"
    // and 7 becomes "0.07%".
    const int hundredths = rate % 100;
    return QString::number(rate / 100) + QLatin1Char('.') + QLatin1Char(char('0' + hundredths / 10))
           + QLatin1Char(char('0' + hundredths % 10)) + QLatin1Char('%');
}

double tradestatsShare(double part, double total)
{
    // A total of 0 gives a share of 0 instead of a division by zero.
    return std::isfinite(part) && total > 0 && std::isfinite(total) ? part / total : 0.0;
}

} // namespace

QJsonObject tradestatsRequestBody(const QString &code)
{
    return QJsonObject{{QStringLiteral("code"), code},        {QStringLiteral("date"), 0},
                       {QStringLiteral("ts"), 0},             {QStringLiteral("dir"), 0},
                       {QStringLiteral("start"), 1},          {QStringLiteral("count"), kZRTradestatsMaxRows},
                       {QStringLiteral("ratioTopN"), -1},     {QStringLiteral("f"), QStringLiteral("price")},
                       {QStringLiteral("sort"), QStringLiteral("desc")}};
}

QList<ZRQuoteTradestatsRow> buildTradestatsSnapshot(const ZRTradestats &stats, ZRMarketPrefix market)
{
    // A reply beyond what was asked for is cut, not shown whole.
    QList<ZRTradestatsItem> items = stats.list.first(qMin<qsizetype>(stats.list.size(), kZRTradestatsMaxRows));
    // Sorted here whatever order the reply came in. The cut comes first, so beyond the limit the
    // reply's own order decides which items are kept.
    std::stable_sort(items.begin(), items.end(),
                     [](const ZRTradestatsItem &a, const ZRTradestatsItem &b) { return a.price > b.price; });
    QList<ZRQuoteTradestatsRow> rows;
    rows.reserve(items.size());
    for (const ZRTradestatsItem &item : std::as_const(items)) {
        ZRQuoteTradestatsRow row;
        row.priceText = tickPriceText(item.price, stats.power, market);
        row.price = item.price;
        // Both prices are compared as raw integers, so they must share one scale. An unknown
        // close, a price of 0 or a price equal to the close leaves the row's default trend.
        if (stats.pClose > 0 && item.price > 0 && item.price != stats.pClose)
            row.trend = item.price > stats.pClose ? kZRTrendUp : kZRTrendDown;
        row.buyText = tradestatsPartText(item.buy);
        row.sellText = tradestatsPartText(item.sell);
        row.neutralText = tradestatsPartText(item.neutral);
        row.volumeText = tickVolumeText(item.vol);
        row.rateText = tradestatsRateText(item.rate);
        // Negative parts count as none: shares stay within 0..1.
        const double buy = double(qMax<qint64>(item.buy, 0));
        const double sell = double(qMax<qint64>(item.sell, 0));
        const double neutral = double(qMax<qint64>(item.neutral, 0));
        // The total comes from the three parts, not from the item's volume, so the shares add up
        // to 1 even if the two differ.
        const double total = buy + sell + neutral;
        row.buyRatio = tradestatsShare(buy, total);
        row.sellRatio = tradestatsShare(sell, total);
        row.neutralRatio = tradestatsShare(neutral, total);
        rows.append(std::move(row));
    }
    return rows;
}

// Rounds the first two shares, gives the third what is left, lifts small shares to the minimum and
// then trims the excess. Shares of 0.98, 0.01 and 0.01 over 46 start as 45, 0 and 1; the second is
// lifted to 1, the sum is 47, and the first pays, giving 44, 1 and 1.
std::array<int, 3> splitTradestatsBar(double a, double b, double c, int total)
{
    // Shares that are not numbers or below 0 are none.
    const auto share = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    a = share(a);
    b = share(b);
    c = share(c);
    const double sum = a + b + c;
    // Finite shares can still add up to infinity, so the sum is checked as well.
    if (total <= 0 || !(sum > 0) || !std::isfinite(sum))
        return {0, 0, 0};
    int x = int(std::lround(a / sum * total));
    int y = int(std::lround(b / sum * total));
    // Two shares rounded up can leave less than nothing for the third.
    int z = std::max(total - x - y, 0);
    // Below a total of 3 there is no room for a pixel each, so no minimum applies.
    const int least = total / 3 != 0 ? 1 : 0;
    if (a > 0)
        x = std::max(x, least);
    if (b > 0)
        y = std::max(y, least);
    if (c > 0)
        z = std::max(z, least);
    while (x + y + z > total) {
        // On a tie the earlier share pays: two equal halves of 45 both round to 23, and the first
        // drops to 22.
        int *largest = (z > x && z > y) ? &z : (y > x ? &y : &x);
        // Once the largest is down to the minimum nothing more can be taken, so the loop has to
        // end.
        if (*largest <= least)
            break;
        --*largest;
    }
    return {x, y, z};
}
