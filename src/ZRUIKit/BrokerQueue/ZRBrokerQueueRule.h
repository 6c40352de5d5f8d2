#pragma once

// The broker queue's display rule, push matcher and row list.
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRowItem.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class ZRMessageBody;
struct ZRBrokerItem;

// Shown exactly for a Hong Kong code (market 1) of a class other than an
// index (3) under permission level 2 or 3.
ZRUIKIT_EXPORT bool brokerQueueDisplayRule(int market, int permission, uint8_t securityClass);
// Message 256 concerns the code's broker queue: an event of topic "bq" names
// it or names no code.
ZRUIKIT_EXPORT bool brokerQueuePushMatches(const std::shared_ptr<ZRMessageBody> &body, const QString &code);
// The rows of one side, at most `limit` (also cutting into a level): per
// level a spread marker when its spread is not 0, then a slot per broker id,
// or one empty slot when it names none.
ZRUIKIT_EXPORT QList<ZRBrokerQueueRowItem> brokerQueueRowsOf(const QList<ZRBrokerItem> &items, int limit);
// A marker's text: "+2" for a positive spread, else the number as it is.
ZRUIKIT_EXPORT QString brokerQueueSpreadText(int spread);
