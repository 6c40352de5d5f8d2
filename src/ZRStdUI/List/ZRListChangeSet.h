#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QMetaType>

// One edit of a list's item sequence, as it travels from an adapter to the
// list view.
struct ZRSTDUI_EXPORT ZRListChangeSet
{
    enum Type { kInserted = 0, kRemoved = 1, kUpdated = 2, kMoved = 3 };

    int type = kUpdated;
    int start = 0;  // first position concerned (a move: the old position)
    int count = 0;
    int target = 0; // a move: the new position

    bool isValid() const { return count > 0; }
};

Q_DECLARE_METATYPE(ZRListChangeSet)
