#include "platform/Trade/ZRTestOrderRules.h"

#include "platform/Market/ZRTestBriefData.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestTickGrid.h"

#include <QRegularExpression>

#include <optional>

namespace {

// A plain non-negative decimal in ten-thousandths, with whether digits
// beyond them were cut (a price no grid step can hold); none when it is no
// plain decimal.
struct TenThousandths
{
    qint64 value = 0;
    bool cut = false;
};
std::optional<TenThousandths> readTenThousandths(const QString &text)
{
    static const QRegularExpression kPlain(QStringLiteral("^([0-9]{1,12})(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = kPlain.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString fraction = m.captured(2);
    while (fraction.size() > 4 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    const qint64 tenThousandths = QString(fraction + QStringLiteral("0000")).left(4).toLongLong();
    return TenThousandths{m.captured(1).toLongLong() * 10000 + tenThousandths, fraction.size() > 4};
}

// A step as its refusal writes it: three decimals, four for a step below a thousandth.
QString stepText(qint64 tenThousandths)
{
    if (tenThousandths % 10 != 0)
        return QStringLiteral("%1.%2").arg(tenThousandths / 10000).arg(tenThousandths % 10000, 4, 10, QLatin1Char('0'));
    const qint64 thousandths = tenThousandths / 10;
    return QStringLiteral("%1.%2").arg(thousandths / 1000).arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

bool isMarketOrder(int orderType)
{
    return orderType == 2 || orderType == 9;
}

} // namespace

QByteArray ZRTestOrderRules::refusal(const QString &market, const QString &code, int orderType, int direction,
                                     const QString &price, const QString &quantity)
{
    const QString security = market.toUpper() + code;
    const int status = ZRTestBriefData::tradeStatus(market + code);
    if (status == ZRTestBriefData::kSuspendedStatus)
        return security.toUtf8() + " is suspended from trading: no orders are taken";
    if (status == ZRTestBriefData::kDelistedStatus)
        return security.toUtf8() + " is no longer listed: no orders are taken";
    // The lot its quotes name; none for an index.
    const int lot = ZRTestTickGrid::lotSize(market + code);
    if (lot <= 0)
        return security.toUtf8() + " does not trade (it has no board lot): no orders are taken";

    if (!isMarketOrder(orderType)) {
        const std::optional<TenThousandths> limit = readTenThousandths(price.trimmed());
        if (!limit || limit->value <= 0)
            return "Price " + price.toUtf8() + " is not a valid limit price";
        const qint64 step = ZRTestTickGrid::orderStep(market, limit->value);
        if (limit->cut || limit->value % step != 0)
            return "Price " + price.toUtf8() + " is off the tick grid of " + security.toUtf8()
                   + ": it trades in steps of " + stepText(step).toUtf8() + " at this price";
    }

    const QString units = quantity.trimmed();
    static const QRegularExpression kWhole(QStringLiteral("^[0-9]{1,12}$"));
    static const QRegularExpression kFraction(QStringLiteral("^[0-9]{1,12}(?:\\.[0-9]{1,5})?$"));
    static const QRegularExpression kNonZero(QStringLiteral("[1-9]"));
    const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(market + code);
    const bool fractional = market == QLatin1String("us") && listed && listed->fractional;
    if (!kFraction.match(units).hasMatch() || !units.contains(kNonZero))
        return "Quantity " + quantity.toUtf8() + " is not a valid order quantity";
    if (fractional)
        return {};
    if (lot == 1 && !kWhole.match(units).hasMatch())
        return "Quantity " + quantity.toUtf8() + " is not a whole number of shares: " + security.toUtf8()
               + " trades in whole shares only";
    if (!kWhole.match(units).hasMatch())
        return "Quantity " + quantity.toUtf8() + " is not a whole number of board lots: " + security.toUtf8()
               + " trades in lots of " + QByteArray::number(lot);
    // The mainland's exchanges take a sell of an odd lot (what is left of a
    // holding); only a buy is whole lots.
    const bool mainlandSell = ZRTestTickGrid::kindOf(market) == ZRTestTickGrid::Kind::Mainland && direction == kSell;
    if (!mainlandSell && units.toLongLong() % lot != 0)
        return "Quantity " + quantity.toUtf8() + " is not a whole number of board lots: " + security.toUtf8()
               + " trades in lots of " + QByteArray::number(lot);
    return {};
}
