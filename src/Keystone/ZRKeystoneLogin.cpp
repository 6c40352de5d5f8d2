/*
 * Takes the client from process arguments and environment variables to a logged-in user, and back
 * to logged-out when the session ends. usePlatform stands apart and touches no instance; start
 * creates the login service, binds three messages, then either reports a restored session or goes
 * through logIn. Answers arrive in callbacks that share m_loggedIn and m_loginPending. The host's
 * logout callback runs only where m_loggedIn was still set, so several reports of one loss reach
 * it once. switchUser and a lost login both log out first and then come back through logIn.
 */
#include "Keystone/ZRKeystoneLogin.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Auth/IZRLoginService.h"
#include "ZRBaseBiz/Auth/ZRSecureBytes.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRCore/Network/ZRUrlPolicy.h"

#include <QPointer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The "=" belongs to each prefix: an argument such as "--platform-url" with the value as a
// separate argument does not match, and the variable is read instead.
constexpr char kPlatformOption[] = "--platform-url=";
constexpr char kPlatformVariable[] = "ZR_PLATFORM_URL";
constexpr char kPushOption[] = "--platform-push-url=";
constexpr char kPushVariable[] = "ZR_PLATFORM_PUSH_URL";
// A developer's unattended login against a test platform; the password is
// read from the environment only, never from the command line.
constexpr const char *kAccountVariables[] = {"ZR_LOGIN_ACCOUNT", "ZR_LOGIN_ACCOUNT2"};
// Paired by index with the account names above: takeEnvironmentAccounts walks both arrays with one
// index, so their order and length must stay the same.
constexpr const char *kPasswordVariables[] = {"ZR_LOGIN_PASSWORD", "ZR_LOGIN_PASSWORD2"};
// "Your session has expired. Please log in again."
constexpr uint32_t kSessionExpiredText = 20025;
// "Your data folder was open to other users of this computer: the saved login
// was removed. Please log in again."
constexpr uint32_t kExposedSessionText = 20027;

// The password once, then gone from the environment: the text is overwritten
// in place (so no later reader, child process or core file finds it) and the
// variable removed.
std::string takePassword(const char *variable)
{
    std::string password;
    if (char *value = std::getenv(variable)) {
        // The copy has to come first: getenv points into the environment itself, so the wipe on
        // the next line destroys the very text being copied.
        password = value;
        zrCleanse(value, std::strlen(value));
    }
    ::unsetenv(variable);
    return password;
}

// The value of "<option><value>" among the arguments, else the variable's.
QString optionOrVariable(const QStringList &arguments, const char *option, const char *variable)
{
    // The first matching argument wins, even with nothing after the "=": "--platform-url=" gives
    // an empty string and the variable is not consulted.
    const QLatin1String prefix(option);
    for (const QString &argument : arguments)
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
    return qEnvironmentVariable(variable);
}

} // namespace

ZRKeystoneLogin::ZRKeystoneLogin(Notify loggedIn, std::function<void()> loggedOut, QObject *parent)
    : QObject(parent)
    , m_onLogin(std::move(loggedIn))
    , m_onLogout(std::move(loggedOut))
{
}

// Message handlers hold a plain pointer to this object, so they must be unbound before it goes;
// they exist only if start got its service. The wipe covers passwords still held at the end, as in
// a run with two accounts.
ZRKeystoneLogin::~ZRKeystoneLogin()
{
    if (m_started)
        IZRMessageDispatch::unBind(this);
    for (std::string &password : m_passwords)
        zrCleanse(password);
}

QString ZRKeystoneLogin::platformUrl(const QStringList &arguments)
{
    return optionOrVariable(arguments, kPlatformOption, kPlatformVariable);
}

