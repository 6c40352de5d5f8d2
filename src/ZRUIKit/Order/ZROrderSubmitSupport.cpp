/*
 * Packs local refusals into results, tells which statuses end a write, and identifies the user and
 * account behind an order. The owner comes from the user data service and the current trade
 * account, so one taken earlier can be compared with the present user. The scope key reads the
 * session and server configuration afresh at each call.
 */
#include "ZRUIKit/Order/ZROrderSubmitSupport.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserAccount.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"

ZROrderSubmitResult zrRejectedOrderResult(const ZROrderCheckReport &report)
{
    ZROrderSubmitResult result;
    result.status = EnZROrderSubmitStatus::Rejected;
    result.report = report;
    result.message = report.primaryMessage();
    return result;
}

bool zrIsFinalWriteOutcome(EnZROrderSubmitStatus status)
{
    return status == EnZROrderSubmitStatus::Submitted || status == EnZROrderSubmitStatus::Failed
           || status == EnZROrderSubmitStatus::ResultUnknown;
}

// Without a user data service the id stays 0; without a trade account the account stays empty.
ZROrderWriteOwner zrCurrentOrderOwner()
{
    ZROrderWriteOwner owner;
    if (const IZRUserDataService *users = IZRUserDataService::instance())
        owner.userId = users->userInfo().uin;
    if (const ZRUserAccount *account = zrCurrentTradeAccount())
        owner.account = account->subAcctId;
    return owner;
}

bool zrAnotherUserSignedIn(const ZROrderWriteOwner &owner)
{
    // Owner 7 with user 9 signed in gives true; owner 7 with 0, or owner 0 with 9, gives false.
    const quint64 current = zrCurrentOrderOwner().userId;
    return owner.userId != 0 && current != 0 && owner.userId != current;
}

std::string zrOrderAccountScopeKey(const ZRUserAccount *account)
{
    const ZRSessionManager &sessions = ZRSessionManager::instance();
    const ZRServerConfig &config = ZRServerConfig::instance();
    std::string key = std::to_string(sessions.currentSession().uin);
    key += '|';
    key += sessions.currentSession().session;
    key += '|';
    key += sessions.tradeSession().session2;
    key += '|';
    key += config.tradeBaseUrl();
    key += '|';
    key += std::to_string(int(config.env()));
    key += '|';
    // A null account leaves the key ending in the last separator.
    if (account) {
        key += std::to_string(account->acctId);
        key += account->subAcctId;
    }
    return key;
}
