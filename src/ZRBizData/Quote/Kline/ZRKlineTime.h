#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QtGlobal>

// A bar time in any of the server's forms as ms since the epoch:
//   13+ digits   ms, returned as is
//   10-11 digits seconds
//   12 digits    yyyyMMddHHmm, local time
//   up to 9      yyyyMMdd, local midnight
// 0 for zero, negative values and dates or times that do not exist on the
// calendar. A local time inside a daylight-saving gap is resolved as QDateTime does.
ZRBIZDATA_EXPORT qint64 zrNormalizeKlineTime(qint64 raw);
