/*
 * With uin 0 or an empty session string this gives nullopt, and otherwise a string that may be
 * empty, so callers can tell the two apart.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefUpstream.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBizData/User/IZRUserDataService.h"

std::optional<std::string> currentUpstream()
{
    const ZRLoginResultData &session = ZRSessionManager::instance().currentSession();
    if (session.uin == 0 || session.session.empty())
        return std::nullopt;
    const IZRUserDataService *users = IZRUserDataService::instance();
    return users ? users->upstream() : std::string();
}
