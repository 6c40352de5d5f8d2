/*
 * Shortens or masks values for log lines, each helper working from its argument alone.
 */
#include "ZRBizData/Upgrade/ZRUpgradeLogText.h"

#include "ZRCore/Log/ZRLogMask.h"

namespace ZRUpgradeLogText {

std::string maskUin(int64_t uin)
{
    return uin == 0 ? std::string("(anonymous)") : zr::maskSecret(std::to_string(uin));
}

std::string redactUrl(const std::string &url)
{
    // For "a/b?x=1" the cut is 3, giving "a/b?<redacted>"; a cut at "#" ends the same way.
    const size_t cut = url.find_first_of("?#");
    return cut == std::string::npos ? url : url.substr(0, cut) + "?<redacted>";
}

std::string shortIdentity(const std::string &identity)
{
    if (identity.empty())
        return "(empty)";
    return identity.size() > 8 ? identity.substr(0, 8) + "..." : identity;
}

} // namespace ZRUpgradeLogText
