/*
 * Converts between decimal text and integers scaled by a power of ten. Reading goes through parse,
 * which hundredths wraps to handle a sign; writing goes through text, whose result trimmed
 * shortens. No state is kept between calls.
 */
#include "platform/Market/ZRTestDecimal.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 powerOfTen(int places)
{
    qint64 scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    return scale;
}

} // namespace

std::optional<qint64> ZRTestDecimal::parse(const QString &text, int places)
{
    // Digits with at most one point and a digit on either side of it or both
    // ("12", "12.5", "12.", ".5"); places beyond `places` are cut off.
    const QString t = text.trimmed();
    qint64 value = 0;
    int digits = 0;
    int fractionDigits = -1; // -1 before the point
    for (const QChar c : t) {
        if (c == QLatin1Char('.')) {
            if (fractionDigits >= 0)
                return std::nullopt;
            fractionDigits = 0;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        ++digits;
        if (fractionDigits >= 0 && fractionDigits++ >= places)
            continue;
        value = value * 10 + (c.unicode() - '0');
        // Capping the whole part at 10^12 leaves room in 64 bits for up to six places.
        if (fractionDigits < 0 && value > 1'000'000'000'000LL)
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    // Fills the places not written: "12.5" at two places holds 125 and is multiplied by 10;
    // "12.345" holds 1234 and by 1.
    return value * powerOfTen(places - std::max(0, std::min(fractionDigits, places)));
}

qint64 ZRTestDecimal::hundredths(const QJsonValue &value)
{
    // A number is rounded, a text cut: 1.239 gives 124, "1.239" gives 123.
    if (value.isDouble())
        return std::llround(value.toDouble() * 100);
    QString t = value.toString().trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);
    const qint64 magnitude = parse(t, 2).value_or(0);
    return negative ? -magnitude : magnitude;
}

QString ZRTestDecimal::text(qint64 scaled, int places)
{
    const qint64 unit = powerOfTen(places);
    // The sign is put back at the end, since -5 at two places has quotient 0 and "-0.05" would
    // lose its minus.
    const qint64 magnitude = scaled < 0 ? -scaled : scaled;
    QString out = QString::number(magnitude / unit);
    if (places > 0)
        out += QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % unit, places, 10, QLatin1Char('0'));
    return scaled < 0 ? QLatin1Char('-') + out : out;
}

QString ZRTestDecimal::trimmed(qint64 scaled, int places)
{
    QString out = text(scaled, places);
    if (places > 0) {
        // The point stops this loop, so "100.00" keeps its whole zeros.
        while (out.endsWith(QLatin1Char('0')))
            out.chop(1);
        if (out.endsWith(QLatin1Char('.')))
            out.chop(1);
    }
    return out;
}
