#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The saved view state of a trade list (search text, sort, column order,
// visibility and widths) and its JSON form, which the hosting widget keeps
// with its settings. A state of any shape reads back as the list's defaults
// with what still applies of it.
namespace ZRTradeListSupport {

struct ColumnState
{
    QString key;
    bool visible = true;
    int width = 0; // pixels; 0: none stored
};

struct ListState
{
    QString search;
    QString sortKey; // empty: unsorted
    int sortOrder = 0; // Qt::SortOrder
    QList<ColumnState> columns; // in the header's visual order
};

// Saved columns that still exist come first, in their saved order; columns
// the list gained since come after them, with their defaults.
ZRUIKIT_EXPORT ListState readListState(const QJsonObject &object, const QList<ColumnState> &defaultColumns);
ZRUIKIT_EXPORT QJsonObject writeListState(const ListState &state);

} // namespace ZRTradeListSupport
