/*
 * Pure functions that settle what the order book ladder may show and how its numbers read. The
 * display rule works by elimination, and a combination that reaches its end stays hidden. The
 * matchers hand the topic "ob" to the shared quote matchers, and the text functions share one
 * range check before they format. Nothing here keeps state, so a result depends on the arguments
 * alone.
 */
#include "ZRUIKit/OrderBook/ZROrderbookRule.h"

#include "ZRUIKit/Quote/ZRQuotePushMatch.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

#include <cmath>

namespace {

// Beyond any price or quantity a market quotes; texts of such numbers would
// only be long rows of digits.
constexpr double kOrderbookNumberLimit = 1e15;

// A NaN fails the check and zero passes. So does negative zero, which is why the price text has to
// drop its sign.
bool orderbookNumberShown(double value)
{
    return std::isfinite(value) && value >= 0 && value <= kOrderbookNumberLimit;
}

} // namespace

ZROrderbookDisplay orderbookDisplayRule(int market, int permission, int session, uint8_t securityClass)
{
    if (securityClass == 3)
        return {};
    // These levels hide the ladder in whichever market, so the test comes before the market
    // branches.
    if (permission == 0 || permission == 1 || permission == 4 || permission == 6)
        return {};
    if (market == kZRMarketHk) {
        if (permission == 12 || permission == 13)
            return {true, 1};
        if (permission == 2 || permission == 3)
            return {true, 10};
        return {};
    }
    if (market == kZRMarketUs) {
        if (permission == 5 || permission == 8)
            return {true, session == 3 ? 10 : 1};
        return {};
    }
    if (isMainlandMarket(ZRMarketPrefix(market)) && permission == 7)
        return {true, 5};
    return {};
}

bool orderbookEventNamesCode(const QJsonObject &event, const QString &code)
{
    return quoteEventNamesCode(event, QStringLiteral("ob"), code);
}

bool orderbookPushNamesCode(const std::shared_ptr<ZRMessageBody> &body, const QString &code)
{
    return quotePushNamesCode(body, QStringLiteral("ob"), code);
}

QString orderbookPriceText(double price, ZRMarketPrefix dataMarket)
{
    if (!orderbookNumberShown(price))
        return QStringLiteral("--");
    // A US price of 0.12345 reads 0.1234, while exactly 0 keeps three decimals and reads 0.000.
    const int decimals = dataMarket == kZRMarketUs && price > 0 && price < 1 ? 4 : 3;
    const double scale = decimals == 4 ? 1e4 : 1e3;
    // The nudge keeps 1.005 at 1.005: its product with 1000 falls just below 1005.
    double shown = std::trunc(price * scale * (1 + 1e-12)) / scale;
    if (shown == 0)
        shown = 0; // never "-0.000"
    return QString::number(shown, 'f', decimals);
}

QString formatOrderbookVolume(double volume, int orderCount)
{
    if (!orderbookNumberShown(volume) || orderCount < 0)
        return QStringLiteral("--");
    QString amount;
    // The unit is chosen before rounding: 999999 reads 1000.0K, not 1.0M.
    if (volume >= 1e6)
        amount = QString::number(volume / 1e6, 'f', 1) + QLatin1Char('M');
    else if (volume >= 1e3)
        amount = QString::number(volume / 1e3, 'f', 1) + QLatin1Char('K');
    else
        amount = QString::number(volume, 'f', 0);
    return QStringLiteral("%1(%2)").arg(amount).arg(orderCount);
}

QString orderbookUsVolumeText(double volume)
{
    if (!orderbookNumberShown(volume))
        return QStringLiteral("--");
    return QString::number(volume, 'g', 6);
}
