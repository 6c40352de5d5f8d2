#include "ZRBizData/User/ZRUserInfoReader.h"

#include "ZRBaseBiz/Login/ZRLoginProtocol.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLatin1StringView>

#include <cmath>
#include <limits>

namespace {

int64_t integer(const QJsonObject &o, const char *key)
{
    return zrUserInteger(zrJsonMember(o, key));
}

int32_t integer32(const QJsonObject &o, const char *key)
{
    return int32_t(uint32_t(uint64_t(integer(o, key))));
}

std::string stringMember(const QJsonObject &o, const char *key)
{
    const QJsonValue v = zrJsonMember(o, key);
    return v.isString() ? v.toString().toStdString() : std::string();
}

bool flag(const QJsonObject &o, const char *key)
{
    return zrJsonMember(o, key).toBool(false);
}

std::optional<bool> optionalFlag(const QJsonObject &o, const char *key)
{
    const QJsonValue v = zrJsonMember(o, key);
    return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

// A signed-contract marker: absent when missing or null; a whole number in the
// int32 range as it stands; any other value present as 0 (not signed).
std::optional<int32_t> contract(const QJsonObject &o, const char *key)
{
    const QJsonValue v = zrJsonMember(o, key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    if (std::trunc(d) != d || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
        return 0;
    return int32_t(d);
}

} // namespace

int64_t zrUserInteger(const QJsonValue &value)
{
    if (value.isString())
        return zrJsonToInt64(value);
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    return std::isfinite(d) && std::trunc(d) == d ? zrJsonWhole(value) : 0;
}

bool zrIsUserCenterError(const QJsonValue &error)
{
    if (error.isUndefined() || error.isNull())
        return false;
    return !error.isObject() || !error.toObject().isEmpty();
}

ZRMarketPermission zrReadMarketPermission(const QJsonObject &permission, const char *key)
{
    const QJsonObject market = zrJsonMember(permission, key).toObject();
    ZRMarketPermission p;
    p.type = integer32(market, "type");
    p.expire = stringMember(market, "expire");
    return p;
}

ZRUserAccount zrReadUserAccount(const QJsonObject &object)
{
    ZRUserAccount a;
    a.acctId = integer(object, "acctId");
    a.cltId = integer(object, "cltId");
    a.subAcctId = stringMember(object, "subAcctId");
    a.cltType = integer32(object, "cltType");
    a.type = integer32(object, "type");
    a.acctStatus = integer32(object, "acctStatus");
    a.chineseName = stringMember(object, "chineseName");
    a.englishName = stringMember(object, "englishName");
    a.openFundTrade = integer32(object, "openFundTrade");
    a.openDerivative = integer32(object, "openDerivative");
    a.optionSubAcctId = stringMember(zrJsonMember(object, "optionInfo").toObject(), "subAcctId");
    a.cryptoSubAcctId = stringMember(zrJsonMember(object, "cryptoInfo").toObject(), "subAcctId");
    a.noNeedW8Sign = optionalFlag(object, "noNeedW8Sign");
    const QJsonObject extra = zrJsonMember(object, "extra").toObject();
    a.usNightStockContract = contract(extra, "USNightStockContract");
    a.usFractionalTradingContract = contract(extra, "USFractionalTradingContract");
    return a;
}

std::string zrClientSettingText(const QJsonObject &object)
{
    const QJsonValue v = zrJsonMember(object, "clientSetting");
    if (v.isString())
        return v.toString().toStdString();
    if (v.isObject())
        return ZRLoginProtocol::compactJson(v.toObject());
    return {};
}

ZRUserClientSetting zrReadClientSetting(const QJsonObject &object)
{
    ZRUserClientSetting s;
    const QJsonValue cost = zrJsonMember(object, "costPriceType");
    if (cost.isDouble()) {
        const int64_t type = zrJsonWhole(cost);
        if (type == 1 || type == 2)
            s.costPriceType = int32_t(type);
    }
    s.usePreMarketPrice = optionalFlag(object, "usePreMarketPrice");
    s.useAfterHoursPrice = optionalFlag(object, "useAfterHoursPrice");
    s.useNightHoursPrice = optionalFlag(object, "useNightHoursPrice");
    return s;
}

ZRUserClientSetting zrParseClientSetting(const std::string &text)
{
    if (text.empty())
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    return zrReadClientSetting(doc.object());
}

ZRUserInfo zrReadUserInfo(const QJsonObject &result)
{
    ZRUserInfo u;
    u.uin = integer(result, "uin");
    u.hlId = integer(result, "hlId");
    u.status = integer32(result, "status");
    u.salt = stringMember(result, "salt");
    // Both keep their defaults (20, 30) when the reply leaves them out.
    if (result.contains(QLatin1StringView("pwdStatus")))
        u.pwdStatus = integer32(result, "pwdStatus");
    if (result.contains(QLatin1StringView("clientStatus")))
        u.clientStatus = integer32(result, "clientStatus");
    u.autoLogin = flag(result, "autoLogin");
    u.loginExpire = integer32(result, "loginExpire");
    u.phone = stringMember(result, "phone");
    u.areaCode = stringMember(result, "areaCode");
    u.email = stringMember(result, "email");
    u.language = stringMember(result, "language");
    u.aeCode = stringMember(result, "aeCode");
    u.channel = stringMember(result, "channel");
    u.createTime = stringMember(result, "createTime");
    u.updateTime = stringMember(result, "updateTime");
    const QJsonValue tag = zrJsonMember(result, "quotationTag");
    if (!tag.isUndefined() && !tag.isNull())
        u.quotationTag = int32_t(uint32_t(uint64_t(zrUserInteger(tag))));
    u.expire = integer(result, "Expire");
    u.specialType = integer32(result, "specialType");
    u.restriction = integer32(result, "restriction");

    const QJsonObject clientInfo = zrJsonMember(result, "clientInfo").toObject();
    u.crId = integer(clientInfo, "crId");
    u.clientSalt = stringMember(clientInfo, "salt");
    u.clientSetting = zrClientSettingText(result);
    u.clientSettingValues = zrParseClientSetting(u.clientSetting);

    const QJsonObject profile = zrJsonMember(result, "profile").toObject();
    u.nickName = stringMember(profile, "nickName");
    u.avatar = stringMember(profile, "avatar");
    u.gender = integer32(profile, "gender");

    const QJsonObject permission = zrJsonMember(result, "permission").toObject();
    u.token = stringMember(permission, "token");
    u.cn = zrReadMarketPermission(permission, "cn");
    u.hk = zrReadMarketPermission(permission, "hk");
    u.us = zrReadMarketPermission(permission, "us");
    u.usOp = zrReadMarketPermission(permission, "usOp");

    for (const QJsonValue element : zrJsonMember(clientInfo, "accts").toArray()) {
        if (element.isObject() && !element.toObject().isEmpty())
            u.accounts.push_back(zrReadUserAccount(element.toObject()));
    }
    return u;
}

ZRUserDetailReply zrParseUserDetailReply(const std::string &body, std::string &error)
{
    error.clear();
    ZRUserDetailReply reply;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        error = "invalid UserDetail JSON";
        return reply;
    }
    const QJsonObject root = doc.object();
    const QJsonValue serverError = root.value(QLatin1StringView("error"));
    if (zrIsUserCenterError(serverError)) {
        const QJsonValue message = serverError.toObject().value(QLatin1StringView("message"));
        error = message.isString() ? message.toString().toStdString() : std::string("UserDetail server error");
        return reply;
    }
    const QJsonObject result = root.value(QLatin1StringView("result")).toObject();
    if (integer(result, "uin") <= 0) {
        error = "UserDetail missing valid uin";
        return reply;
    }
    reply.info = zrReadUserInfo(result);
    reply.resultJson = ZRLoginProtocol::compactJson(result);
    reply.ok = true;
    return reply;
}
