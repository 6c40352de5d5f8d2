/*
 * Keeps the order reminder switch and announces its changes: the setter stores the value first and
 * posts a message only if it differed, so a receiver that calls the getter finds the new value.
 */
#include "ZRStdUI/Prefs/ZRNotificationPreferences.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Prefs/ZRPrefSwitch.h"

namespace {

ZRPrefSwitch g_orderReminder{"notify.prefs", "order_reminder"};

// The store's one field is number 0; the message carries the field, not the value.
void persistAndBroadcast(bool value)
{
    if (!g_orderReminder.store(value))
        return;
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(0);
    IZRMessageDispatch::postAsync(kZRMsg_OrderReminderPrefChanged, body);
    ZRLOG_INFO(StdUI, "ZRNotificationPreferences: field={} value={}", 0, int(value));
}

} // namespace

bool ZRNotificationPreferences::init()
{
    g_orderReminder.load();
    ZRLOG_INFO(StdUI, "ZRNotificationPreferences init: order_reminder={}", int(g_orderReminder.value()));
    return true;
}

bool ZRNotificationPreferences::orderReminderEnabled()
{
    return g_orderReminder.value();
}

// Returns true even when the value was already set and nothing was posted.
bool ZRNotificationPreferences::setOrderReminderEnabled(bool enabled)
{
    persistAndBroadcast(enabled);
    return true;
}
