#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QString>

class QAbstractItemDelegate;
class ZRHeaderSectionDelegate;

// One column of a ZRTableView that runs over a plain item model.
struct ZRSTDUI_EXPORT ZRColumnDescriptor
{
    QString title;
    int column = 0;
    int width = 100;
    int minWidth = 0;
    int maxWidth = -1;
    bool visible = true;
    bool reserved = false; // kept for callers that fill it; the view does not read it
    bool stretchLast = false;
    ZRHeaderSectionDelegate *headerDelegate = nullptr; // not owned
    QAbstractItemDelegate *delegate = nullptr;         // not owned
};
