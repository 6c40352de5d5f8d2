#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

class ZRListView;

// Developer demo of the recycling list view: ten thousand text rows in a
// linear, grid or flow layout, fixed or measured heights, reversed order,
// pull-to-refresh, load-more up to 10 300 rows and drag reordering, with a
// simulated server that answers after a delay.
class ZRSTDUI_EXPORT ZRListViewDemo : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultResponseDelayMs = 5000;
    static constexpr int kInitialItems = 10000;
    static constexpr int kMaxItems = 10300;

    explicit ZRListViewDemo(QWidget *parent = nullptr);
    ~ZRListViewDemo() override;

    void setDragReorderEnabled(bool on);
    void setPullToRefreshEnabled(bool on);
    void setLoadMoreEnabled(bool on);
    void setReverseLayout(bool on);
    void useFixedHeight(int height);
    void useVariableHeight();
    void useLinearLayout();
    void useGridLayout(int spanCount);
    void useFlowLayout();

    // The simulated server's answer time (tests shorten it).
    void setResponseDelayMs(int delayMs);
    int responseDelayMs() const;

    ZRListView *listView() const;
    QStringList items() const;

private:
    class DemoAdapter;
    class DemoDataSource;

    void moveItem(int from, int to);

    ZRListView *m_view = nullptr;
    DemoAdapter *m_adapter = nullptr;
    DemoDataSource *m_dataSource = nullptr;
    int m_responseDelayMs = kDefaultResponseDelayMs;
};
