#pragma once

#include "PluginCenter/IZRPluginInterface.h"
#include "ZRBaseBiz/Login/ZRLoginResponse.h"
#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <cstdint>
#include <string>
#include <unordered_map>

struct ZRBASEBIZ_EXPORT ZRLoginSessionInfo
{
    uint64_t uin = 0;
    std::string session;
    std::string rndkey;
};

// Login and login state for code outside ZRBaseBiz, created through the plug-in
// center (CZRPluginCenter::createInterface<IZRLoginService>()). Main thread only.
class ZRBASEBIZ_EXPORT IZRLoginService : public IZRPluginInterface
{
public:
    ~IZRLoginService() override;

    virtual std::string serviceName() const = 0;
    virtual void doLogin(std::string account, std::string password, ZRLoginCallback callback,
                         std::string captcha) = 0;
    virtual void doLogout(ZRLoginCallback callback) = 0;
    virtual void doLogoutLocal(ZRLoginCallback callback) = 0;
    // Whether the stored session is valid; a valid one becomes current.
    virtual bool hasValidSession() = 0;
    virtual uint64_t currentUin() = 0;
    virtual bool isLoggedIn() = 0;
    virtual ZRLoginSessionInfo sessionInfo() = 0;
    // Adds the session headers the map lacks; the caller's values stay.
    virtual void authHeaders(std::unordered_map<std::string, std::string> &headers) = 0;
    virtual void sendSmsCode(std::string phone, std::string areaCode, ZRSmsCodeCallback callback,
                             std::string captcha) = 0;
    virtual void loginByCode(std::string phone, std::string code, std::string salt, ZRLoginCallback callback,
                             std::string captcha) = 0;
    virtual void submit2FA(std::string secret, ZRLoginCallback callback, std::string captcha) = 0;
};
