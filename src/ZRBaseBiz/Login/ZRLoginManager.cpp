/*
 * Logs a user in over HTTP in a chain of asynchronous steps, each started by the reply to the one
 * before, and ends by storing a session and installing the auth hooks. A password login first
 * looks up the uin and salt, then sends a ticket made from the password; a code login starts at
 * the ticket, with the salt that came with the code. Either can branch into a second factor, which
 * waits in m_pending for submit2FA. Login steps report through finish, which wipes m_password
 * first; only a superseded start calls back directly. m_flow counts password logins and logouts,
 * so that an outdated encryption result is recognised.
 */
#include "ZRBaseBiz/Login/ZRLoginManager.h"

#include "ZRBaseBiz/Auth/ZRAuthCrypto.h"
#include "ZRBaseBiz/Auth/ZRAuthPlugin.h"
#include "ZRBaseBiz/Auth/ZRLoginResultData.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Login/ZRBaseBizCommon.h"
#include "ZRBaseBiz/Login/ZRLoginProtocol.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Network/ZRNetwork.h"

#include <QJsonObject>

#include <openssl/x509.h>

#include <chrono>

using namespace ZRLoginProtocol;

// A password or code that lives as long as the closures of its flow and is
// overwritten when the last one lets go of it.
struct ZRLoginManager::Secret
{
    explicit Secret(std::string value) : text(std::move(value)) {}
    // Runs when the last closure holding the SecretPtr is destroyed, so a dropped request wipes
    // the text as well as an answered one.
    ~Secret() { wipe(text); }
    // Copying is ruled out so that closures share one text through the pointer; a copy would be a
    // second text with a lifetime of its own.
    Secret(const Secret &) = delete;
    Secret &operator=(const Secret &) = delete;
    std::string text;
};

namespace {

// Ten seconds, given to each request separately: a login that needs UinQuery, Login, AppCodeSend
// and LoginFa can take longer in all.
constexpr int32_t kTimeoutMs = 10000;

// Wall-clock milliseconds rather than a steady clock, because the value goes into tickets and is
// compared with the server's Date header.
int64_t localMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Ids come from the generator that also makes the client key; they are only passed on and logged,
// never parsed here.
std::string newId()
{
    return ZRAuthCrypto::randomRndKey(16);
}

// The parts are joined as they stand, and the callers pass bare names such as "Login", so every
// slash has to come from the configuration.
std::string ucUrl(const char *method)
{
    const ZRServerConfig &config = ZRServerConfig::instance();
    return config.ucBaseUrl() + config.ucPath() + method;
}

int accountType(const std::string &account)
{
    if (account.find('@') != std::string::npos)
        return 2;
    // An empty text has no non-digit either, so without the first test it would count as a number
    // and give 20.
    if (!account.empty() && account.find_first_not_of("0123456789") == std::string::npos)
        return 20;
    return 1;
}

// For outcomes decided on this side: detail keeps its default, whereas makeLoginResponse fills it
// from a server error.
ZRLoginResponse plain(EnLoginResult result, const std::string &message = {})
{
    ZRLoginResponse response;
    response.result = result;
    response.message = message;
    return response;
}

// Leaves the headers to the caller, since they differ: Logout sets only its content type, the
// other requests add the base headers too.
ZRHttpRequest postRequest(const char *method, const std::string &body)
{
    ZRHttpRequest request;
    request.method = "POST";
    request.url = ucUrl(method);
    request.body = body;
    request.timeoutMs = kTimeoutMs;
    return request;
}

// Assignment replaces a header of the same name, so callers run this first and set Content-Type
// and X-request-id afterwards, where their values win.
void addBaseHeaders(ZRHttpRequest &request)
{
    for (auto &[name, value] : ZRAuthPlugin::baseHeaders())
        request.headers[name] = value;
}

// A ticket step (Login, LoginCode, LoginFa): plain JSON-RPC whose method is
// the path, with the base headers and the call id as "X-request-id".
ZRHttpRequest ticketStepRequest(const char *method, const std::string &id, const QJsonObject &params)
{
    // For "Login" the envelope names "/uc/v1/Login". The URL takes its path from the configuration
    // instead, so a change there does not reach this text.
    const std::string path = std::string("/uc/v1/") + method;
    ZRHttpRequest request = postRequest(method, buildRpcEnvelope(path, id, compactJson(params)));
    addBaseHeaders(request);
    request.headers["Content-Type"] = "application/json";
    request.headers["X-request-id"] = id;
    return request;
}

// Serves the log lines: an absent header reads as empty text, so a request without one of them can
// still be logged.
std::string header(const ZRHttpRequest &request, const char *name)
{
    const auto it = request.headers.find(name);
    return it == request.headers.end() ? std::string() : it->second;
}

// The Date header's skew, for diagnosis only: nothing is stored from it.
void logTimeBase(const ZRHttpResponse &reply)
{
    const std::string date = findHeaderNoCase(reply.headers, "Date");
    if (date.empty())
        return;
    const int64_t local = localMs();
    const QDateTime parsed = parseHttpDate(date);
    // A positive skew means the local clock is ahead: local 5000 against a server date of 3000
    // logs 2000. The header carries whole seconds, so a difference below 1000 says little.
    if (parsed.isValid())
        ZRLOG_INFO(BaseBiz, "[login] time base: local_ms={}, server_date={}, skew_ms={}", local, date,
                   local - parsed.toMSecsSinceEpoch());
    else
        ZRLOG_INFO(BaseBiz, "[login] time base: local_ms={}, server_date={} (unparsed)", local, date);
}

// Gathers what the three login replies have in common. It does not judge the result: an empty
// session passes through, so each caller has to check for one before storing. The rndkey is chosen
// by the caller, because its fallback depends on the step.
ZRLoginResultData sessionFrom(const QJsonObject &result, int64_t fallbackUin, const std::string &rndkey,
                              const std::string &fallbackSalt)
{
    ZRLoginResultData data;
    const int64_t uin = jsonInt64(result, "uin", 0);
    // A uin counts as present from 1 upwards; a missing, zero or negative one gives way to the
    // value the flow already holds. With a fallback of 10001, a reply with uin 0 yields 10001.
    data.uin = uin >= 1 ? uin : fallbackUin;
    data.session = jsonString(result, "session");
    data.session3 = zrNormalizeSession3(jsonString(result, "session3"));
    data.rndkey = rndkey;
    data.expire = jsonInt64(result, "expire", 0);
    const std::string salt = jsonString(result, "salt");
    // Only the password login passes a fallback, the salt its ticket was made with; the other two
    // pass an empty one and keep just what the reply holds.
    data.salt = salt.empty() ? fallbackSalt : salt;
    data.phone = jsonString(result, "phone");
    data.area_code = jsonString(result, "areaCode");
    data.is_auto_login = false;
    return data;
}

// A login's session is current from here on; the log says whether it was
// also stored for the next start.
void storeLoginSession(const char *step, const ZRLoginResultData &data)
{
    if (ZRSessionManager::instance().saveSession(data))
        ZRLOG_INFO(BaseBiz, "[login] {}: session saved, uin={}, expire={}, session_len={}, session3_len={}", step,
                   maskUin(data.uin), data.expire, data.session.size(), data.session3.size());
    else
        ZRLOG_WARN(BaseBiz, "[login] {}: session NOT saved, logged in for this run only (uin={})", step,
                   maskUin(data.uin));
}

// Text that is empty, contains letters or does not fit 64 bits gives 0, which is below the lowest
// uin the steps accept: "10001" gives 10001, "10a" gives 0.
int64_t decimal(const std::string &text)
{
    bool ok = false;
    const qulonglong value = QString::fromStdString(text).toULongLong(&ok, 10);
    return ok ? int64_t(value) : 0;
}

} // namespace

