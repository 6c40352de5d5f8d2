#pragma once

#include "ZRQuote/WatchList/Table/ZRWatchListViewModel.h"
#include "ZRQuote/ZRQuoteGlobal.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"

#include <QList>
#include <QWidget>

class ZREmptyState;
class ZRFilterTabs;
class ZRWatchListFailureView;
class ZRWatchListSkeleton;
class ZRWatchListTable;

// One page of the watch list: the group tabs above the watch-list table,
// with a skeleton while the first load runs, a retry view after a failure
// (made at the first failure) and an add-stock state inside the table when
// the group is empty. Passes the table's requests on unchanged.
class ZRQUOTE_EXPORT ZRWatchListPage : public QWidget
{
    Q_OBJECT
public:
    explicit ZRWatchListPage(QWidget *parent = nullptr);
    ~ZRWatchListPage() override;

    void setViewModel(const ZRWatchListViewModel &model);
    void setLoadState(bool loading, bool failed);
    void setGroupList(const QList<ZRWatchListGroupTab> &groups, const QList<bool> &hidden);
    void setTitleOffset(int offset);
    void retranslate();
    void setDisplayMode(int mode);
    void setColumnLayout(int layout);
    void setChangeStyle(int style);
    void setActivation(int activation);
    void setConfigKey(const QString &key);
    void setMetrics(const QStringList &keys);
    void clearSelection();
    void followSymbol(const QString &symbol);
    void revertGroupToggle(const QString &symbol, int groupId, bool joined);
    // Opens the group menu under the tabs' trailing button.
    void openGroupMenu();
    // One radio entry per group of the last view model: the name, without the count.
    QList<ZRMenuPopup::Item> groupMenuItems() const;

    bool isLoading() const { return m_loading; }
    bool isFailed() const { return m_failed; }
    ZRWatchListTable *table() const { return m_table; }
    ZRFilterTabs *tabs() const { return m_tabs; }
    QWidget *tabBar() const { return m_tabBar; }
    ZRWatchListSkeleton *skeleton() const { return m_skeleton; }
    // Makes the retry view on the first call; hidden until a load fails.
    ZRWatchListFailureView *failureView();
    ZREmptyState *emptyState() const { return m_empty; }
    const QList<ZRWatchListGroupTab> &allGroups() const { return m_allGroups; }
    const QList<bool> &hiddenFlags() const { return m_hidden; }

Q_SIGNALS:
    void groupSelected(int groupId);
    void symbolSelected(const QString &symbol);
    void symbolActivated(const QString &symbol);
    void removeRequested(const QString &symbol);
    void groupToggledRequested(const QString &symbol, int groupId, bool joined);
    void pinRequested(const QString &symbol);
    void unpinRequested(const QString &symbol);
    void tradeRequested(const QString &symbol);
    void orderRequested(const QStringList &symbols);
    void sortRequested(int metric, bool ascending);
    void createGroupRequested(const QString &name);
    void renameGroupRequested(int groupId, const QString &name);
    void deleteGroupRequested(int groupId);
    void toggleGroupHiddenRequested(int groupId);
    void groupsReordered(const QList<int> &ids);
    void retryRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyVisibleView();
    void placeFailureView();
    void placeSkeleton();
    static bool sameTabs(const QList<ZRWatchListGroupTab> &a, const QList<ZRWatchListGroupTab> &b);

    QList<ZRWatchListGroupTab> m_groups;
    QList<ZRWatchListGroupTab> m_tabGroups;
    QList<ZRWatchListGroupTab> m_allGroups;
    QList<bool> m_hidden;
    QWidget *m_tabBar;
    ZRFilterTabs *m_tabs;
    ZRWatchListTable *m_table;
    ZRWatchListSkeleton *m_skeleton;
    ZRWatchListFailureView *m_failure = nullptr;
    ZREmptyState *m_empty;
    bool m_loading = false;
    bool m_failed = false;
    int m_rowCount = 0;
    int m_titleOffset = 0;
};
