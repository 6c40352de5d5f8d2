#pragma once

// The figures a demo shows, read back as a trader reads them.
#include <QString>
#include <QStringList>

#include <optional>

namespace zrtest {

// A display figure ("1,234.50", "+3.20", "-0.5") in hundredths; nullopt for "--".
inline std::optional<qint64> demoCents(QString text)
{
    text.remove(QLatin1Char(',')).remove(QLatin1Char('+'));
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const QStringList parts = text.split(QLatin1Char('.'));
    bool ok = parts.size() <= 2;
    qint64 cents = ok ? parts.value(0).toLongLong(&ok) * 100 : 0;
    if (ok && parts.size() == 2) {
        const QString fraction = QString(parts.at(1) + QStringLiteral("00")).left(2);
        cents += fraction.toLongLong(&ok);
    }
    if (!ok)
        return std::nullopt;
    return negative ? -cents : cents;
}

} // namespace zrtest
