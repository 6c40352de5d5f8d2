/*
 * Converts single JSON values to field types, giving a default instead of an error on a type
 * mismatch.
 */
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include "ZRCore/Utils/ZRWholeNumber.h"

#include <cmath>
#include <limits>

namespace {

// A number with its fraction dropped, saturated at the 64-bit range. Integers
// the parser kept as integers are taken exactly, so ids beyond 2^53 keep their
// last digits.
qint64 wholeNumber(const QJsonValue &value)
{
    // toInteger returns its argument when the number has no exact int64 form, so 2.9 takes the
    // fallback path and gives 2.
    return value.toInteger(zrSaturatedInt64(value.toDouble()));
}

} // namespace

qint64 zrJsonWhole(const QJsonValue &value)
{
    return value.isDouble() ? wholeNumber(value) : 0;
}

qint32 zrJsonWhole32(const QJsonValue &value)
{
    // Wraps instead of saturating: 4294967301 gives 5.
    return zrLow32(zrJsonWhole(value));
}

qint32 zrJsonInteger(const QJsonValue &value, qint32 fallback)
{
    if (!value.isDouble())
        return fallback;
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d)
        return fallback;
    // Checked before the cast, because converting an out-of-range double to an integer is
    // undefined behaviour. Both 3.5 and 3000000000 give the fallback.
    if (d < std::numeric_limits<qint32>::min() || d > std::numeric_limits<qint32>::max())
        return fallback;
    return static_cast<qint32>(d);
}

double zrJsonDouble(const QJsonValue &value)
{
    return value.isDouble() ? value.toDouble() : 0.0;
}

double zrJsonHundredth(const QJsonValue &value)
{
    return value.isDouble() ? value.toDouble() / 100.0 : 0.0;
}

QString zrJsonText(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

bool zrJsonFlag(const QJsonValue &value)
{
    return value.isBool() && value.toBool();
}

qint64 zrJsonToInt64(const QJsonValue &value)
{
    if (value.isDouble())
        return wholeNumber(value);
    if (value.isString()) {
        bool ok = false;
        // The whole trimmed text must be an integer: " 42 " gives 42, but "12.5" gives 0.
        const qint64 n = value.toString().trimmed().toLongLong(&ok, 10);
        return ok ? n : 0;
    }
    return 0;
}

QList<qint64> zrReadWholeList(const QJsonObject &o, const char *key)
{
    const QJsonArray array = o.value(QLatin1StringView(key)).toArray();
    QList<qint64> list;
    list.reserve(array.size());
    // Non-numbers are added as 0, not skipped, so indexes stay aligned with the array.
    for (const QJsonValue &element : array)
        list.append(zrJsonWhole(element));
    return list;
}