// Built on first use and alive until the program's static objects are destroyed, which the network
// and worker closures that capture this rely on.
ZRLoginManager &ZRLoginManager::instance()
{
    static ZRLoginManager manager;
    return manager;
}

// Keeps the server's whole error in detail and repeats its message at the top level, the place
// where plain puts its own texts, so a caller can show either kind the same way.
ZRLoginResponse makeLoginResponse(EnLoginResult result, const ZRAuthError &error)
{
    ZRLoginResponse response;
    response.result = result;
    response.message = error.message;
    response.detail = error;
    return response;
}

// ---- shared ---------------------------------------------------------------

void ZRLoginManager::clearPendingChallenge()
{
    // submit2FA reads kind 0 as nothing pending, so this reset depends on a default-built
    // challenge having that kind.
    m_pending = ZRPendingTwoFactor{};
}

// Touches only the manager's own copy. The text in a flow's Secret is separate and stays usable
// for a second factor that is still to be answered.
void ZRLoginManager::endPasswordFlow()
{
    wipe(m_password);
}

// The common end of a login step. The wipe comes before the callback, and also happens when the
// callback is empty. The callback may run inside the call that started the login, as with an empty
// account, or later from a network reply, so callers must be ready for both.
void ZRLoginManager::finish(const ZRLoginCallback &callback, const ZRLoginResponse &response)
{
    endPasswordFlow();
    if (callback)
        callback(response);
}

// Returns the environment's public key as DER bytes, empty when there is no usable one. The
// reference is to the cache itself: a later call after an environment switch changes what it
// shows.
const std::vector<uint8_t> &ZRLoginManager::serverPubKey()
{
    const ZRServerConfig &config = ZRServerConfig::instance();
    // The flag means that loading was tried, not that it worked. A failure is kept as an empty key
    // and not tried again until the environment changes, so the error is logged once and not at
    // every login.
    if (m_pubKeyLoaded && m_pubKeyEnv == int(config.env()))
        return m_pubKey;
    m_pubKeyLoaded = true;
    m_pubKeyEnv = int(config.env());
    m_pubKey.clear();
    const std::string b64 = config.serverPubKeyB64();
    if (b64.empty()) {
        ZRLOG_WARN(BaseBiz, "[login] serverPubKey: empty key for env {}, temp encrypt will fail", config.envKey());
        return m_pubKey;
    }
    m_pubKey = decodeBase64(b64);
    if (m_pubKey.empty()) {
        ZRLOG_ERROR(BaseBiz, "[login] serverPubKey: base64 decode failed");
        return m_pubKey;
    }
    // d2i_PUBKEY moves the pointer it is given past the bytes it read, so it gets a separate
    // variable. The parse is only a check that the bytes are a public key in DER form.
    const unsigned char *p = m_pubKey.data();
    EVP_PKEY *key = d2i_PUBKEY(nullptr, &p, long(m_pubKey.size()));
    if (!key) {
        ZRLOG_ERROR(BaseBiz, "[login] serverPubKey: invalid DER/SPKI, d2i_PUBKEY failed");
        // Bytes that failed the check must not stay in the cache, or the next call would return
        // them from the early exit above as a loaded key.
        m_pubKey.clear();
        return m_pubKey;
    }
    // The parsed object belongs to this method and is not needed further: the encryption and the
    // comparison in openFirstStepReply both work on the DER bytes.
    EVP_PKEY_free(key);
    ZRLOG_INFO(BaseBiz, "[login] serverPubKey: loaded, der_len={}", m_pubKey.size());
    return m_pubKey;
}

// The blocking variant, used for AppCodeSend; stepUinQuery does the same work on the crypto
// worker. On success the private key that opens the reply is left in m_tempKey, and the caller has
// to copy it before another envelope is made.
std::string ZRLoginManager::wrapEncryptedParams(const std::string &envelope)
{
    ZRLOG_DEBUG(BaseBiz, "[login] wrapEncryptedParams: params_len={}", envelope.size());
    return keepEnvelope(ZRAuthCrypto::temporaryEncrypt(envelope, serverPubKey()));
}

// Turns an encryption result into the params text of the outer request and keeps its private key.
// Empty text means failure, and both callers test for it before sending.
std::string ZRLoginManager::keepEnvelope(ZRTempEncryptResult result)
{
    if (result.cdata.empty()) {
        ZRLOG_ERROR(BaseBiz, "[login] wrapEncryptedParams: temporaryEncrypt failed");
        return {};
    }
    // Stored only after the check above, so a failed encryption leaves the previous key untouched.
    m_tempKey = std::move(result.clientPrivateKey);
    // The texts are inserted without JSON escaping, which requires that they hold no quotes or
    // backslashes. kver goes in as a bare number, so 2 becomes "kver":2.
    const std::string wrapped = "{\"cdata\":\"" + result.cdata + "\",\"clientNonce\":\"" + result.clientNonce
                                + "\",\"clientPublicKey\":\"" + result.clientPublicKey
                                + "\",\"kver\":" + std::to_string(result.kver) + "}";
    ZRLOG_DEBUG(BaseBiz, "[login] wrapEncryptedParams: done, enc_params_len={}", wrapped.size());
    return wrapped;
}

// Gives the readable JSON text of a reply to an encrypted request, or nothing when the reply is
// refused. root is the parsed body; an unsealed error is handed back as the body itself, so
// callers parse one text in both cases. tempKey has to be the private key made for this very
// request.
std::optional<std::string> ZRLoginManager::openFirstStepReply(const QJsonObject &root, const std::string &body,
                                                              const std::vector<uint8_t> &tempKey)
{
    const std::string cdata = readResultCdata(root);
    if (cdata.empty()) {
        // Only an error may come unsealed; an answer that skips the seal would
        // also skip the server-key check below.
        const ZRAuthError error = parseAuthError(root);
        if (error.message.empty() && error.code == 0) {
            ZRLOG_ERROR(BaseBiz, "[login] first step: successful reply without cdata, refused");
            return std::nullopt;
        }
        return body;
    }
    ZRLOG_DEBUG(BaseBiz, "[login] first step: found cdata, len={}", cdata.size());
    // The reply names the key it was sealed with; only the environment's own
    // server key is trusted, or anyone in the middle could answer for the server.
    const std::vector<uint8_t> serverKey =
        decodeBase64(jsonString(root.value(QLatin1String("result")).toObject(), "serverPublicKey"));
    // The comparison uses the environment in force now, not the one at sending, so a reply that
    // arrives after a switch to an environment with a different key is refused too.
    if (serverKey != serverPubKey()) {
        ZRLOG_ERROR(BaseBiz, "[login] first step: reply sealed under an unknown server key, refused");
        return std::nullopt;
    }
    std::string plainText = ZRAuthCrypto::temporaryDecrypt(cdata, serverKey, tempKey);
    // Empty text counts as a failed decryption, so callers see a refusal instead of an answer
    // without fields.
    if (plainText.empty())
        return std::nullopt;
    return plainText;
}

