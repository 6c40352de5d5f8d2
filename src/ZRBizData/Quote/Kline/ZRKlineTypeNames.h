#pragma once

// Names and bar lengths of the K-line periods and adjustments. The names are
// the "ktype"/"right" values of the K-line request and the parts of the cache
// file names.

#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QString>

// "day", "week", ... "min10"; "day" for a value outside the enumeration.
ZRBIZDATA_EXPORT QString zrKlineTypeName(ZRKlineType type);
// The type whose name equals `name` exactly (case-sensitive); Day otherwise.
ZRBIZDATA_EXPORT ZRKlineType zrKlineTypeFromName(const QString &name);
// "forward", "backward", and "noward" for any other value.
ZRBIZDATA_EXPORT QString zrKlineAdjustName(ZRAdjustType adjust);
// Length of one bar in ms (a month counts 30 days, a quarter 91, a year 365);
// 0 for a value outside the enumeration.
ZRBIZDATA_EXPORT qint64 zrKlineBarMs(ZRKlineType type);
// Whether the type is one of the intraday minute periods.
ZRBIZDATA_EXPORT bool zrKlineIsMinuteType(ZRKlineType type);
