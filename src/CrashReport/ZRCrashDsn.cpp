#include "CrashReport/ZRCrashDsn.h"

#include <algorithm>

namespace {

bool isLowerHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Reports carry the user's id: plain http only to this machine, for local endpoints.
bool isLoopbackHost(std::string_view hostPort)
{
    std::string_view host = hostPort;
    if (host.starts_with('[')) {
        host = host.substr(0, host.find(']') + 1);
    } else if (const size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::optional<ZRCrashDsn> ZRCrashDsn::parse(std::string_view dsn)
{
    const size_t schemeEnd = dsn.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::nullopt;
    const std::string_view scheme = dsn.substr(0, schemeEnd);
    if (scheme != "https" && scheme != "http")
        return std::nullopt;
    std::string_view rest = dsn.substr(schemeEnd + 3);
    if (rest.find_first_of("?# \t\r\n") != std::string_view::npos)
        return std::nullopt;

    const size_t at = rest.find('@');
    const size_t firstSlash = rest.find('/');
    if (at == std::string_view::npos || (firstSlash != std::string_view::npos && firstSlash < at))
        return std::nullopt;
    const std::string_view key = rest.substr(0, at);
    if (key.size() != 32 || !std::all_of(key.begin(), key.end(), isLowerHex))
        return std::nullopt;
    rest = rest.substr(at + 1);

    const size_t pathStart = rest.find('/');
    if (pathStart == std::string_view::npos || pathStart == 0)
        return std::nullopt;
    const std::string_view hostPort = rest.substr(0, pathStart);
    if (hostPort.find('@') != std::string_view::npos || hostPort.front() == ':')
        return std::nullopt;
    if (scheme == "http" && !isLoopbackHost(hostPort))
        return std::nullopt;
    const std::string_view path = rest.substr(pathStart);
    const size_t lastSlash = path.rfind('/');
    const std::string_view project = path.substr(lastSlash + 1);
    if (!allDigits(project))
        return std::nullopt;
    const std::string_view prefix = path.substr(0, lastSlash);

    ZRCrashDsn result;
    result.m_publicKey = std::string(key);
    result.m_ingestUrl = std::string(scheme) + "://" + std::string(hostPort) + std::string(prefix) + "/api/"
        + std::string(project) + "/crash/";
    return result;
}
