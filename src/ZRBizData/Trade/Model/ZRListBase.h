#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QLatin1StringView>

#include <cstdint>
#include <vector>

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

// One page of a list the trade gateway returns. The three numbers keep what
// the server sent; nothing ties them to the length of `list`.
template <typename T>
struct ZRListBase
{
    int32_t start = 0;
    int32_t count = 0;
    int32_t total = 0;
    std::vector<T> list;
};

// Fills `page` from a reply object: the numbers by the int rule, then one row
// per element of "list" in array order, an element that is not an object
// giving the row of an empty object. Never fails.
template <typename T, typename RowReader>
void zrParseListBase(const QJsonObject &object, ZRListBase<T> &page, RowReader readRow)
{
    page.start = zrJsonInt(object, "start");
    page.count = zrJsonInt(object, "count");
    page.total = zrJsonInt(object, "total");
    const QJsonArray rows = object.value(QLatin1StringView("list")).toArray();
    if (page.list.capacity() < size_t(rows.size()))
        page.list.reserve(size_t(rows.size()));
    for (const QJsonValue &row : rows)
        page.list.push_back(readRow(row.toObject()));
}
