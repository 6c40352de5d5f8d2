#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

// Whether the application updates itself ("settings"/"auto_update"); no message.
class ZRSTDUI_EXPORT ZRAboutPreferences
{
public:
    static bool init();
    static bool autoUpdateEnabled();
    static bool setAutoUpdateEnabled(bool enabled);
    ZRAboutPreferences &operator=(const ZRAboutPreferences &) { return *this; }
};
