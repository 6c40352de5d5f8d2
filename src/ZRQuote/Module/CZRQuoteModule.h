#pragma once

#include "PluginCenter/IZRPluginModule.h"
#include "ZRQuote/ZRQuoteGlobal.h"

// The plug-in module of ZRQuote ("zr.quote"): publishes the quote page, the
// watch-list page and the stock watch-list interfaces and the seven "quote"
// card components, and runs the watch-list sync from login to logout.
class ZRQUOTE_EXPORT CZRQuoteModule : public IZRPluginModule
{
    Q_OBJECT
public:
    explicit CZRQuoteModule(QObject *parent = nullptr);

    std::string name() const override;
    void onInit() override;
    void onDestroy() override;
    void onLogin() override;
    // Stops the sync and makes both page interfaces build fresh pages.
    void onLogout() override;
};

extern "C" {
ZRQUOTE_EXPORT IZRPluginModule *createZRPluginModule();
ZRQUOTE_EXPORT void destroyZRPluginModule(IZRPluginModule *module);
}
