/*
 * Declares the login service that callers reach through IZRLoginService, with callbacks for the
 * calls that log in, log out or send a code and plain return values for the questions about the
 * session.
 */
#pragma once

#include "ZRBaseBiz/Auth/IZRLoginService.h"

// IZRLoginService over ZRLoginManager and ZRSessionManager; holds nothing itself.
class ZRLoginServiceImpl : public IZRLoginService
{
public:
    bool isThreadSafe() const override { return false; }
    std::string serviceName() const override;
    void doLogin(std::string account, std::string password, ZRLoginCallback callback, std::string captcha) override;
    void doLogout(ZRLoginCallback callback) override;
    void doLogoutLocal(ZRLoginCallback callback) override;
    // Not a mere question: with no session in memory it may load the stored one and make it
    // current.
    bool hasValidSession() override;
    uint64_t currentUin() override;
    bool isLoggedIn() override;
    ZRLoginSessionInfo sessionInfo() override;
    void authHeaders(std::unordered_map<std::string, std::string> &headers) override;
    void sendSmsCode(std::string phone, std::string areaCode, ZRSmsCodeCallback callback,
                     std::string captcha) override;
    void loginByCode(std::string phone, std::string code, std::string salt, ZRLoginCallback callback,
                     std::string captcha) override;
    void submit2FA(std::string secret, ZRLoginCallback callback, std::string captcha) override;
};
