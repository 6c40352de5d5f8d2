/*
 * Holds the trade settings in one shared state with two sources: confirmation switches that are
 * persisted, and server values that live only in memory. Setters store a switch and post its field
 * number when it changed; applyServerClientSetting replaces all server values together and posts
 * one message for each effective difference. Getters load the switches on demand and fill in
 * defaults for server values that have not arrived.
 */
#include "ZRStdUI/Prefs/ZRTradePreferences.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Prefs/ZRPrefSwitch.h"

#include <QStringList>

#include <optional>

namespace {

struct State
{
    ZRPrefSwitch orderConfirm{"trade.prefs", "order_confirm"};
    ZRPrefSwitch modifyConfirm{"trade.prefs", "modify_confirm"};
    ZRPrefSwitch cancelConfirm{"trade.prefs", "cancel_confirm"};
    bool opened = false;
    // An empty optional means that the server has sent no usable value. The getters turn that into
    // a default: the US flags read as true, and the cost type goes through effectiveCost.
    std::optional<EnZRTradeCostType> costType;
    std::optional<bool> usPre;
    std::optional<bool> usPost;
    std::optional<bool> usNight;
    bool loaded = false;
};

State g_state;

// Reads only the confirmation switches, so calling init again leaves the server values as they
// are.
void load()
{
    g_state.orderConfirm.load();
    g_state.modifyConfirm.load();
    g_state.cancelConfirm.load();
    g_state.loaded = true;
}

void ensureLoaded()
{
    if (!g_state.loaded)
        load();
}

// Field numbers: 0 order, 5 modify and 6 cancel confirmation; 1 cost type; 2, 3 and 4 the US
// pre-market, post-market and overnight prices. Receivers get the number only and must read the
// value through the getter.
void postChanged(int field)
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(uint64_t(field));
    IZRMessageDispatch::postAsync(kZRMsg_TradePrefChanged, body);
}

// The switch holds the new value before the message goes out. The result is true even if nothing
// changed.
bool persistAndBroadcast(ZRPrefSwitch &pref, bool value, int field)
{
    ensureLoaded();
    if (pref.store(value)) {
        postChanged(field);
        ZRLOG_INFO(StdUI, "ZRTradePreferences: field={} value={}", field, value ? 1 : 0);
    }
    return true;
}

// The opened flag wins over the cost type: not opened with type 2 gives 0, opened with type 2
// gives 2, and opened without a valid type falls back to 1.
EnZRTradeCostType effectiveCost(bool opened, std::optional<EnZRTradeCostType> cost)
{
    if (!opened)
        return kZRTradeCostNone;
    if (cost && (*cost == kZRTradeCostType1 || *cost == kZRTradeCostType2))
        return *cost;
    return kZRTradeCostType1;
}

} // namespace

bool ZRTradePreferences::init()
{
    load();
    // Before any server setting has been applied, this logs cost type 0 and 1/1/1 for the US
    // flags.
    ZRLOG_INFO(StdUI,
               "ZRTradePreferences init: order_confirm={} modify_confirm={} cancel_confirm={} cost_type={} "
               "us(pre/post/night)={}/{}/{} (from server client setting)",
               int(orderConfirmEnabled()), int(modifyConfirmEnabled()), int(cancelConfirmEnabled()), int(costType()),
               int(usPreMarketPriceEnabled()), int(usPostMarketPriceEnabled()), int(usOvernightPriceEnabled()));
    return true;
}

bool ZRTradePreferences::orderConfirmEnabled()
{
    ensureLoaded();
    return g_state.orderConfirm.value();
}

bool ZRTradePreferences::modifyConfirmEnabled()
{
    ensureLoaded();
    return g_state.modifyConfirm.value();
}

bool ZRTradePreferences::cancelConfirmEnabled()
{
    ensureLoaded();
    return g_state.cancelConfirm.value();
}

EnZRTradeCostType ZRTradePreferences::costType()
{
    ensureLoaded();
    return effectiveCost(g_state.opened, g_state.costType);
}

bool ZRTradePreferences::usPreMarketPriceEnabled()
{
    ensureLoaded();
    return g_state.usPre.value_or(true);
}

bool ZRTradePreferences::usPostMarketPriceEnabled()
{
    ensureLoaded();
    return g_state.usPost.value_or(true);
}

bool ZRTradePreferences::usOvernightPriceEnabled()
{
    ensureLoaded();
    return g_state.usNight.value_or(true);
}

bool ZRTradePreferences::setOrderConfirmEnabled(bool enabled)
{
    return persistAndBroadcast(g_state.orderConfirm, enabled, 0);
}

bool ZRTradePreferences::setModifyConfirmEnabled(bool enabled)
{
    return persistAndBroadcast(g_state.modifyConfirm, enabled, 5);
}

bool ZRTradePreferences::setCancelConfirmEnabled(bool enabled)
{
    return persistAndBroadcast(g_state.cancelConfirm, enabled, 6);
}

bool ZRTradePreferences::applyServerClientSetting(const ZRServerClientSetting &setting)
{
    ensureLoaded();
    // The old effective values must be read before the state is overwritten, or no difference
    // could be found below.
    const int oldCost = costType();
    const bool oldPre = usPreMarketPriceEnabled();
    const bool oldPost = usPostMarketPriceEnabled();
    const bool oldNight = usOvernightPriceEnabled();

    g_state.opened = setting.opened;
    // Anything but 1 or 2 clears the stored type, so an earlier type does not survive a setting
    // that lacks one.
    if (setting.costType == kZRTradeCostType1 || setting.costType == kZRTradeCostType2)
        g_state.costType = setting.costType;
    else
        g_state.costType.reset();
    g_state.usPre = setting.usPreMarketPrice;
    g_state.usPost = setting.usPostMarketPrice;
    g_state.usNight = setting.usOvernightPrice;
    const int newCost = costType();

    QStringList changed;
    // Runs after the whole state has been replaced, so the first message posted already finds
    // every new value in place.
    const auto compare = [&changed](bool differs, const char *name, int field) {
        if (!differs)
            return;
        changed << QLatin1String(name);
        postChanged(field);
    };
    // Compares effective types, not raw ones: while not opened, a move from type 1 to 2 stays 0
    // and posts nothing, whereas opening with type 2 goes from 0 to 2 and posts field 1.
    compare(oldCost != newCost, "cost", 1);
    // An old flag that was still unset counts as true, so a first setting with this flag true is
    // no change, and one with false posts field 2.
    compare(oldPre != setting.usPreMarketPrice, "us-pre", 2);
    compare(oldPost != setting.usPostMarketPrice, "us-post", 3);
    compare(oldNight != setting.usOvernightPrice, "us-night", 4);

    if (!changed.isEmpty()) {
        ZRLOG_INFO(StdUI,
                   "ZRTradePreferences client setting applied: cost {}->{} opened={} us(pre/post/night) {}/{}/{} -> "
                   "{}/{}/{} changed=[{}]",
                   oldCost, newCost, int(setting.opened), int(oldPre), int(oldPost), int(oldNight),
                   int(setting.usPreMarketPrice), int(setting.usPostMarketPrice), int(setting.usOvernightPrice),
                   changed.join(QLatin1Char(',')));
        return true;
    }
    ZRLOG_DEBUG(StdUI, "ZRTradePreferences client setting unchanged: cost={} opened={} us(pre/post/night)={}/{}/{}",
                newCost, int(setting.opened), int(setting.usPreMarketPrice), int(setting.usPostMarketPrice),
                int(setting.usOvernightPrice));
    return false;
}
