#pragma once

#include <QString>

#include <cstdint>
#include <string>

// One in-window notification as the host hands it to the notification area
// or queues it in the notification ledger.
struct ZRNotificationItem
{
    int type = 0;          // 0 ordinary; 1 mergeable (replaces one with the same merge key)
    int64_t messageId = 0; // gives the de-duplication key "msg:<id>" when key is empty
    std::string key;       // de-duplication key of an ordinary notification (UTF-8)
    int action = 0;        // reported by activated; 0 means no action
    std::string target;    // action target (UTF-8)
    std::string mergeKey;  // merge key of a mergeable notification (UTF-8)
    QString title;
    QString body;
};
