#pragma once

// Warrant part of a quote snapshot: the warrant figures, its underlying and
// its link target.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRUnderlyingQuote.h"
#include "ZRBizData/Quote/Model/ZRWarrantData.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRWarrantExt {
    ZRWarrantData data;
    ZRUnderlyingQuote leading;
    QString linksTarget;

    static ZRWarrantExt fromJson(const QJsonObject &o);
    QString toDisplayString() const;

    friend bool operator==(const ZRWarrantExt &, const ZRWarrantExt &) = default;
};
