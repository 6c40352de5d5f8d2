#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWatchList.h"

#include <QObject>

#include <functional>

// The brief card's watch-list delegate over the process-wide store: answers
// read the store's snapshot at call time, writes become mutations. Refusals
// made here (store not ready, a group not among the display groups) answer
// (false, "") at once. Main thread only.
class ZRQUOTE_EXPORT ZRQuoteBriefWatchListAdapter : public QObject, public ZRQuoteBriefWatchListDelegate
{
    Q_OBJECT
public:
    explicit ZRQuoteBriefWatchListAdapter(QObject *parent = nullptr);
    ~ZRQuoteBriefWatchListAdapter() override;

    ZRQuoteBriefWatchListState watchListState(const QString &code) override;
    void refresh() override;
    void toggleGroup(int groupId, const QString &code, int type3, Done done) override;
    void addToDefaultGroups(const QString &code, int type3, Done done) override;
    void createGroupAndAdd(const QString &name, const QString &code, int type3, Done done) override;
    void removeFromAll(const QString &code, Done done) override;
    // Runs after every adopted snapshot and when the snapshot is cleared.
    void setChangeListener(std::function<void()> listener) override;

private:
    static bool isStoreReady();
    void submit(int kind, int groupId, const QString &code, int type3, const QString &name, Done done);

    std::function<void()> m_listener;
};
