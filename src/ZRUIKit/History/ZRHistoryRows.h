#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>
#include <QVariantMap>

#include <string>

struct ZRAccountOrder;
struct ZRListFilters;
struct ZROrder;

// The history list's columns, the text of each cell in securities and in
// wealth mode, and the wealth order read as a list row. A wealth row keeps
// the order amount in `price` and the units in `quantity`.
namespace zr_history_row {

// Text and number cells are drawn by the trade-list renderer; the other
// kinds are live widgets.
enum ColumnKind : int { kText = 0, kNumber = 1, kAction = 2, kSymbol = 3, kStatus = 4 };

struct Column
{
    const char *key;
    unsigned int titleId;
    ColumnKind kind;
    int width;
};

inline constexpr int kColumnCount = 9;
// By logical index.
inline constexpr Column kColumns[kColumnCount] = {
    {"action", 60077, kAction, 80},   {"status", 60269, kStatus, 96}, {"direction", 60170, kText, 96},
    {"symbol", 60271, kSymbol, 96},   {"name", 60272, kText, 160},    {"qty", 60145, kNumber, 96},
    {"price", 60144, kNumber, 96},    {"time", 60082, kText, 139},    {"type", 60083, kText, 96},
};

inline bool isWidgetKind(ColumnKind kind)
{
    return kind == kAction || kind == kSymbol || kind == kStatus;
}

} // namespace zr_history_row

struct ZRHistoryCellTexts
{
    QString primary;
    QString secondary; // always empty in this list
    QString direction; // "buy", "sell" or empty
    bool alignRight = false;
};

// 0 for a column outside the table; wealth-only filters retitle "qty" and "price".
ZRUIKIT_EXPORT unsigned int zrHistoryColumnTitleId(int column, const ZRListFilters &filters);
// -1 for a null or unlisted key; keys are case-sensitive.
ZRUIKIT_EXPORT int zrHistoryColumnIndex(const char *key);
ZRUIKIT_EXPORT ZRHistoryCellTexts zrHistoryCellTexts(const ZROrder &row, int column, bool wealth);
// The renderer's cell map; empty when the cell shows nothing.
ZRUIKIT_EXPORT QVariantMap zrHistoryCellValue(const ZROrder &row, int column, bool wealth);

// Wealth orders.
ZRUIKIT_EXPORT ZROrder zrAccountOrderToOrder(const ZRAccountOrder &order);
ZRUIKIT_EXPORT std::string zrAccountOrderCurrency(const ZRAccountOrder &order);
ZRUIKIT_EXPORT std::string zrAccountOrderGrossAmount(const ZRAccountOrder &order);
ZRUIKIT_EXPORT std::string zrAccountOrderNetAmount(const ZRAccountOrder &order);
ZRUIKIT_EXPORT std::string zrAccountOrderFeeAmount(const ZRAccountOrder &order);
// An order the user did not place himself (source type 1) buys as 5 and sells as 6.
ZRUIKIT_EXPORT int zrEffectiveOrderSide(int side, int sourceType);
// The snapshot with the detail's non-empty fields laid over it.
ZRUIKIT_EXPORT ZRAccountOrder zrMergeAccountOrderDetail(const ZRAccountOrder &snapshot, const ZRAccountOrder &detail);
