/*
 * Converts a trade list's view state to JSON and back. Reading keeps only the saved columns that
 * the defaults know and then adds the defaults not yet placed, so no key appears twice and no
 * default is lost, whatever the JSON holds. Writing leaves out an empty search and an unset sort
 * but puts the column array in even when it is empty. Both directions share the key constants, so
 * changing one loses what was stored under its old text.
 */
#include "ZRUIKit/List/ZRTradeListState.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

const QString kStateSearch = QStringLiteral("search");
const QString kStateSortKey = QStringLiteral("sortKey");
const QString kStateSortOrder = QStringLiteral("sortOrder");
const QString kStateColumns = QStringLiteral("columns");
const QString kStateKey = QStringLiteral("key");
const QString kStateVisible = QStringLiteral("visible");
const QString kStateWidth = QStringLiteral("width");

const ZRTradeListSupport::ColumnState *defaultColumnOf(const QList<ZRTradeListSupport::ColumnState> &columns,
                                                         const QString &key)
{
    for (const ZRTradeListSupport::ColumnState &column : columns)
        if (column.key == key)
            return &column;
    return nullptr;
}

} // namespace

namespace ZRTradeListSupport {

ListState readListState(const QJsonObject &object, const QList<ColumnState> &defaultColumns)
{
    ListState state;
    state.search = object.value(kStateSearch).toString();
    state.sortKey = object.value(kStateSortKey).toString();
    // Anything but descending, or an order without a key, reads as the
    // default: ascending.
    if (!state.sortKey.isEmpty() && object.value(kStateSortOrder).toInt(0) == Qt::DescendingOrder)
        state.sortOrder = Qt::DescendingOrder;
    // Shared by both loops: with defaults a, b, c and saved c, a, c, x, the first loop gives c, a
    // and the second adds b.
    QSet<QString> taken;
    const QJsonArray saved = object.value(kStateColumns).toArray();
    for (const QJsonValue &entry : saved) {
        const QJsonObject column = entry.toObject();
        const QString key = column.value(kStateKey).toString();
        // A key saved twice keeps its first place.
        if (key.isEmpty() || taken.contains(key) || !defaultColumnOf(defaultColumns, key))
            continue;
        taken.insert(key);
        // A width that is missing, not an integer or negative ends as 0, none stored.
        const int width = column.value(kStateWidth).toInt(0);
        state.columns.append({key, column.value(kStateVisible).toBool(true), std::max(width, 0)});
    }
    for (const ColumnState &column : defaultColumns) {
        if (taken.contains(column.key))
            continue;
        taken.insert(column.key);
        state.columns.append(column);
    }
    return state;
}

QJsonObject writeListState(const ListState &state)
{
    QJsonObject object;
    if (!state.search.isEmpty())
        object.insert(kStateSearch, state.search);
    // The order goes with its key, as the reader ignores an order that has none.
    if (!state.sortKey.isEmpty()) {
        object.insert(kStateSortKey, state.sortKey);
        object.insert(kStateSortOrder, state.sortOrder);
    }
    QJsonArray columns;
    for (const ColumnState &column : state.columns)
        columns.append(QJsonObject{{kStateKey, column.key}, {kStateVisible, column.visible}, {kStateWidth, column.width}});
    object.insert(kStateColumns, columns);
    return object;
}

} // namespace ZRTradeListSupport
