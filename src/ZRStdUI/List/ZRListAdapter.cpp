/*
 * Turns the protected notify calls of an adapter into signals that carry a ZRListChangeSet. Edits
 * with a count of 0 or less, and moves onto the same position, are dropped before any signal.
 */
#include "ZRStdUI/List/ZRListAdapter.h"

namespace {
// Registered at static initialisation, as queued connections need the argument type known.
const int kChangeSetTypeId = qRegisterMetaType<ZRListChangeSet>("ZRListChangeSet");
}

ZRListAdapter::ZRListAdapter(QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(kChangeSetTypeId);
}

void ZRListAdapter::onUnbindViewHolder(ZRListViewHolder *)
{
}

int ZRListAdapter::itemHeight(int) const
{
    return 0;
}

void ZRListAdapter::notifyItemsInserted(int start, int count)
{
    if (count > 0)
        Q_EMIT itemsInserted({ZRListChangeSet::kInserted, start, count, 0});
}

void ZRListAdapter::notifyItemsRemoved(int start, int count)
{
    if (count > 0)
        Q_EMIT itemsRemoved({ZRListChangeSet::kRemoved, start, count, 0});
}

void ZRListAdapter::notifyItemsUpdated(int start, int count)
{
    if (count > 0)
        Q_EMIT itemsUpdated({ZRListChangeSet::kUpdated, start, count, 0});
}

void ZRListAdapter::notifyItemsMoved(int from, int to, int count)
{
    // Field order is type, start, count, target, so the destination comes last.
    if (count > 0 && from != to)
        Q_EMIT itemsMoved({ZRListChangeSet::kMoved, from, count, to});
}
