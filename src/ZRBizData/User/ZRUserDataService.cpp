#include "ZRBizData/User/ZRUserDataService.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/User/ZRUserManager.h"

#include <algorithm>

namespace {
ZRUserManager &manager()
{
    return ZRUserManager::instance();
}
} // namespace

ZRUserDataService::ZRUserDataService()
{
    setInstance(this);
}

ZRUserDataService::~ZRUserDataService()
{
    if (instance() == this)
        setInstance(nullptr);
}

const ZRUserInfo &ZRUserDataService::userInfo() const
{
    return manager().userInfo();
}

int64_t ZRUserDataService::hlId() const
{
    return userInfo().hlId;
}

std::string ZRUserDataService::nickName() const
{
    return userInfo().nickName;
}

std::string ZRUserDataService::avatar() const
{
    return userInfo().avatar;
}

std::string ZRUserDataService::avatarUrl() const
{
    const std::string &avatar = userInfo().avatar;
    if (avatar.empty() || avatar.starts_with("http://") || avatar.starts_with("https://"))
        return avatar;
    return ZRServerConfig::instance().ossImageUrl() + avatar;
}

bool ZRUserDataService::hasUserInfo() const
{
    return manager().matchesCurrentSession();
}

void ZRUserDataService::refreshUserDetail(ZRUserCallback callback)
{
    manager().refreshUserDetail(std::move(callback));
}

std::string ZRUserDataService::userDetailJson() const
{
    return manager().userDetailJson();
}

std::string ZRUserDataService::upstream() const
{
    return userInfo().upstream;
}

const ZRUserAccount *ZRUserDataService::currentAccount() const
{
    const std::vector<ZRUserAccount> &accounts = userInfo().accounts;
    if (accounts.empty())
        return nullptr;
    const auto active = std::find_if(accounts.begin(), accounts.end(),
                                     [](const ZRUserAccount &a) { return a.acctStatus == 1; });
    return active != accounts.end() ? &*active : &accounts.front();
}

bool ZRUserDataService::needW8Sign() const
{
    return manager().needW8Sign();
}

void ZRUserDataService::requestW8SignInfo(ZRUserCallback callback)
{
    manager().requestW8SignInfo(std::move(callback));
}

void ZRUserDataService::updateCostType(int32_t type, ZRUserCallback callback)
{
    manager().updateCostType(type, std::move(callback));
}

void ZRUserDataService::updateUsSessionPrice(ZRClientSettingRules::EnUsSessionPrice session, bool enabled,
                                             ZRUserCallback callback)
{
    manager().updateUsSessionPrice(session, enabled, std::move(callback));
}
