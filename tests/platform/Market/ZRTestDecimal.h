#pragma once
// Decimal texts of the gateways and scaled integers, both ways, without
// doubles: prices in thousandths, quantities in ten-thousandths, money in
// hundredths.
#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <optional>

class ZRTestDecimal
{
public:
    // A plain non-negative decimal text scaled by 10^places (further digits
    // cut off; "12.", ".5" read as 12 and 0.5); none for anything else.
    static std::optional<qint64> parse(const QString &text, int places);
    // A money text or JSON number in hundredths, signed: what parse reads,
    // with a leading minus (further digits cut off; 0 for what is no decimal).
    static qint64 hundredths(const QJsonValue &value);
    // A scaled value with all its places ("12.340" for 12340 in thousandths).
    static QString text(qint64 scaled, int places);
    // A scaled value with the places it needs ("3", "0.75").
    static QString trimmed(qint64 scaled, int places);
};
