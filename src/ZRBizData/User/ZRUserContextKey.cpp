#include "ZRBizData/User/ZRUserContextKey.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"

ZRUserContextKey zrCurrentUserContext()
{
    const ZRLoginResultData &session = ZRSessionManager::instance().currentSession();
    const ZRServerConfig &config = ZRServerConfig::instance();
    return {session.uin, session.session, std::string(config.envKey()) + "|" + config.ucBaseUrl()};
}
