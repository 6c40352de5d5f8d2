#pragma once

#include "ZRQuote/WatchList/Cells/ZRWatchListRowSnapshot.h"

#include <QList>
#include <QString>

// One group as the page's tabs show it.
struct ZRWatchListGroupTab
{
    int id = 0;
    QString name;
    int count = 0;
    bool selected = false;
    bool isDefault = false; // group 0
    bool isSystem = false;  // group ids below 9
};

// What one watch-list page shows: the groups as tabs and the selected
// group's rows in display order.
struct ZRWatchListViewModel
{
    QList<ZRWatchListGroupTab> groups;
    QList<ZRWatchListRowSnapshot> rows;
};
