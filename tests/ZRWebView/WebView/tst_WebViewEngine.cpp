// The engine's life and the dispatch of bridge queries: the rules a query
// follows to one answer, the second launch on the same data home (and its
// server, which each run takes along), a start on a full disk, a missing
// helper program, shut-down with pages alive, the file chooser, and the
// storage of a data home, emptied when the session ends (at the next start
// when the engine stopped first).
#include "ZRWebViewTestPlatform.h"

#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRWebView/WebView/ZRWebViewApp.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "ZRWebView/WebView/ZRWebViewSandbox.h"
#include "common/ZRFileSizeLimit.h"
#include "common/ZRTestOtherUser.h"
#include "common/ZRTestProcess.h"
#include "common/ZRTestWait.h"
#include "platform/H5/ZRTestH5HomePage.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWebEngineProfile>

#include <functional>
#include <thread>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A page whose host adds built-in commands and whose engine calls a test makes itself.
class ZRTestPage : public ZRWebViewHandler
{
public:
    using ZRWebViewHandler::addBuiltinHandler;
    using ZRWebViewHandler::chooseFiles;
};

// The answers one query got.
struct ZRAnswers
{
    std::vector<QByteArray> bodies;
    std::vector<ZRBridgeCallback::Outcome> outcomes;

    ZRBridgeCallbackPtr callback()
    {
        return ZRBridgeCallback::withSink([this](ZRBridgeCallback::Outcome outcome, const QByteArray &body) {
            outcomes.push_back(outcome);
            bodies.push_back(body);
        });
    }
};

QString zrRequest(const QString &action, const QString &paramsJson)
{
    return QStringLiteral(R"({"method":"dispatchEvent","data":{"actionEvent":"%1","paramsJsonValue":%2,"callback":"cb"}})")
        .arg(action, paramsJson);
}

// Runs the probe program and returns its exit code; its standard error in
// `errors`, its standard output in `output` when asked for.
int runProbe(const QString &program, const QString &appName, const QProcessEnvironment &environment, QString *errors,
             const QStringList &arguments = {}, QString *output = nullptr,
             const std::function<void()> &inChild = {})
{
    ZRTestProcess probe;
    probe.setProcessEnvironment(environment);
    if (inChild)
        probe.setChildProcessModifier(inChild);
    probe.start(program, QStringList{QStringLiteral("--app-name"), appName} + arguments);
    if (!waitUntil([&] { return probe.state() == QProcess::NotRunning; }, 60000))
        return -1;
    *errors = QString::fromUtf8(probe.readAllStandardError());
    if (output)
        *output = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
}

// The probe as the client, storing `value` in the page; stored: "storage=" and what the page read back.
int runStorageProbe(const QUrl &page, const QProcessEnvironment &environment, const QString &value, QString *errors,
                    QString *stored, const std::function<void()> &inChild = {})
{
    return runProbe(QStringLiteral(ZR_WEBVIEW_PROBE), QStringLiteral("probe"), environment, errors,
                    {QStringLiteral("--storage"), page.toString(), QStringLiteral("--set"), value}, stored, inChild);
}

// The user of unprivileged daemons, with no rights of its own.
constexpr uid_t kZRNobody = 65534;

// Run in a new process before it starts the probe: from root to nobody.
void zrBecomeNobody()
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(kZRNobody) != 0 || ::setuid(kZRNobody) != 0)
        ::_exit(127);
}

