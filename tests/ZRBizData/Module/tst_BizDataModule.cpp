#include "BizDataModuleTestEnv.h"

#include "ZRBizData/MessageCentre/IZRMessageCenterService.h"
#include "ZRBizData/Order/ZRPriceSpread.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRBizData/Search/CZRSecuritySearchService.h"
#include "ZRBizData/Search/IZRSecuritySearchService.h"
#include "ZRBizData/Search/ZRDirectoryConnection.h"
#include "ZRBizData/Trade/Panel/CZRTradePanelDataStore.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRBizData/Upgrade/IZRAppUpgrade.h"
#include "ZRBizData/User/IZRUserDataService.h"

#include "platform/SecurityDirectory/ZRTestSecurityDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

class BizDataModule : public BizDataModuleTestEnv
{
protected:
    // The positions of the fragments in the log, in order; -1 for a missing one.
    std::vector<long> positions(std::initializer_list<const char *> fragments) const
    {
        const auto records = log.records();
        std::vector<long> at;
        for (const char *fragment : fragments) {
            long found = -1;
            for (size_t i = 0; i < records.size(); ++i)
                if (records[i].text.find(fragment) != std::string::npos) {
                    found = long(i);
                    break;
                }
            at.push_back(found);
        }
        return at;
    }
    void expectInOrder(std::initializer_list<const char *> fragments) const
    {
        const std::vector<long> at = positions(fragments);
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_GE(at[i], 0) << *(fragments.begin() + i) << "\n" << log.dump();
            if (i > 0)
                EXPECT_GT(at[i], at[i - 1]) << *(fragments.begin() + i);
        }
    }
    // Login asks for the unread counts and so does the push channel once it
    // connects: one request when it connects within the login's debounce
    // window, a second when it connects later (a slow, sanitized run).
    void expectUnreadAskedOnce() const
    {
        const auto asked = calls("UnReadSummary").size();
        EXPECT_GE(asked, 1);
        EXPECT_LE(asked, positions({"source=ws-connected"}).front() >= 0 ? 2 : 1) << log.dump();
    }
    static bool servicesPublished()
    {
        return IZRQuoteDataService::instance() && IZRMessageCenterService::instance() && IZRUserDataService::instance()
            && IZRTradeDataService::instance() && CZRTradePanelDataStore::instance() && IZRTradeOrderService::instance()
            && IZRSecuritySearchService::instance() && IZRAppUpgrade::instance();
    }
    static bool servicesWithdrawn()
    {
        return !IZRQuoteDataService::instance() && !IZRMessageCenterService::instance() && !IZRUserDataService::instance()
            && !IZRTradeDataService::instance() && !CZRTradePanelDataStore::instance() && !IZRTradeOrderService::instance()
            && !IZRSecuritySearchService::instance() && !IZRAppUpgrade::instance();
    }
};

TEST_F(BizDataModule, InitPublishesTheServicesInOrderAndDestroyWithdrawsThemInItsOrder)
{
    ASSERT_FALSE(servicesPublished());
    CZRBizDataModule *m = loadModule();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name(), "zr.bizdata");
    EXPECT_TRUE(servicesPublished());
    expectInOrder({"[bizdata] quote data service created", "[bizdata] message centre created",
                   "[bizdata] user data service created", "[bizdata] trade data service created",
                   "[bizdata] trade-panel data store created", "[bizdata] trade order service created",
                   "[bizdata] trade-push bridge created", "[bizdata] security search service created",
                   "[bizdata] upgrade service created"});

    ASSERT_TRUE(CZRPluginCenter::unregisterModule("zr.bizdata", false));
    module.reset();
    EXPECT_TRUE(servicesWithdrawn());
    expectInOrder({"[bizdata] trade-push bridge destroyed", "[bizdata] trade order service destroyed",
                   "[bizdata] security search service destroyed", "[bizdata] upgrade service destroyed",
                   "[bizdata] trade-panel data store destroyed", "[bizdata] trade data service destroyed",
                   "[bizdata] user data service destroyed", "[bizdata] quote data service destroyed",
                   "[bizdata] message centre destroyed"});
}

