#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QString>

// The page side of the bridge, two scripts a client page runs at document
// creation. The shim runs in every frame: it defines window.__zrJSEventBridge
// (send a query) and window.__zrJSEventBridgeCancel (give one up), and the
// objects the platform's pages know from the mobile apps
// (window.webkit.messageHandlers.JSEventBridge, window.JSEventBridge,
// window.JSCaptchaBridge and window.webkit.messageHandlers.closeCaptcha),
// each forwarding to that bridge. It never replaces an object that exists,
// and ends with the console line "[zrshim] injected: ...". The relay runs in
// the main frame only, in a script world of its own, and carries the main
// frame's queries over the engine's web channel (ZRBridgeChannel); other
// frames use the bridge address (ZRBridgeSchemeHandler). A third script,
// the paste guard, cancels what the user pastes into a document of any
// origin but the H5 base's.
class ZRWEBVIEW_EXPORT ZRWebViewShim
{
public:
    ZRWebViewShim() = delete;

    // The events the shim and the relay exchange on the window begin so.
    static constexpr char kEventPrefix[] = "zrbridge-";

    // The shim of the page whose bridge address has that token.
    static QString source(const QString &token);
    // The relay, with the engine's web channel script before it.
    static QString relaySource();
    // The paste guard for that H5 base.
    static QString pasteGuardSource(const QString &h5Base);
};
