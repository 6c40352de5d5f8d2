#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// A trade gateway reply body read as a JSON-RPC 2.0 answer: a success with its
// "result" (present, possibly null), or a failure with what the caller may
// show. The body is an error when it is not JSON, when "result" is absent or
// when "error" is a non-empty object.
struct ZRBIZDATA_EXPORT ZRTradeReply
{
    bool ok = false;
    QJsonValue result;     // null unless ok
    bool parseError = false;
    QString errorText;     // "JSON parse error: %1" or "code=%1 %2"; empty when ok
    int errorCode = 0;     // "error"."code" when a whole int32, else 0
    QString errorTips;     // "error"."data"."tips" when a text
    int tipsType = 0;      // "error"."data"."tipsType" like the code
    QJsonObject error;     // the "error" object as received
};

ZRBIZDATA_EXPORT ZRTradeReply zrParseTradeReply(const QByteArray &body);
