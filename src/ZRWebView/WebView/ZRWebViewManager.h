#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class QUrl;
class QWebEngineProfile;
class ZRPageDataOrigins;
struct ZRBridgePartsTotal;
class ZRWebViewHandler;

// Owns the embedded web engine (Qt WebEngine) in the client's process: starts
// it once when the web-view module starts, stops it when the module goes,
// tells the rest of the library whether it runs, keeps the pages alive in it
// (each reached by its bridge token), decides where the engine keeps its
// storage and cache (the data home's "webview" folder, owner-only) and the
// one user agent it announces, and empties what pages stored when a session
// ends.
//
// The engine runs on the main thread: every call here is made there, except
// isInitialized and the static text builders, which any thread may call.
class ZRWEBVIEW_EXPORT ZRWebViewManager
{
public:
    static ZRWebViewManager &instance();

    // Starts the engine: the sub-process program beside this one, the cache
    // folder, the one instance per cache root, the schemes, the engine's
    // switches and the profile every page lives in. Call before any engine
    // object exists. True when it runs (also when it already did).
    bool init();
    // Deletes the pages still alive, then the profile; the engine stops serving.
    void shutdown();
    bool isInitialized() const { return m_initialized.load(); }

    // The profile of every client page; null while the engine is not running.
    QWebEngineProfile *profile() const;

    // Sets the login cookies ("uin", "session", "session3") of the current
    // session for the H5 host. The completion (may be empty) runs exactly once
    // on the main thread: now when there is nothing to set (engine off, an H5
    // base without host, no valid session), else once the store holds every
    // cookie or after 500 ms, whichever comes first.
    void injectAuthCookie(std::function<void()> completion);
    // Deletes the three login cookies of the H5 host, then every other cookie
    // of the profile: cookies are per account. Nobody waits for it.
    void clearAuthCookie();
    // Empties the HTTP cache, the visited links and the web storage of every
    // origin a page ran in (ZRPageDataClearing). Nobody waits for it; the
    // origins not emptied when the engine stops are emptied at its next start.
    void clearPageData();
    // A document of that address runs in a client page.
    void notePageOrigin(const QUrl &address);

    // Gives up the open bridge queries of every page and the requests they
    // were sending in parts (the session ended).
    void dropQueries();
    // What the parts of every page's requests hold together (ZRBridgeParts):
    // one bound for the process, however many pages there are.
    const std::shared_ptr<ZRBridgePartsTotal> &bridgePartsTotal() const { return m_bridgePartsTotal; }

    // A page joins the engine: counted, and reachable by the token returned.
    QString onBrowserCreated(ZRWebViewHandler *page);
    void onBrowserClosed(const QString &token);
    int liveBrowsers() const { return int(m_pages.size()); }
    // The live page of a bridge token, or null.
    ZRWebViewHandler *pageForToken(const QString &token) const;

    // "ZRWebViewHelper" in the program's folder.
    static QString subprocessPath();
    // "<data home>/webview", created owner-only. A file, or a folder that
    // cannot be made this user's and writable, in its place is kept aside
    // (ZRDamagedFile) and the folder made anew; empty (with an error line)
    // when there is no absolute data home or the folder still cannot be made.
    static std::string getCachePath();
    // "<data home>/log/cef.log"; the folder is created when missing.
    static std::string getLogPath();
    // The engine's user agent: a desktop Chrome of the engine's major version,
    // the legacy token when the client identity enables it, and the client
    // identity's own text. Built anew on each call.
    static std::string staticUserAgent();
    // A page script that makes navigator.userAgent read staticUserAgent.
    static std::string userAgentOverrideScript();

    ZRWebViewManager(const ZRWebViewManager &) = delete;
    ZRWebViewManager &operator=(const ZRWebViewManager &) = delete;

private:
    ZRWebViewManager();
    // Qt objects are left alone at process exit: shutdown deletes them. The
    // second-launch server's file goes in any case.
    ~ZRWebViewManager();

    void refreshUserAgent();
    // Empties the web storage of the origins still to clear, the H5 origin first.
    void startPageDataClearing();

    std::atomic<bool> m_initialized{false};
    QPointer<QWebEngineProfile> m_profile;
    std::unique_ptr<ZRPageDataOrigins> m_dataOrigins;
    std::unique_ptr<ZRPageDataOrigins> m_originsToClear;
    // The second-launch server's file while the engine runs.
    QByteArray m_serverFile;
    QHash<QString, QPointer<ZRWebViewHandler>> m_pages;
    std::shared_ptr<ZRBridgePartsTotal> m_bridgePartsTotal;
    int32_t m_identityListener = 0;
};
