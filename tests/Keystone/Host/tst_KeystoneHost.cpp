// The host library run end to end in a process of its own, under the offscreen platform.
#include "ZRCore/Log/ZRLogFileReader.h"
#include "platform/Lang/ZRTestLangService.h"
#include "platform/Market/ZRTestMarketService.h"
#include "platform/ObjectStorage/ZRTestObjectStorage.h"
#include "platform/Push/ZRTestPushServer.h"
#include "platform/SecurityDirectory/ZRTestSecurityDirectory.h"
#include "platform/UserCentre/ZRTestUserCentre.h"
#include "platform/ZRTestHttpServer.h"
#include "platform/ZRTestWsServer.h"
#include "common/ZRTestProcess.h"
#include "common/ZRTestWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct HostRun
{
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QStringList journal; // standard output: the fixture modules' lines
    QString errors;      // standard error: the host's lines
    QStringList imageFolders;    // below <data home>/image after the run
    QStringList dataHomeEntries; // the data home's own entries after the run
};

HostRun runHost(const QString &library, const QByteArray &settings = {}, const QStringList &arguments = {})
{
    QTemporaryDir dataHome;
    if (!settings.isEmpty()) {
        QDir(dataHome.path()).mkpath(QStringLiteral("config"));
        QFile file(dataHome.filePath(QStringLiteral("config/settings.ini")));
        if (file.open(QIODevice::WriteOnly))
            file.write(settings);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZR_KEYSTONE_QUIT_AFTER_MS", "0");
    env.insert("ZR_DATA_HOME", dataHome.path());

    ZRTestProcess process;
    process.setProcessEnvironment(env);
    process.start(ZR_KEYSTONE_DRIVER, QStringList{library} + arguments);
    HostRun run;
    run.finished = process.waitForFinished(60000); // safety net only
    run.status = process.exitStatus();
    run.exitCode = process.exitCode();
    run.journal = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError());
    run.imageFolders = QDir(dataHome.filePath(QStringLiteral("image"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    run.dataHomeEntries = QDir(dataHome.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    return run;
}

// The positions of the host's lines for the modules, in start-up order.
void expectOneLinePerModuleInOrder(const QString &errors)
{
    qsizetype at = -1;
    for (const char *name : {"zr.core", "zr.basebiz", "zr.bizdata", "zr.stdui", "zr.quote", "zr.webview"}) {
        const qsizetype next = errors.indexOf(QStringLiteral(": %1 (").arg(QLatin1String(name)));
        EXPECT_GT(next, at) << name << "\n" << errors.toStdString();
        at = next;
    }
}

} // namespace

TEST(KeystoneHost, StartsShowsItsWindowAndExitsCleanly)
{
    const HostRun run = runHost(ZR_KEYSTONE_LIBRARY);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    expectOneLinePerModuleInOrder(run.errors);
    EXPECT_TRUE(run.errors.contains("feedback session generation: 1")) << run.errors.toStdString();
}

TEST(KeystoneHost, LoadsTheModulesBesideItInOrderAndUnregistersThemAtExit)
{
    // A host folder of its own: the host library, two modules and a library
    // in a module's place that is not a module.
    QTemporaryDir folder(QDir(ZR_KEYSTONE_SCRATCH).filePath("host-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const std::pair<const char *, const char *> files[] = {
        {ZR_KEYSTONE_LIBRARY, "libKeystone.so"},
        {ZRFX_HOST_QUOTE_PATH, "libZRQuote.so"},
        {ZRFX_HOST_WEBVIEW_PATH, "libZRWebView.so"},
        {ZRFX_NODESTROY_PATH, "libZRStdUI.so"},
    };
    for (const auto &[from, to] : files)
        ASSERT_TRUE(QFile::copy(from, folder.filePath(to))) << to;

    const HostRun run = runHost(folder.filePath("libKeystone.so"));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    expectOneLinePerModuleInOrder(run.errors);
    EXPECT_TRUE(run.errors.contains("module library absent, skipped: zr.core")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("not a loadable module, skipped: zr.stdui")) << run.errors.toStdString();
    // The web view is registered at its place but its library waits for a first use, which this run has not.
    EXPECT_TRUE(run.errors.contains("module registered, loaded on first use: zr.webview")) << run.errors.toStdString();

    const QStringList expected = {
        "zr.quote onInit",
        "zr.quote event 1 zr.quote",
        "zr.quote event 1 zr.webview",
        // shut-down: reverse registration order
        "zr.quote event 2 zr.webview",
        "zr.quote event 2 zr.quote",
        "zr.quote onDestroy",
        "zr.quote destroyZRPluginModule",
        "zr.quote deleted",
    };
    EXPECT_EQ(run.journal, expected);
}

// The developer runs live in a library beside the host that only a run asking
// for one opens, through that library's own entry point.
TEST(KeystoneHost, OpensTheDemoLibraryOnlyForADeveloperRunAndThroughItsOwnEntryPoint)
{
    struct Case
    {
        const char *tag;
        const char *demoLibrary; // copied beside the host as libKeystoneDemo.so; null: none
        QStringList arguments;
        const char *line; // in the host's standard error; null: nothing of a demo library
    };
    const Case cases[] = {
        // The library in place would be refused aloud, were it opened.
        {"a trader's run leaves it closed", ZRFX_DEMO_BORROWER_PATH, {}, nullptr},
        {"a demo run without the library", nullptr, {"--demo=chart"}, "demo library not loaded"},
        {"a walk without the library", nullptr, {"--screenshots=unused"}, "demo library not loaded"},
        {"the library's entry point runs", ZR_KEYSTONE_DEMO_LIBRARY, {"--demo=no-such-demo"},
         "unknown demo \"no-such-demo\""},
        {"a linked library's entry point is not its own", ZRFX_DEMO_BORROWER_PATH, {"--demo=chart"},
         "has no zrStartDemo of its own (zrStartDemo found in"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        QTemporaryDir folder(QDir(ZR_KEYSTONE_SCRATCH).filePath("demo-XXXXXX"));
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(ZR_KEYSTONE_LIBRARY, folder.filePath("libKeystone.so")));
        if (c.demoLibrary) {
            ASSERT_TRUE(QFile::copy(c.demoLibrary, folder.filePath("libKeystoneDemo.so")));
            // What the borrower links, found beside it.
            ASSERT_TRUE(QFile::copy(ZRFX_DEMO_LENDER_PATH, folder.filePath("libzrfx_demo_lender.so")));
        }
        const HostRun run = runHost(folder.filePath("libKeystone.so"), {}, c.arguments);
        ASSERT_TRUE(run.finished);
        // The unattended run's quit may come before or after the refused run's status 2.
        EXPECT_EQ(run.status, QProcess::NormalExit);
        if (c.line)
            EXPECT_TRUE(run.errors.contains(QLatin1String(c.line))) << run.errors.toStdString();
        else
            EXPECT_FALSE(run.errors.contains(QLatin1String("demo library"))) << run.errors.toStdString();
    }
}

TEST(KeystoneHost, StoredEnvironmentThatIsNoKnownNameLeavesTheImageCacheInPlace)
{
    // The data home is the temporary folder's; "../x" would put the cache beside "image".
    const HostRun run = runHost(ZR_KEYSTONE_LIBRARY, "[server]\nenv=../x\n");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.imageFolders, QStringList{QStringLiteral("prd")});
    EXPECT_FALSE(run.dataHomeEntries.contains(QStringLiteral("x"))) << run.dataHomeEntries.join(u' ').toStdString();
}

// Without a platform the host asks the built-in servers, here a recorder in
// their place: what the run below must never reach.
TEST(KeystoneHost, WithoutAPlatformTheBuiltInServersAreAsked)
{
    ZRTestHttpServer builtIn;
    ASSERT_TRUE(builtIn.listen());
    QTemporaryDir dataHome;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZR_DATA_HOME", dataHome.path());
    env.insert("XDG_DATA_HOME", dataHome.filePath("xdg"));
    env.insert("ZRFX_BUILTIN_SERVER", QString::fromLatin1(builtIn.url("")));
    env.insert("ZR_KEYSTONE_QUIT_AFTER_MS", "60000"); // safety net only
    ZRTestProcess process;
    process.setProcessEnvironment(env);
    process.start(ZR_KEYSTONE_DRIVER, {ZR_KEYSTONE_LIBRARY});
    ASSERT_TRUE(process.waitForStarted());
    const auto asked = [&builtIn](const QByteArray &path) {
        const QList<ZRTestHttpRequest> requests = builtIn.requests();
        return std::any_of(requests.begin(), requests.end(), [&](const ZRTestHttpRequest &r) { return r.path == path; });
    };
    const QByteArray directory = "/info/v1/all_stock_code";
    const QByteArray versions = "/service-i18n.trade/i18n/v1/VersionList";
    QDeadlineTimer deadline(60000);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired() && !(asked(directory) && asked(versions)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    process.kill();
    process.waitForFinished();
    EXPECT_TRUE(asked(directory));
    EXPECT_TRUE(asked(versions));
}

namespace {

// The local platform's services a host run talks to, served by this process
// on ports of their own. Each instance starts without state: a platform
// started anew knows its users but none of the sessions it issued before.
struct HostPlatform
{
    HostPlatform()
    {
        centre.addDemoUser();
        valid = centre.isValid() && http.listen() && ws.listen();
        centre.attach(http);
        market.attach(http);
        securities.attach(http);
        languages.attach(http);
        objects.attach(http);
        push.setGenerator(200);
    }

    ZRTestUserCentre centre;
    ZRTestHttpServer http;
    ZRTestWsServer ws;
    ZRTestMarketService market;
    ZRTestSecurityDirectory securities;
    ZRTestLangService languages;
    ZRTestObjectStorage objects;
    ZRTestPushServer push{ws};
    bool valid = false;
};

struct PlatformRun
{
    int exitCode = -1;
    QString errors; // the host's standard error
    QString log;    // the client's log, decoded with the development key
};

// One run of the host logged in with the demo account against the platform,
// over the data home, until it ends by itself; the built-in servers are put at
// `builtIn`.
PlatformRun runAgainst(HostPlatform &platform, const QTemporaryDir &dataHome, const ZRTestHttpServer &builtIn)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZR_DATA_HOME", dataHome.path());
    env.insert("XDG_DATA_HOME", dataHome.filePath("xdg"));
    env.insert("ZR_LOGIN_ACCOUNT", "demo@velmora.test");
    env.insert("ZR_LOGIN_PASSWORD", "velmora-demo");
    env.insert("ZR_QUOTE_CODES", "hk00700,usAAPL");
    env.insert("ZR_KEYSTONE_QUIT_AFTER_MS", QString::number(zrScaledRunMs(15000)));
    env.insert("ZRFX_BUILTIN_SERVER", QString::fromLatin1(builtIn.url("")));
    ZRTestProcess process;
    process.setProcessEnvironment(env);
    process.start(ZR_KEYSTONE_DRIVER, {ZR_KEYSTONE_LIBRARY, "--platform-url=" + QString::fromLatin1(platform.http.url("")),
                                       "--platform-push-url=" + platform.ws.url(QStringLiteral("/pcws"))});
    PlatformRun run;
    if (!process.waitForStarted())
        return run;
    QDeadlineTimer deadline(120000); // safety net only
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());

    QFile keyFile(QStringLiteral(ZR_TEST_SOURCE_DIR "/../../keys/zrlog_dev_private.pem"));
    EXPECT_TRUE(keyFile.open(QIODevice::ReadOnly));
    const std::string key = keyFile.readAll().toStdString();
    std::string records;
    QDirIterator files(dataHome.filePath("log"), {QStringLiteral("*.logcompr")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const auto status = ZRLogFileReader::decode(files.next().toStdString(), key,
                                                    [&records](std::string_view text) { records.append(text); });
        EXPECT_EQ(status, ZRLogFileReader::Status::Ok) << ZRLogFileReader::statusText(status);
    }
    run.log = QString::fromStdString(records);
    return run;
}

// The session token the push channel's newest handshake named.
QByteArray pushSession(const ZRTestWsServer &ws)
{
    if (ws.handshakes().isEmpty())
        return {};
    const QByteArray header = ws.handshakes().last().header("X-session");
    const qsizetype from = header.indexOf("session=");
    const qsizetype to = header.indexOf(';', from);
    return from < 0 ? QByteArray() : header.mid(from + 8, to < 0 ? -1 : to - from - 8);
}

} // namespace

// The README run: the host against the local platform, logged in with the demo
// account. The business-data module runs the login start-up and the push
// channel delivers. Every start-up request reaches the platform and none a
// built-in host (all of them put at a recorder). The platform is served by
// this process while the host runs.
TEST(KeystoneHost, LogsInAgainstThePlatformThroughTheBusinessDataModule)
{
    ZRTestHttpServer builtIn;
    ASSERT_TRUE(builtIn.listen());
    HostPlatform platform;
    ASSERT_TRUE(platform.valid);
    QTemporaryDir dataHome;
    const PlatformRun run = runAgainst(platform, dataHome, builtIn);
    const QString &errors = run.errors;
    ASSERT_EQ(run.exitCode, 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains("module loaded: zr.bizdata")) << errors.toStdString();

    QStringList methods;
    for (const ZRTestUserCentre::Call &c : platform.centre.calls())
        methods << QString::fromLatin1(c.method);
    for (const char *method : {"UserDetail", "UnReadSummary", "DeviceReport"})
        EXPECT_TRUE(methods.contains(method)) << method << " " << methods.join(' ').toStdString();
    EXPECT_EQ(platform.market.callsTo("/market/v1/quote/spread").size(), 1);

    // The push channel opened with the login's session and quote token, took
    // the subscriptions and delivered quotes.
    ASSERT_FALSE(platform.ws.handshakes().isEmpty());
    EXPECT_TRUE(platform.ws.handshakes().first().header("X-session").contains(";session3=qt-100009999"));
    EXPECT_TRUE(platform.push.isSubscribed("qt", "hk00700"));
    EXPECT_TRUE(platform.push.isSubscribed("qt", "usAAPL"));

    const QString &logText = run.log;
    for (const char *line : {"[login] WS session3 len=", "QuotePush connected", "Sub confirmed",
                             "[msg-center] unread changed: total=4", "[host] unread changed: total=4",
                             "[spread] injected 3 codes", "[device-report] ok status=200"})
        EXPECT_TRUE(logText.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(logText.contains("topic=qt")) << "quotes delivered";

    // Nothing reached a built-in host; the platform saw the directory, the
    // language versions and the avatar, and answered every request.
    EXPECT_EQ(builtIn.connectionCount(), 0);
    EXPECT_FALSE(logText.contains(QStringLiteral("127.0.0.1:%1/").arg(builtIn.port()))) << logText.toStdString();
    EXPECT_EQ(platform.securities.requests(ZRTestSecurityDirectory::kDirectoryPath).size(), 1);
    EXPECT_TRUE(logText.contains("Official stock directory imported")) << logText.toStdString();
    QList<QByteArray> paths;
    for (const ZRTestHttpRequest &r : platform.http.requests())
        paths.append(r.path);
    EXPECT_TRUE(paths.contains("/service-i18n.trade/i18n/v1/VersionList"));
    EXPECT_EQ(platform.objects.requestedIds(), QList<QByteArray>{"avatar-100009999"});
    for (const QString &line : logText.split(u'\n'))
        EXPECT_FALSE(line.contains("[network]") && (line.contains(" failed") || line.contains(" refused")))
            << line.toStdString();
}

// Two starts over one data home with the platform started anew, without its
// state, between them: the second start's stored session is one the platform
// no longer knows. The client logs in afresh and quotes flow.
TEST(KeystoneHost, ARestartedPlatformThatForgotTheStoredSessionStillGivesQuotes)
{
    ZRTestHttpServer builtIn;
    ASSERT_TRUE(builtIn.listen());
    QTemporaryDir dataHome;
    {
        HostPlatform first;
        ASSERT_TRUE(first.valid);
        const PlatformRun run = runAgainst(first, dataHome, builtIn);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        ASSERT_FALSE(pushSession(first.ws).isEmpty()) << run.log.toStdString();
    }

    HostPlatform restarted;
    ASSERT_TRUE(restarted.valid);
    const PlatformRun run = runAgainst(restarted, dataHome, builtIn);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.log.contains("[host] stored session restored")) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains("[plugin] checkSession: session invalid, retcode=100008, clearing session"))
        << run.log.toStdString();
    EXPECT_TRUE(run.log.contains("[host] logging in again with the environment's account 1")) << run.log.toStdString();
    // The push channel opened under a session the restarted platform issued, and quotes came.
    const QByteArray session = pushSession(restarted.ws);
    ASSERT_FALSE(session.isEmpty()) << "no push channel: no quotes\n" << run.log.toStdString();
    EXPECT_EQ(restarted.centre.sessionUin(session), 100009999);
    EXPECT_TRUE(restarted.push.isSubscribed("qt", "hk00700"));
    EXPECT_TRUE(run.log.contains("topic=qt")) << "quotes delivered";
    EXPECT_EQ(builtIn.connectionCount(), 0);
}
