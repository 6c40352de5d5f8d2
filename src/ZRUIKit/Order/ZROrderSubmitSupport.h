#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Trade/Order/ZROrderSubmitResult.h"
#include "ZRBizData/Trade/Order/ZROrderWriteRules.h"

#include <QtGlobal>

#include <string>

struct ZROrderRequest;
struct ZRUserAccount;

// The small rules of the order ticket's submit road, shared by its sources.

// A refusal decided on this side: rejected, with the report and its primary
// text (the first block's, else the first warning's).
ZRUIKIT_EXPORT ZROrderSubmitResult zrRejectedOrderResult(const ZROrderCheckReport &report);
// Written, failed, or of unknown result: the write has ended either way.
ZRUIKIT_EXPORT bool zrIsFinalWriteOutcome(EnZROrderSubmitStatus status);
// Who a write, its answer and its unknown-outcome note belong to: the
// signed-in user and the trade account.
struct ZROrderWriteOwner
{
    quint64 userId = 0;
    std::string account; // the trade account's sub-account id
    bool operator==(const ZROrderWriteOwner &) const = default;
};
ZRUIKIT_EXPORT ZROrderWriteOwner zrCurrentOrderOwner();
// The write an answer belongs to: whose it is, and whether it modifies an order.
struct ZROrderWrittenFor
{
    ZROrderWriteOwner owner;
    bool modify = false;
};
// Another user is signed in than the one `owner` was taken for: both user
// ids known and different. An id of 0 (the profile not read yet, or being
// read again) is no other user; a logout ends the writes by itself.
ZRUIKIT_EXPORT bool zrAnotherUserSignedIn(const ZROrderWriteOwner &owner);
// Who, where and with which account an order is prepared: user id, login
// session, trade session, trade base URL, environment and account, joined by
// "|". Holds session tokens: compared in memory only, never logged or stored.
ZRUIKIT_EXPORT std::string zrOrderAccountScopeKey(const ZRUserAccount *account);
