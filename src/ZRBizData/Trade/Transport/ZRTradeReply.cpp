#include "ZRBizData/Trade/Transport/ZRTradeReply.h"

#include <QCborValue>
#include <QJsonDocument>
#include <QLatin1StringView>

#include <cstdint>

namespace {

// The integer value of a JSON number without fraction inside int32; 0 otherwise.
int intOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const QCborValue cbor = QCborValue::fromJsonValue(value);
    if (cbor.isInteger()) {
        const qint64 n = cbor.toInteger();
        return n >= INT32_MIN && n <= INT32_MAX ? int(n) : 0;
    }
    const double d = value.toDouble();
    return d >= INT32_MIN && d <= INT32_MAX && d == double(int(d)) ? int(d) : 0;
}

} // namespace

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
    reply.errorCode = intOf(reply.error.value(QLatin1StringView("code")));
    reply.errorText = QStringLiteral("code=%1 %2")
                          .arg(reply.errorCode)
                          .arg(reply.error.value(QLatin1StringView("message")).toString());
    const QJsonValue tips = data.value(QLatin1StringView("tips"));
    reply.errorTips = tips.isString() ? tips.toString() : QString();
    reply.tipsType = intOf(data.value(QLatin1StringView("tipsType")));
    return reply;
}
