#include "ZRBaseBiz/Login/ZRLoginProtocol.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Utils/ZRWholeNumber.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <openssl/crypto.h>

#include <cmath>

namespace ZRLoginProtocol {

namespace {

std::optional<int64_t> numericString(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return int64_t(value);
}

// Number (truncated, saturated at the int64 range) or numeric string;
// nothing for any other type.
std::optional<int64_t> readInt(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        return zrSaturatedInt64(d);
    }
    if (value.isString())
        return numericString(value.toString());
    return std::nullopt;
}

QJsonObject errorData(const QJsonObject &root)
{
    return root.value(QLatin1String("error")).toObject().value(QLatin1String("data")).toObject();
}

} // namespace

std::string buildRpcEnvelope(const std::string &method, const std::string &id, const std::string &params)
{
    return "{\"method\":\"" + method + "\",\"jsonrpc\":\"2.0\",\"params\":" + params + ",\"id\":\"" + id + "\"}";
}

std::string compactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

std::string readResultCdata(const QJsonObject &root)
{
    const QJsonObject result = root.value(QLatin1String("result")).toObject();
    if (!result.isEmpty()) {
        const QJsonValue cdata = result.value(QLatin1String("cdata"));
        if (cdata.isString() && !cdata.toString().isEmpty())
            return cdata.toString().toStdString();
    }
    return root.value(QLatin1String("cdata")).toString().toStdString();
}

std::optional<int64_t> readErrorCode(const QJsonObject &root)
{
    const QJsonValue candidates[] = {root.value(QLatin1String("error")).toObject().value(QLatin1String("code")),
                                     root.value(QLatin1String("errorCode")),
                                     root.value(QLatin1String("error_code"))};
    for (const QJsonValue &value : candidates) {
        if (value.isUndefined() || value.isNull())
            continue;
        return readInt(value);
    }
    return std::nullopt;
}

std::string readErrorMessage(const QJsonObject &root)
{
    const QJsonValue message = root.value(QLatin1String("error")).toObject().value(QLatin1String("message"));
    if (message.isString() && !message.toString().isEmpty())
        return message.toString().toStdString();
    const QJsonValue errorMsg = root.value(QLatin1String("errorMsg"));
    if (errorMsg.isString() && !errorMsg.toString().isEmpty())
        return errorMsg.toString().toStdString();
    return root.value(QLatin1String("error_msg")).toString().toStdString();
}

ZRAuthError parseAuthError(const QJsonObject &root)
{
    ZRAuthError error;
    error.message = readErrorMessage(root);
    error.code = readErrorCode(root).value_or(0);
    const QJsonObject data = errorData(root);
    const QJsonValue tips = data.value(QLatin1String("tips"));
    if (tips.isString())
        error.tips = tips.toString().toStdString();
    error.tipsType = readInt(data.value(QLatin1String("tipsType")));
    error.remainTimes = readInt(data.value(QLatin1String("remainTimes")));
    return error;
}

int64_t jsonInt64(const QJsonObject &object, const char *key, int64_t fallback)
{
    return readInt(object.value(QLatin1String(key))).value_or(fallback);
}

std::string jsonString(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString().toStdString();
}

bool zrIsCaptchaRequired(const QJsonObject &root, const std::string &message)
{
    if (const std::optional<int64_t> code = readErrorCode(root))
        return *code == 110006;
    return QString::fromStdString(message).toLower().contains(QLatin1String("captcha"));
}

void logNeedCaptcha(const char *step, bool byStringFallback)
{
    ZRLOG_INFO(BaseBiz, "[login] {}: server requires graphics captcha (code={}, by_string_fallback={})", step,
               110006, byStringFallback);
}

std::string findHeaderNoCase(const std::unordered_map<std::string, std::string> &headers, const std::string &name)
{
    const QString wanted = QString::fromStdString(name).toLower();
    for (const auto &[key, value] : headers)
        if (QString::fromStdString(key).toLower() == wanted)
            return value;
    return {};
}

QDateTime parseHttpDate(const std::string &text)
{
    QString trimmed = QString::fromStdString(text).trimmed();
    QDateTime date = QDateTime::fromString(trimmed, Qt::RFC2822Date);
    if (date.isValid())
        return date;
    if (trimmed.endsWith(QLatin1String("GMT")) || trimmed.endsWith(QLatin1String("UTC"))) {
        trimmed.chop(3);
        return QDateTime::fromString(trimmed + QLatin1String("+0000"), Qt::RFC2822Date);
    }
    return {};
}

std::vector<uint8_t> decodeBase64(const std::string &text)
{
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    return std::vector<uint8_t>(decoded.decoded.begin(), decoded.decoded.end());
}

std::string maskTail(const std::string &text)
{
    return text.size() <= 4 ? std::string("****") : "****" + text.substr(text.size() - 4);
}

std::string maskUin(int64_t uin)
{
    const std::string digits = std::to_string(uin);
    return digits.size() <= 4 ? digits : "****" + digits.substr(digits.size() - 4);
}

std::string zrRedactCaptcha(QJsonObject params)
{
    const auto redact = [&params](const char *key, auto transform) {
        const QJsonValue value = params.value(QLatin1String(key));
        if (value.isString() && !value.toString().isEmpty())
            params.insert(QLatin1String(key), transform(value.toString().toStdString()));
    };
    redact("captcha", [](const std::string &) { return QStringLiteral("<redacted>"); });
    redact("ticket", [](const std::string &) { return QStringLiteral("<redacted>"); });
    redact("salt", [](const std::string &s) { return QStringLiteral("<len %1>").arg(s.size()); });
    redact("id", [](const std::string &s) { return QString::fromStdString(maskTail(s)); });
    redact("value", [](const std::string &s) { return QString::fromStdString(maskTail(s)); });
    redact("faId", [](const std::string &s) { return QString::fromStdString(maskTail(s)); });
    return compactJson(params);
}

void wipe(std::string &secret)
{
    if (!secret.empty())
        OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

} // namespace ZRLoginProtocol
