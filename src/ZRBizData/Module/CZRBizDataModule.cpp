/*
 * Owns the library's services and drives them through login, logout and the refreshes in between.
 * A login advances m_loginGeneration and asks for the user detail; its reply runs the start-up,
 * which gives the quote service its headers before starting it and sets m_startupDone at the end.
 * Refreshes and the statement poll wait for that flag. Start-up and poll callbacks carry the
 * generation they began with and are dropped once it has moved on. A refreshed user detail comes
 * back through the callback set on ZRUserManager, which passes a new token or changed quote levels
 * on to the quote service.
 */
#include "ZRBizData/Module/CZRBizDataModule.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/MessageCentre/ZRMessageCenterService.h"
#include "ZRBizData/Module/ZRQuoteRequestHeaders.h"
#include "ZRBizData/Module/ZRSpreadTableReply.h"
#include "ZRBizData/Module/ZRStatementPage.h"
#include "ZRBizData/Order/ZRPriceSpread.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRBizData/Search/CZRSecuritySearchService.h"
#include "ZRBizData/Trade/Panel/CZRTradePanelDataStore.h"
#include "ZRBizData/Trade/Push/ZRTradePushBridge.h"
#include "ZRBizData/Trade/Service/ZRTradeDataService.h"
#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"
#include "ZRBizData/Upgrade/ZRAppUpgradeService.h"
#include "ZRBizData/User/ZRDeviceReportService.h"
#include "ZRBizData/User/ZRUserDataService.h"
#include "ZRBizData/User/ZRUserManager.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "ZRCore/Utils/ZRProgramDir.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <new>

namespace {

// Names the source in log lines only; the request itself is made by requestSpreadTable, which is
// not given this path.
constexpr const char *kSpreadPath = "/market/v1/quote/spread";

// Both parts are needed: a uin without session text counts as not logged in.
bool hasLoginSession(const ZRLoginResultData &session)
{
    return session.uin != 0 && !session.session.empty();
}

// A reference into the session manager, not a snapshot. Work that waits for a callback therefore
// keeps a LoginStamp copy to compare with later.
const ZRLoginResultData &loginSession()
{
    return ZRSessionManager::instance().currentSession();
}

// Each service publishes itself as it is made and withdraws as it goes.
template<typename Service, typename... Args>
void create(std::unique_ptr<Service> &slot, const char *what, Args &&...args)
{
    slot = std::make_unique<Service>(std::forward<Args>(args)...);
    ZRLOG_INFO(BizData, "[bizdata] {} created", what);
}

// An empty slot is passed over without a log line, which lets destroyServices run a second time
// from the destructor.
template<typename Service>
void destroy(std::unique_ptr<Service> &slot, const char *what)
{
    if (!slot)
        return;
    slot.reset();
    ZRLOG_INFO(BizData, "[bizdata] {} destroyed", what);
}

} // namespace

CZRBizDataModule::CZRBizDataModule(QObject *parent)
    : IZRPluginModule(parent)
{
}

CZRBizDataModule::~CZRBizDataModule()
{
    // Destroyed without onDestroy (or after a partial one): nothing published
    // may point into this module's services once it is gone.
    destroyServices();
}

std::string CZRBizDataModule::name() const
{
    return "zr.bizdata";
}