TEST_F(BizDataModule, TheSecurityDirectoryLivesInTheDataHome)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("ZR_DATA_HOME", home.path().toUtf8());
    ASSERT_TRUE(loadModule());
    qunsetenv("ZR_DATA_HOME");
    const auto *search = dynamic_cast<CZRSecuritySearchService *>(IZRSecuritySearchService::instance());
    ASSERT_TRUE(search);
    EXPECT_EQ(QFileInfo(search->directoryPath()).absolutePath(), QFileInfo(home.path()).absoluteFilePath());
    // Without a reference database of its own, the one beside the program.
    EXPECT_EQ(search->referencePath().toStdString(),
              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/stock.db")).toStdString());
}

// The local test platform writes the reference database of its directory
// into the data home, never beside the program: the directory the client
// imports carries its aliases and hot degrees.
TEST_F(BizDataModule, AReferenceDatabaseInTheDataHomeIsTheOneRead)
{
    ZRTestSecurityDirectory platform(100);
    platform.attach(server);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString reference = home.filePath(QStringLiteral("stock.db"));
    ASSERT_TRUE(platform.writeReferenceDatabase(reference));
    qputenv("ZR_DATA_HOME", home.path().toUtf8());
    ASSERT_TRUE(loadModule());
    qunsetenv("ZR_DATA_HOME");
    const auto *search = dynamic_cast<CZRSecuritySearchService *>(IZRSecuritySearchService::instance());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->referencePath().toStdString(), reference.toStdString());
    ASSERT_TRUE(waitFor([&] { return log.contains("Official stock directory imported"); }, 60000)) << log.dump();
    EXPECT_FALSE(log.contains("Stock reference unavailable")) << log.dump();
    ZRDirectoryConnection conn(search->directoryPath(), true, false);
    QSqlQuery q(conn.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT aliases_json,hot_degree FROM securities WHERE symbol='00700'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), R"(["TCEHY","鹅厂"])");
    EXPECT_EQ(q.value(1).toInt(), 9800);
}

// Destroyed through the library's entry without onDestroy: nothing published
// points into the gone services, and a profile refresh reaches no module.
TEST_F(BizDataModule, DestroyedWithoutOnDestroyWithdrawsEverything)
{
    IZRPluginModule *raw = createZRPluginModule();
    ASSERT_TRUE(raw);
    raw->onInit();
    ASSERT_TRUE(servicesPublished());
    destroyZRPluginModule(raw);
    EXPECT_TRUE(servicesWithdrawn());
    destroyZRPluginModule(nullptr);

    // The user-info callback went with it: a refresh within the login calls nothing.
    loginWithProfile(kOpened, centre.profileOf(kOpened));
    centre.setProfile(kOpened, profileWith([](QJsonObject &p) { p.insert("quotationTag", 0); }));
    UserAnswers a;
    manager().refreshUserDetail(a.callback());
    ASSERT_TRUE(waitFor([&] { return a.any(); }));
    EXPECT_TRUE(a.last().ok);
    drainMessages();
    EXPECT_EQ(count(kZRMsg_UserDetailRefreshed), 0u);
}

TEST_F(BizDataModule, EventsAndMessageOneOnlyLog)
{
    CZRBizDataModule *m = loadModule();
    ASSERT_TRUE(m);
    auto param = std::make_shared<ZRPluginEventParam>();
    param->symbol_name = "zr.other";
    m->onEvent(kZRPluginEvent_Login, param);
    m->onEvent(kZRPluginEvent_Logout, nullptr);
    EXPECT_TRUE(log.contains("static_cast<int>(event)=3, param->symbol_name=zr.other")) << log.dump();
    EXPECT_FALSE(m->isStartupDone());

    IZRMessageDispatch::postAsync(kZRMsg_LoginSuccess, std::make_shared<ZRMessageBody>());
    drainMessages();
    EXPECT_FALSE(log.contains("kZRMsg_LoginSuccess"));
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(100000107);
    IZRMessageDispatch::postAsync(kZRMsg_LoginSuccess, body);
    drainMessages();
    EXPECT_TRUE(log.contains("kZRMsg_LoginSuccess, user_id=****0107"));
}

