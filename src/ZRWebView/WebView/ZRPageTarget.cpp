/*
 * Sorts a requested address into one of three routes and, separately, hands one to the system. The
 * second step does not check the scheme itself, so callers need the route first.
 */
#include "ZRWebView/WebView/ZRPageTarget.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Network/ZRUrlPolicy.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"

#include <QDesktopServices>

ZRPageTarget::Route ZRPageTarget::route(const QUrl &page, const QUrl &target)
{
    const QString scheme = target.scheme().toLower();
    // A relative target has no scheme and is refused here; resolve it beforehand.
    if (!target.isValid() || target.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return Route::Refused;
    return ZRWebViewBridge::isSameOrigin(target, page) ? Route::Page : Route::SystemBrowser;
}

void ZRPageTarget::openInSystemBrowser(const QUrl &target)
{
    // Only what schemeAndHost returns is logged, not the full address.
    ZRLOG_INFO(Web, "[webview] address of another site opened in the system browser: {}",
               ZRUrlPolicy::schemeAndHost(target.toString().toStdString()));
    if (!QDesktopServices::openUrl(target))
        ZRLOG_WARN(Web, "[webview] the system browser did not take the address");
}
