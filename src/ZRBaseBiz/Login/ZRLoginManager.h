#pragma once

#include "ZRBaseBiz/Auth/ZRAuthCryptoWorker.h"
#include "ZRBaseBiz/Login/ZRLoginResponse.h"
#include "ZRBaseBiz/Login/ZRPendingTwoFactor.h"
#include "ZRBaseBiz/ZRBaseBizGlobal.h"
#include "ZRCore/Network/ZRHttpResponse.h"

#include <QJsonObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The login state machine: password login (UinQuery, Login), SMS-code login
// (AppCodeSend, LoginCode), the second factor (LoginFa) and logout, over the
// user centre's JSON-RPC protocol. Every flow ends with its callback called
// once. A password login whose first request is not yet sealed when a newer
// login or a logout comes ends there without a request, answered Failed
// "Superseded". Passwords live only as long as their flow. Main thread only.
class ZRBASEBIZ_EXPORT ZRLoginManager
{
public:
    static ZRLoginManager &instance();

    ZRLoginManager(const ZRLoginManager &) = delete;
    ZRLoginManager &operator=(const ZRLoginManager &) = delete;

    void doLogin(const std::string &account, const std::string &password, ZRLoginCallback callback,
                 const std::string &captcha);
    // Tells the user centre, then clears the session it was sent for.
    void doLogout(ZRLoginCallback callback);
    // Clears the session without a request; the callback runs before it returns.
    void doLogoutLocal(ZRLoginCallback callback);

    void sendSmsCode(const std::string &phone, const std::string &areaCode, ZRSmsCodeCallback callback,
                     const std::string &captcha);
    void loginByCode(const std::string &phone, const std::string &code, const std::string &salt,
                     ZRLoginCallback callback, const std::string &captcha);
    void submit2FA(const std::string &secret, ZRLoginCallback callback, const std::string &captcha);

    // The params text of an encrypted first-step request; keeps the ephemeral
    // private key for the reply. Empty on failure (the kept key unchanged).
    std::string wrapEncryptedParams(const std::string &envelope);
    // DER of the current environment's server key, cached per environment.
    const std::vector<uint8_t> &serverPubKey();

    // What a caller may inspect: the pending second factor's kind (0 none) and
    // whether a password is still held.
    int32_t pendingKind() const { return m_pending.kind; }
    bool holdsPassword() const { return !m_password.empty(); }

private:
    struct Secret;
    using SecretPtr = std::shared_ptr<Secret>;

    ZRLoginManager() = default;

    void clearPendingChallenge();
    // Keeps the result's private key and writes its params text; empty when it failed.
    std::string keepEnvelope(ZRTempEncryptResult result);
    void endPasswordFlow();
    void clearLocalSession(const char *step);
    void finish(const ZRLoginCallback &callback, const ZRLoginResponse &response);
    // The "result" object of a login step's reply; empty once a failed reply
    // (network, server error, captcha) has been answered to the callback.
    std::optional<QJsonObject> loginReplyResult(const char *step, const ZRHttpResponse &reply,
                                                const ZRLoginCallback &callback);

    void stepUinQuery(const std::string &account, SecretPtr password, ZRLoginCallback callback,
                      const std::string &captcha);
    // The UinQuery request with its sealed params (empty: the sealing failed).
    void sendUinQuery(const std::string &wrapped, SecretPtr password, ZRLoginCallback callback,
                      const std::string &captcha);
    void onUinQueryResponse(const ZRHttpResponse &reply, SecretPtr password, const ZRLoginCallback &callback,
                            const std::vector<uint8_t> &tempKey, const std::string &captcha);
    void stepLogin(const std::string &uin, const std::string &salt, SecretPtr password, ZRLoginCallback callback,
                   const std::string &clientKey, const std::string &captcha);
    void onLoginResponse(const ZRHttpResponse &reply, const std::string &uin, const std::string &salt,
                         const std::string &clientRndkey, SecretPtr password, const ZRLoginCallback &callback,
                         const std::string &captcha);

    void stepSendSmsCode(const std::string &phone, const std::string &areaCode, ZRSmsCodeCallback callback,
                         const std::string &captcha);
    void onAppCodeSendResponse(const ZRHttpResponse &reply, const ZRSmsCodeCallback &callback,
                               const std::vector<uint8_t> &tempKey);
    void stepLoginCode(const std::string &phone, SecretPtr code, const std::string &salt, ZRLoginCallback callback,
                       const std::string &captcha);
    void onLoginCodeResponse(const ZRHttpResponse &reply, const std::string &phone, const std::string &salt,
                             const std::string &ticketRndkey, const ZRLoginCallback &callback,
                             const std::string &captcha);
    void beginSmsTwoFactor(const std::string &uinText, const std::string &ticketId, const std::string &phone,
                           const std::string &areaCode, const std::string &faId, const std::string &rndkey,
                           ZRLoginCallback callback, const std::string &captcha);
    void beginTwoFactor(const ZRPendingTwoFactor &pending, SecretPtr secret, ZRLoginCallback callback);
    void stepLoginFa(const ZRPendingTwoFactor &pending, SecretPtr secret, ZRLoginCallback callback,
                     const std::string &captcha);
    void onLoginFaResponse(const ZRHttpResponse &reply, const std::string &paramsUin,
                           const std::string &ticketRndkey, const std::string &firstRndkey,
                           const ZRLoginCallback &callback);

    // Opens the reply of an encrypted first step; no value when it does not
    // open, was sealed under another key than the environment's server key,
    // or is unsealed without being an error.
    std::optional<std::string> openFirstStepReply(const QJsonObject &root, const std::string &body,
                                                  const std::vector<uint8_t> &tempKey);

    std::string m_account;
    std::string m_clientKey;
    std::string m_password;
    std::vector<uint8_t> m_tempKey;
    ZRPendingTwoFactor m_pending;
    // Advanced by every login and logout: a sealed first request of an older
    // flow is not sent.
    uint64_t m_flow = 0;
    ZRAuthCryptoWorker m_cryptoWorker;

    bool m_pubKeyLoaded = false;
    int m_pubKeyEnv = -1;
    std::vector<uint8_t> m_pubKey;
};
