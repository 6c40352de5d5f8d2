#pragma once

#include <cstdint>
#include <string>

// The second factor that waits for submit2FA. Kind 0 means none (all texts empty).
struct ZRPendingTwoFactor
{
    int32_t kind = 0;      // 0 none, 1 password, 2 SMS code
    std::string paramsUin; // "id" of the LoginFa params
    std::string ticketId;  // account the LoginFa ticket is built for
    std::string salt;
    std::string faId;
    std::string rndkey;    // the first factor's key; the alternate key after success
};
