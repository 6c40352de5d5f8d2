#pragma once

// Readers shared by every market-data model. Each reading kind turns one JSON
// member into a field value and never fails: an absent key or a value of
// another JSON type gives the kind's default.
//
//   whole     int64: the number with its fraction dropped toward zero
//             (saturated at the int64 range; an integer sent without fraction
//             or exponent is taken exactly); int32 fields keep the low 32 bits
//   integer   int32: a whole number inside the int32 range, else the fallback
//   as sent   double: the number unchanged
//   hundredth double: the number divided by 100 (the server sends 100x)
//   text      QString: the string unchanged (a number gives "")
//   flag      bool: the JSON boolean (0 and 1 give false)
//   lenient   int64: a number truncated, or a string holding a base-10 integer;
//             int32 fields keep the low 32 bits

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <QString>

// The member `key` (Latin-1) of `object`; undefined when absent.
inline QJsonValue zrJsonMember(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1StringView(key));
}

ZRBIZDATA_EXPORT qint64 zrJsonWhole(const QJsonValue &value);
ZRBIZDATA_EXPORT qint32 zrJsonWhole32(const QJsonValue &value);
ZRBIZDATA_EXPORT qint32 zrJsonInteger(const QJsonValue &value, qint32 fallback = 0);
ZRBIZDATA_EXPORT double zrJsonDouble(const QJsonValue &value);
ZRBIZDATA_EXPORT double zrJsonHundredth(const QJsonValue &value);
ZRBIZDATA_EXPORT QString zrJsonText(const QJsonValue &value);
ZRBIZDATA_EXPORT bool zrJsonFlag(const QJsonValue &value);
ZRBIZDATA_EXPORT qint64 zrJsonToInt64(const QJsonValue &value);

// The low 32 bits of a 64-bit reading: the int32 form of the whole and lenient kinds.
inline qint32 zrLow32(qint64 value)
{
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(value)));
}

// The same kinds applied to the member `key` of an object (keys are ASCII literals).
inline qint64 zrReadWhole(const QJsonObject &o, const char *key)
{
    return zrJsonWhole(o.value(QLatin1StringView(key)));
}
inline qint32 zrReadWhole32(const QJsonObject &o, const char *key)
{
    return zrJsonWhole32(o.value(QLatin1StringView(key)));
}
inline qint32 zrReadInteger(const QJsonObject &o, const char *key, qint32 fallback = 0)
{
    return zrJsonInteger(o.value(QLatin1StringView(key)), fallback);
}
inline double zrReadDouble(const QJsonObject &o, const char *key)
{
    return zrJsonDouble(o.value(QLatin1StringView(key)));
}
inline double zrReadHundredth(const QJsonObject &o, const char *key)
{
    return zrJsonHundredth(o.value(QLatin1StringView(key)));
}
inline QString zrReadText(const QJsonObject &o, const char *key)
{
    return zrJsonText(o.value(QLatin1StringView(key)));
}
inline bool zrReadFlag(const QJsonObject &o, const char *key)
{
    return zrJsonFlag(o.value(QLatin1StringView(key)));
}
inline qint64 zrReadLenient(const QJsonObject &o, const char *key)
{
    return zrJsonToInt64(o.value(QLatin1StringView(key)));
}
inline qint32 zrReadLenient32(const QJsonObject &o, const char *key)
{
    return zrLow32(zrReadLenient(o, key));
}

// Array reader: one entry per element, a non-object element giving a
// default-valued entry, so the list is always as long as the array.
template <typename Parse>
auto zrListFromJson(const QJsonArray &array, Parse parse)
{
    using T = decltype(parse(QJsonObject()));
    QList<T> list;
    list.reserve(array.size());
    for (const QJsonValue &element : array)
        list.append(parse(element.toObject()));
    return list;
}

// Reader of an object whose members are arrays: one list per member name; a
// member that is not an array gives an empty list.
template <typename Parse>
auto zrListHashFromJson(const QJsonObject &object, Parse parse)
{
    using T = decltype(parse(QJsonObject()));
    QHash<QString, QList<T>> hash;
    hash.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        hash.insert(it.key(), zrListFromJson(it.value().toArray(), parse));
    return hash;
}

// object kind: the member as an object (empty when it is not one) read by T::fromJson.
template <typename T>
T zrReadObject(const QJsonObject &o, const char *key)
{
    return T::fromJson(o.value(QLatin1StringView(key)).toObject());
}

// object kind for members read only when present: an absent key leaves `out` untouched.
template <typename T>
void zrReadObjectIfPresent(const QJsonObject &o, const char *key, T &out)
{
    const QLatin1StringView k(key);
    if (o.contains(k))
        out = T::fromJson(o.value(k).toObject());
}

// The member as an array of whole numbers, one per element in order (a
// non-number element gives 0).
ZRBIZDATA_EXPORT QList<qint64> zrReadWholeList(const QJsonObject &o, const char *key);

// list kind: the member as an array (empty when it is not one) read element by element.
template <typename T>
QList<T> zrReadList(const QJsonObject &o, const char *key)
{
    return zrListFromJson(o.value(QLatin1StringView(key)).toArray(),
                          [](const QJsonObject &e) { return T::fromJson(e); });
}
