#pragma once

#include "ZRWebView/ZRWebViewGlobal.h"

#include <QUrl>

// Where a page's request to show another address leads (a new window, a
// link with a target, a new page of the client): into the page, or a window
// of the client, only when the address has the page's own origin (scheme,
// host and port); any other http or https address opens in the system
// browser; anything else opens nowhere.
class ZRWEBVIEW_EXPORT ZRPageTarget
{
public:
    enum class Route { Page, SystemBrowser, Refused };

    ZRPageTarget() = delete;

    // The target as given (absolute) against the page's address.
    static Route route(const QUrl &page, const QUrl &target);
    // Hands an http(s) address to the system browser; logged.
    static void openInSystemBrowser(const QUrl &target);
};
