#pragma once

// Whether a quote push message (256) concerns a panel: its events are one
// JSON object or an array of them, each with a "topic" and "codes".
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

#include <memory>

class QJsonObject;
class ZRMessageBody;

// The event's "topic" is exactly `topic` and its "codes" are absent, empty
// or hold the code (exact comparison): an event without codes names every code.
ZRUIKIT_EXPORT bool quoteEventNamesCode(const QJsonObject &event, const QString &topic, const QString &code);
// Any event of the body's "exdata" names the code; false without a body, an
// "exdata" or readable JSON, and for a document that is neither object nor array.
ZRUIKIT_EXPORT bool quotePushNamesCode(const std::shared_ptr<ZRMessageBody> &body, const QString &topic,
                                       const QString &code);
