#pragma once

#include "ZRStdUI/List/ZRListChangeSet.h"
#include "ZRStdUI/List/ZRListMetrics.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QPointF>

#include <memory>

class QLabel;
class QTimer;
class ZRListAdapter;
class ZRListDataSource;
class ZRListLayoutManager;
class ZRListRecycler;
class ZRListReorderHelper;
class ZRListViewHolder;

// A virtual, recycling list: row widgets exist only for the items in sight,
// placed where the layout manager says; rows that scroll away go to a pool and
// serve later items of the same view type. Heights come from the adapter or
// are measured once per position. Adds wheel and touchpad scrolling with a
// fling, pull-to-refresh, load-more at the end and drag reordering; it only
// announces refresh, load-more and moves, the data's owner does the work.
// The pull and load-more texts are the child labels "zrListHeader" and
// "zrListFooter".
class ZRSTDUI_EXPORT ZRListView : public QAbstractScrollArea
{
    Q_OBJECT
    Q_PROPERTY(bool dragReorderEnabled READ dragReorderEnabled WRITE setDragReorderEnabled)
    Q_PROPERTY(bool pullToRefreshEnabled READ pullToRefreshEnabled WRITE setPullToRefreshEnabled)
    Q_PROPERTY(bool loadMoreEnabled READ loadMoreEnabled WRITE setLoadMoreEnabled)
public:
    enum PullMode { kWheel = 0, kDrag = 1 };
    Q_ENUM(PullMode)
    enum LoadMoreState { kLoadIdle = 0, kLoading = 1, kNoMoreData = 2 };

    static constexpr int kRefreshDistance = 200;
    static constexpr int kDecorationHeight = 40;

    explicit ZRListView(QWidget *parent = nullptr);
    ~ZRListView() override;

    // Not owned; a destroyed adapter stops the view quietly.
    void setAdapter(ZRListAdapter *adapter);
    ZRListAdapter *adapter() const;
    void setDataSource(ZRListDataSource *source);
    ZRListDataSource *dataSource() const;
    // Owned; null installs a vertical linear manager.
    void setLayoutManager(std::unique_ptr<ZRListLayoutManager> manager);
    ZRListLayoutManager *layoutManager() const;

    void setDefaultItemHeight(int height);
    int defaultItemHeight() const;
    void setDefaultItemWidth(int width);
    int defaultItemWidth() const;
    // Holders outside the visible range stay in place while set.
    void setRecycleSuspended(bool on);
    void notifyDataSetChanged();

    void setPullMode(PullMode mode);
    PullMode pullMode() const;
    void setPullToRefreshEnabled(bool on);
    bool pullToRefreshEnabled() const;
    void setLoadMoreEnabled(bool on);
    bool loadMoreEnabled() const;
    void setDragReorderEnabled(bool on);
    bool dragReorderEnabled() const;
    // The refresh is done; a load-more that found no more data may run again,
    // since the refreshed list may be shorter. A load-more still running is
    // not ended: the data source finishes it (and drops its late page).
    void finishRefresh();
    void finishLoadMore(bool hasMore);

    // State for owners and inspection.
    bool isRefreshing() const;
    int loadMoreState() const;
    int liveHolderCount() const;
    ZRListViewHolder *holderAt(int position) const;
    int pooledHolderCount() const;
    QPointF flingVelocity() const;
    bool isFlinging() const;

Q_SIGNALS:
    void refreshTriggered();
    void loadMoreTriggered();
    void itemsMoved(int from, int to);

public Q_SLOTS:
    void onItemsInserted(ZRListChangeSet change);
    void onItemsRemoved(ZRListChangeSet change);
    void onItemsUpdated(ZRListChangeSet change);
    void onItemsMoved(ZRListChangeSet change);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class ZRListReorderHelper;

    class Metrics : public ZRListMetrics
    {
    public:
        explicit Metrics(const ZRListView *view)
            : m_view(view)
        {
        }
        int itemCount() const override;
        int itemHeight(int index) const override;
        int itemWidth(int index) const override;
        int viewportWidth() const override;
        int viewportHeight() const override;
        int revision() const override;

    private:
        const ZRListView *m_view;
    };

    void applyChangeSet(const ZRListChangeSet &change);
    void invalidateMetrics();
    int itemRowAt(QPoint viewportPoint) const;
    int effectiveHeight(int index) const;
    void ensureCaches(int count);
    // True when it stored a height or width.
    bool measureHolder(ZRListViewHolder *holder, int position);
    ZRListViewHolder *bindNewHolder(int position);
    void recycleActive();
    void recycleOutside(int first, int last, int count);
    void placeHolders(int first, int last, int count);
    void relayout();
    void refillVisible();
    void updateScrollBars();
    void updateDecorationViews();
    void maybeTriggerLoadMore();
    void triggerRefresh();
    void scrollBy(QPointF delta);
    void accumulateWheelVelocity(QPointF delta);
    void startFling();
    void stepFling();
    void stopFling();
    static int dampenPullDistance(int distance);

    QPointer<ZRListAdapter> m_adapter;
    QPointer<ZRListDataSource> m_dataSource;
    std::unique_ptr<ZRListLayoutManager> m_layoutManager;
    std::unique_ptr<ZRListRecycler> m_recycler;
    ZRListReorderHelper *m_reorder = nullptr;
    QHash<int, ZRListViewHolder *> m_active;
    QList<int> m_measuredHeights;
    QList<int> m_measuredWidths;
    int m_revision = 0;
    int m_defaultItemHeight = 48;
    int m_defaultItemWidth = 96;
    bool m_dragReorderEnabled = false;
    bool m_pullToRefreshEnabled = false;
    bool m_loadMoreEnabled = false;
    bool m_recycleSuspended = false;

    PullMode m_pullMode = kWheel;
    int m_pullDistance = 0;
    bool m_pulling = false;
    QPoint m_pullStart;
    bool m_refreshing = false;
    int m_loadMoreState = kLoadIdle;
    QLabel *m_headerLabel = nullptr;
    QLabel *m_footerLabel = nullptr;

    double m_scrollRemainderX = 0;
    double m_scrollRemainderY = 0;
    QTimer *m_flingTimer = nullptr;
    QElapsedTimer m_flingClock;
    QElapsedTimer m_wheelClock;
    QPointF m_velocity;
    double m_flingRemainderX = 0;
    double m_flingRemainderY = 0;
};
