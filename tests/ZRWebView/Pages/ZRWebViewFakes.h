/*
 * Replaces the login and user data services with answers a case can set, and puts a test session
 * into the session manager. The login fake is created by the plugin centre's factory, so its
 * validity is a static flag; the user data fake is an object the test owns and registers itself.
 * User data callbacks run before the call returns, so a case can check the outcome in its next
 * line.
 */
#pragma once

#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/TplZRPluginInterfaceFactoryUnique.h"
#include "ZRBaseBiz/Auth/IZRLoginService.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBizData/User/IZRUserDataService.h"

#include <functional>
#include <memory>
#include <string>

// The login service as the web view asks it: whether a session is valid.
class ZRFakeLoginService : public IZRLoginService
{
public:
    static inline bool valid = true;

    bool isThreadSafe() const override { return false; }
    std::string serviceName() const override { return "fake"; }
    // The login, logout and code calls do nothing and never run their callbacks, so a case must
    // not wait for one.
    void doLogin(std::string, std::string, ZRLoginCallback, std::string) override {}
    void doLogout(ZRLoginCallback) override {}
    void doLogoutLocal(ZRLoginCallback) override {}
    bool hasValidSession() override { return valid; }
    // Read from the session manager, not from the flag: with valid set to false it still gives the
    // uin of the current session.
    uint64_t currentUin() override { return uint64_t(ZRSessionManager::instance().currentSession().uin); }
    bool isLoggedIn() override { return valid; }
    ZRLoginSessionInfo sessionInfo() override { return {}; }
    void authHeaders(std::unordered_map<std::string, std::string> &) override {}
    void sendSmsCode(std::string, std::string, ZRSmsCodeCallback, std::string) override {}
    void loginByCode(std::string, std::string, std::string, ZRLoginCallback, std::string) override {}
    void submit2FA(std::string, ZRLoginCallback, std::string) override {}

    static void install()
    {
        CZRPluginCenter::registerInterfaceFactory(
            std::make_shared<TplZRPluginInterfaceFactoryUnique<ZRFakeLoginService, IZRLoginService>>(), true);
    }
};

// The user data service as the web view asks it: whether a profile is held,
// its JSON, and refreshes (answered at once, counted).
class ZRFakeUserData : public IZRUserDataService
{
public:
    bool held = true;
    // Returned as it stands, without parsing, so a case may also put in JSON that is not an
    // object.
    std::string detail = R"({"uin":100009999,"nick":"demo"})";
    int refreshes = 0;

    // Stays at its default values: neither detail nor a refresh changes it.
    const ZRUserInfo &userInfo() const override { return m_info; }
    int64_t hlId() const override { return 0; }
    std::string nickName() const override { return {}; }
    std::string avatar() const override { return {}; }
    std::string avatarUrl() const override { return {}; }
    bool hasUserInfo() const override { return held; }
    void refreshUserDetail(ZRUserCallback callback) override
    {
        // The count and the flag change before the callback, which therefore already sees a held
        // profile. A case that needs held to be false after a refresh has to set it again.
        ++refreshes;
        held = true;
        callback(true, {});
    }
    std::string userDetailJson() const override { return detail; }
    std::string upstream() const override { return {}; }
    const ZRUserAccount *currentAccount() const override { return nullptr; }
    bool needW8Sign() const override { return false; }
    void requestW8SignInfo(ZRUserCallback callback) override { callback(true, {}); }

private:
    ZRUserInfo m_info;
};

// The session the cookies are made from (kept in memory: no database is open).
inline void zrSetTestSession(int64_t uin, const std::string &session, const std::string &session3)
{
    ZRLoginResultData data;
    data.uin = uin;
    data.session = session;
    data.session3 = session3;
    ZRSessionManager::instance().saveSession(data);
}