// ---- password login ---------------------------------------------------------

void ZRLoginManager::doLogin(const std::string &account, const std::string &password, ZRLoginCallback callback,
                             const std::string &captcha)
{
    ZRLOG_INFO(BaseBiz, "[login] doLogin: account_type={}, pass_len={}, captcha_len={}", accountType(account),
               password.size(), captcha.size());
    ZRLOG_INFO(BaseBiz, "[login] time base: local_ms={} (before first login request)", localMs());
    // Tested before any flow state changes: a rejected call leaves a pending second factor and
    // m_flow as they were, and only m_password is wiped, by finish.
    if (account.empty()) {
        ZRLOG_WARN(BaseBiz, "[login] doLogin: empty account");
        finish(callback, plain(InvalidInput, "Account is empty"));
        return;
    }
    m_account = account;
    // The old challenge belongs to the earlier login; if it stayed, submit2FA could answer it
    // while this login is under way.
    clearPendingChallenge();
    // Has to come before stepUinQuery, which captures the number. If an earlier login is still
    // encrypting with 4, the count is now 5 and its result is dropped.
    ++m_flow;
    stepUinQuery(account, std::make_shared<Secret>(password), std::move(callback), captcha);
}

void ZRLoginManager::stepUinQuery(const std::string &account, SecretPtr password, ZRLoginCallback callback,
                                  const std::string &captcha)
{
    const int type = accountType(account);
    ZRLOG_INFO(BaseBiz, "[login] stepUinQuery: account_type={}", type);
    QJsonObject params{{QStringLiteral("type"), type}, {QStringLiteral("value"), QString::fromStdString(account)}};
    // Two envelopes are nested here: this inner one gets encrypted, and sendUinQuery puts the
    // outcome into the params of an outer one with an id of its own.
    const std::string envelope = buildRpcEnvelope("UinQuery", newId(), compactJson(params));
    ZRLOG_DEBUG(BaseBiz, "[login] wrapEncryptedParams: params_len={}", envelope.size());
    // The key agreement takes milliseconds: it is made off the main thread.
    m_cryptoWorker.temporaryEncrypt(envelope, serverPubKey(),
                                    [this, flow = m_flow, password = std::move(password),
                                     callback = std::move(callback), captcha](ZRTempEncryptResult result) {
                                        // flow is the number captured at the start, while m_flow
                                        // is read now. A login started at 7 finds 8 here if
                                        // another password login or a logout came in between, and
                                        // it stops before anything is sent.
                                        if (flow != m_flow) {
                                            // Its caller still hears the flow end, or it would wait for it
                                            // forever; what the manager holds now is the newer flow's.
                                            ZRLOG_INFO(BaseBiz, "[login] stepUinQuery: superseded before sending, dropped");
                                            // Calls back directly because finish would also wipe
                                            // m_password, which can already belong to the newer
                                            // flow.
                                            if (callback)
                                                callback(plain(Failed, "Superseded"));
                                            return;
                                        }
                                        // keepEnvelope runs here and not in the worker, so
                                        // m_tempKey is replaced only after the flow check. A
                                        // failed encryption goes on as empty text, which
                                        // sendUinQuery reports.
                                        sendUinQuery(keepEnvelope(std::move(result)), password, callback, captcha);
                                    });
}

void ZRLoginManager::sendUinQuery(const std::string &wrapped, SecretPtr password, ZRLoginCallback callback,
                                  const std::string &captcha)
{
    // The one place where a failed encryption of this step ends; without it an envelope with empty
    // params would be sent.
    if (wrapped.empty()) {
        ZRLOG_ERROR(BaseBiz, "[login] stepUinQuery: wrapEncryptedParams failed");
        finish(callback, plain(Failed, "Encryption failed"));
        return;
    }
    const std::string rpcId = newId();
    ZRHttpRequest request = postRequest("UinQuery", buildRpcEnvelope("UinQuery", rpcId, wrapped));
    addBaseHeaders(request);
    request.headers["Content-Type"] = "application/json; charset=UTF-8";
    ZRLOG_DEBUG(BaseBiz, "[login] stepUinQuery: sending POST, url={}, body_len={}, rpc_id={}", request.url,
                request.body.size(), rpcId);
    // The closure gets its own copy of the private key, because the next envelope overwrites
    // m_tempKey and a logout clears it while this reply is still on its way.
    ZRNetwork::request(request, [this, password, callback = std::move(callback), tempKey = m_tempKey,
                                 captcha](ZRHttpResponse reply) {
        onUinQueryResponse(reply, password, callback, tempKey, captcha);
    });
}

void ZRLoginManager::onUinQueryResponse(const ZRHttpResponse &reply, SecretPtr password,
                                        const ZRLoginCallback &callback, const std::vector<uint8_t> &tempKey,
                                        const std::string &captcha)
{
    if (!reply.ok) {
        ZRLOG_ERROR(BaseBiz, "[login] stepUinQuery: network error, status={}, err={}", reply.status, reply.error);
        finish(callback, plain(NetworkError, reply.error));
        return;
    }
    ZRLOG_DEBUG(BaseBiz, "[login] stepUinQuery: response, status={}, body_len={}", reply.status, reply.body.size());
    logTimeBase(reply);
    const QJsonObject root = ZRBaseBizCommon::parseJson(reply.body);
    // Uses the key captured when the request was sent; m_tempKey may have been replaced by a later
    // request.
    const std::optional<std::string> plainText = openFirstStepReply(root, reply.body, tempKey);
    if (!plainText) {
        ZRLOG_ERROR(BaseBiz, "[login] stepUinQuery: decrypt cdata failed");
        finish(callback, plain(Failed, "Response decryption failed"));
        return;
    }
    // The answer carries the salt: only its length is logged.
    ZRLOG_INFO(BaseBiz, "[login] stepUinQuery: decrypted, plain_len={}", plainText->size());
    const ZRAuthError error = parseAuthError(root);
    if (!error.message.empty()) {
        ZRLOG_WARN(BaseBiz, "[login] stepUinQuery: server error: code={}, message={}", error.code, error.message);
        finish(callback, makeLoginResponse(Failed, error));
        return;
    }
    // Unreadable text or a missing result gives an empty object, so uin falls back to 0 and the
    // reply ends below as an unknown account.
    const QJsonObject answer = ZRBaseBizCommon::parseJson(*plainText).value(QLatin1String("result")).toObject();
    const int64_t uin = jsonInt64(answer, "uin", 0);
    const std::string salt = jsonString(answer, "salt");
    const int64_t pwdStatus = jsonInt64(answer, "pwdStatus", 0);
    const int64_t clientStatus = jsonInt64(answer, "clientStatus", 0);
    ZRLOG_INFO(BaseBiz, "[login] stepUinQuery: parsed uin={}, salt_len={}, pwdStatus={}, clientStatus={}",
               maskUin(uin), salt.size(), pwdStatus, clientStatus);
    if (uin < 1) {
        ZRLOG_WARN(BaseBiz, "[login] stepUinQuery: no uin in response");
        finish(callback, plain(InvalidInput, "Account not found"));
        return;
    }
    // Both values have to match here: 20 with a clientStatus of 0 goes on to the Login request,
    // whose reply is then checked for pwdStatus 20 alone.
    if (pwdStatus == 20 && clientStatus == 31) {
        ZRLOG_INFO(BaseBiz, "[login] stepUinQuery: need set password");
        finish(callback, plain(NeedSetPassword, "Need to set password"));
        return;
    }
    m_clientKey = ZRAuthCrypto::randomRndKey(16);
    if (m_clientKey.empty()) {
        ZRLOG_ERROR(BaseBiz, "[login] stepUinQuery: randomRndKey failed");
        finish(callback, plain(Failed, "Key generation failed"));
        return;
    }
    // From here on the uin found by the server stands for the account: the ticket and the request
    // id are made from it, not from what the user typed.
    stepLogin(std::to_string(uin), salt, std::move(password), callback, m_clientKey, captcha);
}

