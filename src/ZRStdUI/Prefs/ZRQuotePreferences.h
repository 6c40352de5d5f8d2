#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

// Whether prices flash when they change ("settings"/"price_flash"); a change
// posts message 16 with the new value.
class ZRSTDUI_EXPORT ZRQuotePreferences
{
public:
    static bool init();
    static bool priceFlashEnabled();
    static bool setPriceFlashEnabled(bool enabled);
    ZRQuotePreferences &operator=(const ZRQuotePreferences &) { return *this; }
};