void CZRBizDataModule::onInit()
{
    IZRMessageDispatch::bind(kZRMsg_LoginSuccess, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
        onLoginMsg(std::move(body));
    }, this);
    create(m_quoteDataService, "quote data service");

    ZRUserManager::instance().setUserInfoCallback([this](const ZRUserInfo &previous, const std::string &previousJson) {
        onUserDetailRefreshed(previous, previousJson);
    });
    // Remembers that the callback held by the user manager is this module's, so that teardown
    // clears it only if onInit had set it.
    m_userInfoCallbackSet = true;

    IZRMessageDispatch::bind(kZRMsg_PhonePageClosed, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
        onStatementPageClosed(std::move(body));
    }, this);
    IZRMessageDispatch::bind(kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        onLanguageChanged();
    }, this);
    IZRMessageDispatch::bind(kZRMsg_AppForeground, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
        onForeground();
    }, this);
    IZRMessageDispatch::bind(kZRMsg_StatementWatch, [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
        onStatementWatch(std::move(body));
    }, this);

    create(m_messageCenter, "message centre");
    create(m_userDataService, "user data service");
    // No profile and no order gate of its own: it reads the user manager's and makes its gate.
    create(m_tradeDataService, "trade data service", nullptr, nullptr);
    // Its default data source and the monotonic clock.
    create(m_tradePanelDataStore, "trade-panel data store", nullptr, CZRTradePanelDataStore::Clock{}, nullptr);
    create(m_tradeOrderService, "trade order service", nullptr);
    // Publishes no instance; it binds message 515 itself.
    create(m_tradePushBridge, "trade-push bridge", nullptr);
    // The directory lives in the data home with the client's other stores, so
    // clients of other data homes never import into one file together. A
    // reference database there (the local test platform writes the one of
    // its own directory) is read over the one beside the program, which
    // nothing writes.
    const QString home = QString::fromStdString(ZRPaths::dataHome(zrProgramDir()));
    // Handed on only if the file exists; otherwise the search service gets an empty path.
    const QString homeReference = QDir(home).filePath(QStringLiteral("stock.db"));
    create(m_securitySearchService, "security search service", home,
           QFileInfo(homeReference).isFile() ? homeReference : QString(), true);
    create(m_upgradeService, "upgrade service");
    // Published by hand here, so destroyServices has to withdraw it by hand too.
    IZRAppUpgrade::setInstance(m_upgradeService.get());
}

void CZRBizDataModule::onDestroy()
{
    destroyServices();
}

void CZRBizDataModule::destroyServices()
{
    // Each step runs once, whether from onDestroy or from the destructor.
    // A login start-up still waiting for its user detail finds its login ended.
    ++m_loginGeneration;
    m_startupDone = false;
    if (m_userInfoCallbackSet) {
        ZRUserManager::instance().setUserInfoCallback({});
        m_userInfoCallbackSet = false;
    }
    m_statementPoll.reset();
    m_statementWatchers.clear();
    destroy(m_tradePushBridge, "trade-push bridge");
    destroy(m_tradeOrderService, "trade order service");
    destroy(m_securitySearchService, "security search service");
    // The comparison leaves an instance alone that somebody else has published in the meantime.
    if (m_upgradeService && IZRAppUpgrade::instance() == m_upgradeService.get())
        IZRAppUpgrade::setInstance(nullptr);
    destroy(m_upgradeService, "upgrade service");
    destroy(m_tradePanelDataStore, "trade-panel data store");
    destroy(m_tradeDataService, "trade data service");
    destroy(m_userDataService, "user data service");
    destroy(m_quoteDataService, "quote data service");
    destroy(m_messageCenter, "message centre");
}

// Copies the session text, so the stamp keeps its value when the session manager moves on to
// another login.
CZRBizDataModule::LoginStamp CZRBizDataModule::currentStamp() const
{
    const ZRLoginResultData &session = loginSession();
    return {m_loginGeneration, session.uin, session.session};
}

// The generation alone is not enough: the session manager can already hold another session while
// m_loginGeneration still has the old number, before onLogin or onLogout has run here.
bool CZRBizDataModule::isCurrent(const LoginStamp &stamp) const
{
    const ZRLoginResultData &session = loginSession();
    return stamp.generation == m_loginGeneration && stamp.uin == session.uin && stamp.session == session.session;
}

void CZRBizDataModule::onLogin()
{
    ZRLOG_INFO(BizData, "登录成功");
    // A login without a logout before it: the former login's start-up and
    // refreshes are over for this one.
    ++m_loginGeneration;
    m_startupDone = false;
    // With m_startupDone just cleared this can only stop a running poll. Watchers stay registered,
    // and runLoginStartup starts the poll again if it is still wanted.
    syncStatementPoll();
    notifyTradeDataLogin();
    // Taken after the increment; a stamp made before it would be dropped as an earlier login's.
    const LoginStamp stamp = currentStamp();
    // The user manager may hold the callback longer than this module lives; the QPointer turns
    // null when the module is destroyed.
    const QPointer<CZRBizDataModule> self(this);
    ZRUserManager::instance().ensureUserDetail([self, stamp](bool ok, const std::string &) {
        if (self)
            self->runLoginStartup(stamp, ok);
    });
}

