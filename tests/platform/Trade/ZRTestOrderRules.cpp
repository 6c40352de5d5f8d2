/*
 * Decides whether an order may be placed, giving either a refusal worded in three languages or an
 * empty one when nothing stands against it. The checks run from the security to the order type,
 * the price and finally the quantity, and the first that fails supplies the answer. Prices are
 * compared as integers in ten-thousandths, so the tick test is exact. Later checks lean on earlier
 * ones: the lot and the price are known to be positive before they are used in arithmetic.
 */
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
    // At most twelve whole digits are read, so the scaled value stays below 10^16 and fits.
    qint64 value = 0;
    bool cut = false;
};
// "12.34567" gives 123456 with `cut` set, while "12.50000" gives 125000 without it, because
// surplus trailing zeros are dropped first. "5." is accepted; ".5", a sign or an exponent is not.
std::optional<TenThousandths> readTenThousandths(const QString &text)
{
    static const QRegularExpression kPlain(QStringLiteral("^([0-9]{1,12})(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = kPlain.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString fraction = m.captured(2);
    while (fraction.size() > 4 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Padding before the cut to four digits turns "5" into 5000 and a missing fraction into 0.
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

} // namespace

// `market` is expected in lower case, as it is compared with "hk" and "us" and prefixed to `code`
// for the lookups.
ZRTestRefusal ZRTestOrderRules::refusal(const QString &market, const QString &code, int orderType, int direction,
                                        const QString &price, const QString &quantity)
{
    // For the messages only; the lookups use the text as it was passed.
    const QString security = market.toUpper() + code;
    const int status = ZRTestBriefData::tradeStatus(market + code);
    if (status == ZRTestBriefData::kSuspendedStatus)
        return ZRTestRefusal::of("%1 已停牌，暂不接受委托", "%1 已停牌，暫不接受委託",
                                 "%1 is suspended from trading: no orders are taken")
            .arg(security);
    if (status == ZRTestBriefData::kDelistedStatus)
        return ZRTestRefusal::of("%1 已退市，不接受委托", "%1 已退市，不接受委託",
                                 "%1 is no longer listed: no orders are taken")
            .arg(security);
    // The lot its quotes name; none for an index.
    const int lot = ZRTestTickGrid::lotSize(market + code);
    // Returning here also keeps a zero lot from reaching the remainder taken in the board lot
    // check.
    if (lot <= 0)
        return ZRTestRefusal::of("%1 不可交易（没有每手股数），不接受委托", "%1 不可交易（沒有每手股數），不接受委託",
                                 "%1 does not trade (it has no board lot): no orders are taken")
            .arg(security);
    if (isAtAuction(orderType) && market != QLatin1String("hk"))
        return ZRTestRefusal::of("%1 不接受竞价单：竞价单只在港股的集合竞价撮合",
                                 "%1 不接受競價單：競價單只在港股的競價時段對盤",
                                 "%1 takes no at-auction orders: only Hong Kong's call auctions match them")
            .arg(security);

    // For a type without a price the text is not looked at, so it may be empty.
    if (!hasNoPrice(orderType)) {
        const std::optional<TenThousandths> limit = readTenThousandths(price.trimmed());
        // "0.00001" ends here rather than at the tick test, as its first four decimals are all
        // zero.
        if (!limit || limit->value <= 0)
            return ZRTestRefusal::of("价格 %1 不是有效的限价", "價格 %1 不是有效的限價", "Price %1 is not a valid limit price")
                .arg(price);
        const qint64 step = ZRTestTickGrid::orderStep(market, limit->value);
        // The remainder alone would miss digits that were cut: "385.20001" reads as 3852000, a
        // multiple of a 2000 step.
        if (limit->cut || limit->value % step != 0)
            return ZRTestRefusal::of("价格 %1 不在 %2 的价位上：此价格的最小变动单位为 %3",
                                     "價格 %1 不在 %2 的價位上：此價格的最小變動單位為 %3",
                                     "Price %1 is off the tick grid of %2: it trades in steps of %3 at this price")
                .arg(price, security, stepText(step));
    }

    const QString units = quantity.trimmed();
    static const QRegularExpression kWhole(QStringLiteral("^[0-9]{1,12}$"));
    static const QRegularExpression kFraction(QStringLiteral("^[0-9]{1,12}(?:\\.[0-9]{1,5})?$"));
    // Looks for a non-zero digit in the text, which rules out "0" and "0.000" without converting
    // to a floating-point number.
    static const QRegularExpression kNonZero(QStringLiteral("[1-9]"));
    const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(market + code);
    // A security missing from the listed ones counts as not fractional and goes on to the lot
    // checks.
    const bool fractional = market == QLatin1String("us") && listed && listed->fractional;
    if (!kFraction.match(units).hasMatch() || !units.contains(kNonZero))
        return ZRTestRefusal::of("数量 %1 不是有效的委托数量", "數量 %1 不是有效的委託數量",
                                 "Quantity %1 is not a valid order quantity")
            .arg(quantity);
    // With the form and the non-zero amount settled, a fractional share has no lot to meet.
    if (fractional)
        return {};
    // Handled apart from the lot check for its wording: with a lot of 1, any whole number passes
    // the remainder test.
    if (lot == 1 && !kWhole.match(units).hasMatch())
        return ZRTestRefusal::of("数量 %1 不是整股：%2 只以整股交易", "數量 %1 不是整股：%2 只以整股交易",
                                 "Quantity %1 is not a whole number of shares: %2 trades in whole shares only")
            .arg(quantity, security);
    // The mainland's exchanges take a sell of an odd lot (what is left of a
    // holding); only a buy is whole lots.
    const bool mainlandSell = ZRTestTickGrid::kindOf(market) == ZRTestTickGrid::Kind::Mainland && direction == kSell;
    // With a lot of 100, a mainland sell of 150 passes and a buy of 150 is refused. The
    // whole-number pattern holds for sells too, so "100.0" is refused either way. It is tested
    // first, so only plain digits are converted.
    if (!kWhole.match(units).hasMatch() || (!mainlandSell && units.toLongLong() % lot != 0))
        return ZRTestRefusal::of("数量 %1 不是整手：%2 每手 %3 股", "數量 %1 不是整手：%2 每手 %3 股",
                                 "Quantity %1 is not a whole number of board lots: %2 trades in lots of %3")
            .arg(quantity, security, QString::number(lot));
    // An empty refusal means the order is accepted.
    return {};
}