// Proves the password with a ticket made from it, the uin, the salt and the time, so the request
// carries the ticket in the password's place. The reply closure keeps the password, because the
// server may ask for it again as a second factor, which is then answered without the user.
void ZRLoginManager::stepLogin(const std::string &uin, const std::string &salt, SecretPtr password,
                               ZRLoginCallback callback, const std::string &clientKey, const std::string &captcha)
{
    ZRLOG_INFO(BaseBiz, "[login] stepLogin: uin={}, salt_len={}, pass_len={}, captcha_len={}", maskUin(decimal(uin)),
               salt.size(), password->text.size(), captcha.size());
    // The plain local clock: the skew that logTimeBase reports is not applied.
    const std::string ts = std::to_string(localMs());
    // The second value is a key made together with the ticket. It serves as the session's rndkey
    // when the reply brings none, and goes into the challenge when a second factor follows.
    auto [ticket, clientRndkey] = ZRAuthCrypto::generateTicket(uin, password->text, salt, ts);
    if (ticket.empty()) {
        ZRLOG_ERROR(BaseBiz, "[login] stepLogin: generateTicket failed");
        finish(callback, plain(Failed, "Ticket generation failed"));
        return;
    }
    ZRLOG_DEBUG(BaseBiz, "[login] stepLogin: ticket generated, ticket_len={}", ticket.size());
    ZRLOG_INFO(BaseBiz, "[login] stepLogin: loginParams uin={}, salt_len={}, ticket_len={}", maskTail(uin),
               salt.size(), ticket.size());
    const std::string id = newId();
    // The captcha field is sent even when it is empty, unlike in stepLoginFa, which leaves it out.
    const QJsonObject params{{QStringLiteral("captcha"), QString::fromStdString(captcha)},
                             {QStringLiteral("id"), QString::fromStdString(uin)},
                             {QStringLiteral("salt"), QString::fromStdString(salt)},
                             {QStringLiteral("ticket"), QString::fromStdString(ticket)}};
    ZRHttpRequest request = ticketStepRequest("Login", id, params);
    // Has to come after the request is built: the body already contains the ticket, so wiping this
    // copy does not change what is sent.
    wipe(ticket);

    ZRLOG_INFO(BaseBiz, "[login] ====== Login Request (for backend debug) ======");
    ZRLOG_INFO(BaseBiz, "[login] URL: {}", request.url);
    ZRLOG_INFO(BaseBiz, "[login] Body: body_len={}, captcha_len={}", request.body.size(), captcha.size());
    ZRLOG_DEBUG(BaseBiz, "[login] Body: {}", buildRpcEnvelope("/uc/v1/Login", id, zrRedactCaptcha(params)));
    ZRLOG_INFO(BaseBiz,
               "[login] Headers: X-request-id={}, X-device-id={}, X-device-info={}, X-lang={}, X-net={}, "
               "X-product={}, X-source={}, X-timestamp={}",
               header(request, "X-request-id"), zr::maskSecret(header(request, "X-device-id")),
               header(request, "X-device-info"),
               header(request, "X-lang"), header(request, "X-net"), header(request, "X-product"),
               header(request, "X-source"), header(request, "X-timestamp"));
    ZRLOG_INFO(BaseBiz, "[login] ====== End Login Request ======");

    m_password = password->text;
    ZRNetwork::request(request, [this, uin, salt, clientRndkey = std::move(clientRndkey), password,
                                 callback = std::move(callback), captcha](ZRHttpResponse reply) {
        onLoginResponse(reply, uin, salt, clientRndkey, password, callback, captcha);
    });
}

// The front half shared by the Login, LoginCode and LoginFa replies. Nothing returned means that
// the callback has already run, so the caller must return without finishing again. A reply with
// neither error nor result gives an empty object instead, which is why each caller still checks
// for a session.
std::optional<QJsonObject> ZRLoginManager::loginReplyResult(const char *step, const ZRHttpResponse &reply,
                                                            const ZRLoginCallback &callback)
{
    if (!reply.ok) {
        ZRLOG_ERROR(BaseBiz, "[login] {}: network error, status={}, err={}", step, reply.status, reply.error);
        finish(callback, plain(NetworkError, reply.error));
        return std::nullopt;
    }
    ZRLOG_INFO(BaseBiz, "[login] {}: response, status={}, body_len={}", step, reply.status, reply.body.size());
    const QJsonObject root = ZRBaseBizCommon::parseJson(reply.body);
    const ZRAuthError error = parseAuthError(root);
    if (!error.message.empty()) {
        ZRLOG_WARN(BaseBiz, "[login] {}: server error: code={}, message={}", step, error.code, error.message);
        // The step is not repeated from here: the caller of the login gets NeedCaptcha and has to
        // start again with the captcha argument filled in.
        if (zrIsCaptchaRequired(root, error.message)) {
            logNeedCaptcha(step, error.code == 0);
            finish(callback, makeLoginResponse(NeedCaptcha, error));
        } else {
            finish(callback, makeLoginResponse(Failed, error));
        }
        return std::nullopt;
    }
    return root.value(QLatin1String("result")).toObject();
}

