#pragma once

// Corporate-action dots of a security's K-line: one entry per date that
// carries actions.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRActionDotItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRActionDot {
    QList<ZRActionDotItem> list;

    static ZRActionDot fromJson(const QJsonObject &o);
    // Shows the actions of at most the first 10 dates.
    QString toDisplayString() const;
};
