/*
 * Builds the blocking and warning results of order rules, with a message that is given or looked
 * up by its language text id.
 */
#include "ZRBizData/Order/ZROrderCheckResult.h"

#include "ZRBaseBiz/Lang/IZRLang.h"

ZROrderCheckResult ZROrderCheckResult::block(int32_t checkCode, std::string message)
{
    return {EnZROrderCheckLevel::Block, checkCode, std::move(message)};
}

ZROrderCheckResult ZROrderCheckResult::warn(int32_t checkCode, std::string message)
{
    return {EnZROrderCheckLevel::Warn, checkCode, std::move(message)};
}

ZROrderCheckResult ZROrderCheckResult::blockWithText(int32_t checkCode, unsigned int textId)
{
    return block(checkCode, text(textId));
}

ZROrderCheckResult ZROrderCheckResult::stale()
{
    return blockWithText(kStaleCode, kStaleTextId);
}

std::string ZROrderCheckResult::text(unsigned int textId)
{
    return IZRLang::tr(textId).toStdString();
}

// The returned literal lives as long as the program and is not to be freed; Pass and any value
// outside the enum give "PASS".
const char *ZROrderCheckResult::levelName(EnZROrderCheckLevel level)
{
    switch (level) {
    case EnZROrderCheckLevel::Warn:
        return "WARN";
    case EnZROrderCheckLevel::Block:
        return "BLOCK";
    default:
        return "PASS";
    }
}
