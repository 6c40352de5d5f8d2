#include "ZRWebView/WebView/ZRWebViewApp.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {

constexpr char kZRProcessPerSite[] = "--process-per-site";
constexpr char kZRNoSandbox[] = "--no-sandbox";
constexpr int kZRRelaunchConnectMs = 2000;
constexpr char kZRStandardData[] = "XDG_DATA_HOME";

// "--name=value" and "--name" both give "--name".
QByteArray zrSwitchName(const QByteArray &word)
{
    const qsizetype equals = word.indexOf('=');
    return equals < 0 ? word : word.left(equals);
}

} // namespace

ZRWebViewApp::ZRWebViewApp(QObject *parent)
    : QObject(parent)
{
}

ZRWebViewApp::~ZRWebViewApp() = default;

QByteArray ZRWebViewApp::chromiumFlags(const QByteArray &given, bool sandboxed)
{
    QByteArray flags = given.trimmed();
    QList<QByteArray> present;
    for (const QByteArray &word : flags.split(' '))
        if (!word.isEmpty())
            present.append(zrSwitchName(word));
    QList<const char *> ours{kZRProcessPerSite};
    if (!sandboxed)
        ours.append(kZRNoSandbox);
    for (const char *name : ours) {
        if (present.contains(name))
            continue;
        if (!flags.isEmpty())
            flags += ' ';
        flags += name;
    }
    return flags;
}

// A named profile opens its preferences under the standard data folder the
// moment it is made, before a storage path can be given (Qt 6.4 has no other
// way to give it one first): pointed into the data home meanwhile, nothing
// the profile writes lands outside it. Set here, with the other variables,
// before the engine runs threads of its own: adding a variable may move the
// environment's table, and a thread reading it meanwhile would read freed
// memory.
ZRWebViewApp::StandardData ZRWebViewApp::applySwitches(const QString &subprocessPath, bool sandboxed,
                                                       const QString &standardData)
{
    const StandardData previous{qEnvironmentVariableIsSet(kZRStandardData), qgetenv(kZRStandardData)};
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", chromiumFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), sandboxed));
    if (!sandboxed)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINEPROCESS_PATH", QFile::encodeName(subprocessPath));
    qputenv(kZRStandardData, QFile::encodeName(standardData));
    return previous;
}

// The browser the client opens links with finds the user's applications
// through the standard data folder: it gets the user's own back (the engine's
// zygote and renderers, started meanwhile, keep the data home's). Replacing a
// value or removing the variable changes the environment in place (glibc
// frees no string it held), so the engine's threads, running by now, never
// read freed memory.
void ZRWebViewApp::restoreStandardData(const StandardData &previous)
{
    if (previous.set)
        qputenv(kZRStandardData, previous.value);
    else
        qunsetenv(kZRStandardData);
}

QString ZRWebViewApp::serverName(const QString &cacheRoot)
{
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(cacheRoot).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("zrwebview-") + QString::fromLatin1(digest.left(32));
}

bool ZRWebViewApp::claimInstance(const QString &cacheRoot)
{
    const QString name = serverName(cacheRoot);
    auto lock = std::make_unique<QLockFile>(QDir(cacheRoot).filePath(QStringLiteral("ZRWebView.lock")));
    // Only a lock left by a process that is gone is taken over, however old the lock of a running one.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        ZRLOG_INFO(Web, "[webview] engine cache in use by another instance, handing this launch over");
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(kZRRelaunchConnectMs)) {
            socket.write("relaunch\n");
            socket.waitForBytesWritten(kZRRelaunchConnectMs);
            socket.disconnectFromServer();
        } else {
            ZRLOG_WARN(Web, "[webview] running instance not reachable: {}", socket.errorString());
        }
        return false;
    }
    m_lock = std::move(lock);

    // A server name left by a process that is gone (the lock says it is) is ours now.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &ZRWebViewApp::onRelaunched);
    if (!m_server->listen(name))
        ZRLOG_WARN(Web, "[webview] second-launch server not listening: {}", m_server->errorString());
    return true;
}

void ZRWebViewApp::onRelaunched()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // What the second launch asked for is not looked at: a connection is a launch.
        socket->disconnectFromServer();
        socket->deleteLater();
        ZRLOG_INFO(Web, "[webview] application launched again: message 13");
        IZRMessageDispatch::postAsync(kZRMsg_AppRelaunched, nullptr);
    }
}
