/*
 * Splits a DSN into a public key and the address reports are posted to, or yields nothing at the
 * first part that fails a check. ZRCrashDsn::parse cuts the text from left to right into scheme,
 * key, host with port, and path, and passes the pieces to the small predicates before it. The
 * pieces are views into the caller's string; they are copied only after the last check, so a
 * result is complete or absent.
 */
#include "CrashReport/ZRCrashDsn.h"

#include <algorithm>

#include <arpa/inet.h>

namespace {

bool isLowerHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Reports carry the user's id: plain http only to this machine, for local endpoints.
bool isLoopbackHost(std::string_view hostPort)
{
    std::string_view host = hostPort;
    // A bracketed address has colons of its own, so it is cut after the bracket: "[::1]:8000"
    // gives "[::1]".
    if (host.starts_with('[')) {
        host = host.substr(0, host.find(']') + 1);
    } else if (const size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

bool allDigits(std::string_view s)
{
    // all_of is true for an empty range, so emptiness is tested separately.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Blanks and control bytes end or break a URL wherever they stand.
bool hasControlOrBlank(std::string_view s)
{
    return std::any_of(s.begin(), s.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would compare as negative and pass for control
        // bytes without the cast.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

// A URL path: unreserved and sub-delimiter characters, ":", "@", "/" and
// percent escapes. Anything else ("{", a quote, a backslash) would make the
// handler's address unusable, and every report would go nowhere.
bool isUrlPath(std::string_view path)
{
    static constexpr std::string_view kAllowed = "-._~!$&'()*+,;=:@/";
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || kAllowed.find(c) != std::string_view::npos)
            continue;
        const auto isHex = [](char h) {
            return (h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F');
        };
        // Both digits must lie inside the path: "%41" passes, "%4" is refused. The skip of two
        // leaves the loop's own increment to step past the last digit.
        if (c == '%' && i + 2 < path.size() && isHex(path[i + 1]) && isHex(path[i + 2])) {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

// A DNS name or dotted address: labels of letters, digits and inner hyphens.
bool isHostName(std::string_view host)
{
    if (host.empty() || host.size() > 253)
        return false;
    size_t start = 0;
    while (true) {
        const size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
        // An empty label means a leading, trailing or doubled dot, so "a..b" and "host." are
        // refused.
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        const bool wordChars = std::all_of(label.begin(), label.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        });
        if (!wordChars)
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

bool isIpv6Literal(std::string_view text)
{
    // INET6_ADDRSTRLEN counts the terminating null. A shorter text therefore leaves at least one
    // zero byte in the buffer, which inet_pton needs because a view need not be null-terminated.
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN)
        return false;
    char buffer[INET6_ADDRSTRLEN] = {};
    std::copy(text.begin(), text.end(), buffer);
    in6_addr address{};
    return inet_pton(AF_INET6, buffer, &address) == 1;
}

// "<host>[:port]" or "[<IPv6>][:port]", the port a number from 1 to 65535.
bool isHostAndPort(std::string_view hostPort)
{
    std::string_view port;
    // Kept apart from the port text so that "host:" counts as an empty port and is refused, while
    // "host" passes.
    bool hasPort = false;
    if (hostPort.starts_with('[')) {
        const size_t close = hostPort.find(']');
        if (close == std::string_view::npos || !isIpv6Literal(hostPort.substr(1, close - 1)))
            return false;
        const std::string_view rest = hostPort.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return false;
            hasPort = true;
            port = rest.substr(1);
        }
    } else {
        // The first colon ends the name, so an IPv6 address without brackets fails: "::1" leaves
        // an empty host.
        const size_t colon = hostPort.find(':');
        if (!isHostName(hostPort.substr(0, colon)))
            return false;
        if (colon != std::string_view::npos) {
            hasPort = true;
            port = hostPort.substr(colon + 1);
        }
    }
    if (!hasPort)
        return true;
    // Five digits at most keep the sum below at 99999 or less, so it cannot overflow; the range
    // test then refuses values such as 70000.
    if (!allDigits(port) || port.size() > 5)
        return false;
    int value = 0;
    for (const char c : port)
        value = value * 10 + (c - '0');
    return value >= 1 && value <= 65535;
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
    if (rest.find_first_of("?#") != std::string_view::npos || hasControlOrBlank(rest))
        return std::nullopt;

    // "@" is also legal in a path, so it separates the key only when it comes before the first
    // slash.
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
    // Checked here, so that a DSN that could never deliver is refused at start-up.
    if (!isHostAndPort(hostPort))
        return std::nullopt;
    // Runs after the host check, so the loopback test sees only well-formed input.
    if (scheme == "http" && !isLoopbackHost(hostPort))
        return std::nullopt;
    const std::string_view path = rest.substr(pathStart);
    if (!isUrlPath(path))
        return std::nullopt;
    // The path starts with a slash, so one is found. For "/eu/42" the project is "42" and the
    // prefix "/eu", giving "/eu/api/42/crash/"; for "/42" the prefix is empty. A trailing slash
    // leaves no project and is refused.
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