QString ZRKeystoneLogin::platformPushUrl(const QStringList &arguments)
{
    const QString given = optionOrVariable(arguments, kPushOption, kPushVariable);
    if (!given.isEmpty())
        return given;
    // The platform address's credentials and query belong to its HTTP side.
    QUrl push = QUrl(platformUrl(arguments)).adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    // Only "https" maps to "wss"; any other scheme becomes "ws". Host, port and path are kept, so
    // an https address with path /a and a query turns into wss with path /a and no query.
    push.setScheme(push.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    return push.toString();
}

bool ZRKeystoneLogin::usePlatform(const QStringList &arguments)
{
    const QString platform = platformUrl(arguments);
    if (platform.isEmpty())
        return true;
    const std::string base = platform.toStdString();
    // One address fills four of the five slots; the third is the push address, which may have been
    // named separately.
    if (ZRServerConfig::instance().setCustomBaseUrls(base, base, platformPushUrl(arguments).toStdString(), base, base))
        return true;
    // The address may carry credentials or a query, so it is cut down by schemeAndHost before it
    // is printed.
    std::fprintf(stderr, "[Keystone] platform URL refused (https, or http on this machine only): %s\n",
                 ZRUrlPolicy::schemeAndHost(base).c_str());
    return false;
}

bool ZRKeystoneLogin::start()
{
    m_service = CZRPluginCenter::createInterface<IZRLoginService>();
    if (!m_service) {
        std::fprintf(stderr, "[Keystone] login service unavailable\n");
        return false;
    }
    // Set before the first bind, since the destructor unbinds only when this flag is up.
    m_started = true;
    const ZRServerConfig &servers = ZRServerConfig::instance();
    if (servers.usesCustomBaseUrls())
        ZRLOG_INFO(Core, "[host] servers: local test platform {}", ZRUrlPolicy::schemeAndHost(servers.ucBaseUrl()));

    IZRMessageDispatch::bind(kZRMsg_SessionKicked, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        onSessionKicked();
    }, this);
    IZRMessageDispatch::bind(kZRMsg_LoginFailed, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
        // Only a body whose p1 is 1 means a refused user detail, with the server's text in exdata.
        // A missing body, a missing p1 or another value counts as a session that went away.
        const bool detailFailed = body && body->has_p1() && body->p1() == 1;
        onLoginFailed(!detailFailed, detailFailed ? body->exdata() : std::string());
    }, this);
    IZRMessageDispatch::bind(kZRMsg_LoginReady, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        releasePasswords();
    }, this);

    // Taken on every path: a restored session the server no longer knows
    // logs in again from them.
    takeEnvironmentAccounts();
    if (ZRSessionManager::instance().storedSessionWasExposed()) {
        std::fprintf(stderr, "[Keystone] stored session dropped: the data home was open to other users\n");
        showNotice(kExposedSessionText, {});
    }
    // A restored session calls the host back from inside start, so whatever that callback uses
    // must exist by then. Without one, logIn(0) does nothing if the first account is incomplete;
    // start still returns true, with nobody logged in.
    if (m_service->hasValidSession()) {
        m_loggedIn = true;
        ZRLOG_INFO(Core, "[host] stored session restored");
        m_onLogin(m_service->currentUin());
    } else {
        logIn(0);
    }
    return true;
}

void ZRKeystoneLogin::takeEnvironmentAccounts()
{
    for (int i = 0; i < 2; ++i) {
        m_accounts[i] = qEnvironmentVariable(kAccountVariables[i]).toStdString();
        m_passwords[i] = takePassword(kPasswordVariables[i]);
    }
    // A second account counts only when complete. Clearing its name makes m_accounts[1] the one
    // marker that switchUser and releasePasswords test: a name without a password leaves it empty,
    // and switchUser returns false.
    if (m_accounts[1].empty() || m_passwords[1].empty()) {
        zrCleanse(m_passwords[1]);
        m_accounts[1].clear();
    }
}

// Reached right after a login is handed to the service and again when login is ready. The second
// call serves a restored session, for which logIn never ran.
void ZRKeystoneLogin::releasePasswords()
{
    if (!m_accounts[1].empty())
        return;
    for (std::string &password : m_passwords)
        zrCleanse(password);
}

void ZRKeystoneLogin::logIn(int account, bool afterLostSession)
{
    if (m_accounts[account].empty() || m_passwords[account].empty()) {
        // switchUser raises the flag before it logs out; without this reset, a switch to an
        // incomplete account would leave a login pending for good and block later switches.
        m_loginPending = false;
        return;
    }
    // Recorded before the answer, so after a refused login the next switch still goes to the other
    // account.
    m_current = account;
    m_loginPending = true;
    // The answer may arrive after this object is gone, so the callback checks a QPointer instead
    // of capturing this.
    const QPointer<ZRKeystoneLogin> self(this);
    const auto answered = [self, afterLostSession](const ZRLoginResponse &response) {
        if (!self)
            return;
        self->m_loginPending = false;
        if (response.result != Success) {
            ZRLOG_WARN(Core, "[host] login failed: result={}, message={}", int(response.result), response.message);
            std::fprintf(stderr, "[Keystone] login failed (%d): %s\n", int(response.result), response.message.c_str());
            // A refused first login is only logged; the toast is for a user who was logged in and
            // lost the session.
            if (afterLostSession)
                self->showLoggedOut({});
            return;
        }
        self->m_loggedIn = true;
        self->m_onLogin(self->m_service->currentUin());
    };
    m_service->doLogin(m_accounts[account], m_passwords[account], answered, std::string());
    // The login service holds what it needs of the password from here on.
    releasePasswords();
}

