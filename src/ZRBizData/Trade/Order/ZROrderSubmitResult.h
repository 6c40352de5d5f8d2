#pragma once

#include "ZRBizData/Order/ZROrderCheckReport.h"
#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Trade/Order/ZROrderReceipt.h"

#include <cstdint>
#include <string>

// How one submit, modify or cancel ended.
enum class EnZROrderSubmitStatus : int32_t {
    NeedsConfirm = 0, // warnings not yet accepted; nothing was sent
    Rejected = 1,     // a check, the preparation or the receipt refused the order
    Submitted = 2,    // the gateway accepted the write or cancellation
    Failed = 3,       // the gateway refused it, or it never left
    ResultUnknown = 4, // no verdict could be read: it may have been carried out; reported once the open
                       // orders were asked again and answered
};

// What the caller of the order submitter gets back, once per operation.
struct ZROrderSubmitResult
{
    EnZROrderSubmitStatus status = EnZROrderSubmitStatus::Failed;
    ZROrderCheckReport report; // the outcomes that decided a refusal or a confirmation
    ZROrderReceipt receipt;    // of a write or cancellation
    std::string orderId;
    std::string message;       // the one text to show
    ZROrderFundsContext funds; // the merged funds, once the funds stage decided
    int32_t disclosure = 0;    // EnZROrderDisclosure the order needs; 0 none
    // A resend of a create whose earlier write's answer was lost, answered
    // with that write's order: placed before, not now.
    bool alreadyPlaced = false;
    std::string placedTime; // that order's, as the gateway lists it ("2026-12-29 10:15:02 HKT"); empty unread
};
