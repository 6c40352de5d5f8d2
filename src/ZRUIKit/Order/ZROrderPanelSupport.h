#pragma once

#include "ZRBizData/Search/ZRSecurityRecord.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <string>
#include <vector>

struct ZRNoloadCoupon;
struct ZROrderRequest;
struct ZRUserAccount;

// The order ticket's small rules: texts of quote prices, currencies, lot
// steps, the commission-free tag and the funds figures, and which account,
// order types and default order type the ticket offers. Main thread (the
// service lookups and texts).

// A quote price held as an integer scaled by 10^power, as text: the point
// sits where the real power puts it, and at most five decimals are written
// (cut, never rounded). Power 8 on 12345678901 gives "123.45678", power -1 on
// 123 gives "1230". Empty for a power below -18, which no price has.
ZRUIKIT_EXPORT QString zrScaledPriceText(qint64 scaled, int power);
// A price written with the decimals a quote of that power prints (at most
// five): zeros are added, digits never dropped, so "30" at power 3 gives
// "30.000". A price with as many decimals or more, or one that does not
// read, comes back as it is.
ZRUIKIT_EXPORT QString zrPriceAtQuoteDecimals(const QString &price, int power);

// The directory's name of the ticket's code ("hk00700") in the client's
// language; empty when no record is that security.
ZRUIKIT_EXPORT QString zrDirectoryNameOf(const std::vector<ZRSecurityRecord> &records, const QString &code);

// "hk" "HKD", "us" "USD", any other market "CNH".
ZRUIKIT_EXPORT QString zrMarketCurrency(const QString &market);
// The lot a market steps by when nothing better is known: "us" 1; "hk", "sh",
// "sz" 100; any other 1.
ZRUIKIT_EXPORT int zrDefaultQuantityStep(const QString &market);
// The commission-free tag of the market's coupon for an order type: text
// 60265 or 60694 by the coupon's kind; empty for order type 6, for a market
// without a coupon and for any other kind.
ZRUIKIT_EXPORT QString zrNoloadCouponText(const ZRNoloadCoupon &coupon, const QString &market, int orderType);
// A buying-power or sellable quantity: "--" when it does not read, "0" when
// negative, else grouped with up to five decimals.
ZRUIKIT_EXPORT QString zrFundsQuantityText(const std::string &quantity);

// The account the ticket trades with: among the user's accounts of type 1
// or 2 with a sub-account id, the current one (status 1), else the first
// that is not closed (status 2); null without one or without the service.
ZRUIKIT_EXPORT const ZRUserAccount *zrCurrentTradeAccount();
// 3 outside Hong Kong. Hong Kong: 1 while the cached market status is in an
// auction or pre/after-hours session (1, 2 or 5), else 4.
ZRUIKIT_EXPORT int zrDefaultOrderType(const QString &market);
// The order types the market offers, in menu order; none outside "hk" and "us".
ZRUIKIT_EXPORT QList<int> zrOrderTypesFor(const QString &market);
// The order type's text id: its own for 1, 2, 4, 5 and 9, the limit order's
// (60162) for any other.
ZRUIKIT_EXPORT unsigned int zrOrderTypeTextId(int orderType);

// A number text with a point loses its trailing zeros and then a trailing
// point ("12.500" -> "12.5", "3.000" -> "3"); other texts stay as they are.
// Applying it twice changes nothing more.
ZRUIKIT_EXPORT QString zrTrimDecimalZeros(const QString &text);
// What the fee preview of a request depends on: the gateway's fee parameters
// with price and quantity trimmed by zrTrimDecimalZeros, the account as
// "applyAccountId" and "subAccountId" and the user as "previewUserId". Empty
// when the request cannot be previewed (no positive quantity, no positive
// price where the order type takes one, a market without fees).
ZRUIKIT_EXPORT QJsonObject zrPreviewContextOf(const ZROrderRequest &request, const std::string &subAccountId,
                                              quint64 userId);