// Second half of onLogin, run when the user detail has arrived or failed. The order of the checks
// matters: a login that has ended must return before the session test, or its late reply after a
// logout would find no session and post a login failure for a login nobody is waiting for.
void CZRBizDataModule::runLoginStartup(const LoginStamp &stamp, bool ok)
{
    if (stamp.generation != m_loginGeneration) {
        ZRLOG_WARN(BizData, "[login] start-up of an earlier login dropped");
        return;
    }
    const ZRLoginResultData &session = loginSession();
    if (!hasLoginSession(session)) {
        ZRLOG_WARN(BizData, "[login] session invalidated during user info fetch, fallback to login window");
        IZRMessageDispatch::postAsync(kZRMsg_LoginFailed, nullptr);
        return;
    }
    if (!isCurrent(stamp)) {
        // Another session took over while the user detail was fetched; its own start-up runs for it.
        ZRLOG_WARN(BizData, "[login] session changed during user info fetch, start-up dropped");
        return;
    }

    ZRUserManager &users = ZRUserManager::instance();
    // Only a failure the user manager has recorded ends the login. A failure without a record
    // carries on with an empty session3, that is, without quote permission.
    if (!ok && users.lastFailure()) {
        const ZRAuthError &failure = *users.lastFailure();
        ZRLOG_WARN(BizData, "[login] UserDetail failed during login (code={}, has_tips={}), logout", failure.code,
                   !failure.tips.empty());
        auto body = std::make_shared<ZRMessageBody>();
        // The body tells this case from the lost session above, which posts the same message with
        // none.
        body->set_p1(1);
        body->set_exdata(failure.tips);
        IZRMessageDispatch::postAsync(kZRMsg_LoginFailed, body);
        return;
    }

    // After a failed fetch the token counts as empty instead of being read from whatever profile
    // the user manager still holds.
    const std::string session3 = ok ? zrNormalizeSession3(users.userInfo().token) : std::string();
    ZRSessionManager::instance().updateSession3(session3);
    if (!session3.empty())
        ZRLOG_INFO(BizData, "[login] WS session3 len={}", session3.size());
    else
        ZRLOG_WARN(BizData, "[login] WS session3 为空，本次会话按「无行情权限」降级：延时行情可用，家数与融资等权限相关字段将缺失");

    // Must come before onLogin and the spread request, so that both go out with this login's
    // session and token.
    m_quoteDataService->setRequestHeaders(zrQuoteRequestHeaders(session, session3));
    m_messageCenter->onLogin();
    m_quoteDataService->onLogin();
    const QPointer<CZRBizDataModule> self(this);
    m_quoteDataService->requestSpreadTable([self, generation = stamp.generation](bool ok, const QJsonValue &result) {
        // Tables of a login that has ended would outlive its logout's reset.
        if (self && generation == self->m_loginGeneration)
            self->onSpreadTable(ok, result);
        else
            ZRLOG_WARN(BizData, "[spread] reply of an earlier login dropped");
    });
    ZRDeviceReportService::report();
    // Set before syncStatementPoll, which reads it: a watcher that registered during the start-up
    // gets its poll now. Until here onUserDetailRefreshed ignores the user detail, since the
    // start-up applies it itself.
    m_startupDone = true;
    syncStatementPoll();
    IZRMessageDispatch::postAsync(kZRMsg_LoginReady, nullptr);
}

void CZRBizDataModule::onSpreadTable(bool ok, const QJsonValue &result)
{
    if (!ok) {
        const std::string error =
            m_quoteDataService ? m_quoteDataService->lastWatchListError().toStdString() : std::string("no service");
        ZRLOG_WARN(BizData, "[spread] fetch {} failed: {}, keep built-in table", kSpreadPath, error);
        return;
    }
    ZRSpreadTableReply::read(result).inject(kSpreadPath);
}