bool ZRKeystoneLogin::switchUser()
{
    if (!m_service || m_loginPending || m_accounts[1].empty())
        return false;
    // Toggles between the two indexes: 0 gives 1, and 1 gives 0.
    const int next = 1 - m_current;
    ZRLOG_INFO(Core, "[host] switching to the environment's account {}", next + 1);
    // Raised for the logout already, so that a second switch or a lost-login report is ignored
    // until logIn has its answer.
    m_loginPending = true;
    const QPointer<ZRKeystoneLogin> self(this);
    m_service->doLogout([self, next](const ZRLoginResponse &) {
        if (!self)
            return;
        // The server may have ended the session while the logout was under way; the host has then
        // been told and must not be told twice. The new login follows either way, whatever the
        // logout's response.
        if (self->m_loggedIn) {
            self->m_loggedIn = false;
            self->m_onLogout();
        }
        self->logIn(next);
    });
    return true;
}

// Needs m_service, which holds because the messages leading here are bound only after start has
// obtained it. The flag drops before the callback, so a further report finds nobody logged in.
void ZRKeystoneLogin::logOutLocally()
{
    m_service->doLogoutLocal([this](const ZRLoginResponse &) {
        if (!m_loggedIn)
            return;
        m_loggedIn = false;
        m_onLogout();
    });
}

// Unlike a lost login, this neither logs in again nor shows a toast here.
void ZRKeystoneLogin::onSessionKicked()
{
    ZRLOG_WARN(Core, "[host] session ended by the server (message 772), back to logged-out");
    logOutLocally();
}

void ZRKeystoneLogin::onLoginFailed(bool sessionGone, const std::string &serverText)
{
    // Once per lost login: a second report of the same loss, or one while a
    // login is under way, finds nobody logged in.
    if (!m_loggedIn || m_loginPending)
        return;
    ZRLOG_WARN(Core, "[host] login start-up failed ({}): logging out",
               sessionGone ? "the session went away" : "user detail refused");
    logOutLocally();
    // A refused user detail is not retried. The timer is invalid until the first retry, so the
    // first loss may log in again at once. After that, a loss 4 seconds after the last retry ends
    // in the toast, while one after 12 seconds is retried.
    const bool mayRetry = sessionGone && !m_passwords[m_current].empty()
        && (!m_sinceRelogin.isValid() || m_sinceRelogin.hasExpired(kReloginIntervalMs));
    if (mayRetry) {
        ZRLOG_INFO(Core, "[host] logging in again with the environment's account {}", m_current + 1);
        // Counted from sending the login, not from its answer, so a slow answer does not lengthen
        // the interval.
        m_sinceRelogin.start();
        logIn(m_current, true);
        return;
    }
    std::fprintf(stderr, "[Keystone] logged out: %s\n", sessionGone ? "the session went away" : "user detail refused");
    showLoggedOut(serverText);
}

void ZRKeystoneLogin::showLoggedOut(const std::string &serverText)
{
    showNotice(kSessionExpiredText, serverText);
}

void ZRKeystoneLogin::showNotice(uint32_t textId, const std::string &serverText)
{
    ZRFeedbackRequest notice;
    const ZRFeedbackContext context = CZRUserFeedback::applicationContext();
    notice.scope = context.scope;
    notice.sessionGeneration = context.sessionGeneration;
    notice.operation = context.operation;
    notice.level = kZRFeedbackWarning;
    // Either the key or the text is set, not both: server text takes the place of the built-in
    // message.
    if (serverText.empty())
        notice.key = textId;
    else
        notice.text = QString::fromStdString(serverText);
    CZRUserFeedback::post(notice);
}
