#pragma once

// One in-app news push ("news" topic). Numbers may arrive as JSON numbers or
// as decimal texts.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRMsgPushParams {
    qint64 id = 0;
    qint32 type = 0;
    QString title;
    QString summary;
    qint32 method = 0; // how the push opens
    QString target; // what it opens
    qint64 msgTime = 0;

    static ZRMsgPushParams fromJson(const QJsonObject &o);
    // Types 1, 3 and 5.
    bool isUserVisible() const;
};
