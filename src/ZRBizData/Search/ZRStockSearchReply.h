#pragma once

#include "ZRBizData/Search/ZRSecurityRecord.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QByteArray>

#include <vector>

// Reads a "/search/v4/stock" reply into records in reply order; `language` is
// the interface language the request was made in (0 simplified, 1 traditional
// Chinese, 2 English), which decides whose full name "name" is.
ZRBIZDATA_EXPORT bool zrParseStockSearchResponse(const QByteArray &body, int language,
                                                 std::vector<ZRSecurityRecord> &records, QString &error);
