#pragma once

#include "PluginCenter/IZRPluginModule.h"
#include "ZRBaseBiz/ZRBaseBizGlobal.h"

// The plug-in module of ZRBaseBiz: starts the server environment, reporting
// targets, language tables, main database and session store, publishes the
// login service, and keeps the request hooks installed while logged in.
class ZRBASEBIZ_EXPORT CZRBaseBizModule : public IZRPluginModule
{
    Q_OBJECT
public:
    explicit CZRBaseBizModule(QObject *parent = nullptr);

    std::string name() const override;
    void onInit() override;
    void onDestroy() override;
    void onLogin() override;
    void onLogout() override;
};

extern "C" {
ZRBASEBIZ_EXPORT IZRPluginModule *createZRPluginModule();
ZRBASEBIZ_EXPORT void destroyZRPluginModule(IZRPluginModule *module);
}