// Whether the kernel gives nobody the namespaces of the engine's sandbox.
bool zrUserNamespacesForNobody()
{
    const pid_t child = ::fork();
    if (child == 0) {
        zrBecomeNobody();
        ::_exit(ZRWebViewSandbox::userNamespacesAvailable() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool zrIsSocket(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// What a run of the engine on `cache` leaves of its second-launch server:
// its file, and one under that name in the folder every user shares.
bool zrServerLeft(const QString &cache)
{
    return QFileInfo::exists(ZRWebViewApp::serverPath(cache))
        || QFileInfo::exists(QDir::tempPath() + u'/' + ZRWebViewApp::serverName(cache));
}

constexpr char kZRServerChildVar[] = "ZR_WEBVIEW_SERVER_CHILD";

} // namespace

TEST_F(ZRWebViewEngineTest, QueriesFollowTheDispatchRules)
{
    ZRTestPage page;
    const QUrl h5 = h5Url("");
    int builtinRuns = 0;
    int registeredRuns = 0;
    page.addBuiltinHandler(QStringLiteral("both"), [&](const QJsonObject &params, const ZRBridgeCallbackPtr &callback) {
        ++builtinRuns;
        ZRWebViewBridge::respondSuccess(callback, {{QStringLiteral("by"), QStringLiteral("builtin")}});
        return true;
    });
    ZRJSHandlerEntry registered;
    registered.syncHandler = [&](const QJsonObject &params) {
        ++registeredRuns;
        return QJsonObject{{QStringLiteral("by"), QStringLiteral("registered")}, {QStringLiteral("params"), params}};
    };
    page.addJSHandler(QStringLiteral("both"), registered);
    page.addJSHandler(QStringLiteral("reg"), registered);

    struct Case
    {
        QString request;
        const char *reply;
        const char *warning; // a log line the query leaves, or null
    };
    const Case cases[] = {
        {zrRequest(QStringLiteral("both"), QStringLiteral("{}")), R"({"code":0,"data":{"by":"builtin"},"desc":"success"})",
         nullptr},
        {zrRequest(QStringLiteral("reg"), QStringLiteral(R"({"a":1})")),
         R"({"code":0,"data":{"by":"registered","params":{"a":1}},"desc":"success"})", nullptr},
        {zrRequest(QStringLiteral("reg"), QStringLiteral(R"("{\"a\":1}")")),
         R"({"code":0,"data":{"by":"registered","params":{"a":1}},"desc":"success"})", nullptr},
        {zrRequest(QStringLiteral("reg"), QStringLiteral(R"("[1,2]")")),
         R"({"code":0,"data":{"by":"registered","params":{}},"desc":"success"})",
         "OnQuery: params string not valid json, action=reg"},
        {zrRequest(QStringLiteral("reg"), QStringLiteral("5")),
         R"({"code":0,"data":{"by":"registered","params":{}},"desc":"success"})",
         "OnQuery: params unexpected type, action=reg type=2"},
        {zrRequest(QStringLiteral("reg"), QStringLiteral("[1]")),
         R"({"code":0,"data":{"by":"registered","params":{}},"desc":"success"})",
         "OnQuery: params unexpected type, action=reg type=4"},
        {zrRequest(QStringLiteral("reg"), QStringLiteral("null")),
         R"({"code":0,"data":{"by":"registered","params":{}},"desc":"success"})", nullptr},
        {QStringLiteral(R"({"data":{}})"), R"({"code":-3,"desc":"unknown action: "})",
         "OnQuery: params unexpected type, action= type=128"},
        {zrRequest(QStringLiteral("x"), QStringLiteral(R"({})")), R"({"code":-3,"desc":"unknown action: x"})",
         "OnQuery: unknown action, no handler registered: x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        ZRAnswers answers;
        page.onQuery(c.request, h5, answers.callback());
        ASSERT_EQ(answers.bodies.size(), 1u);
        EXPECT_EQ(answers.outcomes[0], ZRBridgeCallback::Outcome::Success);
        EXPECT_EQ(answers.bodies[0], QByteArray(c.reply));
        if (c.warning) {
            EXPECT_TRUE(log().contains(c.warning)) << log().dump();
        }
    }
    EXPECT_EQ(builtinRuns, 1);
    EXPECT_EQ(registeredRuns, 6);

    // Only a JSON object is a request: anything else takes the failure path.
    for (const QString &text : {QStringLiteral("[1]"), QStringLiteral("not json"), QString(),
                                QString(4000, QLatin1Char('['))}) {
        ZRAnswers answers;
        page.onQuery(text, h5, answers.callback());
        ASSERT_EQ(answers.outcomes.size(), 1u);
        EXPECT_EQ(answers.outcomes[0], ZRBridgeCallback::Outcome::Failure);
        EXPECT_EQ(answers.bodies[0], QByteArray(R"({"code":-1,"desc":"invalid json"})"));
    }

    // Another page, another port or scheme of the H5 host: neither a built-in
    // command nor a registered handler runs, and the answer is that of an unknown action.
    QUrl otherPort = h5;
    otherPort.setPort(h5.port() + 1);
    QUrl otherScheme = h5;
    otherScheme.setScheme(QStringLiteral("https"));
    for (const QUrl &origin : {QUrl(QStringLiteral("https://evil.example.test")), otherPort, otherScheme, QUrl()}) {
        for (const char *action : {"both", "reg"}) {
            ZRAnswers answers;
            page.onQuery(zrRequest(QString::fromLatin1(action), QStringLiteral("{}")), origin, answers.callback());
            ASSERT_EQ(answers.bodies.size(), 1u);
            EXPECT_EQ(answers.bodies[0], QStringLiteral(R"({"code":-3,"desc":"unknown action: %1"})")
                                             .arg(QLatin1String(action)).toUtf8());
        }
    }
    EXPECT_EQ(builtinRuns, 1);
    EXPECT_EQ(registeredRuns, 6);

    // Registering again replaces the handler, its kind too; an asynchronous
    // reply from a worker reaches the page once.
    ZRJSHandlerEntry later;
    later.isAsync = true;
    std::vector<std::thread> workers;
    later.asyncHandler = [&workers](const QJsonObject &, ZRJSHandlerEntry::Reply reply) {
        workers.emplace_back([reply] {
            reply({{QStringLiteral("n"), 1}});
            reply({{QStringLiteral("n"), 2}});
        });
    };
    page.addJSHandler(QStringLiteral("reg"), later);
    ZRAnswers answers;
    page.onQuery(zrRequest(QStringLiteral("reg"), QStringLiteral("{}")), h5, answers.callback());
    ASSERT_TRUE(waitUntil([&] { return !answers.bodies.empty(); }));
    for (std::thread &worker : workers)
        worker.join();
    quietFor(100);
    ASSERT_EQ(answers.bodies.size(), 1u);
    EXPECT_EQ(answers.bodies[0], QByteArray(R"({"code":0,"data":{"n":1},"desc":"success"})"));
    EXPECT_EQ(registeredRuns, 6);
}

TEST_F(ZRWebViewEngineTest, SecondLaunchOnTheDataHomeIsHandedOver)
{
    QObject receiver;
    int relaunches = 0;
    bool nullBody = false;
    IZRMessageDispatch::bind(kZRMsg_AppRelaunched, [&](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
        ++relaunches;
        nullBody = !body;
    }, &receiver);

    // However long the first has been running.
    const QString lock = dataHome() + QStringLiteral("/webview/ZRWebView.lock");
    QFile lockFile(lock);
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite)) << lock.toStdString();
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lockFile.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZR_DATA_HOME"), dataHome());
    QString errors;
    EXPECT_EQ(runProbe(QStringLiteral(ZR_WEBVIEW_PROBE), QCoreApplication::applicationName(), environment, &errors), 1)
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("CefInitialize failed"))) << errors.toStdString();
    ASSERT_TRUE(waitUntil([&] { return relaunches == 1; }));
    quietFor(200);
    EXPECT_EQ(relaunches, 1);
    EXPECT_TRUE(nullBody);

    // Another data home is another instance.
    QTemporaryDir otherHome;
    environment.insert(QStringLiteral("ZR_DATA_HOME"), otherHome.path());
    EXPECT_EQ(runProbe(QStringLiteral(ZR_WEBVIEW_PROBE), QCoreApplication::applicationName(), environment, &errors), 0)
        << errors.toStdString();
    EXPECT_EQ(relaunches, 1);

    // The launch was handed over in a folder only this user reaches, nothing
    // of it in the one all users share.
    const QString cache = dataHome() + QStringLiteral("/webview");
    const QString server = ZRWebViewApp::serverPath(cache);
    EXPECT_TRUE(zrIsSocket(server)) << server.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + u'/' + ZRWebViewApp::serverName(cache)));
    // Another user can neither reach this server nor listen first where the
    // next data home's will be.
    const ZRTestOtherUser user;
    if (!user.available())
        return;
    QTemporaryDir scratch;
    QProcessEnvironment child;
    child.insert(QLatin1String(kZRServerChildVar),
                 server + u'\n' + ZRWebViewApp::serverPath(otherHome.filePath(QStringLiteral("webview"))));
    EXPECT_EQ(user.run(QStringLiteral("ZRWebViewEngineChild.AnotherUsersServers"), scratch.filePath(QStringLiteral("home")), child),
              "");
    // The next start on that data home listens there and is reached.
    environment.insert(QStringLiteral("ZR_DATA_HOME"), dataHome());
    EXPECT_EQ(runProbe(QStringLiteral(ZR_WEBVIEW_PROBE), QCoreApplication::applicationName(), environment, &errors), 1);
    ASSERT_TRUE(waitUntil([&] { return relaunches == 2; })) << errors.toStdString();
}