// The generation advances first, so replies still on their way find their login ended. The
// services are tested for null because their slots are empty before onInit and after onDestroy.
void CZRBizDataModule::onLogout()
{
    ++m_loginGeneration;
    m_startupDone = false;
    // Unlike a new login, a logout forgets the watchers; a view has to send its watch message
    // again to be polled for.
    m_statementWatchers.clear();
    syncStatementPoll();
    if (m_tradePanelDataStore)
        m_tradePanelDataStore->clear();
    if (m_tradeOrderService)
        m_tradeOrderService->releaseAllTracking();
    if (m_tradePushBridge)
        m_tradePushBridge->cancelPendingConfirms();
    if (m_securitySearchService)
        m_securitySearchService->cancelAllSessions();
    ZRPriceSpread::clearSpreadTables();
    notifyTradeDataLogout();
    if (m_quoteDataService)
        m_quoteDataService->onLogout();
    if (m_messageCenter)
        m_messageCenter->onLogout();
    ZRUserManager::instance().reset();
}

// Only logs; a missing param is written as an empty symbol name.
void CZRBizDataModule::onEvent(EnZRPluginEvent event, std::shared_ptr<ZRPluginEventParam> param)
{
    ZRLOG_INFO(BizData, "CZRBizDataModule onEvent static_cast<int>(event)={}, param->symbol_name={}",
               static_cast<int>(event), param ? param->symbol_name : std::string());
}

// Only logs the masked user id; the start-up is entered through onLogin, not through this message.
void CZRBizDataModule::onLoginMsg(std::shared_ptr<ZRMessageBody> body)
{
    if (body && body->has_p1())
        ZRLOG_INFO(BizData, "kZRMsg_LoginSuccess, user_id={}", zr::maskSecret(int64_t(body->p1())));
}

void CZRBizDataModule::onLanguageChanged()
{
    if (m_quoteDataService)
        m_quoteDataService->onLanguageChanged();
}

void CZRBizDataModule::setSteadyClock(SteadyClock clock)
{
    m_clock = std::move(clock);
}

bool CZRBizDataModule::isStatementPollRunning() const
{
    return m_statementPoll && m_statementPoll->isActive();
}

void CZRBizDataModule::refreshUserDetail(const char *reason)
{
    // An empty mark equals no generation. While a refresh of login 4 is under way, further polls
    // of login 4 do nothing; after login 5 starts, the mark 4 no longer matches and a refresh may
    // go out.
    if (!m_startupDone || !hasLoginSession(loginSession()) || m_refreshInFlightFor == m_loginGeneration)
        return;
    m_refreshInFlightFor = m_loginGeneration;
    const LoginStamp stamp = currentStamp();
    const QPointer<CZRBizDataModule> self(this);
    // Copied because the callback may run after the caller's text is gone.
    const std::string why = reason;
    ZRUserManager::instance().refreshUserDetail([self, stamp, why](bool ok, const std::string &error) {
        // A refresh of an earlier login leaves the mark of the current one alone.
        if (!self || stamp.generation != self->m_loginGeneration)
            return;
        self->m_refreshInFlightFor.reset();
        if (!ok)
            ZRLOG_WARN(BizData, "[user-refresh] {} failed: {}", why, error);
    });
}

void CZRBizDataModule::onForeground()
{
    if (!m_startupDone || !hasLoginSession(loginSession()))
        return;
    const auto &last = ZRUserManager::instance().lastFetchStartedAt();
    const auto now = m_clock ? m_clock() : std::chrono::steady_clock::now();
    // The limit is inclusive: 299 s after the last request nothing happens, at 300 s the detail is
    // fetched again. With no request on record it is fetched at once.
    if (!last || now - *last >= kForegroundRefreshAge)
        refreshUserDetail("app-foreground");
}

void CZRBizDataModule::onStatementPageClosed(std::shared_ptr<ZRMessageBody> body)
{
    if (!body || !body->has_exparam() || !body->has_exdata())
        return;
    const ZRLoginResultData &session = loginSession();
    const ZRServerConfig &config = ZRServerConfig::instance();
    // Rebuilt from the present session and server settings, so a page opened under another login
    // or environment does not match when it closes. The empty test below refuses a message without
    // a key whatever this yields.
    const std::string expected = ZRStatementPage::openKey(session.uin, session.session, config.envKey(),
                                                          config.h5BaseUrl());
    if (!m_startupDone || body->exdata().empty() || body->exdata() != expected
        || !ZRStatementPage::isStatementPage(body->exparam(), config.h5BaseUrl()))
        return;
    // A request already under way was sent before the statement was signed.
    ZRUserManager::instance().refreshUserDetailAfterPending([](bool ok, const std::string &error) {
        if (!ok)
            ZRLOG_WARN(BizData, "[user-refresh] statement-page-close failed: {}", error);
    });
}