// Sorts the reply in a fixed order: password not set, second factor, missing session, success. The
// order matters, since a reply with a faId is taken as a challenge even if it also holds a
// session.
void ZRLoginManager::onLoginResponse(const ZRHttpResponse &reply, const std::string &uin, const std::string &salt,
                                     const std::string &clientRndkey, SecretPtr password,
                                     const ZRLoginCallback &callback, const std::string &captcha)
{
    const std::optional<QJsonObject> replyResult = loginReplyResult("stepLogin", reply, callback);
    if (!replyResult)
        return;
    const QJsonObject &result = *replyResult;
    std::string rndkey = jsonString(result, "rndkey");
    // A key sent by the server takes precedence; otherwise the one made with the ticket stays in
    // force.
    if (rndkey.empty()) {
        ZRLOG_DEBUG(BaseBiz, "[login] stepLogin: using client-generated rndkey");
        rndkey = clientRndkey;
    }
    const std::string session = jsonString(result, "session");
    const int64_t pwdStatus = jsonInt64(result, "pwdStatus", 0);
    const int64_t expire = jsonInt64(result, "expire", 0);
    const std::string faId = jsonString(result, "faId");
    ZRLOG_INFO(BaseBiz, "[login] stepLogin: parsed uin={}, session_null={}, pwdStatus={}, expire={}, faId={}",
               maskUin(jsonInt64(result, "uin", 0)), session.empty(), pwdStatus, expire, maskTail(faId));
    // Here pwdStatus alone decides, while onLoginCodeResponse only logs the same value and goes
    // on.
    if (pwdStatus == 20) {
        ZRLOG_INFO(BaseBiz, "[login] stepLogin: password not set, need to set password first");
        finish(callback, plain(NeedSetPassword, "Need to set password"));
        return;
    }
    if (!faId.empty()) {
        const int64_t scene = jsonInt64(result, "scene", 0);
        // 11 and 16 lead to an SMS code, 12 and 17 to the password. Anything else, including a
        // missing scene that reads as 0, ends as Unsupported2FA.
        if (scene == 11 || scene == 16) {
            ZRLOG_INFO(BaseBiz, "[login] stepLogin: need 2FA(sms), scene={}", scene);
            // The password has done its part; the SMS code takes over.
            endPasswordFlow();
            const std::string phone = jsonString(result, "phone");
            const std::string areaCode = jsonString(result, "areaCode");
            // The ticket id and the uin differ for an SMS code: area code "86" and phone "555"
            // give a ticket over "86555", while the request's id remains the uin. The captcha is
            // passed on to the request that sends the code.
            beginSmsTwoFactor(uin, areaCode + phone, phone, areaCode, faId, clientRndkey, callback, captcha);
        } else if (scene == 12 || scene == 17) {
            ZRLOG_INFO(BaseBiz, "[login] stepLogin: need 2FA(password), scene={}, auto-submitting", scene);
            ZRPendingTwoFactor pending;
            // Kind 1 asks for the password and kind 2 for an SMS code.
            pending.kind = 1;
            pending.paramsUin = uin;
            // For a password the ticket is made over the uin, so both ids are the same here.
            pending.ticketId = uin;
            pending.salt = salt;
            pending.faId = faId;
            pending.rndkey = clientRndkey;
            // Handing over the password makes beginTwoFactor answer at once, so the caller's
            // callback runs only after the LoginFa step has ended.
            beginTwoFactor(pending, password, callback);
        } else {
            ZRLOG_ERROR(BaseBiz, "[login] stepLogin: unsupported 2FA scene={}, faId_len={}", scene, faId.size());
            finish(callback, plain(Unsupported2FA));
        }
        return;
    }
    // Neither a challenge nor a session is left to work with, so the login cannot count as
    // successful although the server reported no error.
    if (session.empty()) {
        ZRLOG_ERROR(BaseBiz, "[login] stepLogin: no session in response (pwdStatus={})", pwdStatus);
        finish(callback, plain(Failed, "No session in login response"));
        return;
    }
    const ZRLoginResultData data = sessionFrom(result, decimal(uin), rndkey, salt);
    storeLoginSession("stepLogin", data);
    // A login in one step has a single key; an alternate left by an earlier second-factor login
    // does not belong to this session.
    ZRSessionManager::instance().clearAlternateRndkey();
    // Session and hooks are both in place before finish, so a request made from inside the
    // callback already finds them.
    ZRAuthPlugin::installHooks();
    ZRLOG_DEBUG(BaseBiz, "[login] stepLogin: hooks installed");
    finish(callback, plain(Success));
}

// ---- logout -------------------------------------------------------------------

void ZRLoginManager::clearLocalSession(const char *step)
{
    // Undoes the last two steps of a login, the stored session and the hooks. The step name is
    // used only for the log.
    ZRSessionManager::instance().clearSession();
    ZRAuthPlugin::removeHooks();
    ZRLOG_INFO(BaseBiz, "[login] {}: local session cleared, hooks removed", step);
}

// Reports Success whatever becomes of the request, since logging out must also work offline. The
// session stays current until the request has ended; the account, the keys and the running
// password flow are dropped at once.
void ZRLoginManager::doLogout(ZRLoginCallback callback)
{
    // This is a reference to the live session, which a later login changes. The closure therefore
    // copies the session text, or it would compare the new session with itself.
    const ZRLoginResultData &current = ZRSessionManager::instance().currentSession();
    ZRLOG_DEBUG(BaseBiz, "[login] doLogout: uin={}", maskUin(current.uin));
    ZRHttpRequest request = postRequest("Logout", buildRpcEnvelope("Logout", newId(), "{}"));
    request.headers["Content-Type"] = "application/json; charset=UTF-8";
    ZRLOG_DEBUG(BaseBiz, "[login] doLogout: sending POST, url={}", request.url);
    // The reply clears only the session this logout was sent for: a login that
    // completed meanwhile keeps its own.
    ZRNetwork::request(request, [this, sentFor = current.session, callback = std::move(callback)](ZRHttpResponse reply) {
        if (reply.ok)
            ZRLOG_DEBUG(BaseBiz, "[login] doLogout: server acknowledged");
        else
            ZRLOG_WARN(BaseBiz, "[login] doLogout: network error, status={}, err={}", reply.status, reply.error);
        const std::string &now = ZRSessionManager::instance().currentSession().session;
        // Sent for session A: if A is still current it is cleared, if B is current it stays. An
        // empty current session also takes the clearing path, so the hooks are removed in that
        // case too.
        if (!now.empty() && now != sentFor)
            ZRLOG_INFO(BaseBiz, "[login] doLogout: a newer session is current, left in place");
        else
            clearLocalSession("doLogout");
        if (callback)
            callback(plain(Success));
    });
    m_account.clear();
    m_clientKey.clear();
    m_tempKey.clear();
    // A login whose first request is still being encrypted finds a different number afterwards and
    // reports that it was superseded.
    ++m_flow;
    endPasswordFlow();
}

// Needs no network and completes before it returns, with the callback run inside the call. Unlike
// doLogout it clears the session without comparing it and also drops a pending second factor.
void ZRLoginManager::doLogoutLocal(ZRLoginCallback callback)
{
    ZRLOG_INFO(BaseBiz, "[login] doLogoutLocal: uin={}（不请求服务端）",
               maskUin(ZRSessionManager::instance().currentSession().uin));
    clearLocalSession("doLogoutLocal");
    m_account.clear();
    m_clientKey.clear();
    m_tempKey.clear();
    // Stops a password login that is still encrypting, which would otherwise go on to send its
    // request after the logout.
    ++m_flow;
    clearPendingChallenge();
    finish(callback, plain(Success));
}

// ---- SMS code -------------------------------------------------------------------

