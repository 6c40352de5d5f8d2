#pragma once

// Trading state of one market or security. Sessions are ZRSessionType values
// derived from the status texts (such as "US_PRE_OPEN_X": the part before the
// last underscore names the session, the part after it is the detail).

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRMarketStatus {
    QString market;
    qint32 oldSession = 0; // session of the previous status
    qint32 newSession = 0; // session of the current status
    qint32 statusType = 0;
    qint64 qtTime = 0;
    bool delay = false;
    QString desc; // "desc", else the detail of the current status

    static ZRMarketStatus fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
