#pragma once

#include "ZRStdUI/Notification/ZRNotificationItem.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <optional>

// The waiting room of in-window notifications: a bounded first-in-first-out
// queue that drops repeated ordinary notifications by key, merges mergeable
// ones with a pending one of the same merge key, keeps at most six pending
// items and counts what it had to drop. Main thread only.
class ZRSTDUI_EXPORT CZRNotificationLedger
{
public:
    static constexpr int kMaxPending = 6;
    static constexpr int kMaxRememberedKeys = 256;

    CZRNotificationLedger();
    ~CZRNotificationLedger();
    CZRNotificationLedger(const CZRNotificationLedger &) = delete;
    CZRNotificationLedger &operator=(const CZRNotificationLedger &) = delete;

    // False when the item was dropped as a repeat.
    bool push(ZRNotificationItem item);
    // Whether push would merge the item into a pending one.
    bool mergesWithPending(const ZRNotificationItem &item) const;
    // Back to the front, without key or merge checks.
    void requeue(ZRNotificationItem item);
    std::optional<ZRNotificationItem> take();
    // Pending items dropped since the last call (or clear); resets the count.
    int takeOverflowCount();
    int pendingCount() const;
    bool empty() const;
    void clear();

private:
    struct Private;
    Private *d;
};
