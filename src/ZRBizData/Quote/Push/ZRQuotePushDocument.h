#pragma once

// The JSON of a quote push message (256), read once for all its receivers:
// every receiver of one delivery is handed the same body, and the first one
// that asks reads it. Each thread keeps its own last read, so readers on
// different threads share nothing.
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonDocument>

#include <memory>

class ZRMessageBody;

class ZRBIZDATA_EXPORT ZRQuotePushDocument
{
public:
    // The body's "exdata" as a JSON document; a null document without a body,
    // an "exdata" or readable JSON.
    static QJsonDocument of(const std::shared_ptr<ZRMessageBody> &body);
    // Bodies read so far on this thread: what the sharing saves shows in it.
    static quint64 readCount();
};
