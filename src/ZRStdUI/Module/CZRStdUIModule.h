#pragma once

#include "PluginCenter/IZRPluginModule.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

// The plug-in module of ZRStdUI ("zr.stdui"): brings up the theme, the trend
// colours and the preference stores before any widget of the library shows,
// and feeds the server's client setting (message 27) into the trade preferences.
class ZRSTDUI_EXPORT CZRStdUIModule : public IZRPluginModule
{
    Q_OBJECT
public:
    explicit CZRStdUIModule(QObject *parent = nullptr);

    std::string name() const override;
    void onInit() override;
    void onDestroy() override;
    void onLogin() override;
    void onLogout() override;
};

extern "C" {
ZRSTDUI_EXPORT IZRPluginModule *createZRPluginModule();
ZRSTDUI_EXPORT void destroyZRPluginModule(IZRPluginModule *module);
}
