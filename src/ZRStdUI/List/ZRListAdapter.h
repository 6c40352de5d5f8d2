#pragma once

#include "ZRStdUI/List/ZRListChangeSet.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QObject>

class ZRListViewHolder;
class QWidget;

// Feeds a list view: how many items, which kind of row each needs, making
// and filling those rows. Subclasses keep the items and announce their edits
// with the protected notify functions.
class ZRSTDUI_EXPORT ZRListAdapter : public QObject
{
    Q_OBJECT
public:
    explicit ZRListAdapter(QObject *parent = nullptr);

    virtual int itemCount() const = 0;
    // Holders are reused only between items of the same view type.
    virtual int viewType(int position) const = 0;
    // May return null; the position then stays empty.
    virtual ZRListViewHolder *createViewHolder(int viewType, QWidget *parent) = 0;
    virtual void bindViewHolder(ZRListViewHolder *holder, int position) = 0;
    // The holder leaves the screen for the recycle pool.
    virtual void onUnbindViewHolder(ZRListViewHolder *holder);
    // A fixed height; 0 or less: the holder is measured.
    virtual int itemHeight(int position) const;

Q_SIGNALS:
    void itemsInserted(ZRListChangeSet change);
    void itemsRemoved(ZRListChangeSet change);
    void itemsUpdated(ZRListChangeSet change);
    void itemsMoved(ZRListChangeSet change);

protected:
    void notifyItemsInserted(int start, int count);
    void notifyItemsRemoved(int start, int count);
    void notifyItemsUpdated(int start, int count);
    void notifyItemsMoved(int from, int to, int count);
};
