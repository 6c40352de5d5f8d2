#include "ZRBizData/Quote/Model/ZRFieldLine.h"

namespace {

QString fieldLine(const char *label, const QString &value)
{
    return QStringLiteral("  %1: %2").arg(QString::fromUtf8(label), value);
}

} // namespace

QString zrFormatScaled(qint64 value, int power)
{
    if (power <= 0)
        return QString::number(value);
    // A power beyond any real price scale comes only from a mangled reply;
    // capping it keeps the zero padding from growing without bound.
    constexpr int kMaxPower = 64;
    power = qMin(power, kMaxPower);
    // The magnitude as unsigned so that the minimum int64 keeps all its digits.
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    QString digits = QString::number(magnitude);
    if (digits.size() <= power)
        digits.prepend(QString(power - digits.size() + 1, QLatin1Char('0')));
    digits.insert(digits.size() - power, QLatin1Char('.'));
    if (value < 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

QString zrFieldLineBool(const char *label, bool value)
{
    return fieldLine(label, value ? QStringLiteral("true") : QStringLiteral("false"));
}

QString zrFieldLineDouble(const char *label, double value, int decimals)
{
    return fieldLine(label, QString::number(value, 'f', decimals));
}

QString zrFieldLineInt(const char *label, qint64 value)
{
    return fieldLine(label, QString::number(value));
}

QString zrFieldLineScaled(const char *label, qint64 value, int power)
{
    return fieldLine(label, zrFormatScaled(value, power));
}

QString zrFieldLineText(const char *label, const QString &value)
{
    return fieldLine(label, value.isEmpty() ? QStringLiteral("(空)") : value);
}

QString zrFieldLinePercent(const char *label, double value)
{
    return zrFieldLineDouble(label, value, 2) + QLatin1Char('%');
}
