/*
 * Exposes one persisted switch for automatic updates, loaded by init or on first read.
 */
#include "ZRStdUI/Prefs/ZRAboutPreferences.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Prefs/ZRPrefSwitch.h"

namespace {

ZRPrefSwitch g_autoUpdate{"settings", "auto_update"};

} // namespace

bool ZRAboutPreferences::init()
{
    g_autoUpdate.load();
    ZRLOG_INFO(StdUI, "ZRAboutPreferences init: auto_update={}", int(g_autoUpdate.value()));
    return true;
}

bool ZRAboutPreferences::autoUpdateEnabled()
{
    return g_autoUpdate.value();
}

// Returns true whether or not the value changed; only a real change is written and logged.
bool ZRAboutPreferences::setAutoUpdateEnabled(bool enabled)
{
    if (g_autoUpdate.store(enabled))
        ZRLOG_INFO(StdUI, "ZRAboutPreferences: auto_update={}", int(enabled));
    return true;
}
