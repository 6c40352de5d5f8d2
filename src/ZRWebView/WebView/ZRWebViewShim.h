#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QString>

// The page side of the bridge: one script that a client page runs in every
// frame at document creation. It defines window.__zrJSEventBridge (send a
// query) and window.__zrJSEventBridgeCancel (give one up), which carry the
// queries to the page's handler, and the objects the platform's pages know
// from the mobile apps (window.webkit.messageHandlers.JSEventBridge,
// window.JSEventBridge, window.JSCaptchaBridge and
// window.webkit.messageHandlers.closeCaptcha), each forwarding to that
// bridge. It never replaces an object that exists, and ends with the console
// line "[zrshim] injected: ...".
class ZRWEBVIEW_EXPORT ZRWebViewShim
{
public:
    ZRWebViewShim() = delete;

    // The script for the page whose queries go to that token.
    static QString source(const QString &token);
};
