#pragma once

#include "ZRWebView/WebView/ZRBridgeCallback.h"
#include "ZRWebView/WebView/ZRJSHandlerEntry.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWebEnginePage>

#include <functional>
#include <memory>
#include <vector>

class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWidget;

// One client page in the web engine, and the browser side of its JavaScript
// bridge. It decides which navigations and new windows happen, reports the
// page's loading and history state, runs the file chooser, installs the page
// side of the bridge (and the platform's page SDK) in the page's documents,
// and answers the page's bridge queries: a built-in command first, else a
// handler its host registered, else the unknown-action reply. Queries are
// answered only for pages of the platform's H5 origin.
//
// Main thread only. Create it only while the engine runs
// (ZRWebViewManager::isInitialized); the engine's shut-down deletes a page
// still alive, so hold it through its parent or a QPointer.
class ZRWEBVIEW_EXPORT ZRWebViewHandler : public QWebEnginePage
{
    Q_OBJECT
public:
    // A built-in bridge command: answers the callback now or later; true when it took the query.
    using BuiltinCommand = std::function<bool(const QJsonObject &params, const ZRBridgeCallbackPtr &callback)>;
    // Shows an open-file dialog; the chosen files, none when cancelled.
    using FileDialog = std::function<QStringList(QWidget *parent, const QString &title, const QString &startPath,
                                                 const QString &filter, bool multiple)>;

    // The client's link scheme: a navigation to "zorathquill://..." in any
    // frame is cancelled and reported through urlSchemeRequested.
    static constexpr char kLinkPrefix[] = "zorathquill://";

    explicit ZRWebViewHandler(QObject *parent = nullptr);
    ~ZRWebViewHandler() override;

    // Registers (or replaces) the handler of a page action.
    void addJSHandler(const QString &action, ZRJSHandlerEntry entry);
    // Runs window.__zrClientBridge.onEvent(event, data) in the main frame of
    // the document loaded now; nothing is kept for a later document.
    void broadcastToJS(const QString &event, const QJsonObject &data);
    // One bridge query of this page: its request text, the origin of the frame
    // that sent it and its answer channel. The answer comes once, now or later.
    void onQuery(const QString &request, const QUrl &origin, const ZRBridgeCallbackPtr &callback);

    // Replaces the open-file dialog (the standard Qt one).
    void setFileDialog(FileDialog dialog);

    // The token the page's bridge queries carry.
    QString bridgeToken() const { return m_token; }

    // The file dialog's name filter for the accepted types of a file input:
    // patterns from the items that begin with "." ("文件 (*.png *.pdf)"),
    // empty (all files) when there are none.
    static QString fileDialogFilter(const QStringList &acceptedTypes);
    // "info", "warn" or "error" for a console message level.
    static const char *consoleLevelWord(JavaScriptConsoleMessageLevel level);

Q_SIGNALS:
    // The main frame's loading: (true, 0) at a start, (false, 100) at the end
    // (also of a page the server answered with an HTTP error), (false, n) when
    // it failed with the engine's error -n.
    void loadingStateChanged(bool loading, int value);
    void navigationStateChanged(bool canGoBack, bool canGoForward);
    // A frame asked for a "zorathquill://" address (given whole).
    void urlSchemeRequested(const QString &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

    // Adds a built-in command; built-in commands answer before registered handlers.
    void addBuiltinHandler(const QString &action, BuiltinCommand command);

private:
    void installPageScripts();
    void dispatch(const QString &action, const QJsonObject &params, const QUrl &origin,
                  const ZRBridgeCallbackPtr &callback);
    bool handleBuiltinAction(const QString &action, const QJsonObject &params, const ZRBridgeCallbackPtr &callback);
    // Gives up every open query without telling the page.
    void dropPendingQueries();
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onNewWindowRequested(QWebEngineNewWindowRequest &request);
    void readNavigationState();

    const int m_id;
    QString m_token;
    QHash<QString, ZRJSHandlerEntry> m_jsHandlers;
    QHash<QString, BuiltinCommand> m_builtinHandlers;
    std::vector<std::weak_ptr<ZRBridgeCallback>> m_pending;
    FileDialog m_fileDialog;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
};
