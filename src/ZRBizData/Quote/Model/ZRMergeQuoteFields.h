#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

// Lays a newer quote object over an older one, member by member: every member
// of `newer` (a null one too) replaces or adds to the members of `older`, and
// members only in `older` stay. Shallow: a nested object is replaced whole.
// An empty side gives the other unchanged.
ZRBIZDATA_EXPORT QJsonObject zrMergeQuoteFields(const QJsonObject &older, const QJsonObject &newer);