void ZRLoginManager::sendSmsCode(const std::string &phone, const std::string &areaCode, ZRSmsCodeCallback callback,
                                 const std::string &captcha)
{
    ZRLOG_INFO(BaseBiz, "[login] sendSmsCode: phone={}, areaCode={}, captcha_len={}", maskTail(phone), areaCode,
               captcha.size());
    // Code sending reports through its own callback and not through finish, so a refusal here
    // leaves the m_password of a running login alone.
    if (phone.empty()) {
        ZRLOG_WARN(BaseBiz, "[login] sendSmsCode: empty phone, request not sent");
        if (callback)
            callback(InvalidInput, "Phone number is empty", ZRAuthError{});
        return;
    }
    stepSendSmsCode(phone, areaCode, std::move(callback), captcha);
}

// Shared by sendSmsCode and the SMS second factor. On success the callback's text is the salt, and
// the ticket for the code has to be made with it; without that salt the code is of no use to the
// login steps.
void ZRLoginManager::stepSendSmsCode(const std::string &phone, const std::string &areaCode,
                                     ZRSmsCodeCallback callback, const std::string &captcha)
{
    ZRLOG_INFO(BaseBiz, "[login] stepSendSmsCode: phone={}, areaCode={}, captcha_len={}", maskTail(phone), areaCode,
               captcha.size());
    // The value joins area code and phone without a separator, the same text that the SMS second
    // factor uses as its ticket id. The area code is also sent on its own.
    const QJsonObject params{{QStringLiteral("scene"), 10},
                             {QStringLiteral("type"), 1},
                             {QStringLiteral("value"), QString::fromStdString(areaCode + phone)},
                             {QStringLiteral("areaCode"), QString::fromStdString(areaCode)},
                             {QStringLiteral("captcha"), QString::fromStdString(captcha)}};
    const std::string innerId = newId();
    // Encrypts on the calling thread, so m_tempKey holds this request's key for certain when the
    // closure below copies it.
    const std::string wrapped = wrapEncryptedParams(buildRpcEnvelope("AppCodeSend", innerId, compactJson(params)));
    if (wrapped.empty()) {
        ZRLOG_ERROR(BaseBiz, "[login] stepSendSmsCode: wrapEncryptedParams failed");
        if (callback)
            callback(Failed, "Encryption failed", ZRAuthError{});
        return;
    }
    // The outer envelope gets a fresh id; innerId belongs to the encrypted one and is kept in a
    // variable for the debug line.
    ZRHttpRequest request = postRequest("AppCodeSend", buildRpcEnvelope("AppCodeSend", newId(), wrapped));
    addBaseHeaders(request);
    request.headers["Content-Type"] = "application/json; charset=UTF-8";
    ZRLOG_DEBUG(BaseBiz, "[login] stepSendSmsCode: innerRpc=[{}]",
                buildRpcEnvelope("AppCodeSend", innerId, zrRedactCaptcha(params)));
    ZRLOG_INFO(BaseBiz, "[login] stepSendSmsCode: sending POST, url={}", request.url);
    // As in sendUinQuery, the private key travels with the closure, because a second code request
    // may replace m_tempKey before this reply arrives.
    ZRNetwork::request(request, [this, callback = std::move(callback), tempKey = m_tempKey](ZRHttpResponse reply) {
        onAppCodeSendResponse(reply, callback, tempKey);
    });
}

// Opens the reply and turns it into one call of the callback on each path. It changes no login
// state itself; when the code was sent for a second factor, the callback from beginSmsTwoFactor
// carries the login on.
void ZRLoginManager::onAppCodeSendResponse(const ZRHttpResponse &reply, const ZRSmsCodeCallback &callback,
                                           const std::vector<uint8_t> &tempKey)
{
    // Guards against an empty callback in one place. The text is the salt with Success and an
    // error message with the other results.
    const auto answer = [&callback](EnLoginResult result, const std::string &text, const ZRAuthError &error) {
        if (callback)
            callback(result, text, error);
    };
    if (!reply.ok) {
        ZRLOG_ERROR(BaseBiz, "[login] stepSendSmsCode: network error, status={}", reply.status);
        answer(NetworkError, reply.error, ZRAuthError{});
        return;
    }
    ZRLOG_INFO(BaseBiz, "[login] stepSendSmsCode: raw response, len={}", reply.body.size());
    const QJsonObject root = ZRBaseBizCommon::parseJson(reply.body);
    const std::optional<std::string> plainText = openFirstStepReply(root, reply.body, tempKey);
    const QJsonObject plainRoot = plainText ? ZRBaseBizCommon::parseJson(*plainText) : QJsonObject();
    // A reply that does not open or read is a failure, not a success without a salt.
    if (!plainText || plainRoot.isEmpty()) {
        ZRLOG_ERROR(BaseBiz, "[login] stepSendSmsCode: decrypt cdata failed");
        answer(Failed, "Response decryption failed", ZRAuthError{});
        return;
    }
    ZRLOG_INFO(BaseBiz, "[login] stepSendSmsCode: decrypted, plain_len={}", plainText->size());
    // Read from the opened text, which serves both kinds of reply: a sealed error has been
    // decrypted by now, and an unsealed one was handed back as the body.
    const ZRAuthError error = parseAuthError(plainRoot);
    if (!error.message.empty()) {
        ZRLOG_WARN(BaseBiz, "[login] stepSendSmsCode: server error: code={}, message={}, plain_len={}", error.code,
                   error.message, plainText->size());
        if (zrIsCaptchaRequired(plainRoot, error.message)) {
            logNeedCaptcha("stepSendSmsCode", error.code == 0);
            answer(NeedCaptcha, error.message, error);
        } else {
            answer(Failed, error.message, error);
        }
        return;
    }
    const std::string salt = jsonString(plainRoot.value(QLatin1String("result")).toObject(), "salt");
    ZRLOG_INFO(BaseBiz, "[login] stepSendSmsCode: success, salt_len={}", salt.size());
    answer(Success, salt, ZRAuthError{});
}

// Logs in with a code that sendSmsCode had sent. phone goes unchanged into both the ticket and the
// request's id, and salt should be the text that callback delivered with Success, not one from a
// password login.
void ZRLoginManager::loginByCode(const std::string &phone, const std::string &code, const std::string &salt,
                                 ZRLoginCallback callback, const std::string &captcha)
{
    ZRLOG_INFO(BaseBiz, "[login] loginByCode: phone={}, code_len={}, salt_len={}, captcha_len={}", maskTail(phone),
               code.size(), salt.size(), captcha.size());
    // All three go into the ticket, so a missing one is reported here as bad input instead of
    // costing a request.
    if (phone.empty() || code.empty() || salt.empty()) {
        ZRLOG_WARN(BaseBiz, "[login] loginByCode: empty phone/code/salt, request not sent");
        finish(callback, plain(InvalidInput, "Phone/code/salt is empty"));
        return;
    }
    // A challenge left by an earlier login must not be answered once this one has begun.
    clearPendingChallenge();
    stepLoginCode(phone, std::make_shared<Secret>(code), salt, std::move(callback), captcha);
}

