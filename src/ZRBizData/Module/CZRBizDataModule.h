#pragma once

#include "PluginCenter/IZRPluginModule.h"
#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRCore/Message/ZRMessageBody.h"

#include <QJsonValue>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class CZRSecuritySearchService;
class CZRTradePanelDataStore;
class QTimer;
class ZRAppUpgradeService;
class ZRMessageCenterService;
class ZRTradeDataService;
class ZRTradeOrderService;
class ZRTradePushBridge;
class ZRQuoteDataService;
class ZRUserDataService;
struct ZRUserInfo;

// The plug-in module of ZRBizData ("zr.bizdata"). It owns every business
// service of the library from onInit to onDestroy (each publishes itself
// through its interface's instance()), runs the login start-up (user detail,
// quote permission token and headers, message centre, quote push channel,
// tick-size tables, device report, then message 6, or 7 on failure), resets the services' session state at logout and keeps the
// user detail current during a session: on coming back to the foreground
// (20), when the US statement page closes (24) and while a quote view waits
// for the statement to take effect (25).
//
// Work of a login (its start-up, its refreshes) that completes after a
// logout, another login or the module's end changes nothing. Main thread only.
class ZRBIZDATA_EXPORT CZRBizDataModule : public IZRPluginModule
{
    Q_OBJECT
public:
    using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr int kStatementPollMs = 5000;
    static constexpr std::chrono::seconds kForegroundRefreshAge{300};

    explicit CZRBizDataModule(QObject *parent = nullptr);
    // Runs whatever onDestroy has not run yet.
    ~CZRBizDataModule() override;

    std::string name() const override;
    void onInit() override;
    void onDestroy() override;
    void onLogin() override;
    void onLogout() override;
    void onEvent(EnZRPluginEvent event, std::shared_ptr<ZRPluginEventParam> param) override;

    // The clock the foreground rule compares the last profile request with;
    // an empty function restores the steady clock.
    void setSteadyClock(SteadyClock clock);
    bool isStartupDone() const { return m_startupDone; }
    bool isStatementPollRunning() const;

private:
    // The login a piece of start-up or refresh work was started for.
    struct LoginStamp
    {
        uint64_t generation = 0;
        int64_t uin = 0;
        std::string session;
    };

    LoginStamp currentStamp() const;
    bool isCurrent(const LoginStamp &stamp) const;
    void runLoginStartup(const LoginStamp &stamp, bool ok);
    void onSpreadTable(bool ok, const QJsonValue &result);
    void destroyServices();

    void onLoginMsg(std::shared_ptr<ZRMessageBody> body);
    void onLanguageChanged();
    void onForeground();
    void onStatementPageClosed(std::shared_ptr<ZRMessageBody> body);
    void onStatementWatch(std::shared_ptr<ZRMessageBody> body);
    void onUserDetailRefreshed(const ZRUserInfo &previous, const std::string &previousJson);
    void refreshUserDetail(const char *reason);
    void syncStatementPoll();

    bool m_startupDone = false;
    std::set<uint64_t> m_statementWatchers;
    std::unique_ptr<QTimer> m_statementPoll;
    // The login whose foreground or poll refresh is under way: one at a time,
    // and a later login is never blocked by it.
    std::optional<uint64_t> m_refreshInFlightFor;
    std::unique_ptr<ZRQuoteDataService> m_quoteDataService;
    std::unique_ptr<ZRUserDataService> m_userDataService;
    std::unique_ptr<ZRTradeDataService> m_tradeDataService;
    std::unique_ptr<CZRTradePanelDataStore> m_tradePanelDataStore;
    std::unique_ptr<ZRTradeOrderService> m_tradeOrderService;
    std::unique_ptr<ZRTradePushBridge> m_tradePushBridge;
    std::unique_ptr<CZRSecuritySearchService> m_securitySearchService;
    std::unique_ptr<ZRAppUpgradeService> m_upgradeService;
    std::unique_ptr<ZRMessageCenterService> m_messageCenter;

    // Advanced at every login and logout.
    uint64_t m_loginGeneration = 0;
    bool m_userInfoCallbackSet = false;
    SteadyClock m_clock;
};

extern "C" {
ZRBIZDATA_EXPORT IZRPluginModule *createZRPluginModule();
ZRBIZDATA_EXPORT void destroyZRPluginModule(IZRPluginModule *module);
}
