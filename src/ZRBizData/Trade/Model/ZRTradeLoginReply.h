#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <string>

// The user centre's answer to the trade login: the trade session token and
// the two server times whose difference is the session's lifetime.
struct ZRBIZDATA_EXPORT ZRTradeLoginReply
{
    // A lifetime must be longer than the margin the session manager keeps
    // before the end, and no longer than a day.
    static constexpr int64_t kMinRangeMs = 5000;
    static constexpr int64_t kMaxRangeMs = 24LL * 3600 * 1000;

    std::string session2;
    int64_t expire = 0;    // server ms
    int64_t timestamp = 0; // server ms

    // expire - timestamp when that is a usable lifetime (more than
    // kMinRangeMs, at most kMaxRangeMs); none otherwise, also when the
    // difference does not fit 64 bits.
    std::optional<int64_t> range() const;
};

// "session2" as a string (anything else reads empty); "expire" and
// "timestamp" as whole numbers or numeric strings (anything else reads 0).
ZRBIZDATA_EXPORT ZRTradeLoginReply zrReadTradeLoginReply(const QJsonObject &object);
