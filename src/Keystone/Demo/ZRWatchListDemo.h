#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QImage>
#include <QPointer>

class QModelIndex;
class ZRButton;
class ZRCardFrame;
class ZRFilterTabs;
class ZRTableView;

// "--demo=watchlist": the "quote.watchlist" card of the quote plug-in over
// the logged-in watch-list store and quote service. The client's platform
// fails its first watch-list fetches, so the walk starts at the retry view,
// retries until the table shows, then selects the tabs 全部, 港股, 美股 and 科技,
// the suspended hk08083 ("--"), the delayed hk02800 and the index hk800000
// with its row menu open (no trade entry). The failed first load happens once
// a run: its dark picture is taken right after the light one.
class ZRWatchListDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    // The shown page's parts; null while none shows.
    ZRFilterTabs *shownTabs() const;
    ZRTableView *shownTable() const;
    ZRButton *shownRetryButton() const;
    // Selects the group tab whose text starts with the name, as a click does.
    void selectTab(const QString &name);
    // The tab of that name is current and its rows carry their quotes.
    bool tabShown(const QString &name) const;
    QModelIndex rowOf(const QString &code) const;
    bool rowQuoted(const QString &code) const;
    QImage captureFailureBothSkins();

    QPointer<QWidget> m_window;
    QPointer<ZRCardFrame> m_card;
    QImage m_failureDark;
};
