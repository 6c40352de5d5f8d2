#pragma once

#include "ZRBizData/User/ZRMarketPermission.h"
#include "ZRBizData/User/ZRUserAccount.h"
#include "ZRBizData/User/ZRUserClientSetting.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The logged-in user's profile as the user centre's "UserDetail" returns it,
// plus the user flag `upstream`. A profile is valid only with a uin above 0.
struct ZRBIZDATA_EXPORT ZRUserInfo
{
    int64_t uin = 0;
    int64_t hlId = 0;
    int32_t status = 0;
    std::string salt;
    int32_t pwdStatus = 20;
    int32_t clientStatus = 30; // 31: securities account opened
    bool autoLogin = false;
    int32_t loginExpire = 0;
    std::string phone;
    std::string areaCode;
    std::string email;
    std::string language;
    std::string aeCode;
    std::string channel;
    std::string upstream; // US overnight channel from "UserFlag"; not part of "UserDetail"
    std::string createTime;
    std::string updateTime;
    std::optional<int32_t> quotationTag;
    int64_t expire = 0;
    int32_t specialType = 0;
    int32_t restriction = 0;
    int64_t crId = 0;
    std::string clientSalt;
    std::string clientSetting; // the server-side client setting as JSON text
    ZRUserClientSetting clientSettingValues;
    std::string nickName;
    std::string avatar; // a full URL or an object-storage id
    int32_t gender = 0;
    std::string token;  // quote-channel token
    ZRMarketPermission cn;
    ZRMarketPermission hk;
    ZRMarketPermission us;
    ZRMarketPermission usOp;
    std::vector<ZRUserAccount> accounts;

    bool isOpened() const { return clientStatus == 31; }
    // A US agreement over the account rows in their order: 0 when the profile
    // was not loaded, 1 not signed, 2 signed. `kind` 0 overnight trading (the
    // first row carrying "USNightStockContract" decides), 1 fractional shares
    // (any row carrying "USFractionalTradingContract" 1); other kinds: 1.
    int32_t usContractState(int32_t kind, bool hasUser) const;
};
