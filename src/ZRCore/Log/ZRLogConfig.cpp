/*
 * Parses the log's text configuration, one "key=value" entry a line, into a ZRLogConfig. parse
 * cuts the lines and routes each key by its prefix, either to setAppenderKey for the appender
 * named in it or to setLogKey for the log as a whole. The setters report whether a value was
 * acceptable, and the first refusal ends the parsing with the offending key in `error`.
 * Completeness is checked after the last line, since an appender's keys may come in any order.
 */
#include "ZRCore/Log/ZRLogConfig.h"

#include "ZRCore/Log/zr_log.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view kAppenderPrefix = "appenders_config.";

// The result points into the caller's text and must not outlive it. '\r' counts as a blank, so
// CRLF line ends are accepted.
std::string_view trimmed(std::string_view s)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The number must use up the whole text: "30" passes, while "30d", an empty text and a value too
// large for T fail. std::from_chars ignores the locale and takes no leading blank or '+'.
template<typename T>
bool parseNumber(std::string_view text, T &out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseBool(std::string_view text, bool &out)
{
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

// "localtime", "UTC", "UTC+8", "UTC-5", "UTC+5:30".
bool parseTimeZone(std::string_view text, ZRLogAppenderConfig &appender)
{
    if (text == "localtime") {
        appender.localTime = true;
        return true;
    }
    if (text.substr(0, 3) != "UTC" && text.substr(0, 3) != "utc")
        return false;
    appender.localTime = false;
    text.remove_prefix(3);
    if (text.empty()) {
        appender.timeZoneOffsetSeconds = 0;
        return true;
    }
    const int sign = text.front() == '-' ? -1 : 1;
    if (text.front() != '+' && text.front() != '-')
        return false;
    text.remove_prefix(1);
    int hours = 0;
    int minutes = 0;
    const size_t colon = text.find(':');
    // Without a colon the length is npos and the whole rest is read as hours; with one, minutes
    // must follow it.
    if (!parseNumber(text.substr(0, colon), hours)
        || (colon != std::string_view::npos && !parseNumber(text.substr(colon + 1), minutes))
        || hours > 14 || minutes > 59)
        return false;
    // The sign covers the minutes too: "UTC-3:30" gives -(3 * 3600 + 30 * 60) = -12600.
    appender.timeZoneOffsetSeconds = sign * (hours * 3600 + minutes * 60);
    return true;
}

// A refused value may already be stored in `a`; parse then discards the whole configuration, so it
// goes no further. A repeated key overwrites the earlier value.
bool setAppenderKey(ZRLogAppenderConfig &a, std::string_view key, std::string_view value)
{
    if (key == "type") {
        a.type = std::string(value);
        return a.type == "compressed_file" || a.type == "console";
    }
    if (key == "pub_key") {
        a.pubKey = std::string(value);
        return true;
    }
    if (key == "time_zone")
        return parseTimeZone(value, a);
    if (key == "levels") {
        const auto mask = ZRLogConfig::parseLevelList(value);
        a.levelMask = mask.value_or(0);
        return mask.has_value();
    }
    if (key == "file_name") {
        a.fileName = std::string(value);
        return !a.fileName.empty();
    }
    if (key == "always_create_new_file")
        return parseBool(value, a.alwaysCreateNewFile);
    if (key == "max_file_size")
        return parseNumber(value, a.maxFileSize);
    if (key == "expire_time_days")
        return parseNumber(value, a.expireTimeDays);
    if (key == "capacity_limit")
        return parseNumber(value, a.capacityLimit);
    return false;
}

bool setLogKey(ZRLogConfig &c, std::string_view key, std::string_view value)
{
    if (key == "log.thread_mode") {
        // "independent" is a worker of the log's own, which async already is.
        c.async = value != "sync";
        return value == "sync" || value == "async" || value == "independent";
    }
    if (key == "log.buffer_size")
        return parseNumber(value, c.bufferSize) && c.bufferSize > 0;
    if (key == "log.reliable_level") {
        // "low" may drop records when the buffer is full; the others wait.
        c.reliable = value != "low";
        return value == "low" || value == "normal" || value == "high";
    }
    return false;
}

} // namespace

// Bit i stands for zr::kZRLogLevelNames[i], so "[info,warning,error,fatal]" sets bits 2 to 5,
// which is 0x3C. "[]" is accepted as an empty mask, whereas one unknown name rejects the whole
// list.
std::optional<uint32_t> ZRLogConfig::parseLevelList(std::string_view list)
{
    list = trimmed(list);
    if (list.size() < 2 || list.front() != '[' || list.back() != ']')
        return std::nullopt;
    list = list.substr(1, list.size() - 2);
    uint32_t mask = 0;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view name = trimmed(list.substr(0, comma));
        if (name == "all") {
            // All six level bits. The loop goes on, so an unknown name after "all" is still
            // refused.
            mask = 0x3F;
        } else {
            const auto *it = std::find(std::begin(zr::kZRLogLevelNames), std::end(zr::kZRLogLevelNames), name);
            if (it == std::end(zr::kZRLogLevelNames))
                return std::nullopt;
            mask |= 1u << (it - std::begin(zr::kZRLogLevelNames));
        }
        if (comma == std::string_view::npos)
            break;
        // After a trailing comma, as in "[info,]", nothing is left to read and the list is
        // accepted.
        list.remove_prefix(comma + 1);
    }
    return mask;
}

std::optional<ZRLogConfig> ZRLogConfig::parse(std::string_view text, std::string &error)
{
    ZRLogConfig config;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (line.empty())
            continue;
        // Split at the first '=', so a value may itself contain '=', as base64 padding does.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            error = "no '=' in line: " + std::string(line);
            return std::nullopt;
        }
        const std::string_view key = trimmed(line.substr(0, eq));
        const std::string_view value = trimmed(line.substr(eq + 1));
        bool ok = false;
        if (key.substr(0, kAppenderPrefix.size()) == kAppenderPrefix) {
            const std::string_view rest = key.substr(kAppenderPrefix.size());
            const size_t dot = rest.find('.');
            // A name and a further key are both needed: "appenders_config.type" has no second dot
            // and is refused.
            if (dot != std::string_view::npos && dot > 0) {
                const std::string_view name = rest.substr(0, dot);
                auto it = std::find_if(config.appenders.begin(), config.appenders.end(),
                                       [&](const ZRLogAppenderConfig &a) { return a.name == name; });
                // The first mention of a name creates its appender, so lines of several appenders
                // may be mixed. push_back may move the elements, hence the iterator is taken
                // afresh.
                if (it == config.appenders.end()) {
                    config.appenders.push_back({});
                    config.appenders.back().name = std::string(name);
                    it = config.appenders.end() - 1;
                }
                ok = setAppenderKey(*it, rest.substr(dot + 1), value);
            }
        } else {
            ok = setLogKey(config, key, value);
        }
        if (!ok) {
            error = "bad entry: " + std::string(key);
            return std::nullopt;
        }
    }
    for (const ZRLogAppenderConfig &a : config.appenders) {
        // A console appender needs no more than its type; a file appender cannot work without a
        // file name and a key to encrypt to.
        if (a.type.empty() || (a.type == "compressed_file" && (a.fileName.empty() || a.pubKey.empty()))) {
            error = "incomplete appender: " + a.name;
            return std::nullopt;
        }
    }
    if (config.appenders.empty()) {
        error = "no appender";
        return std::nullopt;
    }
    return config;
}
