#include "ZRBizData/User/ZRUserCenterReplies.h"

#include "ZRBaseBiz/Login/ZRLoginProtocol.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/User/ZRUserInfoReader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLatin1StringView>
#include <QStringList>

namespace {

std::optional<QJsonObject> parseReplyObject(const std::string &body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

std::string stringValue(const QJsonValue &v)
{
    return v.isString() ? v.toString().toStdString() : std::string();
}

} // namespace

ZRUserFlagReply zrReadUserFlagReply(const std::string &body)
{
    ZRUserFlagReply reply;
    const std::optional<QJsonObject> root = parseReplyObject(body);
    if (!root) {
        reply.jsonError = true;
        return reply;
    }
    const QJsonValue error = zrJsonMember(*root, "error");
    const QJsonObject errorObject = error.toObject();
    reply.code = zrJsonWhole(zrJsonMember(errorObject, "code"));
    reply.message = stringValue(zrJsonMember(errorObject, "message"));
    const QJsonObject result = zrJsonMember(*root, "result").toObject();
    reply.resultKeys = result.keys().join(QLatin1Char(',')).toStdString();
    reply.upstream = stringValue(zrJsonMember(result, "upstream"));
    reply.ok = !zrIsUserCenterError(error) && !result.isEmpty();
    return reply;
}

std::optional<bool> zrReadW8SignInfoReply(const std::string &body)
{
    const std::optional<QJsonObject> root = parseReplyObject(body);
    if (!root)
        return std::nullopt;
    const QJsonObject result = zrJsonMember(*root, "result").toObject();
    if (result.isEmpty())
        return std::nullopt;
    return zrJsonMember(result, "needW8Sign").toBool(false);
}

ZRClientSettingModifyReply zrReadClientSettingModifyReply(const std::string &body)
{
    ZRClientSettingModifyReply reply;
    const std::optional<QJsonObject> root = parseReplyObject(body);
    if (!root)
        return reply;
    const QJsonValue error = zrJsonMember(*root, "error");
    const QJsonObject errorObject = error.toObject();
    reply.code = zrJsonWhole(zrJsonMember(errorObject, "code"));
    reply.message = stringValue(zrJsonMember(errorObject, "message"));
    reply.ok = !zrIsUserCenterError(error);
    return reply;
}

ZRAuthError zrDescribeUserDetailFailure(const std::string &body,
                                        const std::unordered_map<std::string, std::string> &headers,
                                        const std::string &reason)
{
    const QJsonObject error = zrJsonMember(parseReplyObject(body).value_or(QJsonObject()), "error").toObject();
    const std::string retcode = ZRLoginProtocol::findHeaderNoCase(headers, "X-RetCode");
    ZRAuthError failure;
    const QJsonValue code = zrJsonMember(error, "code");
    failure.code = code.isDouble() ? zrJsonWhole(code)
                                   : zrJsonToInt64(QJsonValue(QString::fromStdString(retcode)));
    failure.message =
        error.contains(QLatin1StringView("message")) ? stringValue(zrJsonMember(error, "message")) : reason;
    failure.tips = stringValue(zrJsonMember(zrJsonMember(error, "data").toObject(), "tips"));
    return failure;
}