// Works like stepLogin with the code in place of the password and the phone in place of the uin.
// The reply closure does not keep the code: a second factor needs either a new code or the
// password, so this one is not used again.
void ZRLoginManager::stepLoginCode(const std::string &phone, SecretPtr code, const std::string &salt,
                                   ZRLoginCallback callback, const std::string &captcha)
{
    ZRLOG_INFO(BaseBiz, "[login] stepLoginCode: phone={}, captcha_len={}", maskTail(phone), captcha.size());
    auto [ticket, ticketRndkey] = ZRAuthCrypto::generateTicket(phone, code->text, salt, std::to_string(localMs()));
    if (ticket.empty()) {
        ZRLOG_ERROR(BaseBiz, "[login] stepLoginCode: generateTicket failed");
        finish(callback, plain(Failed, "Ticket generation failed"));
        return;
    }
    const std::string id = newId();
    const QJsonObject params{{QStringLiteral("id"), QString::fromStdString(phone)},
                             {QStringLiteral("salt"), QString::fromStdString(salt)},
                             {QStringLiteral("ticket"), QString::fromStdString(ticket)},
                             {QStringLiteral("captcha"), QString::fromStdString(captcha)}};
    ZRHttpRequest request = ticketStepRequest("LoginCode", id, params);
    wipe(ticket);
    ZRLOG_INFO(BaseBiz, "[login] stepLoginCode: sending POST, url={}, body_len={}, captcha_len={}, X-request-id={}",
               request.url, request.body.size(), captcha.size(), id);
    ZRLOG_DEBUG(BaseBiz, "[login] stepLoginCode: body=[{}]",
                buildRpcEnvelope("/uc/v1/LoginCode", id, zrRedactCaptcha(params)));
    ZRNetwork::request(request, [this, phone, salt, ticketRndkey = std::move(ticketRndkey),
                                 callback = std::move(callback), captcha](ZRHttpResponse reply) {
        onLoginCodeResponse(reply, phone, salt, ticketRndkey, callback, captcha);
    });
}

// Differs from onLoginResponse in that no uin is known beforehand: the request was made for a
// phone number, so the uin has to come from the reply.
void ZRLoginManager::onLoginCodeResponse(const ZRHttpResponse &reply, const std::string &phone,
                                         const std::string &salt, const std::string &ticketRndkey,
                                         const ZRLoginCallback &callback, const std::string &captcha)
{
    const std::optional<QJsonObject> replyResult = loginReplyResult("stepLoginCode", reply, callback);
    if (!replyResult)
        return;
    const QJsonObject &result = *replyResult;
    std::string rndkey = jsonString(result, "rndkey");
    // The same rule as for the password login: the ticket's key is used only when the server sends
    // none.
    if (rndkey.empty())
        rndkey = ticketRndkey;
    const std::string session = jsonString(result, "session");
    const int64_t pwdStatus = jsonInt64(result, "pwdStatus", 0);
    int64_t uin = jsonInt64(result, "uin", 0);
    // Folds negative values into 0, so that the test below needs to look for only one value.
    if (uin < 1)
        uin = 0;
    ZRLOG_INFO(BaseBiz, "[login] stepLoginCode: parsed uin={}, session_null={}, pwdStatus={}", maskUin(uin),
               session.empty(), pwdStatus);
    // Logged only. The user has proved the phone with the code, so an account without a password
    // can still log in.
    if (pwdStatus == 20)
        ZRLOG_INFO(BaseBiz, "[login] stepLoginCode: password not set (normal for SMS login)");
    const std::string faId = jsonString(result, "faId");
    if (!faId.empty()) {
        const int64_t scene = jsonInt64(result, "scene", 0);
        const std::string replyPhone = jsonString(result, "phone");
        const std::string areaCode = jsonString(result, "areaCode");
        // LoginFa needs the uin as its id, and nothing else in this flow can supply it, so the
        // challenge could not be answered.
        if (uin == 0) {
            ZRLOG_ERROR(BaseBiz, "[login] stepLoginCode: 2FA required but uin missing in response");
            finish(callback, plain(Failed, "No uin in login response"));
            return;
        }
        ZRLOG_INFO(BaseBiz, "[login] stepLoginCode: need 2FA, scene={}, faId_len={}, uin={}", scene, faId.size(),
                   maskUin(uin));
        if (scene == 11 || scene == 16) {
            beginSmsTwoFactor(std::to_string(uin), areaCode + replyPhone, replyPhone, areaCode, faId, rndkey,
                              callback, captcha);
        } else if (scene == 12 || scene == 17) {
            ZRPendingTwoFactor pending;
            pending.kind = 1;
            pending.paramsUin = std::to_string(uin);
            pending.ticketId = pending.paramsUin;
            const std::string replySalt = jsonString(result, "salt");
            // The salt in the reply comes first; the one that came with the code stands in when
            // the reply has none.
            pending.salt = replySalt.empty() ? salt : replySalt;
            pending.faId = faId;
            // The key chosen above, the server's if it sent one. After a successful second factor
            // it becomes the alternate key.
            pending.rndkey = rndkey;
            // No password is known in a code login, so none is handed over and the user is asked
            // for it through Need2FAPassword.
            beginTwoFactor(pending, nullptr, callback);
        } else {
            ZRLOG_ERROR(BaseBiz, "[login] stepLoginCode: unsupported 2FA scene={}, faId_len={}", scene, faId.size());
            finish(callback, plain(Unsupported2FA));
        }
        return;
    }
    if (session.empty()) {
        ZRLOG_ERROR(BaseBiz, "[login] stepLoginCode: no session in response");
        finish(callback, plain(Failed, "No session in login response"));
        return;
    }
    // The empty fallback keeps the code's salt out of the session: only a salt from this reply is
    // stored, and it may be empty.
    ZRLoginResultData data = sessionFrom(result, uin, rndkey, std::string());
    data.salt = jsonString(result, "salt");
    storeLoginSession("stepLoginCode", data);
    ZRSessionManager::instance().clearAlternateRndkey();
    ZRAuthPlugin::installHooks();
    ZRLOG_INFO(BaseBiz, "[login] stepLoginCode: hooks installed");
    finish(callback, plain(Success));
}

// ---- second factor ----------------------------------------------------------------

void ZRLoginManager::beginSmsTwoFactor(const std::string &uinText, const std::string &ticketId,
                                       const std::string &phone, const std::string &areaCode,
                                       const std::string &faId, const std::string &rndkey, ZRLoginCallback callback,
                                       const std::string &captcha)
{
    // The challenge is set up only after the code has been sent, because the salt for its ticket
    // arrives with that reply. Until then m_pending is not filled for this factor.
    ZRLOG_INFO(BaseBiz, "[login] beginSmsTwoFactor: sending code first, phone_len={}", phone.size());
    stepSendSmsCode(phone, areaCode,
                    [this, uinText, ticketId, faId, rndkey, callback = std::move(callback)](
                        EnLoginResult result, const std::string &salt, const ZRAuthError &error) {
                        if (result != Success) {
                            ZRLOG_WARN(BaseBiz, "[login] beginSmsTwoFactor: CodeSend failed: result={}, code={}, msg={}",
                                       int(result), error.code, error.message);
                            // Only NeedCaptcha is passed on as it is. Every other result becomes
                            // Failed, so a NetworkError while sending the code reaches the login's
                            // caller as Failed.
                            finish(callback, makeLoginResponse(result == NeedCaptcha ? NeedCaptcha : Failed, error));
                            return;
                        }
                        ZRPendingTwoFactor pending;
                        pending.kind = 2;
                        pending.paramsUin = uinText;
                        pending.ticketId = ticketId;
                        // The salt of the code just sent, not the one of the password: the ticket
                        // is made from the code.
                        pending.salt = salt;
                        pending.faId = faId;
                        pending.rndkey = rndkey;
                        // The user has yet to type the code, so no secret is handed over and the
                        // login's callback gets Need2FASmsCode.
                        beginTwoFactor(pending, nullptr, callback);
                    },
                    captcha);
}

