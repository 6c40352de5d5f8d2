#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Trade/Model/ZRCashFlow.h"

#include <QDate>
#include <QString>

#include <optional>
#include <string>

// The cash-flow filter record, the test that decides whether a movement
// passes it, and the type codes the test maps. Every filter is answered
// locally from the loaded movements. Stateless; any thread.

// The first day the cash-flow tab loads and filters from.
ZRUIKIT_EXPORT QDate zrCashFlowFirstDay();

struct ZRCashFlowFilters
{
    QString currency;  // empty: every currency
    int direction = 0; // 0 all, 1 money in, 2 money out
    int flowType = 0;  // a type-list code (flowTypeId); 0 all
    QDate fromDate = zrCashFlowFirstDay();
    QDate toDate = QDate::currentDate();
    QString keyword; // matched against the security of the movement

    bool operator==(const ZRCashFlowFilters &other) const = default;
};

// The filter a menu or a button edits.
enum class ZRCashFlowFilterKind : int {
    kCurrency = 0,
    kDirection = 1,
    kFlowType = 2,
};

enum class ZRCashFlowLoadState : int {
    kIdle = 0,    // nothing asked since the start or the last clear, or no service
    kLoading = 1, // a request is out
    kLoaded = 2,  // the last request succeeded
    kFailed = 3,  // the last request failed
};

// The movement's row type that a type-list code stands for; none for a code
// outside the table (such a filter keeps no row).
ZRUIKIT_EXPORT std::optional<int> zrCashFlowRowTypeOf(int filterFlowType);

// Money going out: the amount, without surrounding blanks, starts with "-"
// ("-0.00" too). An empty amount is money in.
ZRUIKIT_EXPORT bool zrCashFlowIsMoneyOut(const ZRCashFlowItem &row);

// Trimmed keyword; empty passes. Else code, name or symbol contains it,
// letter case ignored.
ZRUIKIT_EXPORT bool zrCashFlowKeywordMatches(const ZRCashFlowItem &row, const QString &keyword);

// Currency (the row's trimmed, case ignored), type, direction, keyword and
// date (the first ten characters of tradeDate as yyyy-MM-dd, both ends
// inclusive; a shorter or unreadable date passes), in this order.
ZRUIKIT_EXPORT bool zrCashFlowRowMatches(const ZRCashFlowItem &row, const ZRCashFlowFilters &filters);

// The keyword test with the keyword's own work done once, for many rows.
class ZRUIKIT_EXPORT ZRCashFlowKeywordTest
{
public:
    explicit ZRCashFlowKeywordTest(const QString &keyword);
    bool isEmpty() const { return m_keyword.isEmpty(); }
    bool matches(const ZRCashFlowItem &row) const;

private:
    QString m_keyword;
    std::string m_asciiKeyword; // lower case; empty when the keyword is not ASCII
};

// The row test with the filter's own work done once, for many rows.
class ZRUIKIT_EXPORT ZRCashFlowRowTest
{
public:
    explicit ZRCashFlowRowTest(const ZRCashFlowFilters &filters);
    bool matches(const ZRCashFlowItem &row) const;

private:
    QString m_currency;
    bool m_typeFiltered = false;
    std::optional<int> m_rowType;
    int m_direction = 0;
    ZRCashFlowKeywordTest m_keyword;
    qint64 m_fromDay = 0;
    qint64 m_toDay = 0;
    bool m_dated = false;
};
