#include "ZRBizData/User/ZRClientSettingRules.h"

const char *ZRClientSettingRules::usSessionPriceKey(EnUsSessionPrice session)
{
    switch (session) {
    case AfterHours:
        return "useAfterHoursPrice";
    case Overnight:
        return "useNightHoursPrice";
    default:
        return "usePreMarketPrice";
    }
}
