#pragma once

// The value rules every trade record of the gateway is read with. A field reads
// the same whether the server sends a string or a number, and a missing or
// malformed value never fails a reply: it reads as empty or the default.
//
//   text      the string as is; a whole number as its integer digits, any
//             other number with 6 significant digits ("%g")
//   decimal   the string as is; a number as the JSON writer's shortest text
//             with any exponent written out (money and prices)
//   quantity  the string as is; a number fixed to 5 decimals, trailing zeros
//             and point removed ("-0" reads "0")
//   int       a string holding a whole base-10 int32, or a number truncated
//             toward zero; anything else (or out of range) the default
//   int64     as int, 64-bit
//
// Integers the JSON parser keeps exactly (every integer literal inside the
// int64 range) are read exactly: ids above 2^53 never pass through a double.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QJsonArray>
#include <QLatin1StringView>
#include <QString>

#include <string>
#include <vector>

ZRBIZDATA_EXPORT QString zrJsonText(const QJsonObject &object, const char *key);
ZRBIZDATA_EXPORT QString zrJsonDecimalText(const QJsonObject &object, const char *key);
ZRBIZDATA_EXPORT QString zrJsonQuantityText(const QJsonObject &object, const char *key);
ZRBIZDATA_EXPORT qint32 zrJsonInt(const QJsonObject &object, const char *key, qint32 fallback = 0);
ZRBIZDATA_EXPORT qint64 zrJsonInt64(const QJsonObject &object, const char *key, qint64 fallback = 0);
ZRBIZDATA_EXPORT qint32 zrJsonValueInt(const QJsonValue &value, qint32 fallback = 0);

// The same rules on a bare value.
ZRBIZDATA_EXPORT QString zrJsonValueText(const QJsonValue &value);
ZRBIZDATA_EXPORT QString zrJsonValueDecimalText(const QJsonValue &value);
ZRBIZDATA_EXPORT QString zrJsonValueQuantityText(const QJsonValue &value);
ZRBIZDATA_EXPORT qint64 zrJsonValueInt64(const QJsonValue &value, qint64 fallback = 0);

// Writes out the exponent of a number text ("1e-07" -> "0.0000001",
// "1e+21" -> "1" and 21 zeros); a text without one is returned unchanged.
ZRBIZDATA_EXPORT QString zrExpandExponent(const QString &number);

// UTF-8 of a rule's result, as the trade records keep their texts.
inline std::string zrUtf8(const QString &text)
{
    return text.toStdString();
}

// The rules on a member, as UTF-8.
inline std::string zrReadUtf8Text(const QJsonObject &object, const char *key)
{
    return zrUtf8(zrJsonText(object, key));
}
inline std::string zrReadDecimal(const QJsonObject &object, const char *key)
{
    return zrUtf8(zrJsonDecimalText(object, key));
}
inline std::string zrReadQuantity(const QJsonObject &object, const char *key)
{
    return zrUtf8(zrJsonQuantityText(object, key));
}
// The decimal text without surrounding blanks.
inline std::string zrReadTrimmedDecimal(const QJsonObject &object, const char *key)
{
    return zrUtf8(zrJsonDecimalText(object, key).trimmed());
}
// True only for the JSON literal true.
inline bool zrJsonBool(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1StringView(key)) == QJsonValue(true);
}
// The object under `key`; empty when the member is missing or not an object.
inline QJsonObject zrJsonObject(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1StringView(key)).toObject();
}
// One row per element of the array under `key`, in order, each element taken
// as an object (a non-object element reads as an empty one); none when the
// member is not an array.
template <typename T, typename RowReader>
std::vector<T> zrJsonRows(const QJsonObject &object, const char *key, RowReader readRow)
{
    const QJsonArray array = object.value(QLatin1StringView(key)).toArray();
    std::vector<T> rows;
    rows.reserve(size_t(array.size()));
    for (const QJsonValue &element : array)
        rows.push_back(readRow(element.toObject()));
    return rows;
}
