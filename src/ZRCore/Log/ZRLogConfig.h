#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One output of the log, from the "appenders_config.<name>." lines.
struct ZRLogAppenderConfig
{
    std::string name;
    std::string type;               // "compressed_file" or "console"
    std::string pubKey;             // OpenSSH "ssh-rsa" line (compressed_file)
    int timeZoneOffsetSeconds = 0;  // used unless localTime
    bool localTime = true;
    uint32_t levelMask = 0x3F;      // bit i: level i is written
    std::string fileName;           // file base: folder "/" name (compressed_file)
    bool alwaysCreateNewFile = true;
    uint64_t maxFileSize = 0;       // 0: no rotation
    uint32_t expireTimeDays = 0;    // 0: kept for ever
    uint64_t capacityLimit = 0;     // 0: no limit
};

// The log configuration text: "key=value" lines ending in line feeds.
struct ZRCORE_EXPORT ZRLogConfig
{
    std::vector<ZRLogAppenderConfig> appenders;
    bool async = true;
    uint64_t bufferSize = 10485760;
    bool reliable = true;

    // The configuration, or nullopt with the reason in `error` for an unknown
    // key or a value that does not parse.
    static std::optional<ZRLogConfig> parse(std::string_view text, std::string &error);
    // Bit mask of a level list such as "[info,warning,error,fatal]";
    // nullopt when a name is unknown.
    static std::optional<uint32_t> parseLevelList(std::string_view list);
};
