/*
 * Works out an order's fees row by row in whole hundredths, then writes them as money texts. Each
 * row is rounded before it is summed, so the total matches the rows shown.
 */
#include "platform/Trade/ZRTestFees.h"

#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestRounding.h"

#include <algorithm>

namespace {

// Rates in parts of ten million of the amount.
constexpr qint64 kRateUnit = 10'000'000;

// A rate of 3000 is 0.03 %: on 1000000 hundredths (10000.00) it gives 300, or 3.00.
qint64 share(qint64 amount, qint64 rate)
{
    return zrTestRounded(amount, rate, kRateUnit);
}

} // namespace

QList<ZRTestFees::Row> ZRTestFees::of(const QString &market, const QString &stockCode, int direction, qint64 amount,
                                      qint64 quantity)
{
    const QString m = market.toLower();
    const bool sell = direction == 2;
    // Exchange-traded funds are exempt from stamp duty in Hong Kong and on the mainland.
    const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(m + stockCode);
    // A security missing from the listing counts as a share and so pays stamp duty.
    const bool fund = listed && listed->type3 / 10000 == 2;
    QList<Row> rows;
    const auto add = [&rows](const char *key, qint64 value) { rows.append({QString::fromLatin1(key), value}); };
    if (m == QLatin1String("hk")) {
        add("commissionCharge", std::max<qint64>(300, share(amount, 3000)));
        add("platformFee", 1500);
        add("clearingFee", std::clamp<qint64>(share(amount, 200), 200, 10000));
        // 0.1 % of the amount, a part of a dollar counting as a whole one.
        if (!fund)
            add("stampFee", (amount + 99'999) / 100'000 * 100);
        add("tradeFee", share(amount, 565));
        add("sfcLevy", share(amount, 270));
        add("frcLevy", share(amount, 15));
    } else if (m == QLatin1String("us")) {
        add("commissionCharge", std::max<qint64>(99, share(amount, 3000)));
        add("platformFee", 100);
        // 0.003 a share; the TAF 0.000166 a share sold, 0.01 to 8.30.
        add("clearingFee", zrTestRounded(quantity, 3, 100'000));
        // Quantities are in ten-thousandths: 100 shares are 1000000, times 166 over 100000000 is
        // 1.66, rounded to 0.02.
        if (sell) {
            add("sfcLevy", share(amount, 278));
            add("TAF", std::clamp<qint64>(zrTestRounded(quantity, 166, 100'000'000), 1, 830));
        }
    } else {
        // Any market other than "hk" and "us" is charged by these rules.
        add("commissionCharge", std::max<qint64>(300, share(amount, 3000)));
        if (sell && !fund)
            add("stampFee", share(amount, 5000));
        add("tradeFee", share(amount, 341));
        add("others", share(amount, 100));
    }
    return rows;
}

QJsonObject ZRTestFees::detail(const QList<Row> &rows, const QSet<QString> &waived)
{
    QJsonObject fees;
    qint64 total = 0;
    // A waived row keeps its full amount in the result and is left out of the total only.
    for (const Row &row : rows) {
        fees.insert(row.key, money(row.hundredths));
        if (!waived.contains(row.key))
            total += row.hundredths;
    }
    fees.insert(QStringLiteral("total"), money(total));
    return fees;
}

QString ZRTestFees::money(qint64 hundredths)
{
    // The sign is written separately so that amounts under one unit keep it: -5 gives "-0.05".
    const qint64 magnitude = hundredths < 0 ? -hundredths : hundredths;
    return QStringLiteral("%1%2.%3")
        .arg(hundredths < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}
