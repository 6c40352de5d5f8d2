/*
 * Shows an empty dialog at once and loads its page from the cookie callback, so the request does
 * not go out before the login cookies.
 */
#include "ZRWebView/Module/CZRWebPageDialogsImpl.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRWebView/Module/CZRWebViewModuleImpl.h"
#include "ZRWebView/WebView/ZRWebViewDialog.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"

#include <QPointer>

bool CZRWebPageDialogsImpl::openPageDialog(const QString &url, const QString &title)
{
    // Checked before the dialog is created, so a failure leaves no empty window behind.
    if (!ZRWebViewManager::instance().isInitialized()) {
        ZRLOG_ERROR(Web, "[webview] openPageDialog ignored: CEF not initialized (page cannot load)");
        return false;
    }
    const QString address =
        CZRWebViewModuleImpl::resolvePageAddress(QString::fromStdString(ZRServerConfig::instance().h5BaseUrl()), url);
    auto *dialog = new ZRWebViewDialog;
    dialog->setDialogTitle(title);
    dialog->show();
    ZRLOG_INFO(Web, "[webview] page dialog: {}", address);
    // The dialog may be destroyed before the cookies are set; the guard is then null and nothing
    // is loaded.
    const QPointer<ZRWebViewDialog> guarded(dialog);
    ZRWebViewManager::instance().injectAuthCookie([guarded, address] {
        if (guarded)
            guarded->openUrl(address);
    });
    // Tells that the dialog was opened, not that its page has loaded.
    return true;
}
