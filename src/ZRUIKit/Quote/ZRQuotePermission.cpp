/*
 * Picks one permission number out of the user profile by market, falling back to 0.
 */
#include "ZRUIKit/Quote/ZRQuotePermission.h"

#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

int quotePermissionOfMarket(ZRMarketPrefix market)
{
    const IZRUserDataService *users = IZRUserDataService::instance();
    if (!users || !users->hasUserInfo())
        return 0;
    const ZRUserInfo &info = users->userInfo();
    if (market == kZRMarketHk)
        return info.hk.type;
    if (isMainlandMarket(market))
        return info.cn.type;
    if (market != kZRMarketUs)
        return 0;
    // With quotationTag 0, type 8 reads 4; with tag 1 or no tag it stays 8. Types other than 5 and
    // 8 ignore the tag.
    const int type = info.us.type;
    // A profile tagged 0 has no level-2 US quotes, whatever its level says.
    if ((type == 5 || type == 8) && info.quotationTag && *info.quotationTag == 0)
        return 4;
    return type;
}
