#pragma once

// The order book's display rule, its push matcher and its number texts.
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

#include <cstdint>
#include <memory>

class QJsonObject;
class ZRMessageBody;

// Whether the ladder shows and how many levels ("gears") a side; hidden is 0 gears.
struct ZRUIKIT_EXPORT ZROrderbookDisplay
{
    bool visible = false;
    int gears = 0;

    bool operator==(const ZROrderbookDisplay &other) const = default;
};

// By market (1 hk, 2 us, 3-5 mainland), the user's permission level for it,
// the US session and the security class: an index (class 3) and permission
// 0, 1, 4 or 6 are hidden; hk 12 or 13 shows 1 level, hk 2 or 3 ten; us 5
// or 8 ten in the night session (3) and 1 otherwise; mainland 7 five; every
// other combination is hidden.
ZRUIKIT_EXPORT ZROrderbookDisplay orderbookDisplayRule(int market, int permission, int session, uint8_t securityClass);

// Message 256 concerns the code's order book: an event of topic "ob" names it
// or names no code.
ZRUIKIT_EXPORT bool orderbookEventNamesCode(const QJsonObject &event, const QString &code);
ZRUIKIT_EXPORT bool orderbookPushNamesCode(const std::shared_ptr<ZRMessageBody> &body, const QString &code);

// A level's price, truncated (never rounded) to 3 decimals, or 4 for a US
// price below 1; "--" for a negative, non-finite or absurdly large price.
ZRUIKIT_EXPORT QString orderbookPriceText(double price, ZRMarketPrefix dataMarket);
// "1.2M(12)", "1.5K(3)", "999(1)": the volume in millions or thousands with
// one decimal (or whole below 1000) and the order count; "--" for a negative
// or non-finite volume or a negative count.
ZRUIKIT_EXPORT QString formatOrderbookVolume(double volume, int orderCount);
// A US level's volume in the shortest form with six significant digits
// (1234567 reads 1.23457e+06); "--" for a negative or non-finite volume.
ZRUIKIT_EXPORT QString orderbookUsVolumeText(double volume);
