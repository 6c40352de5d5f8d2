#pragma once

// The brief card's view of the watch list: the card's library does not own the
// watch list, the quote plug-in does and implements the delegate over its store.

#include "ZRUIKit/Quote/ZRQuoteBriefSnapshot.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QString>

#include <functional>

// The watch-list membership of one code, as the delegate answers it.
struct ZRUIKIT_EXPORT ZRQuoteBriefWatchListState {
    ZRQuoteBriefWatchListState();
    ZRQuoteBriefWatchListState(const ZRQuoteBriefWatchListState &other);
    ZRQuoteBriefWatchListState(ZRQuoteBriefWatchListState &&other) noexcept;
    ZRQuoteBriefWatchListState &operator=(const ZRQuoteBriefWatchListState &other);
    ZRQuoteBriefWatchListState &operator=(ZRQuoteBriefWatchListState &&other) noexcept;
    ~ZRQuoteBriefWatchListState();

    QList<ZRQuoteBriefGroup> groups; // the code's market group and the user's groups, in list order
    bool inAnyGroup = false;
    bool ready = false; // the watch list is loaded for the current user
};

// Implementations guarantee: watchListState never blocks; every mutation calls
// done exactly once on the main thread, at once with (false, "") while not ready
// or for an unknown group; the listener runs after every change, reload or clear.
class ZRUIKIT_EXPORT ZRQuoteBriefWatchListDelegate
{
public:
    using Done = std::function<void(bool ok, const QString &message)>;

    ZRQuoteBriefWatchListDelegate();
    ZRQuoteBriefWatchListDelegate(const ZRQuoteBriefWatchListDelegate &other);
    ZRQuoteBriefWatchListDelegate &operator=(const ZRQuoteBriefWatchListDelegate &other);
    virtual ~ZRQuoteBriefWatchListDelegate();

    virtual ZRQuoteBriefWatchListState watchListState(const QString &code) = 0;
    virtual void refresh() = 0;
    virtual void toggleGroup(int groupId, const QString &code, int type3, Done done) = 0;
    virtual void addToDefaultGroups(const QString &code, int type3, Done done) = 0;
    virtual void createGroupAndAdd(const QString &name, const QString &code, int type3, Done done) = 0;
    virtual void removeFromAll(const QString &code, Done done) = 0;
    virtual void setChangeListener(std::function<void()> listener) = 0;
};
