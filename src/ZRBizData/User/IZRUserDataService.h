#pragma once

#include "ZRBizData/User/ZRClientSettingRules.h"
#include "ZRBizData/User/ZRUserAccount.h"
#include "ZRBizData/User/ZRUserCallback.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <string>

// How widgets and plug-ins read the logged-in user's profile and ask for
// profile refreshes, the W-8BEN state and client-setting changes. The
// business-data module owns the one service; consumers fetch it with
// instance() and accept a null result. Main thread only.
class ZRBIZDATA_EXPORT IZRUserDataService
{
public:
    virtual ~IZRUserDataService() {}

    // The profile of the current session, else a default profile. The
    // reference stays valid until the profile is next replaced.
    virtual const ZRUserInfo &userInfo() const = 0;
    virtual int64_t hlId() const = 0;
    virtual std::string nickName() const = 0;
    virtual std::string avatar() const = 0;
    // The avatar as an http(s) URL, an object-storage id as its download URL.
    virtual std::string avatarUrl() const = 0;
    virtual bool hasUserInfo() const = 0;
    virtual void refreshUserDetail(ZRUserCallback callback) = 0;
    virtual std::string userDetailJson() const = 0;
    virtual std::string upstream() const = 0;
    // The first account with status 1, else the first account; null without accounts.
    virtual const ZRUserAccount *currentAccount() const = 0;
    virtual bool needW8Sign() const = 0;
    virtual void requestW8SignInfo(ZRUserCallback callback) = 0;
    // Services that cannot write the setting answer (false, "unsupported").
    virtual void updateCostType(int32_t type, ZRUserCallback callback);
    virtual void updateUsSessionPrice(ZRClientSettingRules::EnUsSessionPrice session, bool enabled,
                                      ZRUserCallback callback);

    static IZRUserDataService *instance();
    // Null clears it.
    static void setInstance(IZRUserDataService *service);
};
