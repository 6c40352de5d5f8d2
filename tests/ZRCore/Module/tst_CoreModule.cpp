// The core module as the host loads it: through the plug-in center, from the
// ZRCore library itself.
#include "ZRCore/Analytics/ZRTracker.h"
#include "ZRCore/Analytics/ZRTrackerEngine.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Database/ZRDatabase.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogFileReader.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogPath.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRCrashReportFile.h"
#include "ZRTestChild.h"
#include "platform/Analytics/ZRTestAnalyticsCollector.h"
#include "platform/ZRTestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::string readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// Every record of the process log files, decoded with the development key.
std::string decodedLog()
{
    const std::string key = readFile(QStringLiteral(ZR_TEST_KEYS_DIR "/zrlog_dev_private.pem"));
    const QDir dir(QString::fromStdString(ZRLogPath::logDir()));
    std::string text;
    for (const QString &name : dir.entryList({QStringLiteral("ZR_*.logcompr")}, QDir::Files, QDir::Name)) {
        ZRLogFileReader::decode(dir.filePath(name).toStdString(), key,
                                [&text](std::string_view records) { text.append(records); });
    }
    return text;
}

int storedRows(const QString &path)
{
    int rows = -1;
    const QString name = QStringLiteral("module_test_reader");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM zr_track_events")) && q.next())
                rows = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// True when the HTTP client is down: it then answers on the calling thread.
bool networkDown()
{
    auto answered = std::make_shared<std::atomic<bool>>(false);
    ZRHttpRequest request;
    request.url = "http://127.0.0.1:9/";
    request.retryCount = 0;
    ZRNetwork::requestRaw(request, [answered](ZRHttpResponse) { answered->store(true); });
    return answered->load();
}

// Polls a condition on a worker thread, with a safety limit.
bool pollUntil(const std::function<bool()> &done, int stepMs = 1, int limitMs = 10000)
{
    for (int waited = 0; waited < limitMs; waited += stepMs) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
    return done();
}

// What a pool task saw while the module was being destroyed.
struct StopProbe
{
    std::atomic<bool> trackerStopped{false};
    std::atomic<bool> networkStopped{false};
    std::atomic<bool> trackerWasDownWhenNetworkWas{false};
    std::atomic<bool> dispatchAlive{false};
    std::atomic<bool> done{false};
};

} // namespace

