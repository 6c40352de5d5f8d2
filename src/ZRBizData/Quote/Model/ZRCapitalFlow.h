#pragma once

// Intraday series of net capital flow of a security.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRCapitalFlowItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRCapitalFlow {
    qint64 date = 0;
    qint32 power = 0; // as sent
    QList<ZRCapitalFlowItem> list;
    bool delay = false;

    static ZRCapitalFlow fromJson(const QJsonObject &o);
    // Shows at most the first 10 points, then the total count.
    QString toDisplayString() const;
};
