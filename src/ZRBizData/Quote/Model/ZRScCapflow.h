#pragma once

// Stock-connect intraday net flow: one series per channel ("sc") and per index
// ("index").

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRScCapflowItem.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRScCapflow {
    qint32 total = 0; // as sent
    QString date; // trading date as sent
    QHash<QString, QList<ZRScCapflowItem>> sc;
    QHash<QString, QList<ZRScCapflowItem>> index;

    static ZRScCapflow fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
