#pragma once

// One row of the broker name table: a broker id and its names in the three
// display languages.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRBrokerNameItem {
    QString id; // the key of the table
    QString zhTc;
    QString zhCn;
    QString en;

    static ZRBrokerNameItem fromJson(const QJsonObject &o);
};
