#pragma once

#include "ZRBizData/Order/ZROrderPrepareResult.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

// What a create or modify callback gets (with false) for an order refused
// before it was sent: {"localOrderCheck": the first block's code or 0,
// "disclosure": the agreement to accept first, "message": the first block's
// text, else the first warning's, else ""}.
ZRBIZDATA_EXPORT QJsonObject zrLocalOrderCheckJson(const ZROrderPrepareResult &result);
// The same for a list of outcomes without a disclosure.
ZRBIZDATA_EXPORT QJsonObject zrLocalOrderCheckJson(const ZROrderCheckReport &report);
