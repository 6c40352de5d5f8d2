#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Trade/Model/ZRCashFlow.h"

#include <QString>
#include <QVariantMap>

#include <string>

// The texts the cash-flow list and its detail show of a movement, whatever
// shape its fields have: an empty or unreadable value shows "--". Main
// thread (language texts).

// The columns of the cash-flow list, by logical index.
enum ZRCashFlowColumn : int {
    kZRCashFlowActionColumn = 0,
    kZRCashFlowSymbolColumn = 1,
    kZRCashFlowNameColumn = 2,
    kZRCashFlowAmountColumn = 3,
    kZRCashFlowTimeColumn = 4,
    kZRCashFlowColumnCount = 5,
};

// Signed with two decimals, then the trimmed currency: "+1,234.50 HKD";
// "--" alone when the amount does not read.
ZRUIKIT_EXPORT QString zrCashFlowAmountText(const ZRCashFlowItem &row);
// "yyyy/MM/dd HH:mm:ss" from "yyyy-MM-dd HH:mm:ss", else the trimmed text
// with "/" for "-"; "--" when empty.
ZRUIKIT_EXPORT QString zrCashFlowTimeText(const std::string &tradeDate);
// The security's name, else the business type, else "--".
ZRUIKIT_EXPORT QString zrCashFlowNameText(const ZRCashFlowItem &row);
// The text a text column shows of the movement; empty for the other columns.
ZRUIKIT_EXPORT QString zrCashFlowCellText(const ZRCashFlowItem &row, int column);
// The trade-list cell map of a text column; empty for the widget columns
// and a column outside the list.
ZRUIKIT_EXPORT QVariantMap zrCashFlowCellValue(const ZRCashFlowItem &row, int column);

// What the detail popup shows of a movement.
struct ZRCashFlowDetailValues
{
    QString title;
    QString amountLabel;
    QString amount;
    QString businessType;
    QString direction;
    QString currency;
    QString serialNumber;
    QString time;
    QString remark;
};
ZRUIKIT_EXPORT ZRCashFlowDetailValues zrCashFlowDetailValues(const ZRCashFlowItem &row);
