/*
 * Shortens a number by dividing it by the largest unit it reaches and appending that unit's
 * translated text; below the smallest unit it is rounded to an integer. The unit table is chosen
 * from the current language on every call, so a unit index is only meaningful while the language
 * stays the same.
 */
#include "ZRUIKit/Chart/ZRCompactNumber.h"

#include "ZRBaseBiz/Lang/IZRLang.h"

#include <algorithm>
#include <cmath>

namespace {

struct ZRCompactUnit
{
    double divisor;
    unsigned int textId;
};

// Divisors must descend, because zrCompactUnitIndex takes the first one reached: 2.5e6 stops at
// 1e6 and never gets to 1e3.
constexpr ZRCompactUnit kEnglishUnits[] = {{1e9, 30198}, {1e6, 30199}, {1e3, 30200}};
constexpr ZRCompactUnit kChineseUnits[] = {{1e8, 30198}, {1e4, 30199}};

struct ZRCompactUnitTable
{
    const ZRCompactUnit *units;
    int count;
};

ZRCompactUnitTable compactUnits()
{
    if (IZRLang::currentLanguage() == kZRLangEn)
        return {kEnglishUnits, int(std::size(kEnglishUnits))};
    return {kChineseUnits, int(std::size(kChineseUnits))};
}

QString roundedInteger(double x)
{
    const double r = std::round(x);
    // 2^63: beyond it the conversion is undefined.
    if (!(std::abs(r) < 9223372036854775808.0))
        return QStringLiteral("--");
    return QString::number(qint64(r));
}

QString inUnit(double x, const ZRCompactUnit &unit, int decimals)
{
    const double scaled = x / unit.divisor;
    // Infinity reaches unit 0 and is caught here; NaN reaches no unit and ends in roundedInteger.
    if (!std::isfinite(scaled))
        return QStringLiteral("--");
    return QString::number(scaled, 'f', std::max(decimals, 0)) + IZRLang::tr(unit.textId);
}

} // namespace

int zrCompactUnitIndex(double x)
{
    const ZRCompactUnitTable table = compactUnits();
    const double magnitude = std::abs(x);
    for (int u = 0; u < table.count; ++u) {
        if (magnitude >= table.units[u].divisor)
            return u;
    }
    return -1;
}

QString zrCompactNumber(double x)
{
    const int u = zrCompactUnitIndex(x);
    if (u < 0)
        return roundedInteger(x);
    // In Chinese 123456 misses 1e8 and reaches 1e4, so u is 1 and the number part is 12.3.
    return inUnit(x, compactUnits().units[u], u == 0 ? 2 : 1);
}

QString zrCompactNumberIn(double x, int unit, int decimals)
{
    const ZRCompactUnitTable table = compactUnits();
    if (unit < 0 || unit >= table.count)
        return roundedInteger(x);
    return inUnit(x, table.units[unit], decimals);
}