// Runs only as the child of the test above, as another user.
TEST(ZRWebViewEngineChild, AnotherUsersServers)
{
    const QStringList servers = qEnvironmentVariable(kZRServerChildVar).split(u'\n', Qt::SkipEmptyParts);
    if (servers.isEmpty())
        GTEST_SKIP() << "runs as a child process only";
    for (const QString &server : servers) {
        SCOPED_TRACE(server.toStdString());
        QLocalSocket socket;
        socket.connectToServer(server);
        EXPECT_FALSE(socket.waitForConnected(2000));
        QLocalServer squatter;
        EXPECT_FALSE(squatter.listen(server));
    }
}

// A run's second-launch server goes with it, whether the engine was stopped
// or the program ended with it running. A killed run leaves server and lock
// behind: the next start takes both over.
TEST_F(ZRWebViewEngineTest, EachRunTakesItsServerAlong)
{
    QTemporaryDir home;
    const QString cache = home.filePath(QStringLiteral("webview"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZR_DATA_HOME"), home.path());
    QString errors;
    for (const QStringList &arguments : {QStringList(), QStringList{QStringLiteral("--no-shutdown")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        ASSERT_EQ(runProbe(QStringLiteral(ZR_WEBVIEW_PROBE), QStringLiteral("probe"), environment, &errors, arguments),
                  0)
            << errors.toStdString();
        EXPECT_FALSE(zrServerLeft(cache));
    }

    // Killed while its page still loads.
    ZRTestHttpReply held = ZRTestHttpReply::text(200, "late", "text/plain");
    held.held = true;
    server().enqueue(held, "/t/held");
    QProcess killed;
    killed.setProcessEnvironment(environment);
    killed.start(QStringLiteral(ZR_WEBVIEW_PROBE),
                 {QStringLiteral("--app-name"), QStringLiteral("probe"), QStringLiteral("--storage"),
                  h5Url("/t/held").toString()});
    ASSERT_TRUE(waitUntil([&] { return zrIsSocket(ZRWebViewApp::serverPath(cache)); }, 60000));
    killed.kill();
    killed.waitForFinished();
    server().releaseHeld();
    ASSERT_TRUE(zrIsSocket(ZRWebViewApp::serverPath(cache)));
    ASSERT_EQ(runProbe(QStringLiteral(ZR_WEBVIEW_PROBE), QStringLiteral("probe"), environment, &errors), 0)
        << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("handing this launch over"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("second-launch server not listening"))) << errors.toStdString();
    EXPECT_FALSE(zrServerLeft(cache));
}

// On a full disk the engine's lock file cannot be written. Nobody holds the
// engine then: it starts without the lock, and the home page opens.
TEST_F(ZRWebViewEngineTest, AFullDiskStartStillOpensTheHomePage)
{
    ZRTestH5HomePage::attach(server(), [](const QString &code) {
        return QJsonObject{{QStringLiteral("name"), code}, {QStringLiteral("price"), 101000},
                           {QStringLiteral("pClose"), 100000}};
    });
    ZRWebViewManager &manager = ZRWebViewManager::instance();
    {
        // The engine's own processes run already; only the start meets the full disk.
        ZRWebViewHandler warm;
        ASSERT_EQ(load(warm, h5Url("/t/plain")), 100);
    }
    manager.shutdown();
    const QString lock = dataHome() + QStringLiteral("/webview/ZRWebView.lock");
    ASSERT_FALSE(QFileInfo::exists(lock));
    {
        ZRFileSizeLimit full(0);
        ASSERT_TRUE(full.active());
        ASSERT_TRUE(manager.init()) << log().dump();
    }
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_TRUE(log().contains("[webview] engine lock file " + lock.toStdString()
                               + " cannot be made (File too large); pages open without the one-instance guard"))
        << log().dump();
    EXPECT_FALSE(log().contains("CefInitialize failed")) << log().dump();
    ZRWebViewHandler home;
    ASSERT_EQ(load(home, h5Url(ZRTestH5HomePage::kPath)), 100);
    EXPECT_EQ(evaluate(home, QStringLiteral("document.querySelectorAll('#overview tr[data-code]').length")).toInt(),
              ZRTestH5HomePage::overviewCodes().size());
}

TEST_F(ZRWebViewEngineTest, TheProfileKeepsEveryFileInTheDataHome)
{
    // What the engine writes of a profile, found anywhere below the folder.
    const auto engineFiles = [](const QString &folder) {
        QStringList found;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("QtWebEngine")) || path.endsWith(QLatin1String("user_prefs.json")))
                found.append(path);
        }
        return found;
    };
    // The user's standard data folder unset (the home folder's) and set.
    for (const bool standardDataSet : {false, true}) {
        SCOPED_TRACE(standardDataSet ? "XDG_DATA_HOME set" : "XDG_DATA_HOME unset");
        QTemporaryDir scratch;
        const QString home = scratch.filePath(QStringLiteral("home"));
        const QString standardData = scratch.filePath(QStringLiteral("standard-data"));
        const QString data = scratch.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(standardData));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("ZR_DATA_HOME"), data);
        if (standardDataSet)
            environment.insert(QStringLiteral("XDG_DATA_HOME"), standardData);
        else
            environment.remove(QStringLiteral("XDG_DATA_HOME"));
        QString errors;
        QString stored;
        ASSERT_EQ(runStorageProbe(h5Url("/t/plain"), environment, QStringLiteral("kept"), &errors, &stored), 0)
            << errors.toStdString();
        EXPECT_EQ(stored, QStringLiteral("storage=kept"));
        EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/webview/user_prefs.json")));
        EXPECT_EQ(engineFiles(home), QStringList());
        EXPECT_EQ(engineFiles(standardData), QStringList());
        // Nothing of it in the data home but the profile itself and what the
        // engine wrote while its standard data folder was the engine's own.
        for (const QString &file : engineFiles(data)) {
            EXPECT_TRUE(file == data + QStringLiteral("/webview/user_prefs.json")
                        || file.startsWith(data + QStringLiteral("/webview/standard-data/")))
                << file.toStdString();
        }
        // No folder it could not make, and the user's own standard data folder once it runs.
        EXPECT_FALSE(errors.contains(QStringLiteral("Cannot create directory"))) << errors.toStdString();
        EXPECT_TRUE(errors.contains(standardDataSet ? QStringLiteral("[probe] XDG_DATA_HOME=") + standardData + u'\n'
                                                    : QStringLiteral("[probe] XDG_DATA_HOME unset\n")))
            << errors.toStdString();
    }
}

