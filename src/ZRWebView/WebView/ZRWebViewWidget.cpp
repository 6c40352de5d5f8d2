/*
 * Forwards the public calls to the implementation object and adds what only a widget can do: paint
 * the background and react to show and resize events. Those two events drive the creation of the
 * page, which needs both a visible widget and a size. What the page reports comes back as this
 * widget's signals, emitted by the implementation.
 */
#include "ZRWebView/WebView/ZRWebViewWidget.h"

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRWebView/WebView/ZRWebViewWidgetImpl.h"

#include <QPainter>
#include <QResizeEvent>

ZRWebViewWidget::ZRWebViewWidget(QWidget *parent)
    : QWidget(parent)
    , d(new ZRWebViewWidgetImpl(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so paintEvent must fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The implementation is also a QObject child of this widget; deleting it here takes it off the
// child list, so the base destructor does not delete it again.
ZRWebViewWidget::~ZRWebViewWidget()
{
    // The page goes before the children that show it.
    delete d;
}

void ZRWebViewWidget::loadUrl(const QString &url)
{
    d->loadUrl(url);
}

void ZRWebViewWidget::reload()
{
    d->reload();
}

void ZRWebViewWidget::goBack()
{
    d->goBack();
}

void ZRWebViewWidget::goForward()
{
    d->goForward();
}

bool ZRWebViewWidget::canGoBack() const
{
    return d->canGoBack();
}

bool ZRWebViewWidget::canGoForward() const
{
    return d->canGoForward();
}

void ZRWebViewWidget::executeJS(const QString &code)
{
    d->executeJS(code);
}

void ZRWebViewWidget::broadcastToJS(const QString &event, const QJsonObject &payload)
{
    d->broadcastToJS(event, payload);
}

void ZRWebViewWidget::registerJSHandler(const QString &name, SyncHandler handler)
{
    d->registerJSHandler(name, std::move(handler));
}

void ZRWebViewWidget::registerAsyncJSHandler(const QString &name, AsyncHandler handler)
{
    d->registerAsyncJSHandler(name, std::move(handler));
}

void ZRWebViewWidget::setUserInfoProvider(UserInfoProvider provider)
{
    d->setUserInfoProvider(std::move(provider));
}

void ZRWebViewWidget::setAsyncUserInfoProvider(AsyncUserInfoProvider provider)
{
    d->setAsyncUserInfoProvider(std::move(provider));
}

bool ZRWebViewWidget::lastBusinessRequestFailed() const
{
    return d->lastBusinessRequestFailed();
}

void ZRWebViewWidget::setRevealFallback(int ms)
{
    d->setRevealFallback(ms);
}

void ZRWebViewWidget::paintEvent(QPaintEvent *)
{
    // Resolved at each paint: a theme switch shows at once.
    QPainter(this).fillRect(rect(), ZRTokenColor(QStringLiteral("ct-block-page")).value());
}

void ZRWebViewWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A widget shown at zero size gets its page from here, once it has a size.
    d->scheduleEnsureBrowser();
    d->layoutChildren();
}

void ZRWebViewWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    d->scheduleEnsureBrowser();
}
