#pragma once

#include "PluginCenter/IZRPluginInterface.h"

#include <QList>
#include <QString>

#include <functional>

class QObject;

// One user group as another plug-in sees it.
struct ZRStockWatchListGroup
{
    int groupId = 0;
    QString name;
    bool contains = false; // the security is a member
};

// The watch list as it stands for one security.
struct ZRStockWatchListState
{
    QList<ZRStockWatchListGroup> groups;
    bool inWatchList = false; // in at least one listed group
    bool ready = false;       // a fetched watch list is held and its sync runs
    bool pending = false;     // a change of this instance for the security is under way
};

// How other plug-ins read and change the user's server-held watch list, one
// security (market "hk" or "us" and code) at a time. Each creation through the
// plug-in center gives a new instance; all share the one watch-list store.
// Main thread only. A write ends in exactly one call of its callback with
// (ok, message) unless its owner is null or a logout overtakes it.
class Q_DECL_EXPORT IZRStockWatchList : public IZRPluginInterface
{
public:
    using Callback = std::function<void(bool ok, const QString &message)>;

    ~IZRStockWatchList() override = default;
    bool isThreadSafe() const override { return false; }

    virtual ZRStockWatchListState queryState(const QString &market, const QString &code) = 0;
    // Asks the store to fetch the server's list now.
    virtual void refresh() = 0;
    // Called after every change of the list and every completed write, while owner lives.
    virtual void setChangeListener(QObject *owner, std::function<void()> listener) = 0;
    // Toggles the membership of the security in the group.
    virtual void addToGroup(QObject *owner, int groupId, const QString &market, const QString &code,
                            Callback callback) = 0;
    virtual void addToDefaultGroups(QObject *owner, const QString &market, const QString &code, Callback callback) = 0;
    virtual void createGroup(QObject *owner, const QString &groupName, const QString &market, const QString &code,
                             Callback callback) = 0;
    virtual void removeFromAll(QObject *owner, const QString &market, const QString &code, Callback callback) = 0;
};
