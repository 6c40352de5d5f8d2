#pragma once

// What the worker read from a "subrep" or "unsubrep" frame.
#include "ZRBizData/Quote/Push/ZRPushSubKey.h"

#include <QSet>
#include <QString>

struct ZRPushSubReply
{
    QString requestId;
    QSet<ZRPushSubKey> keys;  // listed codes; a topic listed without codes gives its topic-level key
    QSet<QString> topics;     // every non-empty topic listed
    bool success = false;     // the reply listed at least one key
    bool unsubscribe = false; // an "unsubrep": it confirms nothing
    quint64 connection = 0;   // the connection the reply arrived on, as the reader was told
};
