#include "ZRStdUI/List/ZRListViewDemo.h"

#include "ZRStdUI/List/ZRFlowLayoutManager.h"
#include "ZRStdUI/List/ZRGridLayoutManager.h"
#include "ZRStdUI/List/ZRLinearLayoutManager.h"
#include "ZRStdUI/List/ZRListAdapter.h"
#include "ZRStdUI/List/ZRListDataSource.h"
#include "ZRStdUI/List/ZRListView.h"
#include "ZRStdUI/List/ZRListViewHolder.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QStringList numberedItems(int from, int count)
{
    QStringList items;
    items.reserve(count);
    for (int i = from; i < from + count; ++i)
        items << QStringLiteral("Item %1").arg(i);
    return items;
}

} // namespace

class ZRListViewDemo::DemoAdapter : public ZRListAdapter
{
public:
    using ZRListAdapter::ZRListAdapter;

    int itemCount() const override { return int(items.size()); }
    int viewType(int) const override { return 0; }
    ZRListViewHolder *createViewHolder(int viewType, QWidget *parent) override
    {
        auto *holder = new ZRListViewHolder(viewType, parent);
        auto *label = new QLabel;
        label->setContentsMargins(8, 6, 8, 6);
        holder->setItemView(label);
        return holder;
    }
    void bindViewHolder(ZRListViewHolder *holder, int position) override
    {
        if (auto *label = qobject_cast<QLabel *>(holder->itemView()))
            label->setText(items.value(position));
    }
    int itemHeight(int) const override { return fixedHeight; }

    void replaceAll(QStringList texts)
    {
        items = std::move(texts);
        notifyItemsUpdated(0, int(items.size()));
    }
    void append(const QStringList &texts)
    {
        const int at = int(items.size());
        items += texts;
        notifyItemsInserted(at, int(texts.size()));
    }
    void move(int from, int to)
    {
        items.move(from, to);
        notifyItemsUpdated(0, int(items.size()));
    }

    QStringList items;
    int fixedHeight = 0;
};

class ZRListViewDemo::DemoDataSource : public ZRListDataSource
{
public:
    DemoDataSource(ZRListViewDemo *demo)
        : ZRListDataSource(demo)
        , m_demo(demo)
    {
    }

    void refresh() override
    {
        ++m_refreshes;
        QTimer::singleShot(m_demo->m_responseDelayMs, m_demo, [demo = m_demo] {
            demo->m_adapter->replaceAll(numberedItems(0, kInitialItems));
            demo->m_view->finishRefresh();
        });
    }

    void loadMore() override
    {
        QTimer::singleShot(m_demo->m_responseDelayMs, this, [this, asked = m_refreshes] {
            ZRListViewDemo *demo = m_demo;
            // A page asked for before a refresh belongs to the old list: it
            // only ends the load.
            const int have = demo->m_adapter->itemCount();
            const int add = asked == m_refreshes ? std::min(std::max(kMaxItems - have, 0), 100) : 0;
            if (add > 0)
                demo->m_adapter->append(numberedItems(have, add));
            demo->m_view->finishLoadMore(demo->m_adapter->itemCount() < kMaxItems);
        });
    }

private:
    ZRListViewDemo *m_demo;
    int m_refreshes = 0;
};

ZRListViewDemo::ZRListViewDemo(QWidget *parent)
    : QWidget(parent)
{
    m_view = new ZRListView(this);
    m_adapter = new DemoAdapter(this);
    m_adapter->items = numberedItems(0, kInitialItems);
    m_dataSource = new DemoDataSource(this);
    m_view->setAdapter(m_adapter);
    m_view->setDataSource(m_dataSource);
    m_view->setPullMode(ZRListView::kDrag);
    connect(m_view, &ZRListView::itemsMoved, this, &ZRListViewDemo::moveItem);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

ZRListViewDemo::~ZRListViewDemo() = default;

void ZRListViewDemo::setDragReorderEnabled(bool on)
{
    m_view->setDragReorderEnabled(on);
}

void ZRListViewDemo::setPullToRefreshEnabled(bool on)
{
    m_view->setPullToRefreshEnabled(on);
}

void ZRListViewDemo::setLoadMoreEnabled(bool on)
{
    m_view->setLoadMoreEnabled(on);
}

void ZRListViewDemo::setReverseLayout(bool on)
{
    if (ZRListLayoutManager *manager = m_view->layoutManager())
        manager->setReverseLayout(on);
    m_view->notifyDataSetChanged();
}

void ZRListViewDemo::useFixedHeight(int height)
{
    m_adapter->fixedHeight = height;
    m_view->notifyDataSetChanged();
}

void ZRListViewDemo::useVariableHeight()
{
    m_adapter->fixedHeight = 0;
    m_view->notifyDataSetChanged();
}

void ZRListViewDemo::useLinearLayout()
{
    m_view->setLayoutManager(std::make_unique<ZRLinearLayoutManager>());
}

void ZRListViewDemo::useGridLayout(int spanCount)
{
    m_view->setLayoutManager(std::make_unique<ZRGridLayoutManager>(spanCount));
}

void ZRListViewDemo::useFlowLayout()
{
    m_view->setLayoutManager(std::make_unique<ZRFlowLayoutManager>());
}

void ZRListViewDemo::setResponseDelayMs(int delayMs)
{
    m_responseDelayMs = std::max(0, delayMs);
}

int ZRListViewDemo::responseDelayMs() const
{
    return m_responseDelayMs;
}

ZRListView *ZRListViewDemo::listView() const
{
    return m_view;
}

QStringList ZRListViewDemo::items() const
{
    return m_adapter->items;
}

void ZRListViewDemo::moveItem(int from, int to)
{
    const int count = m_adapter->itemCount();
    if (from < 0 || to < 0 || from >= count || to >= count)
        return;
    m_adapter->move(from, to);
}
