/*
 * Keeps the price flash switch and announces its changes; storing, posting and logging happen in
 * that order, and only when the value differs.
 */
#include "ZRStdUI/Prefs/ZRQuotePreferences.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Prefs/ZRPrefSwitch.h"

namespace {

ZRPrefSwitch g_priceFlash{"settings", "price_flash"};

} // namespace

bool ZRQuotePreferences::init()
{
    g_priceFlash.load();
    ZRLOG_INFO(StdUI, "ZRQuotePreferences init: price_flash={}", int(g_priceFlash.value()));
    return true;
}

bool ZRQuotePreferences::priceFlashEnabled()
{
    return g_priceFlash.value();
}

bool ZRQuotePreferences::setPriceFlashEnabled(bool enabled)
{
    if (g_priceFlash.store(enabled)) {
        auto body = std::make_shared<ZRMessageBody>();
        // Unlike the order reminder message, p1 holds the new state itself, 1 or 0.
        body->set_p1(enabled ? 1 : 0);
        IZRMessageDispatch::postAsync(kZRMsg_PriceFlashPrefChanged, body);
        ZRLOG_INFO(StdUI, "ZRQuotePreferences: price_flash={}", int(enabled));
    }
    // True also for an unchanged value, so it does not report a change.
    return true;
}
