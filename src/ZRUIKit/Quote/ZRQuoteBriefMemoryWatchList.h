#pragma once

// A watch list held in memory, for the developer window and the tests until the
// quote plug-in's store stands behind the brief card.

#include "ZRUIKit/Quote/ZRQuoteBriefWatchList.h"

#include <QList>
#include <QSet>
#include <QString>

class ZRUIKIT_EXPORT ZRQuoteBriefMemoryWatchList : public ZRQuoteBriefWatchListDelegate
{
public:
    ZRQuoteBriefMemoryWatchList();
    ~ZRQuoteBriefMemoryWatchList() override;

    // Adds a group (market groups 1..3, user groups above 8); calls the listener.
    void addGroup(int id, const QString &name);
    void setReady(bool ready);
    // Calls to refresh() so far.
    int refreshCount() const { return m_refreshCount; }

    ZRQuoteBriefWatchListState watchListState(const QString &code) override;
    void refresh() override;
    void toggleGroup(int groupId, const QString &code, int type3, Done done) override;
    void addToDefaultGroups(const QString &code, int type3, Done done) override;
    void createGroupAndAdd(const QString &name, const QString &code, int type3, Done done) override;
    void removeFromAll(const QString &code, Done done) override;
    void setChangeListener(std::function<void()> listener) override;

private:
    struct Group {
        int id = 0;
        QString name;
        QSet<QString> codes;
    };

    Group *findGroup(int id);
    void applied(const Done &done);

    QList<Group> m_groups;
    std::function<void()> m_listener;
    bool m_ready = true;
    int m_refreshCount = 0;
};
