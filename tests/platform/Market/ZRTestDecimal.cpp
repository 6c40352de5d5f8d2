#include "platform/Market/ZRTestDecimal.h"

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
    const QString t = text.trimmed();
    const QString whole = t.section(QLatin1Char('.'), 0, 0);
    const QString fraction = QString(t.section(QLatin1Char('.'), 1, 1) + QString(places, QLatin1Char('0'))).left(places);
    bool wholeOk = false;
    bool fractionOk = places == 0;
    const qint64 w = whole.toLongLong(&wholeOk);
    const qint64 f = places > 0 ? fraction.toLongLong(&fractionOk) : 0;
    if (!wholeOk || !fractionOk || whole.startsWith(QLatin1Char('-')) || whole.startsWith(QLatin1Char('+')) || w < 0
        || f < 0 || w > 1'000'000'000'000LL)
        return std::nullopt;
    return w * powerOfTen(places) + f;
}

qint64 ZRTestDecimal::hundredths(const QJsonValue &value)
{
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
        while (out.endsWith(QLatin1Char('0')))
            out.chop(1);
        if (out.endsWith(QLatin1Char('.')))
            out.chop(1);
    }
    return out;
}
