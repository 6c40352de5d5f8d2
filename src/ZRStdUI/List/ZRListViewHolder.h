#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QPointer>
#include <QWidget>

// The row widget a list view places, hides and reuses. It carries the
// content widget an adapter fills; the recycle pool is keyed by view type.
class ZRSTDUI_EXPORT ZRListViewHolder : public QWidget
{
    Q_OBJECT
public:
    explicit ZRListViewHolder(int viewType, QWidget *parent = nullptr);

    int viewType() const;
    QWidget *itemView() const;
    // Deletes the previous item view; the new one takes the holder's current
    // rectangle once (the holder does not resize it later).
    void setItemView(QWidget *view);
    // The item view's size-hint height, else the holder's own, else 0.
    int itemHeight() const;

private:
    const int m_viewType;
    QPointer<QWidget> m_itemView;
};
