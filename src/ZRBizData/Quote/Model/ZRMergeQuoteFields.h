#pragma once

// Lays a newer quote object over an older one, key by key: a key of the newer
// object replaces the older value (null included), keys only in the older
// object stay. The merge is shallow: a nested object or array is replaced as a
// whole. An empty side gives the other unchanged.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

ZRBIZDATA_EXPORT QJsonObject zrMergeQuoteFields(const QJsonObject &older, const QJsonObject &newer);
