#pragma once

#include <cstdint>
#include <string>

// What the order panel should do after a write.
enum class EnZRReceiptAction : int32_t {
    None = 0,
    Relogin = 1,      // trade session lost: ask for the trade unlock again
    NoPermission = 2,
    FixPrice = 3,     // focus the price input
    FixQuantity = 4,  // focus the quantity input
    NoServerCode = 5, // a server-side failure that carried code 0
};

// The one outcome of an order write (create, modify, cancel).
struct ZROrderReceipt
{
    bool ok = false;
    int32_t rawCode = 0;  // the server's error code; 0 for successes and local refusals
    int32_t action = 0;   // EnZRReceiptAction
    std::string message;  // the one text to show
    int32_t tipsType = 0; // passed through from the server
    std::string orderId;  // empty on failure
    int32_t disclosure = 0;      // EnZROrderDisclosure of a local check
    int32_t localOrderCheck = 0; // code of the local check that blocked the order
    bool resultUnknown = false;  // no verdict could be read: the gateway may have carried the write out
};
