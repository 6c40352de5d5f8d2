#pragma once

// One tick (one trade) of a security. The price is scaled by the power of the
// page or reply that carries the tick.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/ZRKlineDefines.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRTradeDetail {
    QString code; // given by the caller, never read from the reply
    qint64 id = 0; // sequence number; the tick-page cursor is made from it
    qint64 time = 0; // hhmmssSSS
    qint64 price = 0; // "p"
    qint64 volume = 0; // "v"
    qint32 dir = 0; // direction code as sent
    qint32 type = 0; // trade type code as sent
    QString flg; // trade flag as sent
    ZRMinutePeriod period = ZRMinutePeriod::Intraday;

    static ZRTradeDetail fromJson(const QJsonObject &o, const QString &code);
    QString toDisplayString() const;
};
