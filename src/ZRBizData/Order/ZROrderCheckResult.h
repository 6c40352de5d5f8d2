#pragma once

// Outcome of one order rule. A passing rule gives level Pass, code 0 and no
// text; the codes are the pipeline's one table of check codes.

#include "ZRBizData/Order/EnZROrderCheckLevel.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <string>

struct ZRBIZDATA_EXPORT ZROrderCheckResult
{
    EnZROrderCheckLevel level = EnZROrderCheckLevel::Pass;
    int32_t checkCode = 0;
    std::string message; // UTF-8, for the user

    static constexpr int32_t kStaleCode = 903;
    static constexpr unsigned int kStaleTextId = 60229;

    static ZROrderCheckResult block(int32_t checkCode, std::string message);
    static ZROrderCheckResult warn(int32_t checkCode, std::string message);
    // A block whose message is the language text of `textId`.
    static ZROrderCheckResult blockWithText(int32_t checkCode, unsigned int textId);
    // The block of a request that is no longer the current one: given up by
    // its caller, or made before a logout or an account change.
    static ZROrderCheckResult stale();
    // The language text of `textId`, as UTF-8.
    static std::string text(unsigned int textId);
    // "WARN", "BLOCK" or "PASS", as log lines print the level.
    static const char *levelName(EnZROrderCheckLevel level);

    bool operator==(const ZROrderCheckResult &) const = default;
};
