#pragma once

// An in-process IZRUserDataService for widget tests. While alive it is the
// service IZRUserDataService::instance() returns. Every getter reads the
// profile the test fills; the four requests are recorded and answered, at
// once or when released (requests()), with success or failureText(). A
// setting change that succeeds is written into the profile, as the server's
// reply would be. Main thread only.
#include "ZRUIKit/Support/ZRFakeCall.h"
#include "ZRUIKit/Support/ZRFakeRequests.h"

#include "ZRBizData/User/IZRUserDataService.h"

class ZRFakeUserDataService final : public IZRUserDataService
{
public:
    ZRFakeUserDataService();
    ~ZRFakeUserDataService() override;
    ZRFakeUserDataService(const ZRFakeUserDataService &) = delete;
    ZRFakeUserDataService &operator=(const ZRFakeUserDataService &) = delete;

    // The profile; hasUserInfo() while its uin is above 0.
    ZRUserInfo &info() { return m_info; }
    void setUserDetailJson(const std::string &json) { m_detailJson = json; }
    void setNeedW8Sign(bool need) { m_needW8Sign = need; }
    // The message of failed requests ("failed" unless set).
    void setFailureText(const std::string &text) { m_failureText = text; }

    const QList<ZRFakeCall> &calls() const { return m_calls; }
    ZRFakeRequests &requests() { return m_requests; }

    // IZRUserDataService
    const ZRUserInfo &userInfo() const override { return m_info; }
    int64_t hlId() const override { return m_info.hlId; }
    std::string nickName() const override { return m_info.nickName; }
    std::string avatar() const override { return m_info.avatar; }
    std::string avatarUrl() const override { return m_info.avatar; }
    bool hasUserInfo() const override { return m_info.uin > 0; }
    void refreshUserDetail(ZRUserCallback callback) override;
    std::string userDetailJson() const override { return m_detailJson; }
    std::string upstream() const override { return m_info.upstream; }
    // The first account with status 1, else the first account; null without accounts.
    const ZRUserAccount *currentAccount() const override;
    bool needW8Sign() const override { return m_needW8Sign; }
    void requestW8SignInfo(ZRUserCallback callback) override;
    void updateCostType(int32_t type, ZRUserCallback callback) override;
    void updateUsSessionPrice(ZRClientSettingRules::EnUsSessionPrice session, bool enabled,
                              ZRUserCallback callback) override;

private:
    // Records the call; the answer runs `onSuccess` first when it succeeds.
    void submit(const char *op, const QVariantMap &params, ZRUserCallback callback,
                std::function<void()> onSuccess = {});

    ZRUserInfo m_info;
    std::string m_detailJson;
    bool m_needW8Sign = false;
    std::string m_failureText = "failed";
    QList<ZRFakeCall> m_calls;
    ZRFakeRequests m_requests;
};