TEST_F(ZRWebViewEngineTest, AnUnprivilegedUsersPagesRunInTheSandboxWhereTheKernelAllowsIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the engine as another user needs root; this user's engine runs sandboxed already";
    // This process runs the engine as root, where the sandbox cannot run.
    EXPECT_EQ(logged("[webview] engine sandbox off: the process runs as root"), 1) << log().dump();

    QTemporaryDir scratch;
    const QString data = scratch.filePath(QStringLiteral("data"));
    const QString home = scratch.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(home));
    for (const QString &folder : {scratch.path(), data, home})
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kZRNobody, kZRNobody), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZR_DATA_HOME"), data);
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    QString errors;
    QString stored;
    ASSERT_EQ(
        runStorageProbe(h5Url("/t/plain"), environment, QStringLiteral("sandboxed"), &errors, &stored, zrBecomeNobody),
        0)
        << errors.toStdString();
    // The page ran, and one line says how.
    EXPECT_EQ(stored, QStringLiteral("storage=sandboxed")) << errors.toStdString();
    const bool sandboxed = zrUserNamespacesForNobody();
    const QString line = ZRWebViewSandbox::describe(ZRWebViewSandbox::decide(false, sandboxed, false));
    EXPECT_EQ(errors.count(QStringLiteral("[webview] engine sandbox ")), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(line)) << line.toStdString() << "\n" << errors.toStdString();
    // And so the engine's processes ran: none told to go without the sandbox
    // where it can run, and the page's renderer under its system call filter.
    const QRegularExpression process(QStringLiteral(R"(\[probe\] process (\S*) no-sandbox=(\d) seccomp=(\d))"));
    int processes = 0;
    int filtered = 0;
    for (auto match = process.globalMatch(errors); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        ++processes;
        EXPECT_EQ(found.captured(2), sandboxed ? QStringLiteral("0") : QStringLiteral("1")) << found.captured(0).toStdString();
        filtered += found.captured(3) == QLatin1String("2") ? 1 : 0;
    }
    EXPECT_GT(processes, 0) << errors.toStdString();
    if (sandboxed)
        EXPECT_GT(filtered, 0) << errors.toStdString();
    else
        EXPECT_EQ(filtered, 0) << errors.toStdString();
}