TEST_F(BizDataModule, LoginWithACachedProfileRunsTheWholeStartUpInsideOnLogin)
{
    ASSERT_TRUE(loadModule());
    loginWithProfile(kOpened, centre.profileOf(kOpened));
    const QList<ZRTestHttpRequest> before = server.requests();

    CZRPluginCenter::notifyLogin();
    // Queued before onLogin returned: it arrives before anything posted now.
    IZRMessageDispatch::postAsync(kMarker, nullptr);
    ASSERT_TRUE(waitFor([&] { return count(kMarker) == 1; }));
    ASSERT_GE(posted.size(), 2u);
    EXPECT_EQ(posted[posted.size() - 2].first, kZRMsg_LoginReady);
    EXPECT_TRUE(nullBodies.back().second) << "message 6 carries no body";
    EXPECT_EQ(count(kZRMsg_LoginFailed), 0u);
    EXPECT_EQ(session().session3, "qt-100000107");
    EXPECT_TRUE(log.contains("[login] WS session3 len=12"));
    expectInOrder({"登录成功", "[login] WS session3 len=", "未读刷新触发：source=login", "[device-report] report device"});

    // The quote headers of the login, in the table's form.
    ZRQuoteDataService *quotes = quoteService();
    ASSERT_TRUE(quotes);
    EXPECT_TRUE(quotes->isLoggedIn());
    QMap<QString, QString> headers = quotes->requestHeaders();
    const qint64 stamp = headers.take(QStringLiteral("X-timestamp")).toLongLong();
    EXPECT_LE(qAbs(QDateTime::currentMSecsSinceEpoch() - stamp), 60000);
    const QString requestId = headers.take(QStringLiteral("X-request-id"));
    EXPECT_EQ(requestId.size(), 36);
    EXPECT_EQ(requestId, requestId.toUpper());
    QMap<QString, QString> expected{
        {"Accept", "application/json, text/plain"},
        {"Content-Type", "text/enc;ver=1"},
        {"X-uin", "100000107"},
        {"X-session", QString::fromStdString("session=" + session().session + ";session3=qt-100000107")},
        {"Cookie", "uin=100000107"},
    };
    for (const auto &[name, value] : ZRClientIdentity::instance().identityHeaders())
        expected.insert(QString::fromStdString(name), QString::fromStdString(value));
    EXPECT_EQ(headers, expected);
    // The push channel opens with them.
    ASSERT_TRUE(waitFor([&] { return !ws.handshakes().isEmpty(); }));
    EXPECT_EQ(ws.handshakes().first().header("X-session"), expected.value("X-session").toUtf8());

    // One tick-size request; the platform's tables are in force.
    ASSERT_TRUE(waitFor([&] { return log.contains("[spread] injected 3 codes"); })) << log.dump();
    EXPECT_EQ(market.callsTo("/market/v1/quote/spread").size(), 1);
    for (int code : {1, 3, 5})
        EXPECT_TRUE(ZRPriceSpread::usingInjectedTable(code)) << code;

    // One unread request after the debounce; its counters announced.
    ASSERT_TRUE(waitFor([&] { return count(kZRMsg_UnreadChanged) == 1; }));
    const auto unread = bodies(kZRMsg_UnreadChanged).front();
    EXPECT_EQ(std::vector<uint64_t>({unread.p1(), unread.p2(), unread.p3(), unread.p4()}),
              std::vector<uint64_t>({4, 3, 0, 1}));
    const auto summaries = calls("UnReadSummary");
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_TRUE(summaries[0].signValid) << "the session's hooks sign the message-centre request";
    EXPECT_EQ(summaries[0].requestId.size(), 36);
    EXPECT_EQ(summaries[0].requestId, summaries[0].requestId.toUpper());

    // One device report: plain JSON, none of the session's headers.
    ASSERT_TRUE(waitFor([&] { return calls("DeviceReport").size() == 1; }));
    const auto reports = requestsTo("/uc/v1/DeviceReport");
    ASSERT_EQ(reports.size(), 1);
    const ZRTestHttpRequest &report = reports[0];
    const QByteArray id = report.header("X-request-id");
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toLower());
    EXPECT_EQ(report.method, "POST");
    EXPECT_EQ(report.body, "{\"id\":\"" + id + "\",\"jsonrpc\":\"2.0\",\"method\":\"/uc/v1/DeviceReport\","
                           "\"params\":{\"deviceToken\":\"3C:22:FB:0A:11:7E\",\"tokenVendor\":\"Zorath\"}}");
    EXPECT_EQ(report.header("Content-Type"), "application/json");
    EXPECT_EQ(report.header("Accept"), "application/json, text/plain");
    EXPECT_EQ(report.header("X-uin"), "100000107");
    EXPECT_FALSE(report.header("X-timestamp").isEmpty());
    EXPECT_FALSE(report.header("X-device-id").isEmpty());
    for (const char *hook : {"X-Session", "X-Sign", "Cookie"})
        EXPECT_TRUE(report.header(hook).isEmpty()) << hook;
    ASSERT_TRUE(waitFor([&] { return log.contains("[device-report] ok status=200 request_id=" + id.toStdString()); }));
    // The device identifier reaches the log masked as a session key is.
    EXPECT_TRUE(log.contains("[device-report] report device mac=****1:7E env=")) << log.dump();
    EXPECT_FALSE(log.contains("3C:22:FB:0A:11:7E"));

    quietFor(3 * 250);
    expectUnreadAskedOnce();
    EXPECT_EQ(count(kZRMsg_LoginReady), 1u);
}

