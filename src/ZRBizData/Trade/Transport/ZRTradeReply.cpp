#include "ZRBizData/Trade/Transport/ZRTradeReply.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QJsonDocument>
#include <QLatin1StringView>

ZRTradeReply zrParseTradeReply(const QByteArray &body)
{
    ZRTradeReply reply;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        reply.parseError = true;
        reply.errorText = QStringLiteral("JSON parse error: %1").arg(parseError.errorString());
        return reply;
    }
    const QJsonObject top = doc.object();
    const QJsonValue result = top.value(QLatin1StringView("result"));
    const QJsonValue error = top.value(QLatin1StringView("error"));
    if (!result.isUndefined() && !(error.isObject() && !error.toObject().isEmpty())) {
        reply.ok = true;
        reply.result = result;
        return reply;
    }
    reply.error = error.toObject();
    const QJsonObject data = reply.error.value(QLatin1StringView("data")).toObject();
    reply.errorCode = zrJsonInteger(reply.error.value(QLatin1StringView("code")));
    reply.errorText = QStringLiteral("code=%1 %2")
                          .arg(reply.errorCode)
                          .arg(reply.error.value(QLatin1StringView("message")).toString());
    const QJsonValue tips = data.value(QLatin1StringView("tips"));
    reply.errorTips = tips.isString() ? tips.toString() : QString();
    reply.tipsType = zrJsonInteger(data.value(QLatin1StringView("tipsType")));
    return reply;
}
