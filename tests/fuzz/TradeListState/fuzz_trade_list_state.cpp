// Saved trade-list state over arbitrary JSON: whatever the object holds, the
// state read from it lists every current column exactly once with a width of
// 0 or more and a sort order of 0 or 1, and what is written from it reads
// back the same. The cash-flow list restores such a state (as "view", beside
// "widths_user_set") into its table: it saves all five columns again, each
// once, with widths it can lay out, and restoring what it saved changes
// nothing. The order and the position list restore a bare list state the
// same way, with their twelve and ten columns.
#include "ZRFuzzSupport.h"

#include "ZRUIKit/CashFlow/ZRCashFlowListWidget.h"
#include "ZRUIKit/History/ZRHistoryOrderWidget.h"
#include "ZRUIKit/List/ZRTradeListState.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/Position/ZRPositionListWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

const QList<ZRTradeListSupport::ColumnState> kFuzzColumns = {
    {QStringLiteral("action"), true, 110}, {QStringLiteral("name"), true, 170},
    {QStringLiteral("price"), true, 110},  {QStringLiteral("time"), false, 150},
};

bool sameState(const ZRTradeListSupport::ListState &a, const ZRTradeListSupport::ListState &b)
{
    if (a.search != b.search || a.sortKey != b.sortKey || a.sortOrder != b.sortOrder
        || a.columns.size() != b.columns.size())
        return false;
    for (qsizetype i = 0; i < a.columns.size(); ++i) {
        const ZRTradeListSupport::ColumnState &x = a.columns.at(i);
        const ZRTradeListSupport::ColumnState &y = b.columns.at(i);
        if (x.key != y.key || x.visible != y.visible || x.width != y.width)
            return false;
    }
    return true;
}

// A list's own form and a bare list state as its view: the saved columns are
// every column once with a sane width, and what it saves restores to itself.
template <typename List>
void checkListWidgetState(List *list, const QJsonObject &object, int columnCount)
{
    for (const QJsonObject &state : {object, QJsonObject{{QStringLiteral("view"), object}}}) {
        list->restoreState(state);
        const QJsonObject saved = list->saveState();
        const QJsonObject view = saved.value(QStringLiteral("view")).toObject();
        const QJsonArray columns = view.value(QStringLiteral("columns")).toArray();
        ZR_FUZZ_CHECK(columns.size() == columnCount);
        QSet<QString> keys;
        for (const QJsonValue &column : columns) {
            keys.insert(column.toObject().value(QStringLiteral("key")).toString());
            const int width = column.toObject().value(QStringLiteral("width")).toInt(-1);
            ZR_FUZZ_CHECK(width >= 0 && width <= 100000);
        }
        ZR_FUZZ_CHECK(keys.size() == columnCount);
        list->restoreState(saved);
        ZR_FUZZ_CHECK(list->saveState() == saved);
    }
}

// A list that saves the bare list state: every column once with a sane
// width, and what it saves restores to itself.
template <typename List>
void checkBareListState(List *list, const QJsonObject &object, int columnCount)
{
    list->restoreState(object);
    const QJsonObject saved = list->saveState();
    const QJsonArray columns = saved.value(QStringLiteral("columns")).toArray();
    ZR_FUZZ_CHECK(columns.size() == columnCount);
    QSet<QString> keys;
    for (const QJsonValue &column : columns) {
        keys.insert(column.toObject().value(QStringLiteral("key")).toString());
        const int width = column.toObject().value(QStringLiteral("width")).toInt(-1);
        ZR_FUZZ_CHECK(width >= 0 && width <= 100000);
    }
    ZR_FUZZ_CHECK(keys.size() == columnCount);
    list->restoreState(saved);
    ZR_FUZZ_CHECK(list->saveState() == saved);
}

// One widget of each kind for the whole run, made on first use.
template <typename List>
List *fuzzedList(int width, int height)
{
    static List *widget = [width, height] {
        zrfuzz::ensureApp();
        auto *list = new List;
        list->resize(width, height);
        return list;
    }();
    return widget;
}

void checkListWidgetStates(const QJsonObject &object)
{
    checkBareListState(fuzzedList<ZROrderListWidget>(1280, 800), object, 12);
    checkBareListState(fuzzedList<ZRPositionListWidget>(1280, 600), object, 10);
    checkListWidgetState(fuzzedList<ZRCashFlowListWidget>(900, 400), object, 5);
    checkListWidgetState(fuzzedList<ZRHistoryOrderWidget>(900, 400), object, 9);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    // A saved state is an object; an array stands for its columns.
    QJsonObject object = document.object();
    if (document.isArray())
        object.insert(QStringLiteral("columns"), document.array());

    const ZRTradeListSupport::ListState state = ZRTradeListSupport::readListState(object, kFuzzColumns);
    ZR_FUZZ_CHECK(state.columns.size() == kFuzzColumns.size());
    QSet<QString> keys;
    for (const ZRTradeListSupport::ColumnState &column : state.columns) {
        keys.insert(column.key);
        ZR_FUZZ_CHECK(column.width >= 0);
    }
    for (const ZRTradeListSupport::ColumnState &column : kFuzzColumns)
        ZR_FUZZ_CHECK(keys.contains(column.key));
    ZR_FUZZ_CHECK(state.sortOrder == 0 || state.sortOrder == 1);
    ZR_FUZZ_CHECK(state.sortOrder == 0 || !state.sortKey.isEmpty());

    const QJsonObject written = ZRTradeListSupport::writeListState(state);
    const ZRTradeListSupport::ListState again = ZRTradeListSupport::readListState(written, kFuzzColumns);
    ZR_FUZZ_CHECK(sameState(state, again));
    ZR_FUZZ_CHECK(ZRTradeListSupport::writeListState(again) == written);

    checkListWidgetStates(object);
    return 0;
}
