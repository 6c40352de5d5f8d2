#pragma once

// Ranking of the most traded securities of a category, in server order.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRTradeCountRankItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRTradeCountRank {
    QString category;
    qint64 date = 0;
    QString tradingSession; // as sent
    QList<ZRTradeCountRankItem> list;

    static ZRTradeCountRank fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
