/*
 * Answers the period queries from one table whose row number is the enumeration's value: a lookup
 * is a range check and an index, and the search by name casts the row number back to a type. Rows
 * must therefore stay in the enumeration's order.
 */
#include "ZRBizData/Quote/Kline/ZRKlineTypeNames.h"

#include <QLatin1StringView>

#include <iterator>

namespace {

struct TypeInfo
{
    const char *name;
    qint64 barMs;
    bool minute;
};

// Typed qint64 so that the table's products are 64-bit: a year is 365 x 86400000 = 31536000000 ms,
// which does not fit 32 bits.
constexpr qint64 kMinuteMs = 60 * 1000;
constexpr qint64 kKlineDayMs = 24 * 60 * kMinuteMs;

// Indexed by the enumeration's value.
constexpr TypeInfo kTypes[] = {
    {"day", kKlineDayMs, false},
    {"week", 7 * kKlineDayMs, false},
    {"month", 30 * kKlineDayMs, false},
    {"min1", kMinuteMs, true},
    {"min5", 5 * kMinuteMs, true},
    {"min15", 15 * kMinuteMs, true},
    {"min30", 30 * kMinuteMs, true},
    {"min60", 60 * kMinuteMs, true},
    {"quarter", 91 * kKlineDayMs, false},
    {"year", 365 * kKlineDayMs, false},
    {"min2", 2 * kMinuteMs, true},
    {"min3", 3 * kMinuteMs, true},
    {"min10", 10 * kMinuteMs, true},
};

const TypeInfo *typeInfo(ZRKlineType type)
{
    const auto index = static_cast<qint32>(type);
    // A value outside the table gives null, and each caller picks its own fallback: the first
    // row's name, a length of 0, or false.
    if (index < 0 || index >= qint32(std::size(kTypes)))
        return nullptr;
    return &kTypes[index];
}

} // namespace

QString zrKlineTypeName(ZRKlineType type)
{
    const TypeInfo *info = typeInfo(type);
    return QString::fromLatin1(info ? info->name : kTypes[0].name);
}

ZRKlineType zrKlineTypeFromName(const QString &name)
{
    for (qint32 i = 0; i < qint32(std::size(kTypes)); ++i) {
        if (name == QLatin1StringView(kTypes[i].name))
            return static_cast<ZRKlineType>(i);
    }
    return ZRKlineType::Day;
}

QString zrKlineAdjustName(ZRAdjustType adjust)
{
    switch (adjust) {
    case ZRAdjustType::Forward:
        return QStringLiteral("forward");
    case ZRAdjustType::Backward:
        return QStringLiteral("backward");
    default:
        return QStringLiteral("noward");
    }
}

qint64 zrKlineBarMs(ZRKlineType type)
{
    const TypeInfo *info = typeInfo(type);
    return info ? info->barMs : 0;
}

bool zrKlineIsMinuteType(ZRKlineType type)
{
    const TypeInfo *info = typeInfo(type);
    return info && info->minute;
}
