/*
 * Holds ranking rows in a single list; reading and printing each row is left to ZRMarginRankItem.
 */
#pragma once

// The margin ranking.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRMarginRankItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRMarginRank {
    QList<ZRMarginRankItem> list;

    static ZRMarginRank fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
