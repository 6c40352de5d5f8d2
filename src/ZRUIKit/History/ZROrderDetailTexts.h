#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>

#include <string>
#include <vector>

struct ZROrder;
struct ZROrderFeeRow;

// The values the order detail shows: prices, quantities and amounts with
// their currency, the account, the submitted time with its zone, and the fee
// lines. Empty and zero values read "--". Main thread (texts).

// "--" for a zero price; 2 decimals for products 15 and 16, 4 for a US price
// between 0 and 1, else 3.
ZRUIKIT_EXPORT QString zrOrderDetailPriceText(const std::string &price, const ZROrder &order);
ZRUIKIT_EXPORT QString zrOrderDetailQuantityText(const std::string &quantity);
ZRUIKIT_EXPORT QString zrOrderDetailAmountText(const std::string &amount);
// "--" when it reads as 0; else as many decimals as the text carries.
ZRUIKIT_EXPORT QString zrOrderDetailFilledAmountText(const std::string &amount);
// The text and its currency, unless the text is "--" or there is no currency.
ZRUIKIT_EXPORT QString zrAppendCurrencyUnit(const QString &text, const std::string &currency);
// Types 1 and 2 name the account kind before the account.
ZRUIKIT_EXPORT QString zrAccountWithTypeText(const QString &account, int type);
// The user's account the order belongs to, else its own account fields.
ZRUIKIT_EXPORT QString zrOrderDetailAccountText(const ZROrder &order);
// The submission time as every order list shows it, with slashes between the date parts.
ZRUIKIT_EXPORT QString zrOrderDetailSubmittedText(const ZROrder &order);
// A "yyyy-MM-dd HH:mm:ss" text as "yyyy/MM/dd HH:mm:ss", else "--".
ZRUIKIT_EXPORT QString zrOrderDetailWealthTimeText(const std::string &time);
ZRUIKIT_EXPORT bool zrIsUsSessionOrder(const ZROrder &order);
// Orders with an expiry: conditional and option types, GTC-like terms, products 15 and 16.
ZRUIKIT_EXPORT bool zrOrderDetailHasExpiry(const ZROrder &order);

// 406 for a wealth order, 528 for a securities order.
ZRUIKIT_EXPORT int zrOrderDetailPopupHeight(bool compact);

// One line of the detail's fee section.
struct ZROrderDetailFeeRow
{
    int textId = 0;
    QString value;
    QString struckValue; // the amount before a refund
    QString tag;         // a gold tag: refunded, waived
    QString note;
    bool highlight = false;
    bool bold = false;
};

// 0 fees not known yet, 1 being settled, 2 final.
ZRUIKIT_EXPORT int zrOrderDetailFeeKind(const ZROrder &order);
// The order's fee lines: only when the fees are final.
ZRUIKIT_EXPORT std::vector<ZROrderFeeRow> zrOrderDetailFeeLines(const ZROrder &order, const std::string &upstream);
ZRUIKIT_EXPORT ZROrderDetailFeeRow zrOrderDetailFeeRow(const ZROrderFeeRow &row, const ZROrder &order,
                                                       const std::string &upstream);
ZRUIKIT_EXPORT ZROrderDetailFeeRow zrOrderDetailFeeTotalRow(const ZROrder &order);
