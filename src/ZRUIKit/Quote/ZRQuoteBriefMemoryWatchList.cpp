/*
 * Keeps groups and the codes filed in them in a plain list in memory and answers the brief card's
 * queries and edits from it at once. An edit checks readiness and its arguments, changes the list
 * and ends in applied(), which tells the listener and completes the call with true. A refused edit
 * completes with false and leaves the listener silent. refresh() counts its calls and loads
 * nothing.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefMemoryWatchList.h"

#include "ZRUIKit/Quote/ZRQuoteBriefHelpers.h"

namespace {

constexpr int kMemoryWatchListFirstUserGroup = 9;

} // namespace

ZRQuoteBriefMemoryWatchList::ZRQuoteBriefMemoryWatchList() = default;
ZRQuoteBriefMemoryWatchList::~ZRQuoteBriefMemoryWatchList() = default;

void ZRQuoteBriefMemoryWatchList::addGroup(int id, const QString &name)
{
    // A known id is ignored: the first name stays and the listener is not called.
    if (findGroup(id))
        return;
    m_groups.append(Group{id, name, {}});
    if (m_listener)
        m_listener();
}

void ZRQuoteBriefMemoryWatchList::setReady(bool ready)
{
    m_ready = ready;
    if (m_listener)
        m_listener();
}

ZRQuoteBriefWatchListState ZRQuoteBriefMemoryWatchList::watchListState(const QString &code)
{
    ZRQuoteBriefWatchListState state;
    state.ready = m_ready;
    if (!m_ready)
        return state;
    const int marketGroup = marketGroupIdOfCode(code);
    for (const Group &group : std::as_const(m_groups)) {
        // Market groups other than the code's own are left out, so inAnyGroup covers only the
        // groups listed here. For a code whose market group is 2, groups 1 and 3 are skipped while
        // 2 and 9 stay.
        if (group.id != marketGroup && group.id < kMemoryWatchListFirstUserGroup)
            continue;
        ZRQuoteBriefGroup entry;
        entry.id = group.id;
        entry.name = group.name;
        entry.checked = group.codes.contains(code);
        state.inAnyGroup = state.inAnyGroup || entry.checked;
        state.groups.append(entry);
    }
    return state;
}

void ZRQuoteBriefMemoryWatchList::refresh()
{
    ++m_refreshCount;
}

void ZRQuoteBriefMemoryWatchList::toggleGroup(int groupId, const QString &code, int, Done done)
{
    Group *group = m_ready ? findGroup(groupId) : nullptr;
    if (!group || code.isEmpty()) {
        done(false, {});
        return;
    }
    // QSet::remove returns false when the code was absent, which turns these two lines into a
    // toggle.
    if (!group->codes.remove(code))
        group->codes.insert(code);
    applied(done);
}

void ZRQuoteBriefMemoryWatchList::addToDefaultGroups(const QString &code, int, Done done)
{
    Group *group = m_ready ? findGroup(marketGroupIdOfCode(code)) : nullptr;
    if (!group || code.isEmpty()) {
        done(false, {});
        return;
    }
    group->codes.insert(code);
    applied(done);
}

void ZRQuoteBriefMemoryWatchList::createGroupAndAdd(const QString &name, const QString &code, int, Done done)
{
    if (!m_ready || name.trimmed().isEmpty() || code.isEmpty()) {
        done(false, {});
        return;
    }
    // One above the highest id, but never below 9: groups 1, 2 and 3 give 9, groups 1, 9 and 12
    // give 13.
    int id = kMemoryWatchListFirstUserGroup;
    for (const Group &group : std::as_const(m_groups))
        id = std::max(id, group.id + 1);
    m_groups.append(Group{id, name.trimmed(), {code}});
    applied(done);
}

void ZRQuoteBriefMemoryWatchList::removeFromAll(const QString &code, Done done)
{
    if (!m_ready) {
        done(false, {});
        return;
    }
    for (Group &group : m_groups)
        group.codes.remove(code);
    applied(done);
}

void ZRQuoteBriefMemoryWatchList::setChangeListener(std::function<void()> listener)
{
    m_listener = std::move(listener);
}

// The pointer leads into m_groups, so an append can invalidate it; use it before the list grows.
ZRQuoteBriefMemoryWatchList::Group *ZRQuoteBriefMemoryWatchList::findGroup(int id)
{
    for (Group &group : m_groups) {
        if (group.id == id)
            return &group;
    }
    return nullptr;
}

void ZRQuoteBriefMemoryWatchList::applied(const Done &done)
{
    // A store reports the change first, then completes the call.
    if (m_listener)
        m_listener();
    done(true, {});
}
