#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Trade/Order/ZROrderSubmitResult.h"

#include <string>

struct ZROrderRequest;
struct ZRUserAccount;

// The small rules of the order ticket's submit road, shared by its sources.

// A refusal decided on this side: rejected, with the report and its primary
// text (the first block's, else the first warning's).
ZRUIKIT_EXPORT ZROrderSubmitResult zrRejectedOrderResult(const ZROrderCheckReport &report);
// Written, failed, or of unknown result: the write has ended either way.
ZRUIKIT_EXPORT bool zrIsFinalWriteOutcome(EnZROrderSubmitStatus status);
// The same order as far as the gateway is concerned: security, account,
// currency, type, side, price, quantity, terms and the order it modifies.
ZRUIKIT_EXPORT bool zrSameOrderRequest(const ZROrderRequest &a, const ZROrderRequest &b);
// Who, where and with which account an order is prepared: user id, login
// session, trade session, trade base URL, environment and account, joined by
// "|". Holds session tokens: compared in memory only, never logged or stored.
ZRUIKIT_EXPORT std::string zrOrderAccountScopeKey(const ZRUserAccount *account);