TEST_F(BizDataModule, UserDetailFailureWithTheServersTipsPostsSevenAndStops)
{
    ASSERT_TRUE(loadModule());
    loginOpened();
    ZRTestUserCentre::Fault f = fault(ZRTestUserCentre::Fault::ErrorObject);
    f.error = QJsonObject{{"code", 100123}, {"message", "risk"}, {"data", QJsonObject{{"tips", "账户受限"}}}};
    centre.failProfileCall("UserDetail", f, 3);
    CZRPluginCenter::notifyLogin();
    ASSERT_TRUE(waitFor([&] { return count(kZRMsg_LoginFailed) == 1; }, 30000));
    const ZRMessageBody failed = bodies(kZRMsg_LoginFailed).front();
    EXPECT_EQ(failed.p1(), 1u);
    EXPECT_EQ(failed.exdata(), "账户受限");
    EXPECT_TRUE(log.contains("[login] UserDetail failed during login (code=100123, has_tips=true), logout"));
    quietFor(500);
    EXPECT_EQ(count(kZRMsg_LoginReady), 0u);
    EXPECT_TRUE(calls("UnReadSummary").isEmpty());
    EXPECT_TRUE(calls("DeviceReport").isEmpty());
}

TEST_F(BizDataModule, SessionGoneDuringTheUserDetailPostsSevenWithoutBody)
{
    ASSERT_TRUE(loadModule());
    loginOpened();
    centre.failProfileCall("UserDetail", delayed(400));
    CZRPluginCenter::notifyLogin();
    ASSERT_TRUE(waitFor([&] { return calls("UserDetail").size() == 1; }));
    ZRSessionManager::instance().clearSession();
    ASSERT_TRUE(waitFor([&] { return count(kZRMsg_LoginFailed) == 1; }));
    EXPECT_TRUE(nullBodies.back().second);
    EXPECT_TRUE(log.contains("[login] session invalidated during user info fetch, fallback to login window"));
    EXPECT_EQ(count(kZRMsg_LoginReady), 0u);
}

