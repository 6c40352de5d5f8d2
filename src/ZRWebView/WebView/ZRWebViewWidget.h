#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <functional>

class ZRWebViewWidgetImpl;

// Shows one platform page: every H5 page of the client (phone-page popup,
// captcha popup, web view dialog) is one of these. The page is created at
// the first show with a size, not before; a page asked for earlier loads
// then (only the last one asked for). Until its first load ends (or 3 s
// passed) a cover in the theme's page colour hides the empty view.
//
// Main thread only. Without a running engine it stays a painted background
// and every operation is refused with a log line.
class ZRWEBVIEW_EXPORT ZRWebViewWidget : public QWidget
{
    Q_OBJECT
public:
    using SyncHandler = std::function<QJsonObject(const QJsonObject &params)>;
    using AsyncHandler = std::function<void(const QJsonObject &params, std::function<void(const QJsonObject &)> reply)>;
    using UserInfoProvider = std::function<QJsonObject()>;
    // (refresh wanted, reply): answers the user's details now or later.
    using AsyncUserInfoProvider = std::function<void(bool refresh, std::function<void(const QJsonObject &)> reply)>;

    explicit ZRWebViewWidget(QWidget *parent = nullptr);
    ~ZRWebViewWidget() override;

    void loadUrl(const QString &url);
    void reload();
    void goBack();
    void goForward();
    // False until the page exists, whatever the page reported.
    bool canGoBack() const;
    bool canGoForward() const;
    // Runs the script in the page's main frame; dropped while there is no page.
    void executeJS(const QString &code);
    // Delivers a client event to the page (window.__zrClientBridge.onEvent).
    void broadcastToJS(const QString &event, const QJsonObject &payload);
    // A page-callable action answered at once, or later through the reply.
    // Registering a name again replaces its handler.
    void registerJSHandler(const QString &name, SyncHandler handler);
    void registerAsyncJSHandler(const QString &name, AsyncHandler handler);
    void setUserInfoProvider(UserInfoProvider provider);
    void setAsyncUserInfoProvider(AsyncUserInfoProvider provider);
    // Whether the page's latest proxied business request failed.
    bool lastBusinessRequestFailed() const;
    // How long a page whose load never ends stays covered (3000 ms unless set).
    void setRevealFallback(int ms);

Q_SIGNALS:
    void urlChanged(const QString &url);
    void titleChanged(const QString &title);
    // (true, 0) at a start, (false, 100) at the end, (false, n) after a
    // load failed with the engine's error -n.
    void loadingStateChanged(bool isLoading, int progress);
    void navigationStateChanged(bool canGoBack, bool canGoForward);
    // A navigation to the client's link scheme was caught.
    void urlSchemeRequested(const QString &url);
    // What the page asks of its host through the bridge.
    void closeRequested();
    void backRequested();
    void titleChangeRequested(const QString &title);
    void closeButtonVisibilityRequested(bool visible);
    void newPageRequested(const QString &url, const QString &title, bool immersive);
    void goPageRequested(const QString &path);
    void navbarVisibilityRequested(bool visible);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    ZRWebViewWidgetImpl *d;
};
