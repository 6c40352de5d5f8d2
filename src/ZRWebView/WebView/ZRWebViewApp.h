#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// The engine's process-wide set-up in the client's process: the switches of
// the engine and of every sub-process it starts, and the hand-off of a second
// launch. One client process runs the engine per cache root: the first holds
// a lock file there and listens on a local server in a folder only its user
// can reach; a second launch finds the lock taken, tells the first (which
// posts message 13, kZRMsg_AppRelaunched, with a null body) and does not
// start the engine. Where the lock file cannot be made at all (a full disk),
// nobody holds it and the engine runs without it.
class ZRWEBVIEW_EXPORT ZRWebViewApp : public QObject
{
    Q_OBJECT
public:
    // The user's standard data folder (XDG_DATA_HOME) as it was before the
    // engine's set-up changed it.
    struct StandardData
    {
        bool set = false;
        QByteArray value;
    };

    explicit ZRWebViewApp(QObject *parent = nullptr);
    ~ZRWebViewApp() override;

    // The given engine switches (QTWEBENGINE_CHROMIUM_FLAGS) with ours added,
    // each unless it is there already: one renderer process per site, and no
    // sandbox where it cannot run (ZRWebViewSandbox). None relaxes web
    // security, insecure content or file access.
    static QByteArray chromiumFlags(const QByteArray &given, bool sandboxed);
    // Sets the process environment the engine reads when it starts: the
    // switches, the sandbox off unless `sandboxed`, the sub-process program,
    // and `standardData` as the standard data folder until the profile is
    // made (restoreStandardData). The folder it was before is returned.
    static StandardData applySwitches(const QString &subprocessPath, bool sandboxed, const QString &standardData);
    // The user's standard data folder again, for every process started from
    // now on but the engine's own.
    static void restoreStandardData(const StandardData &previous);

    // The local server's file name for a cache root: the same for every process.
    static QString serverName(const QString &cacheRoot);
    // The full path of that server, in a folder only this user can reach:
    // the user's runtime folder (XDG_RUNTIME_DIR) when it is an absolute
    // folder of this user's closed to everyone else, else the cache root
    // itself (which the manager keeps owner-only) as "ZRWebView.socket".
    // Never a folder shared with other users, such as /tmp.
    static QString serverPath(const QString &cacheRoot);
    // True when this process may run the engine on the cache root: it holds
    // it now (and listens for later launches), or the lock file cannot be
    // made (logged with the system's reason), so that nobody holds it. False
    // when another process holds it, which has been told.
    bool claimInstance(const QString &cacheRoot);
    // The server's file while it listens, else empty. Closing the server
    // (deleting this object) removes it.
    QString serverFile() const;

private:
    void listenForRelaunches(const QString &path);
    void onRelaunched();

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
