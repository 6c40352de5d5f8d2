#pragma once

#include "ZRBaseBiz/Login/ZRLoginResponse.h"
#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <QDateTime>
#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The user centre's JSON-RPC 2.0 frame and the readers of its replies. Pure
// functions; the login flows of ZRLoginManager are their callers.
namespace ZRLoginProtocol {

// {"method":..,"jsonrpc":"2.0","params":<params as given>,"id":..} without blanks.
ZRBASEBIZ_EXPORT std::string buildRpcEnvelope(const std::string &method, const std::string &id,
                                              const std::string &params);
// Compact JSON of the object (keys in ascending order).
ZRBASEBIZ_EXPORT std::string compactJson(const QJsonObject &object);

ZRBASEBIZ_EXPORT std::string readResultCdata(const QJsonObject &root);
ZRBASEBIZ_EXPORT std::optional<int64_t> readErrorCode(const QJsonObject &root);
ZRBASEBIZ_EXPORT std::string readErrorMessage(const QJsonObject &root);
ZRBASEBIZ_EXPORT ZRAuthError parseAuthError(const QJsonObject &root);
// Number (truncated) or a string that is a whole base-10 int64; else the fallback.
ZRBASEBIZ_EXPORT int64_t jsonInt64(const QJsonObject &object, const char *key, int64_t fallback);
ZRBASEBIZ_EXPORT std::string jsonString(const QJsonObject &object, const char *key);

// Code 110006 when the reply has a code; else "captcha" in the message, any case.
ZRBASEBIZ_EXPORT bool zrIsCaptchaRequired(const QJsonObject &root, const std::string &message);
ZRBASEBIZ_EXPORT void logNeedCaptcha(const char *step, bool byStringFallback);

ZRBASEBIZ_EXPORT std::string findHeaderNoCase(const std::unordered_map<std::string, std::string> &headers,
                                              const std::string &name);
// RFC 2822, with a "GMT"/"UTC" suffix read as "+0000"; invalid otherwise.
ZRBASEBIZ_EXPORT QDateTime parseHttpDate(const std::string &text);
ZRBASEBIZ_EXPORT std::vector<uint8_t> decodeBase64(const std::string &text);

// "****" + last four characters; "****" alone for four or fewer.
ZRBASEBIZ_EXPORT std::string maskTail(const std::string &text);
// "****" + last four digits for more than four digits; shorter ones as they are.
ZRBASEBIZ_EXPORT std::string maskUin(int64_t uin);
// Request params for a log line: "captcha" (when set) and "ticket" as
// "<redacted>", "salt" by length, "id" and "value" masked.
ZRBASEBIZ_EXPORT std::string zrRedactCaptcha(QJsonObject params);

// Overwrites the text's characters before it is released.
ZRBASEBIZ_EXPORT void wipe(std::string &secret);

} // namespace ZRLoginProtocol
