/*
 * Queues notifications between their arrival and their display: push filters or merges, take hands
 * out the oldest, and requeue puts one back in front. Remembered keys outlive the queued items, so
 * a repeat is refused even after its first copy was taken.
 */
#include "ZRStdUI/Notification/CZRNotificationLedger.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_set>
#include <utility>

struct CZRNotificationLedger::Private
{
    std::deque<ZRNotificationItem> pending;
    // The set answers lookups and the deque keeps the same keys in order of arrival; both must
    // change together.
    std::unordered_set<std::string> keys;
    std::deque<std::string> keyOrder;
    int overflow = 0;

    std::deque<ZRNotificationItem>::iterator findMerge(const ZRNotificationItem &item)
    {
        if (item.type != 1 || item.mergeKey.empty())
            return pending.end();
        return std::find_if(pending.begin(), pending.end(), [&](const ZRNotificationItem &p) {
            return p.type == 1 && p.mergeKey == item.mergeKey;
        });
    }

    // Must run before each insertion: it drops the front item at the limit of six and counts it.
    void makeRoom()
    {
        if (pending.size() >= size_t(kMaxPending)) {
            pending.pop_front();
            ++overflow;
        }
    }
};

CZRNotificationLedger::CZRNotificationLedger()
    : d(new Private)
{
}

CZRNotificationLedger::~CZRNotificationLedger()
{
    delete d;
}

bool CZRNotificationLedger::push(ZRNotificationItem item)
{
    if (item.type == 0) {
        std::string key = item.key;
        // Message id 42 without a key becomes "msg:42"; with neither key nor id the item skips the
        // repeat check.
        if (key.empty() && item.messageId != 0)
            key = "msg:" + std::to_string(item.messageId);
        if (!key.empty()) {
            if (d->keys.count(key))
                return false;
            d->keys.insert(key);
            d->keyOrder.push_back(std::move(key));
            // The 257th key pushes out the oldest, whose notification can then be queued again.
            while (d->keyOrder.size() > size_t(kMaxRememberedKeys)) {
                d->keys.erase(d->keyOrder.front());
                d->keyOrder.pop_front();
            }
        }
    } else if (auto it = d->findMerge(item); it != d->pending.end()) {
        *it = std::move(item);
        // The merged item took over the pending one's place, so the queue did not grow.
        return true;
    }
    d->makeRoom();
    d->pending.push_back(std::move(item));
    return true;
}

// With six already pending, the current front is dropped and counted to make room.
void CZRNotificationLedger::requeue(ZRNotificationItem item)
{
    d->makeRoom();
    d->pending.push_front(std::move(item));
}

std::optional<ZRNotificationItem> CZRNotificationLedger::take()
{
    if (d->pending.empty())
        return std::nullopt;
    ZRNotificationItem item = std::move(d->pending.front());
    d->pending.pop_front();
    return item;
}

int CZRNotificationLedger::takeOverflowCount()
{
    return std::exchange(d->overflow, 0);
}

bool CZRNotificationLedger::mergesWithPending(const ZRNotificationItem &item) const
{
    return d->findMerge(item) != d->pending.end();
}

int CZRNotificationLedger::pendingCount() const
{
    return int(d->pending.size());
}

bool CZRNotificationLedger::empty() const
{
    return d->pending.empty();
}

// Forgetting the keys as well lets earlier notifications be queued again.
void CZRNotificationLedger::clear()
{
    d->pending.clear();
    d->keys.clear();
    d->keyOrder.clear();
    d->overflow = 0;
}
