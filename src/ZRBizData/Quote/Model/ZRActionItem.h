#pragma once

// One corporate action (a dividend or another event) of a security.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRActionItem {
    qint64 date = 0;
    QString desc;
    double eps = 0.0;
    qint64 income = 0;
    QString currency;
    qint32 actType = 0; // kind of action

    static ZRActionItem fromJson(const QJsonObject &o);
};
