#pragma once

// The corporate actions on one K-line date.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRActionItem.h"

#include <QJsonObject>
#include <QList>

struct ZRBIZDATA_EXPORT ZRActionDotItem {
    qint64 klineDate = 0;
    QList<ZRActionItem> actionList;

    static ZRActionDotItem fromJson(const QJsonObject &o);
};