// A file where the engine's folder belongs turned every page off at every
// start: the client starts its engine and opens pages all the same.
TEST_F(ZRWebViewEngineTest, AFileInTheEnginesPlaceLeavesThePagesOn)
{
    QTemporaryDir scratch;
    const QString data = scratch.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    QFile blocker(data + QStringLiteral("/webview"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly) && blocker.write("x") == 1);
    blocker.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZR_DATA_HOME"), data);
    QString errors;
    QString stored;
    ASSERT_EQ(runStorageProbe(h5Url("/t/plain"), environment, QStringLiteral("opened"), &errors, &stored), 0)
        << errors.toStdString();
    EXPECT_EQ(stored, QStringLiteral("storage=opened"));
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/webview")).isDir());
    EXPECT_TRUE(errors.contains(QStringLiteral("[damaged-file] ") + data + QStringLiteral("/webview cannot be used")))
        << errors.toStdString();
}

TEST_F(ZRWebViewEngineTest, MissingHelperStartsNothing)
{
    // The probe in a folder without the helper (its libraries found through the search path).
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("zr-webview-probe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZR_WEBVIEW_PROBE), program));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QDir(QStringLiteral(ZR_BIN_DIR)).absolutePath());
    environment.insert(QStringLiteral("ZR_DATA_HOME"), folder.filePath(QStringLiteral("home")));
    QString errors;
    EXPECT_EQ(runProbe(program, QStringLiteral("probe"), environment, &errors), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("CEF subprocess executable missing, initialization skipped: ")
                                + folder.filePath(QStringLiteral("ZRWebViewHelper"))))
        << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("home/webview"))));
}

