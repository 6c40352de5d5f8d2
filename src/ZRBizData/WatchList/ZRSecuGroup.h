#pragma once

// One group of a user's watch list.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/WatchList/ZRSecuId.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRSecuGroup {
    QString group_name;
    qint32 group_id = 0;
    bool group_hidden = false;
    QList<ZRSecuId> stocks;

    static ZRSecuGroup fromJson(const QJsonObject &o);
    // Shows at most the first 30 stocks, then the total count.
    QString toDisplayString() const;
};
