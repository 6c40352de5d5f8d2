/*
 * Supplies do-nothing defaults for the module callbacks, so a module overrides just those it
 * needs; the default createInterface answers with an empty pointer.
 */
#include "PluginCenter/IZRPluginModule.h"

IZRPluginModule::IZRPluginModule(QObject *parent)
    : QObject(parent)
{
}

IZRPluginModule::~IZRPluginModule() = default;

void IZRPluginModule::onInit() {}

void IZRPluginModule::onDestroy() {}

void IZRPluginModule::onLogin() {}

void IZRPluginModule::onLogout() {}

void IZRPluginModule::onEvent(EnZRPluginEvent, std::shared_ptr<ZRPluginEventParam>) {}

std::shared_ptr<IZRPluginInterface> IZRPluginModule::createInterface(std::string)
{
    return {};
}
