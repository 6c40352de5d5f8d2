#pragma once

#include "ZRBizData/WatchList/ZRSecuGroup.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"
#include "ZRQuote/WatchList/Table/ZRWatchListViewModel.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QObject>
#include <QStringList>

class ZRWatchListRepository;
struct ZRWatchListGroups;

// Keeps the rows of the user's watch list live until the watch-list presenter
// takes over: at login (message 6, or at once when made while logged in) it
// fetches the server's list, subscribes the brief quotes of its "all" group's
// Hong Kong and US codes and rebuilds the rows on every update. A logout
// empties the rows and ends the subscription; answers of an older session are
// dropped. Main thread only.
class ZRQUOTE_EXPORT ZRWatchListInterimFeed : public QObject
{
    Q_OBJECT
public:
    explicit ZRWatchListInterimFeed(QObject *parent = nullptr);
    ~ZRWatchListInterimFeed() override;

    const QList<ZRWatchListRowSnapshot> &rows() const { return m_rows; }
    ZRWatchListRepository *repository() const { return m_repository; }

    // The codes a fetched list shows: the "all" group's (else the first
    // visible group's) Hong Kong and US codes, in the group's order.
    static QStringList shownCodes(const ZRWatchListGroups &groups);
    // The visible groups as tabs, counting their Hong Kong and US codes.
    QList<ZRWatchListGroupTab> groupTabs() const;
    int selectedGroup() const { return m_selectedGroup; }
    // Shows another visible group's codes; an unknown id changes nothing.
    void selectGroup(int groupId);
    // Fetches the list again (the failure view's retry).
    void retry() { start(); }
    // Loading from login until the first answer; failed when it was refused.
    bool isLoading() const { return m_loading; }
    bool isFailed() const { return m_failed; }

Q_SIGNALS:
    void rowsChanged();
    void loadStateChanged();

private:
    void start();
    void stop();
    void rebuild();
    void subscribeShown();
    void setLoadState(bool loading, bool failed);
    static QStringList codesOf(const ZRSecuGroup &group);
    ZRWatchListRowSnapshot snapshotOf(const QString &code);

    ZRWatchListRepository *m_repository;
    quint64 m_generation = 0;
    QStringList m_codes;
    QList<ZRSecuGroup> m_groups; // visible groups, in order
    QList<ZRSecuGroup> m_userGroups; // every group, for the row menu
    int m_selectedGroup = 0;
    bool m_loading = true;
    bool m_failed = false;
    QSet<QString> m_pinned;
    QSet<QString> m_held; // the codes of group 8
    QList<ZRWatchListRowSnapshot> m_rows;
    QHash<QString, double> m_lastPrices;
};
