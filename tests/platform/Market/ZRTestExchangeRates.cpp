/*
 * Converts currencies through the Hong Kong dollar, using one fixed table that also decides which
 * currencies exist and their order. Single rates divide two table entries; sums are first gathered
 * in Hong Kong dollars, then divided out per currency.
 */
#include "platform/Market/ZRTestExchangeRates.h"

#include "platform/Market/ZRTestRounding.h"

#include <QList>

namespace {

struct ExchangeRate
{
    const char *currency;
    qint64 hkdPerUnit;
};

constexpr ExchangeRate kExchangeRates[] = {
    {"HKD", 10000}, {"USD", 78000}, {"CNH", 10800}, {"EUR", 85000}, {"JPY", 520},   {"GBP", 99000},
    {"CHF", 88000}, {"AUD", 51000}, {"CAD", 57000}, {"SGD", 58000}, {"AED", 21200},
};

} // namespace

qint64 ZRTestExchangeRates::hkdPerUnit(const QString &currency)
{
    const QString code = currency == QLatin1String("CNY") ? QStringLiteral("CNH") : currency;
    for (const ExchangeRate &r : kExchangeRates)
        if (code == QLatin1String(r.currency))
            return r.hkdPerUnit;
    return 0;
}

double ZRTestExchangeRates::rate(const QString &from, const QString &to)
{
    // A missing rate comes back as 0, so both are checked before dividing; USD to HKD is 78000 /
    // 10000 = 7.8.
    const qint64 a = hkdPerUnit(from);
    const qint64 b = hkdPerUnit(to);
    return a > 0 && b > 0 ? double(a) / double(b) : 0;
}

const QList<QString> &ZRTestExchangeRates::currencies()
{
    static const QList<QString> all = [] {
        QList<QString> codes;
        for (const ExchangeRate &r : kExchangeRates)
            codes << QString::fromLatin1(r.currency);
        return codes;
    }();
    return all;
}

QMap<QString, qint64> ZRTestExchangeRates::inEveryCurrency(const QMap<QString, qint64> &hundredthsByCurrency)
{
    qint64 hkdUnits = 0; // hundredths of a Hong Kong dollar times ten thousand
    // A currency without a rate adds nothing to the sum.
    for (auto it = hundredthsByCurrency.begin(); it != hundredthsByCurrency.end(); ++it)
        hkdUnits += it.value() * hkdPerUnit(it.key());
    QMap<QString, qint64> out;
    // Rounding happens only here, on the whole sum: 10000 hundredths of USD make 780000000, so
    // 78000 in HKD. The divisor is never 0, as the currencies come from the table.
    for (const QString &currency : currencies())
        out.insert(currency, zrTestRounded(hkdUnits, 1, hkdPerUnit(currency)));
    return out;
}
