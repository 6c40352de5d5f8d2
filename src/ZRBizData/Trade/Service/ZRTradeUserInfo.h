#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One securities account of the user, as the trade requests address it.
struct ZRTradeUserAccount
{
    int64_t acctId = 0;
    int64_t cltId = 0;
    std::string subAcctId;
    int32_t type = 0;       // the trade side addresses accounts of type 1 or 2
    int32_t acctStatus = 0; // 1 marks the default account
};

// What the trade data service needs of the user's profile: the user id and
// the accounts in the server's order.
struct ZRTradeUserInfo
{
    int64_t uin = 0;
    std::vector<ZRTradeUserAccount> accounts;
};
