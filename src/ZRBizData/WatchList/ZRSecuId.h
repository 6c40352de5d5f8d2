#pragma once

// One security in a watch-list group, with its flags and remark.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRSecuId {
    QString symbol; // the security code
    qint32 type3 = 0; // third level of the security classification
    bool isSpecialAttention = false;
    bool isFixedTop = false; // pinned at the top of its group
    bool isUseRemark = true; // a parsed security without a true here holds false
    QString remarkName;
    QString remarkDesc;

    static ZRSecuId fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
