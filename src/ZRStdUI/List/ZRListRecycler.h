#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QHash>
#include <QList>

class ZRListView;
class ZRListViewHolder;

// The recycle pool of a list view, keyed by view type. Pooled holders have no
// parent, are hidden and belong to the pool.
class ZRSTDUI_EXPORT ZRListRecycler
{
    Q_DISABLE_COPY_MOVE(ZRListRecycler)
public:
    explicit ZRListRecycler(ZRListView *view);

    // A pooled holder of that type moved into the viewport, else a new one
    // from the adapter; null without an adapter.
    ZRListViewHolder *obtain(int viewType);
    // Unbinds the holder through the adapter and pools it; without an
    // adapter it hides the holder and deletes it later.
    void recycle(ZRListViewHolder *holder);
    // Deletes every pooled holder.
    void clear();
    int pooledCount() const;

private:
    ZRListView *m_view = nullptr;
    QHash<int, QList<ZRListViewHolder *>> m_pool;
};
