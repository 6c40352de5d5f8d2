#include "Keystone/Demo/ZRAccountDemoUserService.h"

const ZRUserInfo &ZRAccountDemoUserService::userInfo() const
{
    if (!m_notOpened)
        return m_real->userInfo();
    m_shown = m_real->userInfo();
    m_shown.clientStatus = 30;
    return m_shown;
}
