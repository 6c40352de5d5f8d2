#pragma once

// Readers of the user centre's "UserDetail" reply. They never fail half-way: a
// missing member, or one of another JSON type, takes its reading rule's fallback.
//
//   integer        a JSON string holding a base-10 int64, or a JSON number
//                  holding a whole number; anything else 0 (32-bit fields keep
//                  the low 32 bits)
//   text           a JSON string as UTF-8; anything else empty
//   bool           true only for the JSON value true
//   optional bool  present only for a JSON boolean

#include "ZRBizData/User/ZRMarketPermission.h"
#include "ZRBizData/User/ZRUserAccount.h"
#include "ZRBizData/User/ZRUserClientSetting.h"
#include "ZRBizData/User/ZRUserDetailReply.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <string>

// The whole reply body. `error` is cleared first; on failure ok is false and
// `error` holds "invalid UserDetail JSON", the server's message, "UserDetail
// server error" or "UserDetail missing valid uin".
ZRBIZDATA_EXPORT ZRUserDetailReply zrParseUserDetailReply(const std::string &body, std::string &error);
// The reply's "result" object.
ZRBIZDATA_EXPORT ZRUserInfo zrReadUserInfo(const QJsonObject &result);
// One element of "clientInfo"."accts".
ZRBIZDATA_EXPORT ZRUserAccount zrReadUserAccount(const QJsonObject &object);
// The member `key` ("cn", "hk", "us", "usOp") of the "permission" object.
ZRBIZDATA_EXPORT ZRMarketPermission zrReadMarketPermission(const QJsonObject &permission, const char *key);
// The member "clientSetting": a string as it stands, an object as compact JSON, else empty.
ZRBIZDATA_EXPORT std::string zrClientSettingText(const QJsonObject &object);
// All members absent for an empty text, a text that does not parse or one that is not an object.
ZRBIZDATA_EXPORT ZRUserClientSetting zrParseClientSetting(const std::string &text);
// Every member set from the object; a missing or mistyped key leaves it absent.
ZRBIZDATA_EXPORT ZRUserClientSetting zrReadClientSetting(const QJsonObject &object);

// The integer rule above, for one value.
ZRBIZDATA_EXPORT int64_t zrUserInteger(const QJsonValue &value);
// Whether a reply's "error" member reports a failure: present and not null,
// and, for an object, with at least one member.
ZRBIZDATA_EXPORT bool zrIsUserCenterError(const QJsonValue &error);
