#pragma once

#include "ZRBizData/WatchList/ZRSecuId.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// What one watch-list change does to the groups document.
enum EnZRWatchListMutationKind : uint32_t {
    kZRWatchListAddToGroup = 0,
    kZRWatchListAddToDefaultGroups = 1,
    kZRWatchListCreateGroup = 2,
    kZRWatchListRenameGroup = 3,
    kZRWatchListDeleteGroup = 4,
    kZRWatchListToggleGroupHidden = 5,
    kZRWatchListRemoveFromAll = 6,
    kZRWatchListRemoveFromGroup = 7,
    kZRWatchListReorderGroups = 8,
    kZRWatchListReorderStocks = 9,
    kZRWatchListPinStock = 10,
    kZRWatchListUnpinStock = 11,
};

// One change a caller submits to the watch-list store.
struct ZRWatchListMutation
{
    EnZRWatchListMutationKind kind = kZRWatchListAddToGroup;
    int groupId = 0;          // the target group
    ZRSecuId secu;            // the security; its other fields fill a new stock entry
    QString groupName;        // a group to create, or a group's new name
    QStringList symbols;      // wanted order of symbols (reorder stocks)
    QList<int> groupIds;      // wanted order of groups (reorder groups)
};

// The rules' answer to one mutation.
struct ZRWatchListMutationResult
{
    bool ok = false;      // the mutation is allowed
    bool changed = false; // the document changed and must be saved
    QString groupsJson;   // the new document text (or the old one when unchanged)
    QString error;        // the refusal text when not ok
};