TEST_F(BizDataModule, UserDetailFailureWithoutARecordStillEndsReady)
{
    ASSERT_TRUE(loadModule());
    // A profile of another user is refused without a failure record of the server.
    centre.setProfile(kOpened, profileWith([](QJsonObject &p) { p.insert("uin", 100000999); }));
    loginOpened();
    CZRPluginCenter::notifyLogin();
    ASSERT_TRUE(waitFor([&] { return count(kZRMsg_LoginReady) + count(kZRMsg_LoginFailed) == 1; }, 30000));
    EXPECT_FALSE(manager().lastFailure().has_value());
    EXPECT_EQ(count(kZRMsg_LoginReady), 1u);
    EXPECT_TRUE(session().session3.empty());
    EXPECT_TRUE(log.contains("[login] WS session3 为空"));
}

// A quick logout and login: the first login's start-up, still waiting for its
// user detail, must not run for the second session.
TEST_F(BizDataModule, AStartUpOfAnEndedLoginDoesNothing)
{
    ASSERT_TRUE(loadModule());
    loginOpened();
    centre.failProfileCall("UserDetail", delayed(600));
    CZRPluginCenter::notifyLogin();
    ASSERT_TRUE(waitFor([&] { return calls("UserDetail").size() == 1; }));
    bool loggedOut = false;
    ZRLoginManager::instance().doLogoutLocal([&](const ZRLoginResponse &) { loggedOut = true; });
    ASSERT_TRUE(waitFor([&] { return loggedOut; }));
    CZRPluginCenter::notifyLogout();
    loginOpened();
    const std::string secondSession = session().session;
    CZRPluginCenter::notifyLogin();
    ASSERT_TRUE(waitFor([&] { return count(kZRMsg_LoginReady) == 1; }));
    quietFor(1200);
    drainMessages();
    EXPECT_EQ(count(kZRMsg_LoginReady), 1u);
    EXPECT_EQ(count(kZRMsg_LoginFailed), 0u);
    EXPECT_EQ(session().session, secondSession);
    EXPECT_EQ(session().session3, "qt-100000107");
    expectUnreadAskedOnce();
    EXPECT_EQ(calls("DeviceReport").size(), 1);
}

TEST_F(BizDataModule, LogoutResetsTheServicesAndAnnouncesZeroCountsOnce)
{
    CZRBizDataModule *m = loadModule();
    ASSERT_TRUE(m);
    loginReady(kOpened, centre.profileOf(kOpened));
    EXPECT_TRUE(m->isStartupDone());
    ZRPriceSpread::setSpreadTable(3, {{"0.500", "9999.950", "0.050"}});
    int owner = 0;
    IZRTradeOrderService::instance()->acquireTracking(&owner);
    ASSERT_TRUE(IZRTradeOrderService::instance()->isTracking());

    CZRPluginCenter::notifyLogout();
    EXPECT_FALSE(m->isStartupDone());
    EXPECT_FALSE(IZRTradeOrderService::instance()->isTracking());
    EXPECT_FALSE(ZRPriceSpread::usingInjectedTable(3));
    EXPECT_FALSE(manager().matchesCurrentSession() && manager().lastFetchStartedAt());
    EXPECT_TRUE(IZRMessageCenterService::instance()->unreadSummary().equals(ZRUnreadSummary()));
    EXPECT_FALSE(quoteService()->isLoggedIn());
    drainMessages();
    ASSERT_EQ(count(kZRMsg_UnreadChanged), 1u);
    const ZRMessageBody zeros = bodies(kZRMsg_UnreadChanged).front();
    EXPECT_EQ(std::vector<uint64_t>({zeros.p1(), zeros.p2(), zeros.p3(), zeros.p4()}), std::vector<uint64_t>(4, 0));
    expectInOrder({"[spread] injected tables cleared", "[msg-center] unread changed: total=0"});

    CZRPluginCenter::notifyLogout();
    drainMessages();
    EXPECT_EQ(count(kZRMsg_UnreadChanged), 1u) << "not twice";
}

