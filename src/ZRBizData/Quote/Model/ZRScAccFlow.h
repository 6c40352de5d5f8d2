#pragma once

// Accumulated stock-connect flows, one entry per member of "acc".

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRScAccFlowItem.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRScAccFlow {
    QString date; // as sent
    QHash<QString, ZRScAccFlowItem> acc;

    static ZRScAccFlow fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
