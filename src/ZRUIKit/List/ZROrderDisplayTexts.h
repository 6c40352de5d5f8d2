#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Trade/Order/ZROrderStatusMachine.h"

#include <QString>

#include <string>
#include <vector>

struct ZROrder;

// How the library's widgets show an order: the texts of its codes (status,
// type, side, session, terms, product), the status icons and their colour
// tokens, the price text, the fee rows of its detail, and the order checks the
// lists and the order detail share. Texts come from the language tables; an
// unknown code gives "--" (icons and tokens: empty). Main thread (texts).

// Sides and directions. A side is the gateway's "direction": 1 buy, 2 sell,
// for wealth orders also 5 and 6.
// "buy", "sell" or empty.
ZRUIKIT_EXPORT QString zrOrderDirectionKey(int side);
ZRUIKIT_EXPORT QString zrOrderDirectionText(int side);
// The trend a side paints in (an EnZRTrend): 0 buy, 1 sell, 2 anything else.
ZRUIKIT_EXPORT int zrOrderDirectionOf(int side);
// 0 for exactly "buy", 1 for exactly "sell", else 2.
ZRUIKIT_EXPORT int zrOrderDirectionOfKey(const QString &key);
// Sides 1 and 5 "buy", 2 and 6 "sell", else empty.
ZRUIKIT_EXPORT QString zrOrderSideKey(int side);
ZRUIKIT_EXPORT QString zrOrderSideText(int side);
// 1 and 2 as they are, anything else 0.
ZRUIKIT_EXPORT int zrNormalizeOrderSide(int side);

// Sessions and order terms.
ZRUIKIT_EXPORT unsigned int zrTradeSessionTextId(int session);
ZRUIKIT_EXPORT QString zrTradeSessionText(int session);
ZRUIKIT_EXPORT QString zrOrderTimeInForceText(int timeInForce);
ZRUIKIT_EXPORT QString zrOrderExpTypeText(int expType);

// Order times, one rule for every list and detail: the gateway's time text,
// else the fallback instant in the market's zone (ZRTradeListSupport::
// formatDateTime), then a blank and the zone's label; "--" without a time.
// slashedDate writes the date with "/" instead of "-".
ZRUIKIT_EXPORT QString zrOrderTimeText(const std::string &text, qint64 fallbackMs, const std::string &zoneCode,
                                       bool slashedDate);
// The label of a zone code: New York ("EST", "EDT") and the mainland ("CST");
// empty for Hong Kong, the client's own market, and any other code.
ZRUIKIT_EXPORT QString zrOrderTimeZoneLabel(const std::string &zoneCode);
// The order's submission time by that rule.
ZRUIKIT_EXPORT QString zrOrderSubmittedTimeText(const ZROrder &order, bool slashedDate);

// Types. The display text id of an order type, 0 when it has none.
ZRUIKIT_EXPORT unsigned int zrOrderTypeDisplayTextId(int orderType);
// The order type's text, else its product type's.
ZRUIKIT_EXPORT QString zrOrderTypeText(const ZROrder &order);
ZRUIKIT_EXPORT QString zrProductTypeText(int productType);

// Status.
ZRUIKIT_EXPORT QString zrOrderStatusText(EnZROrderStatus status);
// The 16-pixel status icon's file name; empty for a status without one.
ZRUIKIT_EXPORT QString zrOrderStatusIconName(int status);
// The icon's colour token; empty: the icon keeps its own colours.
ZRUIKIT_EXPORT QString zrOrderStatusIconToken(int status);
// A wealth order's status ("orderStatus"); the product type picks the label of status 5.
ZRUIKIT_EXPORT QString zrWealthOrderStatusText(int status, int productType);
ZRUIKIT_EXPORT QString zrWealthOrderStatusIconName(int status);
ZRUIKIT_EXPORT QString zrWealthOrderStatusIconToken(int status);
// The status filter categories: securities 1-8, wealth 1-7 (alternativeLabel
// picks the other label of wealth category 4); anything else "All".
ZRUIKIT_EXPORT QString zrStatusCategoryText(bool wealth, int category, bool alternativeLabel);

// Price. "--" for a market order or no price; the market-price text for type 9.
ZRUIKIT_EXPORT QString zrOrderPriceText(const ZROrder &order, bool quantityStyle);
// The average price of what is filled: the gateway's "filledPrice"; without
// one, the fills' value over their quantity, else the filled amount over the
// filled quantity (cut to five decimals). Empty when nothing tells.
ZRUIKIT_EXPORT std::string zrOrderAverageFillPrice(const ZROrder &order);
ZRUIKIT_EXPORT QString zrOrderSpecialPriceText();