TEST(CoreModule, StartsAndStopsTheCoreServicesInTheirOrderThroughThePluginCenter)
{
    ZRTestHttpServer server;
    ASSERT_TRUE(server.listen());
    ZRTestAnalyticsCollector collector(server);

    ASSERT_TRUE(CZRPluginCenter::init());
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZR_CORE_LIBRARY));
    const auto module = CZRPluginCenter::getPluginModule("zr.core");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->name(), "zr.core");

    // Log and settings up; the identity filled from the build.
    ASSERT_NE(zr::g_zr_log_ptr, nullptr);
    EXPECT_FALSE(IZRConfig::settingsFilePath().empty());
    IZRConfig::setString("test", "value", "kept");
    EXPECT_EQ(IZRConfig::getString("test", "value", ""), "kept");
    EXPECT_FALSE(ZRClientIdentity::instance().identityHeaders().at("X-source").empty());

    // The main thread is the dispatcher thread: a message posted from a pool
    // thread is handled there.
    QObject receiver;
    std::atomic<QThread *> handledOn{nullptr};
    ASSERT_TRUE(IZRMessageDispatch::bind(
        kZRMsg_AppForeground, [&](ZRMsgId, std::shared_ptr<ZRMessageBody>) { handledOn = QThread::currentThread(); },
        &receiver));
    ZRPost::toThreadPool(&receiver, [] { IZRMessageDispatch::postAsync(kZRMsg_AppForeground, std::make_shared<ZRMessageBody>()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return handledOn.load() != nullptr; }, 10000));
    EXPECT_EQ(handledOn.load(), QThread::currentThread());

    // The main thread is the network thread: a request from the serial worker
    // is answered there.
    std::atomic<QThread *> answeredOn{nullptr};
    std::atomic<bool> answeredOk{false};
    const std::string url = server.url("/ping").toStdString();
    ZRPost::toSingleWorkThread(&receiver, [&, url] {
        ZRHttpRequest request;
        request.url = url;
        ZRNetwork::requestRaw(request, [&](ZRHttpResponse r) {
            answeredOk = true; // any answer of the server will do
            answeredOn = QThread::currentThread();
        });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answeredOn.load() != nullptr; }, 10000));
    EXPECT_EQ(answeredOn.load(), QThread::currentThread());
    EXPECT_TRUE(answeredOk);

    // The database facade works (its init has nothing to do).
    QTemporaryDir dbDir;
    ASSERT_TRUE(ZRDatabase::open(dbDir.filePath("zr_data.db").toStdString()));
    EXPECT_TRUE(ZRDatabase::execute("SELECT 1"));

    // Message 1 identifies the analytics user, a body without p1 changes
    // nothing, message 2 goes back to the anonymous id.
    ZRTracker::setConsented(true);
    ZRTracker::setServerUrl(QByteArray(collector.url() + "?token=" + collector.token()).toStdString());
    ASSERT_TRUE(ZRTracker::isInitialized());
    const std::string anonymous = ZRTrackerEngine::instance().anonymousId();
    auto login = std::make_shared<ZRMessageBody>();
    login->set_p1(123456);
    IZRMessageDispatch::postAsync(kZRMsg_LoginSuccess, login);
    ASSERT_TRUE(QTest::qWaitFor([] { return ZRTrackerEngine::instance().distinctId() == "123456"; }, 10000));
    IZRMessageDispatch::postAsync(kZRMsg_LoginSuccess, std::make_shared<ZRMessageBody>());
    IZRMessageDispatch::postAsync(kZRMsg_AppForeground, std::make_shared<ZRMessageBody>());
    handledOn = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return handledOn.load() != nullptr; }, 10000));
    EXPECT_EQ(ZRTrackerEngine::instance().distinctId(), "123456");
    ZRTracker::flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return collector.acceptedEvents().size() == 1; }, 10000));
    const QJsonObject signup = collector.acceptedEvents().first();
    EXPECT_EQ(signup.value("event").toString(), "$SignUp");
    EXPECT_EQ(signup.value("distinct_id").toString(), "123456");
    EXPECT_EQ(signup.value("original_id").toString().toStdString(), anonymous);
    IZRMessageDispatch::postAsync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZRTrackerEngine::instance().distinctId() == anonymous; }, 10000));
    const QString storePath = QDir(QString::fromStdString(ZRPaths::dataHome(std::string()))).filePath("zr_track.db");
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedRows(storePath) == 0; }, 10000)); // the delivered row is gone

    // Left for the stop: three events below the send threshold, an unsynced
    // setting, a log line, and a pool task that watches the services go.
    collector.setMode(ZRTestAnalyticsCollector::Mode::ServerError);
    for (int i = 0; i < 3; ++i)
        ZRTracker::trackScreen("pending");
    IZRConfig::setString("test", "unsynced", "1");
    ZRLOG_INFO(Core, "[probe] before destroy");
    std::atomic<bool> dispatchReached{false};
    ASSERT_TRUE(IZRMessageDispatch::bind(
        kZRMsg_AppRelaunched, [&](ZRMsgId, std::shared_ptr<ZRMessageBody>) { dispatchReached = true; }, &receiver));
    auto probe = std::make_shared<StopProbe>();
    ZRPost::toThreadPool(&receiver, [probe, &dispatchReached] {
        probe->trackerStopped = pollUntil([] { return !ZRTracker::isInitialized(); });
        // Only once the stop has begun, so that no request leaves before it.
        probe->networkStopped = pollUntil(networkDown);
        probe->trackerWasDownWhenNetworkWas = !ZRTracker::isInitialized();
        // The posting service drains this task before dispatch, settings and log go.
        IZRMessageDispatch::sendSync(kZRMsg_AppRelaunched, std::make_shared<ZRMessageBody>());
        probe->dispatchAlive = dispatchReached.load();
        IZRConfig::setString("probe", "during_drain", "1");
        ZRLOG_INFO(Core, "[probe] drained after the network stopped");
        probe->done = true;
    });
    const QString settingsPath = QString::fromStdString(IZRConfig::settingsFilePath());

    ASSERT_TRUE(CZRPluginCenter::unregisterModule("zr.core", false));

    EXPECT_TRUE(probe->done);
    EXPECT_TRUE(probe->trackerStopped);
    EXPECT_TRUE(probe->networkStopped);
    EXPECT_TRUE(probe->trackerWasDownWhenNetworkWas);
    EXPECT_TRUE(probe->dispatchAlive);

    // Tracking stopped while the posting service still worked: the pending
    // events were stored, not lost.
    EXPECT_FALSE(ZRTracker::isInitialized());
    EXPECT_EQ(storedRows(storePath), 3);
    EXPECT_FALSE(ZRDatabase::execute("SELECT 1"));
    EXPECT_TRUE(networkDown());

    // The posting service and the dispatcher refuse work: nothing keeps the task or the body.
    auto marker = std::make_shared<int>(0);
    ZRPost::toMain(&receiver, [marker] {});
    EXPECT_EQ(marker.use_count(), 1);
    auto afterLogin = std::make_shared<ZRMessageBody>();
    afterLogin->set_p1(777);
    IZRMessageDispatch::postAsync(kZRMsg_LoginSuccess, afterLogin);
    EXPECT_EQ(afterLogin.use_count(), 1);
    EXPECT_FALSE(IZRMessageDispatch::bind(kZRMsg_LoginSuccess, [](ZRMsgId, std::shared_ptr<ZRMessageBody>) {}, &receiver));

    // The settings were synced and closed after the pool drained.
    EXPECT_EQ(IZRConfig::getString("test", "unsynced", "closed"), "closed");
    const QSettings settings(settingsPath, QSettings::IniFormat);
    EXPECT_EQ(settings.value("test/unsynced").toString(), "1");
    EXPECT_EQ(settings.value("probe/during_drain").toString(), "1");

    // The log was flushed and closed last; it holds the identity's start line
    // (the log came first) and the line written while the pool drained.
    EXPECT_EQ(zr::g_zr_log_ptr, nullptr);
    const std::string text = decodedLog();
    EXPECT_NE(text.find("[identity] initialized"), std::string::npos);
    EXPECT_NE(text.find("[probe] before destroy"), std::string::npos);
    EXPECT_NE(text.find("[probe] drained after the network stopped"), std::string::npos) << text;
    EXPECT_LT(text.find("[identity] initialized"), text.find("[probe] before destroy"));

    CZRPluginCenter::unInit();
}

