#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

#include <QWidget>

class ZRWatchListInterimFeed;
class ZRWatchListWidget;

// The watch-list card until the presenter comes: a ZRWatchListWidget filled
// by the interim feed. The visible groups are the tabs and a tab switches the
// group; loading lasts until the first fetch, a refused one shows the retry
// view. Sorting, reordering, the row menu and group requests are only logged.
class ZRQUOTE_EXPORT ZRWatchListFeedView : public QWidget
{
    Q_OBJECT
public:
    explicit ZRWatchListFeedView(QWidget *parent = nullptr);
    ~ZRWatchListFeedView() override;

    ZRWatchListWidget *watchList() const { return m_widget; }
    ZRWatchListInterimFeed *feed() const { return m_feed; }

private:
    void onRowsChanged();
    void onLoadStateChanged();
    void logRequests();

    ZRWatchListInterimFeed *m_feed;
    ZRWatchListWidget *m_widget;
};
