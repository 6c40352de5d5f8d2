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

void ZRWebViewApp::applySwitches(const QString &subprocessPath, bool sandboxed)
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", chromiumFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), sandboxed));
    if (!sandboxed)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINEPROCESS_PATH", QFile::encodeName(subprocessPath));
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
    auto lock = std::make_unique<QLockFile>(QDir(cacheRoot).filePath(QLatin1String(kLockFileName)));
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
