#pragma once

#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <string>

// A "UserDetail" reply read by zrParseUserDetailReply. Only a reply with ok
// true carries a profile.
struct ZRBIZDATA_EXPORT ZRUserDetailReply
{
    bool ok = false;
    ZRUserInfo info;
    std::string resultJson; // the reply's "result" object, compact JSON
};
