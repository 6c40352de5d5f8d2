#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"
#include "ZRCore/Network/ZRHttpRequest.h"
#include "ZRCore/Network/ZRHttpResponse.h"

#include <string>
#include <unordered_map>

// The five request hooks that sign and encrypt every ZRNetwork::request to the
// environment's API servers (ZRServerConfig::isSessionUrl) while a user is
// logged in, and the headers of requests sent before a session exists. Requests
// and replies of other hosts pass through them unchanged.
// Stateless: each call reads the session, trade session and clock offset from
// ZRSessionManager; the key and the sessions a request was sent under travel
// with it (its hookState) to its reply. Main (network) thread only.
namespace ZRAuthPlugin {

using Headers = std::unordered_map<std::string, std::string>;

// Pre-hook "ZRAuthPlugin_headers": session headers where the caller set none.
ZRBASEBIZ_EXPORT void injectAuthHeaders(ZRHttpRequest &request);
// Pre-hook "ZRAuthPlugin_sign": "X-Sign" over method, URL and the signed headers.
ZRBASEBIZ_EXPORT void injectSign(ZRHttpRequest &request);
// Pre-hook "ZRAuthPlugin_encrypt": the body in the session envelope, and the
// key of the request's tag and the current session and trade session kept
// with the request for its reply (also without a body). A body that should be
// encrypted but cannot be is never sent in clear: the request is refused locally.
ZRBASEBIZ_EXPORT void encryptBody(ZRHttpRequest &request);
// Post-hook "ZRAuthPlugin_decrypt": opens the reply body with the key its
// request was sent under, whatever the session holds now, and wipes that key.
// Other than trade replies then try the current login key and the alternate
// key (promoting it). A reply none opens gets decryptFailed, and a successful
// one fails with "Response decryption failed" and no body.
ZRBASEBIZ_EXPORT void decryptBody(ZRHttpResponse &response);
// Post-hook "ZRAuthPlugin_session": reacts to the server's "x-retcode" verdict.
// A verdict on the session or trade session the request was sent under clears
// it only while it is still the current one; a late reply of an earlier one
// only fails. Clearing the login session posts message 7 with an empty body.
ZRBASEBIZ_EXPORT void checkSession(ZRHttpResponse &response);
// Whether the reply carries a verdict checkSession fails it for (a refusal:
// the call was not carried out); other retcodes, "0" among them, are none.
ZRBASEBIZ_EXPORT bool isSessionVerdict(const ZRHttpResponse &response);

// The key encryptBody uses for this request's tag; empty when none applies.
ZRBASEBIZ_EXPORT std::string resolveEncryptKey(const ZRHttpRequest &request);
// "Accept", "X-uin", "X-timestamp" and the identity headers.
ZRBASEBIZ_EXPORT Headers baseHeaders();
// The same set with "X-timestamp" from the session's corrected clock, the
// base of the headers handed to embedded pages.
ZRBASEBIZ_EXPORT Headers buildAuthHeaders();
// Epoch milliseconds, corrected by the server offset when it is 15 s or more.
ZRBASEBIZ_EXPORT std::string timestampString();

// Installs the five hooks in their fixed order (re-installing replaces them).
ZRBASEBIZ_EXPORT void installHooks();
// Removes the five hooks; absent ones are skipped.
ZRBASEBIZ_EXPORT void removeHooks();

} // namespace ZRAuthPlugin
