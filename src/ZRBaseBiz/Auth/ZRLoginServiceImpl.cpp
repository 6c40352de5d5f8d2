/*
 * Hands login, logout, SMS code and second-step calls on to ZRLoginManager and answers questions
 * about the session from ZRSessionManager. Passwords, codes and secrets arrive by value and are
 * wiped here once the call has been handed on. currentUin, sessionInfo and authHeaders read only
 * the session in memory, so at a start hasValidSession or isLoggedIn has to run first to bring in
 * a stored one.
 */
#include "ZRBaseBiz/Auth/ZRLoginServiceImpl.h"

#include "ZRBaseBiz/Auth/ZRAuthPlugin.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Login/ZRLoginManager.h"
#include "ZRBaseBiz/Login/ZRLoginProtocol.h"

std::string ZRLoginServiceImpl::serviceName() const
{
    return "zr.login.service";
}

void ZRLoginServiceImpl::doLogin(std::string account, std::string password, ZRLoginCallback callback,
                                 std::string captcha)
{
    ZRLoginManager::instance().doLogin(account, password, std::move(callback), captcha);
    // The wipe comes after the hand-over because doLogin still reads this string; it reaches only
    // this method's own copy, not the caller's.
    ZRLoginProtocol::wipe(password);
}

void ZRLoginServiceImpl::doLogout(ZRLoginCallback callback)
{
    ZRLoginManager::instance().doLogout(std::move(callback));
}

void ZRLoginServiceImpl::doLogoutLocal(ZRLoginCallback callback)
{
    ZRLoginManager::instance().doLogoutLocal(std::move(callback));
}

bool ZRLoginServiceImpl::hasValidSession()
{
    return ZRSessionManager::instance().hasValidSession();
}

uint64_t ZRLoginServiceImpl::currentUin()
{
    return uint64_t(ZRSessionManager::instance().currentSession().uin);
}

bool ZRLoginServiceImpl::isLoggedIn()
{
    return hasValidSession();
}

ZRLoginSessionInfo ZRLoginServiceImpl::sessionInfo()
{
    const ZRLoginResultData &s = ZRSessionManager::instance().currentSession();
    return ZRLoginSessionInfo{uint64_t(s.uin), s.session, s.rndkey};
}

// Adds to `headers` without replacing: emplace keeps an entry the caller already set under the
// same name. With uin 42, session "a" and session3 "b" it adds X-Session "session=a;session3=b"
// and Cookie "uin=42".
void ZRLoginServiceImpl::authHeaders(std::unordered_map<std::string, std::string> &headers)
{
    const ZRLoginResultData &s = ZRSessionManager::instance().currentSession();
    ZRAuthPlugin::Headers set = ZRAuthPlugin::buildAuthHeaders();
    std::string xSession = "session=" + s.session;
    if (!s.session3.empty())
        xSession += ";session3=" + s.session3;
    set["X-Session"] = xSession;
    // With no session the cookie is still sent, as a bare "uin=" rather than "uin=0".
    set["Cookie"] = s.uin == 0 ? std::string("uin=") : "uin=" + std::to_string(s.uin);
    for (auto &[name, value] : set)
        headers.emplace(name, value);
    headers.emplace("Content-Type", "application/json;charset=utf-8");
}

void ZRLoginServiceImpl::sendSmsCode(std::string phone, std::string areaCode, ZRSmsCodeCallback callback,
                                     std::string captcha)
{
    ZRLoginManager::instance().sendSmsCode(phone, areaCode, std::move(callback), captcha);
}

void ZRLoginServiceImpl::loginByCode(std::string phone, std::string code, std::string salt,
                                     ZRLoginCallback callback, std::string captcha)
{
    ZRLoginManager::instance().loginByCode(phone, code, salt, std::move(callback), captcha);
    ZRLoginProtocol::wipe(code);
}

void ZRLoginServiceImpl::submit2FA(std::string secret, ZRLoginCallback callback, std::string captcha)
{
    ZRLoginManager::instance().submit2FA(secret, std::move(callback), captcha);
    ZRLoginProtocol::wipe(secret);
}
