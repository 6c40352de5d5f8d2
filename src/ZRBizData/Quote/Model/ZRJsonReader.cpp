#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include "ZRCore/Utils/ZRWholeNumber.h"

#include <cmath>
#include <limits>

qint64 zrJsonWhole(const QJsonValue &value)
{
    return value.isDouble() ? zrSaturatedInt64(value.toDouble()) : 0;
}

qint32 zrJsonWhole32(const QJsonValue &value)
{
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(zrJsonWhole(value))));
}

qint32 zrJsonInteger(const QJsonValue &value, qint32 fallback)
{
    if (!value.isDouble())
        return fallback;
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d)
        return fallback;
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
        return zrSaturatedInt64(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok, 10);
        return ok ? n : 0;
    }
    return 0;
}
