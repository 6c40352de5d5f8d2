/*
 * Turns JSON values into texts and integers under the rules of the header. The functions taking an
 * object look the member up and apply the same code as those taking a bare value. That code tests
 * for a string, then for a number, then for an integer the parser kept exactly, and goes through a
 * double last. The order keeps long ids intact, since above 2^53 a double no longer holds every
 * integer.
 */
#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QCborValue>
#include <QLatin1StringView>
#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// The parser keeps integer literals inside the int64 range as integers.
bool isExactInteger(const QJsonValue &value)
{
    // isDouble() holds for integers and fractions alike, so the CBOR form is asked which kind of
    // number it is.
    return value.isDouble() && QCborValue::fromJsonValue(value).isInteger();
}

// A double truncated toward zero into [lo, hi]; false when it does not fit.
template <typename T>
bool truncatedDouble(double d, T &out)
{
    // NaN would pass the range check below, as both of its comparisons are false for it.
    if (!std::isfinite(d))
        return false;
    const double t = std::trunc(d);
    // 2^63 and 2^31 are exact doubles; the upper bound is exclusive.
    const double hiExclusive = -2.0 * double(std::numeric_limits<T>::min());
    // For int32, 2147483647.9 truncates to 2147483647 and fits, while 2147483648.0 does not. The
    // check must precede the cast, because converting a double outside the target's range is
    // undefined behaviour.
    if (t < double(std::numeric_limits<T>::min()) || t >= hiExclusive)
        return false;
    out = static_cast<T>(t);
    return true;
}

template <typename T>
T readInteger(const QJsonValue &value, T fallback)
{
    if (value.isString()) {
        // A string must be a whole number in full: "2.5" gives the fallback, while the number 2.5
        // is truncated to 2 further down.
        bool ok = false;
        const qlonglong n = value.toString().toLongLong(&ok, 10);
        if (!ok || n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
            return fallback;
        return static_cast<T>(n);
    }
    if (!value.isDouble())
        return fallback;
    if (isExactInteger(value)) {
        const qint64 n = value.toInteger();
        if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
            return fallback;
        return static_cast<T>(n);
    }
    T out{};
    return truncatedDouble(value.toDouble(), out) ? out : fallback;
}

} // namespace

QString zrExpandExponent(const QString &number)
{
    const qsizetype e = number.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e < 0)
        return number;
    bool ok = false;
    const int exponent = number.mid(e + 1).toInt(&ok, 10);
    if (!ok)
        return number;
    QString mantissa = number.left(e);
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative)
        mantissa.remove(0, 1);
    qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = mantissa.size();
    mantissa.remove(QLatin1Char('.'));
    const qsizetype digits = mantissa.size();
    // The exponent moves the decimal point. In "1.5e-07" it goes from 1 to -6, which gives "0.",
    // six zeros and "15"; in "1.5e+3" it goes to 4 with two digits present, so two zeros are
    // appended for "1500".
    const qsizetype position = point + exponent;
    QString out;
    if (position > 0 && position < digits)
        out = mantissa.left(position) + QLatin1Char('.') + mantissa.mid(position);
    else if (position > 0)
        out = mantissa + QString(position - digits, QLatin1Char('0'));
    else
        out = QLatin1String("0.") + QString(-position, QLatin1Char('0')) + mantissa;
    return negative ? QLatin1Char('-') + out : out;
}

QString zrJsonValueText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return {};
    if (isExactInteger(value))
        return QString::number(value.toInteger());
    const double d = value.toDouble();
    qint64 whole = 0;
    // A whole double inside the int64 range is written as an integer, since six significant digits
    // would shorten 1234567 to "1.23457e+06".
    if (std::trunc(d) == d && truncatedDouble(d, whole))
        return QString::number(whole);
    return QString::number(d, 'g', 6);
}

QString zrJsonValueDecimalText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return {};
    if (isExactInteger(value))
        return QString::number(value.toInteger());
    // The shortest form has the fewest digits that read back as the same double, so 0.1 stays
    // "0.1"; 'g' may switch to an exponent, which is then written out.
    return zrExpandExponent(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
}

QString zrJsonValueQuantityText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return {};
    if (isExactInteger(value))
        return QString::number(value.toInteger());
    QString text = QString::number(value.toDouble(), 'f', 5);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative such as -0.000001 rounds to -0.00000, which the trimming leaves as "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

qint32 zrJsonValueInt(const QJsonValue &value, qint32 fallback)
{
    return readInteger<qint32>(value, fallback);
}

qint64 zrJsonValueInt64(const QJsonValue &value, qint64 fallback)
{
    return readInteger<qint64>(value, fallback);
}

QString zrJsonText(const QJsonObject &object, const char *key)
{
    return zrJsonValueText(zrJsonMember(object, key));
}

QString zrJsonDecimalText(const QJsonObject &object, const char *key)
{
    return zrJsonValueDecimalText(zrJsonMember(object, key));
}

QString zrJsonQuantityText(const QJsonObject &object, const char *key)
{
    return zrJsonValueQuantityText(zrJsonMember(object, key));
}

qint32 zrJsonInt(const QJsonObject &object, const char *key, qint32 fallback)
{
    return readInteger<qint32>(zrJsonMember(object, key), fallback);
}

qint64 zrJsonInt64(const QJsonObject &object, const char *key, qint64 fallback)
{
    return readInteger<qint64>(zrJsonMember(object, key), fallback);
}