// lparam identifies the watcher; a non-zero p1 registers it, and zero or no p1 withdraws it. Being
// a set, the collection counts a repeated registration once, and a single withdrawal undoes it.
void CZRBizDataModule::onStatementWatch(std::shared_ptr<ZRMessageBody> body)
{
    if (!body || !body->has_lparam())
        return;
    if (body->has_p1() && body->p1() != 0)
        m_statementWatchers.insert(body->lparam());
    else
        m_statementWatchers.erase(body->lparam());
    syncStatementPoll();
}

// Brings the timer in line with the watchers, m_startupDone and the user's statement state. It can
// be called at any time and has to be called after one of these changes.
void CZRBizDataModule::syncStatementPoll()
{
    const bool wanted = !m_statementWatchers.empty() && m_startupDone
        && ZRStatementPage::statementPending(ZRUserManager::instance().userInfo());
    if (wanted) {
        if (!m_statementPoll) {
            m_statementPoll = std::make_unique<QTimer>();
            m_statementPoll->setInterval(kStatementPollMs);
            connect(m_statementPoll.get(), &QTimer::timeout, this, [this] { refreshUserDetail("statement-poll"); });
        }
        // Starting an active QTimer restarts its countdown: with a watch message every 3 s, the 5
        // s poll would never fire.
        if (!m_statementPoll->isActive()) {
            m_statementPoll->start();
            ZRLOG_INFO(BizData, "[user-refresh] statement poll started, watchers={}", m_statementWatchers.size());
        }
    } else if (m_statementPoll && m_statementPoll->isActive()) {
        m_statementPoll->stop();
        ZRLOG_INFO(BizData, "[user-refresh] statement poll stopped");
    }
}

void CZRBizDataModule::onUserDetailRefreshed(const ZRUserInfo &previous, const std::string &previousJson)
{
    ZRUserManager &users = ZRUserManager::instance();
    const ZRLoginResultData &session = loginSession();
    // A profile that replaces another user's, or none, is no refresh of this session and is left
    // to the login start-up.
    if (!m_startupDone || !users.matchesCurrentSession() || previous.uin != session.uin)
        return;
    const ZRUserInfo &current = users.userInfo();
    const std::string session3 = zrNormalizeSession3(current.token);
    // Both sides are normalised, so tokens that differ only in what normalising removes do not
    // count as changed.
    const bool tokenChanged = session3 != zrNormalizeSession3(previous.token);
    ZRSessionManager::instance().updateSession3(session3);
    // The headers are replaced before the reconnect below, so that the new connection presents the
    // new token.
    if (tokenChanged && m_quoteDataService)
        m_quoteDataService->setRequestHeaders(zrQuoteRequestHeaders(session, session3));
    const bool reconnect = ZRStatementPage::quoteLevelsChanged(previous, current);
    if (reconnect && m_quoteDataService)
        m_quoteDataService->reconnect();
    // Compares the whole reply text, so a poll that brings nothing new posts no message.
    if (users.userDetailJson() != previousJson) {
        ZRLOG_INFO(BizData, "[user-refresh] applied token_changed={} reconnect={}", tokenChanged, reconnect);
        IZRMessageDispatch::postAsync(kZRMsg_UserDetailRefreshed, nullptr);
    }
    // This is how the poll ends by itself: once the refreshed detail shows no pending statement,
    // the timer stops.
    syncStatementPoll();
}

// Gives null instead of throwing when the module's memory cannot be allocated.
IZRPluginModule *createZRPluginModule()
{
    return new (std::nothrow) CZRBizDataModule();
}

// Deleting here keeps allocation and release in the same library; null is allowed.
void destroyZRPluginModule(IZRPluginModule *module)
{
    delete module;
}
