#include "ZRUIKit/Order/ZROrderSubmitSupport.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserAccount.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"

namespace {

// Two typed amounts name the same figure: equal decimals, else equal texts.
bool sameAmount(const std::string &a, const std::string &b)
{
    const ZRDecimal x = ZRDecimal::parse(a);
    const ZRDecimal y = ZRDecimal::parse(b);
    if (!x.valid || !y.valid)
        return a == b;
    const std::optional<int> order = ZRDecimal::compare(x, y);
    return order && *order == 0;
}

} // namespace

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

bool zrWriteOutcomeKnown(const ZROrderSubmitResult &result)
{
    if (result.status == EnZROrderSubmitStatus::Submitted)
        return true;
    return result.status == EnZROrderSubmitStatus::Failed && !result.receipt.resultUnknown
           && (result.receipt.rawCode != 0 || result.receipt.action == int32_t(EnZRReceiptAction::NoServerCode));
}

bool zrSameOrderRequest(const ZROrderRequest &a, const ZROrderRequest &b)
{
    return a.stockCode == b.stockCode && a.marketCode == b.marketCode && a.applyAccountId == b.applyAccountId
           && a.currency == b.currency && a.orderType == b.orderType && a.direction == b.direction
           && sameAmount(a.price, b.price) && sameAmount(a.quantity, b.quantity) && a.expType == b.expType
           && a.timeInForce == b.timeInForce && a.orderId == b.orderId;
}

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
    if (account) {
        key += std::to_string(account->acctId);
        key += account->subAcctId;
    }
    return key;
}
