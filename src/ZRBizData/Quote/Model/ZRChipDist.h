#pragma once

// Position cost distribution (chips) over recent days, one item per day.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRChipDistItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRChipDist {
    QList<ZRChipDistItem> list;

    static ZRChipDist fromJson(const QJsonObject &o);
    // Shows at most the first 3 days.
    QString toDisplayString() const;
};