TEST_F(BizDataModule, TickTablesOfTheServerAreTakenCodeByCode)
{
    ASSERT_TRUE(loadModule());
    market.answerNext("/market/v1/quote/spread", R"({"result":{"version":12,"data":{
        "0":[{"from":10,"to":1000,"value":1}],
        "-3":[{"from":10,"to":1000,"value":1}],
        "abc":[{"from":10,"to":1000,"value":1}],
        "2":[{"from":10,"to":1000,"value":1},{"from":1000,"to":5000,"value":5}],
        "5":[],
        "9":[{"from":10,"to":1000,"value":0}]}}})");
    loginReady(kOpened, centre.profileOf(kOpened));
    ASSERT_TRUE(waitFor([&] { return log.contains("[spread] injected"); }));
    EXPECT_TRUE(log.contains("[spread] injected 1 codes / 2 ranges (server version=12) from /market/v1/quote/spread"))
        << log.dump();
    EXPECT_TRUE(ZRPriceSpread::usingInjectedTable(2));
    for (int code : {0, -3, 5, 9})
        EXPECT_FALSE(ZRPriceSpread::usingInjectedTable(code)) << code;
    EXPECT_TRUE(log.contains("[spread] code=9 rejected (invalid range or value), built-in table kept"));
    EXPECT_TRUE(log.contains("[spread] code=2 ranges=2 first=(0.010 ~ 1.000 => 0.001)"));
    EXPECT_TRUE(log.contains("[spread] code=2 differs from built-in: 2 ranges (server) vs 12 (built-in)"));
    EXPECT_TRUE(log.contains("[spread] code=2 server-only range 1.000 ~ 5.000 => 0.005"));
    EXPECT_EQ(market.callsTo("/market/v1/quote/spread").size(), 1);
}

TEST_F(BizDataModule, AFailedOrEmptyTickTableReplyKeepsTheBuiltInTables)
{
    ASSERT_TRUE(loadModule());
    market.failNext("/market/v1/quote/spread", ZRTestMarketService::Failure::RpcError, 1001, QStringLiteral("busy"));
    loginReady(kOpened, centre.profileOf(kOpened));
    ASSERT_TRUE(waitFor([&] { return log.contains("[spread] fetch /market/v1/quote/spread failed:"); }));
    EXPECT_FALSE(ZRPriceSpread::usingInjectedTable(1));

    CZRPluginCenter::notifyLogout();
    bool out = false;
    ZRLoginManager::instance().doLogoutLocal([&](const ZRLoginResponse &) { out = true; });
    ASSERT_TRUE(waitFor([&] { return out; }));
    market.answerNext("/market/v1/quote/spread", R"({"result":{"data":{}}})");
    loginReady(kOpened, centre.profileOf(kOpened));
    ASSERT_TRUE(waitFor([&] { return log.contains("[spread] empty payload from /market/v1/quote/spread, keep built-in table"); }));
    EXPECT_FALSE(ZRPriceSpread::usingInjectedTable(1));
}

