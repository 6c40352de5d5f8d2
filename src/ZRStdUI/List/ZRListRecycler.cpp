/*
 * Keeps unused holders for reuse and falls back to the adapter when none of the wanted type is
 * pooled. It reads the adapter through the view at each call, so holders must be recycled while
 * the adapter that bound them is still set.
 */
#include "ZRStdUI/List/ZRListRecycler.h"

#include "ZRStdUI/List/ZRListAdapter.h"
#include "ZRStdUI/List/ZRListView.h"
#include "ZRStdUI/List/ZRListViewHolder.h"

ZRListRecycler::ZRListRecycler(ZRListView *view)
    : m_view(view)
{
}

ZRListViewHolder *ZRListRecycler::obtain(int viewType)
{
    QList<ZRListViewHolder *> &pool = m_pool[viewType];
    if (!pool.isEmpty()) {
        ZRListViewHolder *holder = pool.takeLast();
        holder->setParent(m_view->viewport());
        return holder;
    }
    if (ZRListAdapter *adapter = m_view->adapter())
        return adapter->createViewHolder(viewType, m_view->viewport());
    return nullptr;
}

void ZRListRecycler::recycle(ZRListViewHolder *holder)
{
    if (!holder)
        return;
    ZRListAdapter *adapter = m_view->adapter();
    if (!adapter) {
        // Nobody can unbind it or bind it again. Its own event may still be
        // running, hence later.
        holder->hide();
        holder->deleteLater();
        return;
    }
    adapter->onUnbindViewHolder(holder);
    // Detached so that the viewport does not delete a holder the pool still lists.
    holder->setParent(nullptr);
    holder->hide();
    m_pool[holder->viewType()].append(holder);
}

void ZRListRecycler::clear()
{
    for (QList<ZRListViewHolder *> &pool : m_pool)
        qDeleteAll(pool);
    m_pool.clear();
}

int ZRListRecycler::pooledCount() const
{
    int count = 0;
    for (const QList<ZRListViewHolder *> &pool : std::as_const(m_pool))
        count += int(pool.size());
    return count;
}