TEST(CoreModule, MessagesOneAndTwoSetAndRemoveTheCrashReportersUser)
{
    struct Case
    {
        QStringList messages;
        const char *user; // nullptr: the report carries no user
    };
    const Case cases[] = {
        {{"login"}, "123456"},
        {{"login-without-id"}, nullptr},
        {{"login", "logout"}, nullptr},
        {{"logout"}, nullptr},
        {{"login", "login-without-id"}, "123456"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.messages.join(",").toStdString());
        const QString db = dir.filePath(QStringLiteral("crash%1").arg(n));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZR_DATA_HOME"), dir.filePath(QStringLiteral("home%1").arg(n++)));
        const ZRTestChildResult result =
            zrRunChild(QStringLiteral(ZR_CORE_MODULE_CHILD), QStringList{db, QStringLiteral(ZR_CORE_LIBRARY)} + c.messages, env);
        ASSERT_TRUE(result.crashed) << result.exitCode << result.err.toStdString();
        const QStringList reports = ZRCrashReportFile::reportsIn(db);
        ASSERT_EQ(reports.size(), 1);
        const ZRCrashReportFile report = ZRCrashReportFile::read(reports.first());
        EXPECT_EQ(report.fields.contains("user.id"), c.user != nullptr);
        if (c.user)
            EXPECT_EQ(report.fields.value("user.id"), QLatin1String(c.user));
    }
}
