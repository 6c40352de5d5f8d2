#pragma once

#include "ZRBizData/Trade/Order/ZROrderSubmitResult.h"
#include "ZRBizData/ZRBizDataGlobal.h"

struct ZROrder;
struct ZROrderRequest;

// The two rules a resend of an order write is decided by, shared by the
// order service and the order ticket.

// The same order as far as the gateway is concerned: security, account,
// currency, type, side, price, quantity, terms and the order it modifies;
// price and quantity by value ("385.0" is "385.000").
ZRBIZDATA_EXPORT bool zrSameOrderRequest(const ZROrderRequest &a, const ZROrderRequest &b);
// A write the gateway answered: placed, or refused with its verdict (not a
// refusal before it went out, nor one without a verdict).
ZRBIZDATA_EXPORT bool zrWriteOutcomeKnown(const ZROrderSubmitResult &result);
// The order as read carries the terms a modify of it asked for: its price
// (for a type that has one) and its quantity, by value.
ZRBIZDATA_EXPORT bool zrOrderShowsModify(const ZROrder &order, const ZROrderRequest &modify);
