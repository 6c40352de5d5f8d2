#include "platform/Trade/ZRTestOrderRules.h"

#include "platform/Market/ZRTestBriefData.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestTickGrid.h"

#include <QRegularExpression>

#include <optional>

namespace {

// A plain non-negative decimal in thousandths, with whether digits beyond
// them were cut (a price no grid step of a thousandth can hold); none when
// it is no plain decimal.
struct Thousandths
{
    qint64 value = 0;
    bool cut = false;
};
std::optional<Thousandths> readThousandths(const QString &text)
{
    static const QRegularExpression kPlain(QStringLiteral("^([0-9]{1,12})(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = kPlain.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString fraction = m.captured(2);
    while (fraction.size() > 3 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    const qint64 thousandths = QString(fraction + QStringLiteral("000")).left(3).toLongLong();
    return Thousandths{m.captured(1).toLongLong() * 1000 + thousandths, fraction.size() > 3};
}

QString thousandthsText(qint64 value)
{
    return QStringLiteral("%1.%2").arg(value / 1000).arg(value % 1000, 3, 10, QLatin1Char('0'));
}

bool isMarketOrder(int orderType)
{
    return orderType == 2 || orderType == 9;
}

} // namespace

qint64 ZRTestOrderRules::boardLot(const QString &market, const QString &code)
{
    if (market != QLatin1String("hk"))
        return 1;
    const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(market + code);
    return listed && listed->type3 / 10000 == 2 ? 500 : 100;
}

QByteArray ZRTestOrderRules::refusal(const QString &market, const QString &code, int orderType, const QString &price,
                                     const QString &quantity)
{
    const QString security = market.toUpper() + code;
    const int status = ZRTestBriefData::tradeStatus(market + code);
    if (status == ZRTestBriefData::kSuspendedStatus)
        return security.toUtf8() + " is suspended from trading: no orders are taken";
    if (status == ZRTestBriefData::kDelistedStatus)
        return security.toUtf8() + " is no longer listed: no orders are taken";

    if (!isMarketOrder(orderType)) {
        const std::optional<Thousandths> limit = readThousandths(price.trimmed());
        if (!limit || limit->value <= 0)
            return "Price " + price.toUtf8() + " is not a valid limit price";
        const qint64 step = ZRTestTickGrid::stepAbove(market, limit->value);
        if (limit->cut || limit->value % step != 0)
            return "Price " + price.toUtf8() + " is off the tick grid of " + security.toUtf8()
                   + ": it trades in steps of " + thousandthsText(step).toUtf8() + " at this price";
    }

    const QString units = quantity.trimmed();
    static const QRegularExpression kWhole(QStringLiteral("^[0-9]{1,12}$"));
    static const QRegularExpression kFraction(QStringLiteral("^[0-9]{1,12}(?:\\.[0-9]{1,5})?$"));
    const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(market + code);
    const bool fractional = market == QLatin1String("us") && listed && listed->fractional;
    if (!kFraction.match(units).hasMatch() || !units.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        return "Quantity " + quantity.toUtf8() + " is not a valid order quantity";
    if (fractional)
        return {};
    const qint64 lot = boardLot(market, code);
    if (lot == 1 && !kWhole.match(units).hasMatch())
        return "Quantity " + quantity.toUtf8() + " is not a whole number of shares: " + security.toUtf8()
               + " trades in whole shares only";
    if (!kWhole.match(units).hasMatch() || units.toLongLong() % lot != 0)
        return "Quantity " + quantity.toUtf8() + " is not a whole number of board lots: " + security.toUtf8()
               + " trades in lots of " + QByteArray::number(lot);
    return {};
}
