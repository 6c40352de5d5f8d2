#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class IZRLoginService;

// The host's side of login: the login service made through the plug-in
// center, the server the client talks to (the built-in environment, or the
// local test platform named by --platform-url= / ZR_PLATFORM_URL, its push
// service by --platform-push-url= / ZR_PLATFORM_PUSH_URL), the stored
// session restored at start, and the way back to logged-out when the server
// ends the session (message 772) or the session went away (message 7): a
// clean local logout, then a login from the environment's account at most
// once in kReloginIntervalMs while its password is still held, else the
// logged-out state with a toast. A stored session dropped at start because
// the data home was open to other users is said in a toast as well. Main
// thread.
class KEYSTONE_EXPORT ZRKeystoneLogin : public QObject
{
    Q_OBJECT
public:
    using Notify = std::function<void(uint64_t userId)>;
    static constexpr int kReloginIntervalMs = 10000;

    // loggedIn / loggedOut: the host's notifications of the modules and the
    // rest of the process (messages 1 and 2).
    ZRKeystoneLogin(Notify loggedIn, std::function<void()> loggedOut, QObject *parent = nullptr);
    ~ZRKeystoneLogin() override;

    // Points every service at the platform the arguments name, if any. Call
    // before the modules start, so that none of them reaches a built-in
    // server first. False only for a named platform that was refused (the
    // built-in servers stay; a line on standard error says why).
    static bool usePlatform(const QStringList &arguments);

    // Call once the modules are started. False when no login service exists.
    // The environment's passwords are taken on every path: read once, removed
    // from the environment and overwritten there. One is held only until the
    // login it serves is ready (message 6), or for the whole run while a second
    // account may be switched to; it is wiped when released.
    bool start();
    // An unattended run with a second account (ZR_LOGIN_ACCOUNT2 and
    // ZR_LOGIN_PASSWORD2 beside the first): logs the current user out, the
    // server told, and the other of the two accounts in. False, changing
    // nothing, without a second account or while a login is pending.
    bool switchUser();
    bool isLoggedIn() const { return m_loggedIn; }
    // A login from the environment still waits for its answer.
    bool isLoginPending() const { return m_loginPending; }

    // The platform address from "--platform-url=<url>" or, without it, from
    // ZR_PLATFORM_URL; empty when neither is given.
    static QString platformUrl(const QStringList &arguments);
    // The platform's quote push address from "--platform-push-url=<url>" or
    // ZR_PLATFORM_PUSH_URL; without either, the platform address with a
    // WebSocket scheme.
    static QString platformPushUrl(const QStringList &arguments);

private:
    void onSessionKicked();
    // Message 7: `serverText` when the user detail failed, none when the session went away.
    void onLoginFailed(bool sessionGone, const std::string &serverText);
    void logOutLocally();
    void takeEnvironmentAccounts();
    // Wipes the passwords unless a second account may still be switched to.
    void releasePasswords();
    // `afterLostSession`: a refusal leaves the logged-out state with its toast.
    void logIn(int account, bool afterLostSession = false);
    // The toast of the logged-out state: the server's text, else "session expired".
    void showLoggedOut(const std::string &serverText);
    // A warning toast: the server's text, else the text `textId`.
    void showNotice(uint32_t textId, const std::string &serverText);

    Notify m_onLogin;
    std::function<void()> m_onLogout;
    std::shared_ptr<IZRLoginService> m_service;
    bool m_started = false;
    bool m_loggedIn = false;
    bool m_loginPending = false;
    // The environment's accounts and, while needed, their passwords.
    std::string m_accounts[2];
    std::string m_passwords[2];
    int m_current = 0;
    // When the last login after a lost session was sent.
    QElapsedTimer m_sinceRelogin;
};
