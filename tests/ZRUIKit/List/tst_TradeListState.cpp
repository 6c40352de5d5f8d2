/*
 * Checks how the saved state of a trade list is read from JSON, merged with the current columns
 * and written back. Saved objects go through readListState with kDefaultColumns, and the resulting
 * columns are compared as one line of text. Damaged or outdated input must still give a usable
 * state, and what writeListState produces must read back the same.
 */
#include "ZRUIKit/List/ZRTradeListState.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using ZRTradeListSupport::ColumnState;
using ZRTradeListSupport::ListState;

// The order matters: columns absent from the saved state are appended in this order, with the
// visibility and width given here.
const QList<ColumnState> kDefaultColumns = {
    {QStringLiteral("name"), true, 170},
    {QStringLiteral("price"), true, 110},
    {QStringLiteral("quantity"), false, 90}, // new in this version
};

QJsonObject objectOf(const char *json)
{
    // JSON that does not parse gives an empty object, so a typo in a case would look like "{}" and
    // read as the defaults.
    return QJsonDocument::fromJson(json).object();
}

// Writes each column as key:visible:width, so one comparison covers order, visibility and width: a
// hidden price of width 80 reads "price:0:80".
QString columnsText(const ListState &state)
{
    QStringList parts;
    for (const ColumnState &c : state.columns)
        parts << QStringLiteral("%1:%2:%3").arg(c.key).arg(c.visible ? 1 : 0).arg(c.width);
    return parts.join(QLatin1Char(' '));
}

} // namespace

TEST(TradeListState, SavedColumnsMeetTheCurrentOnes)
{
    struct Case
    {
        const char *name;
        const char *json;
        const char *columns;
    };
    // A saved column does not borrow from its default: without "visible" it is shown, and without
    // a usable width it gets 0. In the first case "name" therefore ends as name:1:0, not 170,
    // while "quantity", which was never saved, brings its own 0:90.
    const Case cases[] = {
        {"a removed column is dropped, a new one appended with its defaults",
         R"({"columns":[{"key":"price","visible":false,"width":80},{"key":"removed","width":60},{"key":"name"}]})",
         "price:0:80 name:1:0 quantity:0:90"},
        {"a non-object entry is skipped",
         R"({"columns":[5,"name",null,[1],{"key":"price"}]})", "price:1:0 name:1:170 quantity:0:90"},
        {"an empty key is dropped", R"({"columns":[{"key":""},{"visible":false}]})",
         "name:1:170 price:1:110 quantity:0:90"},
        {"a key saved twice keeps its first place", R"({"columns":[{"key":"price","width":5},{"key":"price","width":9}]})",
         "price:1:5 name:1:170 quantity:0:90"},
        {"no columns: the defaults", R"({})", "name:1:170 price:1:110 quantity:0:90"},
        {"columns of the wrong type: the defaults", R"({"columns":{"key":"price"}})",
         "name:1:170 price:1:110 quantity:0:90"},
        {"a width of the wrong kind reads as none", R"({"columns":[{"key":"name","width":"wide"},{"key":"price","width":-40}]})",
         "name:1:0 price:1:0 quantity:0:90"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(columnsText(ZRTradeListSupport::readListState(objectOf(c.json), kDefaultColumns)), c.columns)
            << c.name;
}

TEST(TradeListState, SearchAndSortReadAndWritten)
{
    // Sort order 0 is ascending and 1 descending. The empty "columns" array makes the reader fill
    // in all the defaults.
    const ListState read = ZRTradeListSupport::readListState(
        objectOf(R"({"search":"tencent","sortKey":"price","sortOrder":1,"columns":[]})"), kDefaultColumns);
    EXPECT_EQ(read.search, QStringLiteral("tencent"));
    EXPECT_EQ(read.sortKey, QStringLiteral("price"));
    EXPECT_EQ(read.sortOrder, 1);
    EXPECT_EQ(ZRTradeListSupport::readListState(objectOf(R"({"sortKey":"price","sortOrder":7})"), kDefaultColumns)
                  .sortOrder,
              0)
        << "an order that is neither ascending nor descending reads as ascending";
    EXPECT_EQ(ZRTradeListSupport::readListState(objectOf(R"({"sortOrder":1})"), kDefaultColumns).sortOrder, 0)
        << "no order without a key";
    // Each value has the wrong JSON type and must read as if it were absent.
    const ListState junk =
        ZRTradeListSupport::readListState(objectOf(R"({"search":12,"sortKey":[],"sortOrder":"x"})"), kDefaultColumns);
    EXPECT_TRUE(junk.search.isEmpty() && junk.sortKey.isEmpty());
    EXPECT_EQ(junk.sortOrder, 0);

    ListState unsorted;
    // An order without a key means nothing, so the writer has to leave out both, just as the
    // reader ignores such an order.
    unsorted.sortOrder = 1;
    unsorted.columns = {{QStringLiteral("name"), false, 12}};
    const QJsonObject written = ZRTradeListSupport::writeListState(unsorted);
    EXPECT_FALSE(written.contains(QStringLiteral("sortKey")));
    EXPECT_FALSE(written.contains(QStringLiteral("sortOrder")));
    EXPECT_FALSE(written.contains(QStringLiteral("search")));
    EXPECT_EQ(written.value(QStringLiteral("columns")).toArray(),
              QJsonArray({QJsonObject{{"key", "name"}, {"visible", false}, {"width", 12}}}));
    EXPECT_TRUE(ZRTradeListSupport::writeListState(ListState()).value(QStringLiteral("columns")).isArray())
        << "columns are always written";

    // What a list writes reads back the same.
    const QJsonObject again = ZRTradeListSupport::writeListState(read);
    // The first read already merged in the default columns, so this one has nothing to append and
    // the column texts must match exactly.
    const ListState reread = ZRTradeListSupport::readListState(again, kDefaultColumns);
    EXPECT_EQ(reread.search, read.search);
    EXPECT_EQ(reread.sortKey, read.sortKey);
    EXPECT_EQ(reread.sortOrder, read.sortOrder);
    EXPECT_EQ(columnsText(reread), columnsText(read));
}
