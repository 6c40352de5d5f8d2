#include "ZRStdUI/List/ZRListViewHolder.h"

ZRListViewHolder::ZRListViewHolder(int viewType, QWidget *parent)
    : QWidget(parent)
    , m_viewType(viewType)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

int ZRListViewHolder::viewType() const
{
    return m_viewType;
}

QWidget *ZRListViewHolder::itemView() const
{
    return m_itemView;
}

void ZRListViewHolder::setItemView(QWidget *view)
{
    if (view == m_itemView)
        return;
    delete m_itemView.data();
    m_itemView = view;
    if (view) {
        view->setParent(this);
        view->setGeometry(rect());
    }
}

int ZRListViewHolder::itemHeight() const
{
    if (m_itemView) {
        const int h = m_itemView->sizeHint().height();
        if (h > 0)
            return h;
    }
    const int own = sizeHint().height();
    return own > 0 ? own : 0;
}
