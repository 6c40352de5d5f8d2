#pragma once

#include "PluginCenter/IZRPluginModule.h"
#include "ZRWebView/ZRWebViewGlobal.h"

// The plug-in module of ZRWebView ("zr.webview"): starts and stops the web
// engine, publishes IZRWebViewModule and IZRWebPageDialogs, sets the login
// cookies of the platform's pages at login and, at logout, closes the page
// popups and clears every cookie.
class ZRWEBVIEW_EXPORT CZRWebViewModule : public IZRPluginModule
{
    Q_OBJECT
public:
    explicit CZRWebViewModule(QObject *parent = nullptr);

    std::string name() const override;
    void onInit() override;
    // Popups closed, interfaces withdrawn, then the engine stopped.
    void onDestroy() override;
    void onLogin() override;
    void onLogout() override;
};

extern "C" {
ZRWEBVIEW_EXPORT IZRPluginModule *createZRPluginModule();
ZRWEBVIEW_EXPORT void destroyZRPluginModule(IZRPluginModule *module);
}