// The trade-push bridge the module made turns trade pushes into the client's
// messages; logout drops the order confirmations it still had pending.
TEST_F(BizDataModule, TradePushesReachTheBridgeAndLogoutDropsItsPendingConfirms)
{
    ASSERT_TRUE(loadModule());
    loginReady(kOpened, centre.profileOf(kOpened));
    auto push = std::make_shared<ZRMessageBody>();
    push->set_p1(3); // an order changed
    push->set_p2(880001);
    push->set_p3(10); // still open
    IZRMessageDispatch::postAsync(kZRMsg_TradePush, push);
    drainMessages();
    EXPECT_TRUE(log.contains("[trade-push] bridge: order changed -> kZRMsg_OrderUpdate (orderId=880001)"));
    EXPECT_TRUE(log.contains("兜底确认登记 orderId=880001"));
    // The message centre checks its counters after a trade push too.
    EXPECT_TRUE(log.contains("未读刷新触发：source=trade-push"));

    CZRPluginCenter::notifyLogout();
    EXPECT_TRUE(log.contains("[trade-push] bridge: 放弃 1 单的成交兜底确认"));
}

TEST_F(BizDataModule, TickTablesArrivingAfterLogoutAreDropped)
{
    ASSERT_TRUE(loadModule());
    loginWithProfile(kOpened, centre.profileOf(kOpened));
    ZRTestHttpReply late = ZRTestHttpReply::text(
        200, R"({"result":{"data":{"1":[{"from":10,"to":250,"value":1}]}}})", "application/json");
    late.delayMs = 600;
    server.enqueue(late, "/market/v1/quote/spread");
    CZRPluginCenter::notifyLogin();
    ASSERT_TRUE(waitFor([&] { return count(kZRMsg_LoginReady) == 1; }));
    CZRPluginCenter::notifyLogout();
    ASSERT_TRUE(waitFor([&] { return log.contains("[spread] reply of an earlier login dropped"); }));
    EXPECT_FALSE(ZRPriceSpread::usingInjectedTable(1));
}

TEST_F(BizDataModule, AMalformedUnreadReplyKeepsTheCounters)
{
    ASSERT_TRUE(loadModule());
    loginReady(kOpened, centre.profileOf(kOpened));
    centre.failProfileCall("UnReadSummary", fault(ZRTestUserCentre::Fault::InvalidJson));
    IZRMessageCenterService::instance()->refresh();
    ASSERT_TRUE(waitFor([&] { return log.contains("[msg-center] unread response has no result object, body={\"result\": not json"); }))
        << log.dump();
    ASSERT_TRUE(waitFor([&] { return log.contains("未读回包 ok=0，保留上一次已知值 total=4"); }));
    EXPECT_EQ(IZRMessageCenterService::instance()->unreadSummary().totalUnread, 4);
    drainMessages();
    EXPECT_EQ(count(kZRMsg_UnreadChanged), 0u);
}

// The first login's unread request is still travelling when the user logs
// out: its counters are neither kept nor announced.
TEST_F(BizDataModule, UnreadCountersOfAnEndedLoginAreDropped)
{
    ASSERT_TRUE(loadModule());
    loginWithProfile(kOpened, centre.profileOf(kOpened));
    centre.failProfileCall("UnReadSummary", delayed(600));
    CZRPluginCenter::notifyLogin();
    ASSERT_TRUE(waitFor([&] { return calls("UnReadSummary").size() == 1; }));
    CZRPluginCenter::notifyLogout();
    ASSERT_TRUE(waitFor([&] { return log.contains("[msg-center] 未读回包已过期"); }));
    drainMessages();
    EXPECT_EQ(count(kZRMsg_UnreadChanged), 0u);
    EXPECT_TRUE(IZRMessageCenterService::instance()->unreadSummary().equals(ZRUnreadSummary()));
}

TEST_F(BizDataModule, LogoutWithoutLoginLeavesEverythingLoggedOut)
{
    CZRBizDataModule *m = loadModule();
    ASSERT_TRUE(m);
    CZRPluginCenter::notifyLogout();
    drainMessages();
    EXPECT_FALSE(m->isStartupDone());
    EXPECT_EQ(count(kZRMsg_UnreadChanged), 0u);
    EXPECT_TRUE(log.contains("[spread] injected tables cleared"));
}

} // namespace