// The title and message of an order status notification, for the host.
struct ZROrderNotificationText
{
    QString title;
    QString message;
};
// The message is the status text, after the subject and a blank when there is one.
ZRUIKIT_EXPORT ZROrderNotificationText zrOrderNotificationText(EnZROrderStatus status, const QString &subject);

// Checks.
// Product type 7, or a mainland market ("sh", "sz", "cn", "a", any case).
ZRUIKIT_EXPORT bool zrIsChinaMarketOrder(const ZROrder &order);
// Whether the user interface offers to modify the order.
ZRUIKIT_EXPORT bool zrOrderCanModify(const ZROrder &order);
// Whether the order's security can be traded here (missing codes do not say no).
ZRUIKIT_EXPORT bool zrOrderTradeCapable(const ZROrder &order);
ZRUIKIT_EXPORT bool zrIsBtUpstream(const std::string &upstream);
ZRUIKIT_EXPORT bool zrIsHkOrUsMarket(const std::string &market);
ZRUIKIT_EXPORT bool zrIsSecurityProductType(int productType);

// Amounts.
// The number a text starts with ("," ignored, read in the C locale); 0 when
// it starts with none or is out of range.
ZRUIKIT_EXPORT double zrParseAmount(const std::string &text);
// amount - deduction with two decimals (half away from zero, "." always, no
// grouping) when not negative, else the amount as it is; empty for an empty
// amount. Worked on decimal digits: no binary rounding. An unreadable
// deduction counts as 0.
ZRUIKIT_EXPORT std::string zrAmountDifferenceText(const std::string &amount, const std::string &deduction);

// One row of an order's fee list.
struct ZROrderFeeRow
{
    // The fee's place in the fee detail: 0 commission, 1 platform fee,
    // 2 trading tariff, 3 clearing fee, 4 stamp duty, 5 trading fee, 6 SFC
    // levy, 7 FRC levy, 8 TAF, 9 exchange fee, 10 CAT fee, 11 others.
    int kind = 0;
    std::string amount;      // shown
    std::string grossAmount; // before the refund; empty without one
    std::string refundAmount;
    bool waived = false; // by a commission-free coupon
};
// The rows of the order's market in the order that market lists them ("hk",
// "us"; none elsewhere); fees the order does not carry are left out.
ZRUIKIT_EXPORT std::vector<ZROrderFeeRow> zrOrderFeeRows(const ZROrder &order, const std::string &upstream);

// The fee total of an order's detail; empty unless the fees are final ("feeStatus" 2).
struct ZROrderAmountBreakdown
{
    std::string total;
    std::string grossTotal;
    std::string refundedTotal;
    bool refundTotalMissing = false; // a refund detail came without its total
};
ZRUIKIT_EXPORT ZROrderAmountBreakdown zrOrderAmountBreakdown(const ZROrder &order);

// Constant texts the library's widgets share.
ZRUIKIT_EXPORT extern const QString kZREllipsisText; // "…": the fee tag's shortest text
ZRUIKIT_EXPORT extern const QString kZRMissingValueText; // "--"
ZRUIKIT_EXPORT extern const QString kZRMinusText;        // "-": a value that takes no "+"
// Backgrounds, borders and gradients of the quote panels' watch-list rows.
ZRUIKIT_EXPORT extern const QString kZRBlockCardToken;          // "ct-block-card"
ZRUIKIT_EXPORT extern const QString kZRBlockHoverToken;         // "ct-block-hover"
ZRUIKIT_EXPORT extern const QString kZRBlockTertiaryToken;      // "ct-block-tertiary"
ZRUIKIT_EXPORT extern const QString kZRGradientGreen0Token;     // "ct-gradient-trends-green0"
ZRUIKIT_EXPORT extern const QString kZRGradientGreen10Token;    // "ct-gradient-trends-green10"
ZRUIKIT_EXPORT extern const QString kZRGradientOrange5Token;    // "ct-gradient-trends-orange5"
ZRUIKIT_EXPORT extern const QString kZRGradientOrange10Token;   // "ct-gradient-trends-orange10"
ZRUIKIT_EXPORT extern const QString kZRGradientOrange20Token;   // "ct-gradient-trends-orange20"
ZRUIKIT_EXPORT extern const QString kZRGradientOrange30Token;   // "ct-gradient-trends-orange30"
ZRUIKIT_EXPORT extern const QString kZRListTradeOrangeBgToken;  // "ct-special-list-trade-bg-orange2"
