#include "ZRWebView/WebView/ZRWebViewApp.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kZRProcessPerSite[] = "--process-per-site";
constexpr char kZRNoSandbox[] = "--no-sandbox";
constexpr int kZRRelaunchConnectMs = 2000;
constexpr char kZRStandardData[] = "XDG_DATA_HOME";
constexpr char kZRRuntimeFolder[] = "XDG_RUNTIME_DIR";

// "--name=value" and "--name" both give "--name".
QByteArray zrSwitchName(const QByteArray &word)
{
    const qsizetype equals = word.indexOf('=');
    return equals < 0 ? word : word.left(equals);
}

// The user's runtime folder when nobody else can reach into it: an absolute
// folder (not a link) of this user's, closed to group and others.
QString zrPrivateRuntimeFolder()
{
    const QString folder = qEnvironmentVariable(kZRRuntimeFolder);
    struct stat info = {};
    if (folder.isEmpty() || QDir::isRelativePath(folder) || ::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return {};
    const bool closed = S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
    return closed ? QDir::cleanPath(folder) : QString();
}

// Why the lock file cannot be made, in the system's words: QLockFile keeps
// them to itself, so its creation and a write are tried once more.
QString zrLockFileCause(const QString &path, QLockFile::LockError error)
{
    const QByteArray file = QFile::encodeName(path);
    int cause = 0;
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        cause = errno;
    } else {
        if (::write(fd, "\n", 1) != 1)
            cause = errno;
        ::close(fd);
        ::unlink(file.constData());
    }
    if (cause != 0)
        return QString::fromLocal8Bit(std::strerror(cause));
    return error == QLockFile::PermissionError ? QStringLiteral("no right to create it")
                                               : QStringLiteral("it could not be written");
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

QString ZRWebViewApp::serverPath(const QString &cacheRoot)
{
    const QString runtime = zrPrivateRuntimeFolder();
    if (!runtime.isEmpty())
        return runtime + QLatin1Char('/') + serverName(cacheRoot);
    return QDir::cleanPath(cacheRoot) + QStringLiteral("/ZRWebView.socket");
}

bool ZRWebViewApp::claimInstance(const QString &cacheRoot)
{
    const QString path = serverPath(cacheRoot);
    auto lock = std::make_unique<QLockFile>(QDir(cacheRoot).filePath(QStringLiteral("ZRWebView.lock")));
    // Only a lock left by a process that is gone is taken over, however old the lock of a running one.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        listenForRelaunches(path);
        return true;
    }
    // Only a lock file that is there is another process's: one that cannot
    // be made (a full disk, a folder without rights) is nobody's, and
    // without it no page would open for the whole run.
    if (lock->error() != QLockFile::LockFailedError) {
        ZRLOG_WARN(Web, "[webview] engine lock file {} cannot be made ({}); pages open without the one-instance guard",
                   lock->fileName(), zrLockFileCause(lock->fileName(), lock->error()));
        return true;
    }
    ZRLOG_INFO(Web, "[webview] engine cache in use by another instance, handing this launch over");
    QLocalSocket socket;
    socket.connectToServer(path);
    if (socket.waitForConnected(kZRRelaunchConnectMs)) {
        socket.write("relaunch\n");
        socket.waitForBytesWritten(kZRRelaunchConnectMs);
        socket.disconnectFromServer();
    } else {
        ZRLOG_WARN(Web, "[webview] running instance not reachable: {}", socket.errorString());
    }
    return false;
}

QString ZRWebViewApp::serverFile() const
{
    return m_server && m_server->isListening() ? m_server->fullServerName() : QString();
}

void ZRWebViewApp::listenForRelaunches(const QString &path)
{
    // A server left by a process that is gone (the lock says it is) is ours now.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &ZRWebViewApp::onRelaunched);
    if (!m_server->listen(path))
        ZRLOG_WARN(Web, "[webview] second-launch server not listening: {}", m_server->errorString());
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
