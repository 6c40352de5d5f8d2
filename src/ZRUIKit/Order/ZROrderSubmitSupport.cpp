#include "ZRUIKit/Order/ZROrderSubmitSupport.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/User/ZRUserAccount.h"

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

bool zrSameOrderRequest(const ZROrderRequest &a, const ZROrderRequest &b)
{
    return a.stockCode == b.stockCode && a.marketCode == b.marketCode && a.applyAccountId == b.applyAccountId
           && a.currency == b.currency && a.orderType == b.orderType && a.direction == b.direction
           && a.price == b.price && a.quantity == b.quantity && a.expType == b.expType
           && a.timeInForce == b.timeInForce && a.orderId == b.orderId;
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