TEST_F(ZRWebViewEngineTest, ShutdownClosesPagesBeforeTheProfile)
{
    ZRWebViewManager &manager = ZRWebViewManager::instance();
    EXPECT_TRUE(manager.init());
    EXPECT_TRUE(log().contains("CEF already initialized"));

    // The engine announces the agent of the identity as it is now.
    ZRClientIdentity::instance().setThemeName("white");
    ASSERT_TRUE(waitUntil([&] {
        return manager.profile()->httpUserAgent().toStdString() == ZRWebViewManager::staticUserAgent();
    }));
    ZRClientIdentity::instance().setThemeName("black");
    ASSERT_TRUE(waitUntil([&] {
        return manager.profile()->httpUserAgent().toStdString() == ZRWebViewManager::staticUserAgent();
    }));
    EXPECT_NE(manager.profile()->httpUserAgent().indexOf(QStringLiteral("skinType")), -1);

    QPointer<ZRWebViewHandler> page = new ZRWebViewHandler;
    QPointer<QWebEngineProfile> profile = manager.profile();
    ASSERT_EQ(load(*page, h5Url("/t/plain")), 100);
    EXPECT_EQ(manager.pageForToken(page->bridgeToken()), page.data());
    int pageGoneFirst = -1;
    QObject::connect(page, &QObject::destroyed, [&] { pageGoneFirst = profile ? 1 : 0; });
    manager.shutdown();
    EXPECT_EQ(pageGoneFirst, 1);
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(profile.isNull());
    EXPECT_FALSE(manager.isInitialized());
    EXPECT_EQ(manager.liveBrowsers(), 0);
    EXPECT_TRUE(log().contains("CEF shutdown: 1 page(s) still open, closing them"));
    manager.shutdown();

    // It starts again on the same data home, its lock given back.
    ASSERT_TRUE(manager.init()) << log().dump();
    ZRWebViewHandler again;
    EXPECT_EQ(load(again, h5Url("/t/plain")), 100);
}