// Makes the challenge current, then either answers it with the secret at hand or ends this call by
// asking for input. In the second case the caller's callback is used up here, and submit2FA takes
// a new one for the outcome.
void ZRLoginManager::beginTwoFactor(const ZRPendingTwoFactor &pending, SecretPtr secret, ZRLoginCallback callback)
{
    // Has to be set before submit2FA, which reads the challenge from the member and not from an
    // argument.
    m_pending = pending;
    if (secret && !secret->text.empty()) {
        submit2FA(secret->text, std::move(callback), std::string());
        // The automatic second factor has used the password.
        endPasswordFlow();
        return;
    }
    ZRLOG_INFO(BaseBiz, "[login] beginTwoFactor: waiting for user input, need={}",
               pending.kind == 2 ? "sms code" : "password");
    // finish wipes the password but leaves m_pending, which has to last until the user has
    // answered.
    finish(callback, plain(pending.kind == 2 ? Need2FASmsCode : Need2FAPassword));
}

// Answers the pending challenge. A failed attempt leaves m_pending in place, so the user can try
// again after a mistyped code or with a captcha; a successful answer, a new login or doLogoutLocal
// clears it.
void ZRLoginManager::submit2FA(const std::string &secret, ZRLoginCallback callback, const std::string &captcha)
{
    // Reached when submit2FA is called before any challenge, or again after one has been answered
    // successfully.
    if (m_pending.kind == 0) {
        ZRLOG_ERROR(BaseBiz, "[login] submit2FA: no pending 2FA");
        finish(callback, plain(Failed, "No pending 2FA"));
        return;
    }
    if (secret.empty()) {
        ZRLOG_WARN(BaseBiz, "[login] submit2FA: empty secret ignored");
        finish(callback, plain(Failed, "Empty 2FA secret"));
        return;
    }
    // The secret is copied into a holder of its own, so it does not depend on the caller's string
    // or on m_password, which beginTwoFactor wipes right after this call.
    stepLoginFa(m_pending, std::make_shared<Secret>(secret), std::move(callback), captcha);
}

void ZRLoginManager::stepLoginFa(const ZRPendingTwoFactor &pending, SecretPtr secret, ZRLoginCallback callback,
                                 const std::string &captcha)
{
    ZRLOG_INFO(BaseBiz, "[login] stepLoginFa: paramsUin={}, ticketId={}, faId_len={}", maskTail(pending.paramsUin),
               maskTail(pending.ticketId), pending.faId.size());
    // The ticket is made over ticketId and not over paramsUin. The two are equal for a password
    // but not for an SMS code, where ticketId is the phone with its area code.
    auto [ticket, ticketRndkey] =
        ZRAuthCrypto::generateTicket(pending.ticketId, secret->text, pending.salt, std::to_string(localMs()));
    // The ticket is all that is needed from the secret. submit2FA kept no pointer to it, so this
    // releases the last holder and wipes the text before the request is sent.
    secret.reset();
    if (ticket.empty()) {
        ZRLOG_ERROR(BaseBiz, "[login] stepLoginFa: generateTicket failed");
        finish(callback, plain(Failed, "Ticket generation failed"));
        return;
    }
    const std::string id = newId();
    QJsonObject params{{QStringLiteral("id"), QString::fromStdString(pending.paramsUin)},
                       {QStringLiteral("salt"), QString::fromStdString(pending.salt)},
                       {QStringLiteral("ticket"), QString::fromStdString(ticket)},
                       {QStringLiteral("faId"), QString::fromStdString(pending.faId)}};
    // The field is added only when there is a captcha, whereas Login and LoginCode send it empty.
    if (!captcha.empty())
        params.insert(QStringLiteral("captcha"), QString::fromStdString(captcha));
    ZRHttpRequest request = ticketStepRequest("LoginFa", id, params);
    wipe(ticket);
    ZRLOG_INFO(BaseBiz, "[login] stepLoginFa: sending POST, url={}, body_len={}, captcha_len={}", request.url,
               request.body.size(), captcha.size());
    ZRLOG_DEBUG(BaseBiz, "[login] stepLoginFa: body=[{}]", buildRpcEnvelope("/uc/v1/LoginFa", id, zrRedactCaptcha(params)));
    // The values are copied because pending refers to m_pending, which a new login may clear
    // before the reply arrives. Two keys go along: the one made with this ticket and the one from
    // the first step.
    ZRNetwork::request(request, [this, paramsUin = pending.paramsUin, ticketRndkey = std::move(ticketRndkey),
                                 firstRndkey = pending.rndkey, callback = std::move(callback)](ZRHttpResponse reply) {
        onLoginFaResponse(reply, paramsUin, ticketRndkey, firstRndkey, callback);
    });
}

// Finishes a login that needed a second factor. Each failure leaves before the challenge is
// cleared, so it can be answered again.
void ZRLoginManager::onLoginFaResponse(const ZRHttpResponse &reply, const std::string &paramsUin,
                                       const std::string &ticketRndkey, const std::string &firstRndkey,
                                       const ZRLoginCallback &callback)
{
    const std::optional<QJsonObject> replyResult = loginReplyResult("stepLoginFa", reply, callback);
    if (!replyResult)
        return;
    const QJsonObject &result = *replyResult;
    std::string rndkey = jsonString(result, "rndkey");
    if (rndkey.empty())
        rndkey = ticketRndkey;
    // The uin the challenge was opened for stands in when the reply has none. The salt comes from
    // the reply alone, since the one in the challenge may belong to an SMS code.
    ZRLoginResultData data = sessionFrom(result, decimal(paramsUin), rndkey, std::string());
    data.salt = jsonString(result, "salt");
    ZRLOG_INFO(BaseBiz, "[login] stepLoginFa: parsed uin={}, session_null={}", maskUin(data.uin), data.session.empty());
    if (data.session.empty()) {
        ZRLOG_ERROR(BaseBiz, "[login] stepLoginFa: no session in response");
        finish(callback, plain(Failed, "No session in login response"));
        return;
    }
    storeLoginSession("stepLoginFa", data);
    // After a second factor two keys are known: the one stored with the session and the one from
    // the first step, kept here as the alternate. Logins in one step clear the alternate instead.
    ZRSessionManager::instance().setAlternateRndkey(firstRndkey);
    // Cleared before the callback runs: the answered challenge cannot be submitted again from
    // there, and one set up by a login that the callback starts is not wiped afterwards.
    clearPendingChallenge();
    ZRAuthPlugin::installHooks();
    ZRLOG_INFO(BaseBiz, "[login] stepLoginFa: hooks installed");
    finish(callback, plain(Success));
}
