#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

// Whether order reminders show ("notify.prefs"/"order_reminder"); a change
// posts message 15 with the field number 0 (read the value with the getter).
class ZRSTDUI_EXPORT ZRNotificationPreferences
{
public:
    static bool init();
    static bool orderReminderEnabled();
    static bool setOrderReminderEnabled(bool enabled);
    ZRNotificationPreferences &operator=(const ZRNotificationPreferences &) { return *this; }
};
