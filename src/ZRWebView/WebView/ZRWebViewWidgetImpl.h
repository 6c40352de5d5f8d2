#pragma once

#include "ZRWebView/WebView/ZRWebViewWidget.h"
#include "ZRWebView/ZRWebViewGlobal.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWebEngineView;
class ZRWebViewHandler;
class ZRWebViewLoadVeil;

// The inside of a ZRWebViewWidget: owns its page (ZRWebViewHandler) from the
// start and the view showing it from the first show with a size, covers the
// view until the first load ended, and is how the page handler and its
// bridge commands reach the widget (ZRWebViewHandler::owner). Main thread only.
class ZRWEBVIEW_EXPORT ZRWebViewWidgetImpl : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRevealFallbackMs = 3000;
    // Lets the view paint its first page before the cover goes.
    static constexpr int kVeilHideDelayMs = 120;

    explicit ZRWebViewWidgetImpl(ZRWebViewWidget *owner);
    ~ZRWebViewWidgetImpl() override;

    ZRWebViewHandler *handler() const;
    QWebEngineView *view() const;
    bool isRevealed() const { return m_revealed; }

    // What the widget forwards.
    void loadUrl(const QString &url);
    void reload();
    void goBack();
    void goForward();
    bool canGoBack() const { return m_browserReady && m_backAvailable; }
    bool canGoForward() const { return m_browserReady && m_forwardAvailable; }
    void executeJS(const QString &code);
    void broadcastToJS(const QString &event, const QJsonObject &payload);
    void registerJSHandler(const QString &name, ZRWebViewWidget::SyncHandler handler);
    void registerAsyncJSHandler(const QString &name, ZRWebViewWidget::AsyncHandler handler);
    void scheduleEnsureBrowser();
    void layoutChildren();
    void setRevealFallback(int ms) { m_revealFallbackMs = ms; }

    // What the page handler and the bridge commands call.
    void onLoadingStateChanged(bool isLoading, int progress);
    void setNavigationState(bool canGoBack, bool canGoForward);
    // A toast of the text id at the feedback level in the widget's window; key 0 shows nothing.
    void showToast(int key, int level);
    void onBusinessRequestResult(bool ok, int code, const QString &desc);
    bool lastBusinessRequestFailed() const { return m_businessRequestFailed; }
    QWidget *hostWidget() const { return m_owner; }
    ZRWebViewWidget::UserInfoProvider userInfoProvider() const { return m_userInfoProvider; }
    ZRWebViewWidget::AsyncUserInfoProvider asyncUserInfoProvider() const { return m_asyncUserInfoProvider; }
    void setUserInfoProvider(ZRWebViewWidget::UserInfoProvider provider) { m_userInfoProvider = std::move(provider); }
    void setAsyncUserInfoProvider(ZRWebViewWidget::AsyncUserInfoProvider provider)
    {
        m_asyncUserInfoProvider = std::move(provider);
    }

    void emitUrlChanged(const QString &url);
    void emitTitleChanged(const QString &title);
    void emitUrlSchemeRequested(const QString &url);
    void emitCloseRequested();
    void emitBackRequested();
    void emitTitleChangeRequested(const QString &title);
    void emitCloseButtonVisibilityRequested(bool visible);
    void emitNewPageRequested(const QString &url, const QString &title, bool immersive);
    void emitGoPageRequested(const QString &path);
    void emitNavbarVisibilityRequested(bool visible);

private:
    void createHandler();
    void ensureBrowser();
    void createBrowser();
    void onBrowserReady();
    void reveal();
    // The view exists and shows the page.
    bool browserAvailable() const;

    ZRWebViewWidget *const m_owner;
    QPointer<ZRWebViewHandler> m_handler;
    QPointer<QWebEngineView> m_view;
    QPointer<ZRWebViewLoadVeil> m_veil;
    QTimer m_revealTimer;
    QTimer m_veilTimer;
    QString m_pendingUrl;
    ZRWebViewWidget::UserInfoProvider m_userInfoProvider;
    ZRWebViewWidget::AsyncUserInfoProvider m_asyncUserInfoProvider;
    int m_revealFallbackMs = kRevealFallbackMs;
    bool m_browserReady = false;
    bool m_creationStarted = false;
    bool m_creationScheduled = false;
    bool m_revealed = false;
    bool m_backAvailable = false;
    bool m_forwardAvailable = false;
    bool m_businessRequestFailed = false;
};
