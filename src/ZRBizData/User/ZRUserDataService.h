#pragma once

#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/ZRBizDataGlobal.h"

// The user data service: a stateless facade over ZRUserManager. Constructing
// it publishes it as IZRUserDataService::instance(); destroying it clears that.
class ZRBIZDATA_EXPORT ZRUserDataService : public IZRUserDataService
{
public:
    ZRUserDataService();
    ~ZRUserDataService() override;
    ZRUserDataService(const ZRUserDataService &) = delete;
    ZRUserDataService &operator=(const ZRUserDataService &) = delete;

    const ZRUserInfo &userInfo() const override;
    int64_t hlId() const override;
    std::string nickName() const override;
    std::string avatar() const override;
    std::string avatarUrl() const override;
    bool hasUserInfo() const override;
    void refreshUserDetail(ZRUserCallback callback) override;
    std::string userDetailJson() const override;
    std::string upstream() const override;
    const ZRUserAccount *currentAccount() const override;
    bool needW8Sign() const override;
    void requestW8SignInfo(ZRUserCallback callback) override;
    void updateCostType(int32_t type, ZRUserCallback callback) override;
    void updateUsSessionPrice(ZRClientSettingRules::EnUsSessionPrice session, bool enabled,
                              ZRUserCallback callback) override;
};
