#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class ZRMessageBody;

// Whether a message-256 payload (one event object or an array of them, as
// the quote service posts it) announces a change the chart follows: an event
// whose "topic" is one of `topics` exactly and whose "codes" are absent, an
// empty array, or an array holding `code` exactly. Never for an empty code
// or a payload that is not JSON. The data controllers then re-read the
// service's cache; the event itself carries no data.
ZRUIKIT_EXPORT bool zrPushNamesSeries(const QByteArray &exdata, const QStringList &topics, const QString &code);
// The same for a message body; false without one or without exdata.
ZRUIKIT_EXPORT bool zrPushNamesSeries(const std::shared_ptr<ZRMessageBody> &body, const QStringList &topics,
                                      const QString &code);
