#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <string>

// How upgrade log lines show user ids, URLs and package identities.
namespace ZRUpgradeLogText {

// "(anonymous)" for 0, else "****" and the last four digits ("****" alone for four or fewer).
ZRBIZDATA_EXPORT std::string maskUin(int64_t uin);
// Cut before the first "?" or "#", followed by "?<redacted>" when something was cut.
ZRBIZDATA_EXPORT std::string redactUrl(const std::string &url);
// "(empty)", or the first eight characters and "..." when longer.
ZRBIZDATA_EXPORT std::string shortIdentity(const std::string &identity);
// "(present)" or the given absent word.
inline const char *presence(const std::string &value, const char *absent = "(absent)")
{
    return value.empty() ? absent : "(present)";
}

} // namespace ZRUpgradeLogText
