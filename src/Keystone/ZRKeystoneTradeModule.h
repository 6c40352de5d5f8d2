#pragma once

#include "Keystone/KeystoneGlobal.h"
#include "ZRWebView/IZRTradeModule.h"

// The host's trade unlock for platform pages ("command_trade_login"): true when
// trading is unlocked, else after the user unlocked it in the trading-password
// popup over the page's window; false when it cannot start or is closed. Registered with the plug-in
// center for the host's lifetime (registerWithCenter / unregisterFromCenter).
// Main thread.
class KEYSTONE_EXPORT ZRKeystoneTradeModule : public IZRTradeModule
{
public:
    static void registerWithCenter();
    static void unregisterFromCenter();

    void tradeLogin(QWidget *host, Completion done) override;
};
