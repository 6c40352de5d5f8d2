#pragma once

#include "ZRBizData/User/IZRUserDataService.h"

// The account demo's user data service: the client's real profile, except
// that while `notOpened` is set its client status reads as not opened, so
// the demo can show the opening guide for any logged-in user.
class ZRAccountDemoUserService final : public IZRUserDataService
{
public:
    explicit ZRAccountDemoUserService(IZRUserDataService *real)
        : m_real(real)
    {
    }

    void setNotOpened(bool notOpened) { m_notOpened = notOpened; }
    IZRUserDataService *real() const { return m_real; }

    const ZRUserInfo &userInfo() const override;
    int64_t hlId() const override { return m_real->hlId(); }
    std::string nickName() const override { return m_real->nickName(); }
    std::string avatar() const override { return m_real->avatar(); }
    std::string avatarUrl() const override { return m_real->avatarUrl(); }
    bool hasUserInfo() const override { return m_real->hasUserInfo(); }
    void refreshUserDetail(ZRUserCallback callback) override { m_real->refreshUserDetail(std::move(callback)); }
    std::string userDetailJson() const override { return m_real->userDetailJson(); }
    std::string upstream() const override { return m_real->upstream(); }
    const ZRUserAccount *currentAccount() const override { return m_real->currentAccount(); }
    bool needW8Sign() const override { return m_real->needW8Sign(); }
    void requestW8SignInfo(ZRUserCallback callback) override { m_real->requestW8SignInfo(std::move(callback)); }
    void updateCostType(int32_t type, ZRUserCallback callback) override
    {
        m_real->updateCostType(type, std::move(callback));
    }
    void updateUsSessionPrice(ZRClientSettingRules::EnUsSessionPrice session, bool enabled,
                              ZRUserCallback callback) override
    {
        m_real->updateUsSessionPrice(session, enabled, std::move(callback));
    }

private:
    IZRUserDataService *m_real;
    bool m_notOpened = false;
    mutable ZRUserInfo m_shown;
};