TEST_F(ZRWebViewEngineTest, FileChooserOffersTheAcceptedTypes)
{
    ZRTestPage page;
    struct Call
    {
        QString filter;
        QString startPath;
        bool multiple = false;
    };
    std::vector<Call> calls;
    QStringList chosen{QStringLiteral("/tmp/a.png"), QStringLiteral("/tmp/b.jpg")};
    page.setFileDialog([&](QWidget *, const QString &, const QString &startPath, const QString &filter, bool multiple) {
        calls.push_back({filter, startPath, multiple});
        return chosen;
    });
    const QStringList accepted{QStringLiteral(".png"), QStringLiteral(".jpg"), QStringLiteral("application/pdf")};
    EXPECT_EQ(page.chooseFiles(QWebEnginePage::FileSelectOpen, {QStringLiteral("/tmp/old.png")}, accepted),
              QStringList{QStringLiteral("/tmp/a.png")});
    EXPECT_EQ(page.chooseFiles(QWebEnginePage::FileSelectOpenMultiple, {}, accepted), chosen);
    chosen.clear();
    EXPECT_TRUE(page.chooseFiles(QWebEnginePage::FileSelectOpen, {}, {QStringLiteral("image/png")}).isEmpty());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].filter, QStringLiteral("文件 (*.png *.jpg)"));
    EXPECT_EQ(calls[0].startPath, QStringLiteral("/tmp/old.png"));
    EXPECT_FALSE(calls[0].multiple);
    EXPECT_TRUE(calls[1].multiple);
    EXPECT_TRUE(calls[2].filter.isEmpty());
    EXPECT_TRUE(log().contains("OnFileDialog open multiple=false title= filter=文件 (*.png *.jpg)")) << log().dump();
    EXPECT_TRUE(log().contains("OnFileDialog selected 2 file(s)"));
    EXPECT_TRUE(log().contains("OnFileDialog selected 0 file(s)"));
}

TEST_F(ZRWebViewEngineTest, EachDataHomeKeepsItsOwnPageDataAndTheSessionsEndEmptiesIt)
{
    int cachedServed = 0;
    server().route("GET", "/t/cached", [&cachedServed](const ZRTestHttpRequest &) {
        ++cachedServed;
        return ZRTestHttpReply::text(200, "cached", "text/plain").withHeader("Cache-Control", "max-age=3600");
    });
    // The engine's folder is the data home's, open to its owner only.
    const QFileInfo folder(dataHome() + QStringLiteral("/webview"));
    ASSERT_TRUE(folder.isDir());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_TRUE(QFileInfo::exists(folder.filePath() + QStringLiteral("/ZRWebView.lock")));

    // What a page of this data home stores: local storage, a database, a cached answer.
    ZRWebViewHandler page;
    const QUrl url = h5Url("/t/plain");
    ASSERT_EQ(load(page, url), 100);
    evaluate(page, QStringLiteral(
        "localStorage.setItem('zr', 'home-a'), window.zrDb = '',"
        "indexedDB.open('zr').onsuccess = function (e) { e.target.result.close(); window.zrDb = 'open'; },"
        "fetch('/t/cached').then(function () { return fetch('/t/cached'); }).then(function () { window.zrFetched = true; }), 0"));
    ASSERT_TRUE(waitForScript(page, QStringLiteral("window.zrDb === 'open' && window.zrFetched === true")));
    EXPECT_EQ(cachedServed, 1);

    // Another data home has storage of its own, which lasts from one run to the next.
    QTemporaryDir otherHome;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZR_DATA_HOME"), otherHome.path());
    QString errors;
    QString stored;
    const QStringList storage{QStringLiteral("--storage"), url.toString()};
    ASSERT_EQ(runProbe(QStringLiteral(ZR_WEBVIEW_PROBE), QStringLiteral("probe"), environment, &errors,
                       storage + QStringList{QStringLiteral("--set"), QStringLiteral("home-b")}, &stored), 0)
        << errors.toStdString();
    EXPECT_EQ(stored, QStringLiteral("storage=home-b"));
    ASSERT_EQ(runProbe(QStringLiteral(ZR_WEBVIEW_PROBE), QStringLiteral("probe"), environment, &errors, storage, &stored),
              0)
        << errors.toStdString();
    EXPECT_EQ(stored, QStringLiteral("storage=home-b"));
    EXPECT_EQ(evaluate(page, QStringLiteral("localStorage.getItem('zr')")).toString(), QStringLiteral("home-a"));

    // The session ends: nothing of the page's data is left.
    ZRWebViewManager::instance().clearAuthCookie();
    ZRWebViewManager::instance().clearPageData();
    ASSERT_TRUE(waitUntil([&] { return log().contains("[webview] page data cleared"); })) << log().dump();
    ASSERT_EQ(load(page, url), 100);
    EXPECT_EQ(evaluate(page, QStringLiteral("localStorage.getItem('zr')")), QJsonValue(QJsonValue::Null));
    evaluate(page, QStringLiteral(
        "window.zrDbs = null, indexedDB.databases().then(function (list) { window.zrDbs = list.length; }),"
        "fetch('/t/cached').then(function () { window.zrRefetched = true; }), 0"));
    ASSERT_TRUE(waitForScript(page, QStringLiteral("window.zrDbs !== null && window.zrRefetched === true")));
    EXPECT_EQ(evaluate(page, QStringLiteral("window.zrDbs")).toInt(-1), 0);
    EXPECT_EQ(cachedServed, 2);
}

