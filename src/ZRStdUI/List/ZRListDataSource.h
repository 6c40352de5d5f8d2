#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QObject>

// Answers a list view's pull-to-refresh and load-more requests. The owner
// joins it to the view: it reports back with ZRListView::finishRefresh and
// ZRListView::finishLoadMore.
class ZRSTDUI_EXPORT ZRListDataSource : public QObject
{
    Q_OBJECT
public:
    explicit ZRListDataSource(QObject *parent = nullptr);

    virtual void refresh() = 0;
    virtual void loadMore() = 0;
};
