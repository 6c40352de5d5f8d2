#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <cstdint>

// 0: none (not opened, or no server setting yet); 1 and 2: the server's two
// cost-price methods.
enum EnZRTradeCostType : int32_t {
    kZRTradeCostNone = 0,
    kZRTradeCostType1 = 1,
    kZRTradeCostType2 = 2,
};

// The server-side client setting as message 27 carries it.
struct ZRServerClientSetting
{
    EnZRTradeCostType costType = kZRTradeCostNone;
    bool opened = false;
    bool usPreMarketPrice = true;
    bool usPostMarketPrice = true;
    bool usOvernightPrice = true;
};

// The trade settings: the three confirmations (persisted in "trade.prefs")
// and the server's client setting (memory only, empty until message 27).
// Every change posts message 14 with the field number in p1. Works before
// init through a lazy load. Main thread only.
class ZRSTDUI_EXPORT ZRTradePreferences
{
public:
    static bool init();

    static bool orderConfirmEnabled();
    static bool modifyConfirmEnabled();
    static bool cancelConfirmEnabled();
    static EnZRTradeCostType costType();
    static bool usPreMarketPriceEnabled();
    static bool usPostMarketPriceEnabled();
    static bool usOvernightPriceEnabled();

    static bool setOrderConfirmEnabled(bool enabled);
    static bool setModifyConfirmEnabled(bool enabled);
    static bool setCancelConfirmEnabled(bool enabled);
    // True when the effective cost type or a US flag changed.
    static bool applyServerClientSetting(const ZRServerClientSetting &setting);

    ZRTradePreferences &operator=(const ZRTradePreferences &) { return *this; }
};