TEST_F(ZRWebViewEngineTest, AnEmptyingTheEngineStoppedIsFinishedAtItsNextStart)
{
    ZRWebViewManager &manager = ZRWebViewManager::instance();
    const auto store = [](const QUrl &url, const QString &value) {
        ZRWebViewHandler page;
        EXPECT_EQ(load(page, url), 100);
        return evaluate(page, QStringLiteral("(localStorage.setItem('zr', '%1'), localStorage.getItem('zr'))").arg(value))
            .toString();
    };
    const QUrl own = h5Url("/t/plain");
    const QUrl other = foreignUrl("/t/plain");
    ASSERT_EQ(store(own, QStringLiteral("own")), QStringLiteral("own"));
    ASSERT_EQ(store(other, QStringLiteral("other")), QStringLiteral("other"));

    // The session ends and the client quits before the emptying is through.
    manager.clearPageData();
    manager.shutdown();
    ASSERT_FALSE(log().contains("[webview] page data cleared"));

    // The next start empties what is left, and forgets each origin once it is empty.
    ASSERT_TRUE(manager.init()) << log().dump();
    ASSERT_TRUE(waitUntil([] { return log().contains("[webview] page data cleared"); })) << log().dump();
    EXPECT_TRUE(log().contains("storage of 2 origin(s)")) << log().dump();
    QFile left(dataHome() + QStringLiteral("/webview/page-origins-to-clear"));
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_EQ(left.readAll(), QByteArray());
    for (const QUrl &url : {own, other}) {
        ZRWebViewHandler page;
        ASSERT_EQ(load(page, url), 100);
        EXPECT_EQ(evaluate(page, QStringLiteral("localStorage.getItem('zr')")), QJsonValue(QJsonValue::Null));
    }
}

// A first read of an origin's storage in a run can come up empty while it
// still holds items: an origin where nothing was found gets a second look.
TEST_F(ZRWebViewEngineTest, AnOriginWhereNothingIsFoundIsLookedAtOnceMore)
{
    const QUrl own = h5Url("/t/plain");
    const QUrl bare = foreignUrl("/t/plain");
    {
        ZRWebViewHandler page;
        ASSERT_EQ(load(page, bare), 100);
        ASSERT_EQ(load(page, own), 100);
        evaluate(page, QStringLiteral("localStorage.setItem('zr', 'own'), 0"));
    }

    ZRWebViewManager::instance().clearPageData();
    ASSERT_TRUE(waitUntil([] { return log().contains("[webview] page data cleared"); })) << log().dump();
    const QString second = QStringLiteral("page data of %1://%2:%3: nothing found, a second document looks again")
                               .arg(bare.scheme(), bare.host())
                               .arg(bare.port());
    EXPECT_TRUE(log().contains(second.toStdString())) << log().dump();
    EXPECT_TRUE(log().contains("storage of 2 origin(s)")) << log().dump();
    ZRWebViewHandler page;
    ASSERT_EQ(load(page, own), 100);
    EXPECT_EQ(evaluate(page, QStringLiteral("localStorage.getItem('zr')")), QJsonValue(QJsonValue::Null));
}
