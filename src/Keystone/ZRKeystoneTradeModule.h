#pragma once

#include "Keystone/KeystoneGlobal.h"
#include "ZRWebView/IZRTradeModule.h"

// The host's trade unlock for platform pages ("command_trade_login"): answers
// whether trading is unlocked for the user now. Registered with the plug-in
// center for the host's lifetime (registerWithCenter / unregisterFromCenter).
// Main thread.
class KEYSTONE_EXPORT ZRKeystoneTradeModule : public IZRTradeModule
{
public:
    static void registerWithCenter();
    static void unregisterFromCenter();

    void tradeLogin(QWidget *host, Completion done) override;
};
