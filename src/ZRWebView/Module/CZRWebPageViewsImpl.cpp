/*
 * Resolves the address against the configured H5 base and hands it to a new session page view,
 * without starting a load here.
 */
#include "ZRWebView/Module/CZRWebPageViewsImpl.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRWebView/Module/CZRWebViewModuleImpl.h"
#include "ZRWebView/WebView/ZRWebSessionPageView.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"

QWidget *CZRWebPageViewsImpl::createPageView(QWidget *parent, const QString &url)
{
    // Checked first, so the caller gets null instead of a view that cannot load.
    if (!ZRWebViewManager::instance().isInitialized()) {
        ZRLOG_ERROR(Web, "[webview] createPageView ignored: the web engine is not running");
        return nullptr;
    }
    const QString address =
        CZRWebViewModuleImpl::resolvePageAddress(QString::fromStdString(ZRServerConfig::instance().h5BaseUrl()), url);
    ZRLOG_INFO(Web, "[webview] page view: {}", address);
    return new ZRWebSessionPageView(address, parent);
}
