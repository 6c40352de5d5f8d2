/*
 * Answers a card's group questions from the shared store's current snapshot and turns its edits
 * into store mutations. Nothing is cached here: a read rebuilds its list on each call. Edits go
 * through submit(), which refuses while the store is not ready and otherwise packs the arguments
 * into one mutation; toggleGroup() first looks up membership to choose between adding and
 * removing. The store's two change signals come back through a single replaceable listener.
 */
#include "ZRQuote/WatchList/Presenter/ZRQuoteBriefWatchListAdapter.h"

#include "ZRQuote/WatchList/Service/ZRWatchListService.h"
#include "ZRQuote/WatchList/Store/ZRWatchListStore.h"

ZRQuoteBriefWatchListAdapter::ZRQuoteBriefWatchListAdapter(QObject *parent)
    : QObject(parent)
{
    ZRWatchListStore &store = ZRWatchListStore::instance();
    // m_listener is read when the signal fires, so a listener set or replaced after construction
    // still takes effect, and an empty one is skipped.
    const auto notify = [this] {
        if (m_listener)
            m_listener();
    };
    connect(&store, &ZRWatchListStore::snapshotChanged, this, notify);
    connect(&store, &ZRWatchListStore::snapshotCleared, this, notify);
}

ZRQuoteBriefWatchListAdapter::~ZRQuoteBriefWatchListAdapter() = default;

bool ZRQuoteBriefWatchListAdapter::isStoreReady()
{
    const ZRWatchListStore &store = ZRWatchListStore::instance();
    return store.isReady() && store.isSyncStarted();
}

ZRQuoteBriefWatchListState ZRQuoteBriefWatchListAdapter::watchListState(const QString &code)
{
    ZRQuoteBriefWatchListState state;
    // Readiness is reported beside the groups and does not gate them: a held snapshot is listed
    // even while edits would be refused.
    state.ready = isStoreReady();
    const int marketGroup = ZRWatchListService::marketGroupOf(code);
    const QList<ZRSecuGroup> &held = ZRWatchListStore::instance().snapshot().parsedGroups;
    // Normalising adds the system groups; an empty (reset) snapshot lists none.
    const QList<ZRSecuGroup> groups = held.isEmpty() ? held : ZRWatchListService::normalizeGroups(held);
    for (const ZRSecuGroup &group : groups) {
        // Of the ids up to 8 only the code's own market group stays; ids from 9 up all stay. With
        // market group 4, ids 0 and 5 are dropped, 4 and 12 are kept.
        if (group.group_id != marketGroup && group.group_id <= 8)
            continue;
        ZRQuoteBriefGroup entry;
        entry.id = group.group_id;
        entry.name = group.group_name;
        entry.checked = ZRWatchListService::groupSymbols(group).contains(code, Qt::CaseSensitive);
        state.inAnyGroup = state.inAnyGroup || entry.checked;
        state.groups.append(entry);
    }
    return state;
}

void ZRQuoteBriefWatchListAdapter::refresh()
{
    ZRWatchListStore::instance().refreshNow();
}

void ZRQuoteBriefWatchListAdapter::submit(int kind, int groupId, const QString &code, int type3, const QString &name,
                                          Done done)
{
    // Here done runs before submit() returns, so a caller must be prepared for its answer during
    // the call.
    if (!isStoreReady()) {
        if (done)
            done(false, QString());
        return;
    }
    ZRWatchListMutation mutation;
    mutation.kind = EnZRWatchListMutationKind(kind);
    mutation.groupId = groupId;
    mutation.secu.symbol = code;
    mutation.secu.type3 = type3;
    mutation.groupName = name;
    ZRWatchListStore::instance().submitMutation(mutation, [done = std::move(done)](bool ok, const QString &message) {
        if (done)
            done(ok, message);
    });
}

void ZRQuoteBriefWatchListAdapter::toggleGroup(int groupId, const QString &code, int type3, Done done)
{
    // While the store is not ready the list stays empty, so the lookup ends in the same refusal as
    // an unknown group.
    const bool ready = isStoreReady();
    const QList<ZRSecuGroup> groups =
        ready ? ZRWatchListService::normalizeGroups(ZRWatchListStore::instance().snapshot().parsedGroups)
              : QList<ZRSecuGroup>();
    const ZRSecuGroup *group = ZRWatchListService::findGroup(groups, groupId);
    if (!group) {
        if (done)
            done(false, QString());
        return;
    }
    // The direction comes from the snapshot at the time of the call, not from the tick the card
    // shows.
    const bool member = ZRWatchListService::groupSymbols(*group).contains(code, Qt::CaseSensitive);
    submit(member ? kZRWatchListRemoveFromGroup : kZRWatchListAddToGroup, groupId, code, type3, {}, std::move(done));
}

void ZRQuoteBriefWatchListAdapter::addToDefaultGroups(const QString &code, int type3, Done done)
{
    submit(kZRWatchListAddToDefaultGroups, 0, code, type3, {}, std::move(done));
}

void ZRQuoteBriefWatchListAdapter::createGroupAndAdd(const QString &name, const QString &code, int type3, Done done)
{
    submit(kZRWatchListCreateGroup, 0, code, type3, name, std::move(done));
}

void ZRQuoteBriefWatchListAdapter::removeFromAll(const QString &code, Done done)
{
    submit(kZRWatchListRemoveFromAll, 0, code, 0, {}, std::move(done));
}

void ZRQuoteBriefWatchListAdapter::setChangeListener(std::function<void()> listener)
{
    m_listener = std::move(listener);
}
