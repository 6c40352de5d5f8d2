#pragma once

#include "PluginCenter/IZRPluginInterface.h"

#include <functional>

class QWidget;

// The host application's trade unlock, as platform pages ask for it. The host
// registers it with the plug-in center; the web view creates it by its type
// name. Main thread only.
// Header only; its type identity is shared by every library that includes it.
class Q_DECL_EXPORT IZRTradeModule : public IZRPluginInterface
{
public:
    // true once trading is unlocked, false on failure or cancel.
    using Completion = std::function<void(bool unlocked)>;

    ~IZRTradeModule() override = default;

    bool isThreadSafe() const override { return false; }

    // Runs the trade unlock over the window of host and calls done exactly once.
    virtual void tradeLogin(QWidget *host, Completion done) = 0;
};
