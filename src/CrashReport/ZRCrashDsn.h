#pragma once

#include "CrashReport/ZRCrashReportGlobal.h"

#include <optional>
#include <string>
#include <string_view>

// A crash-report DSN, "<scheme>://<public key>@<host>[:port][/prefix]/<project id>",
// read into the ingestion address the handler posts reports to.
class ZRCRASHREPORT_EXPORT ZRCrashDsn
{
public:
    // Empty for anything but an https URL (http only to a loopback host) with
    // a key of 32 lower-case hexadecimal digits, a valid host (DNS name, dotted
    // or bracketed IPv6 address) with an optional port from 1 to 65535, no
    // blanks or control bytes, a path of URL path characters only and a
    // numeric project id as last path segment.
    static std::optional<ZRCrashDsn> parse(std::string_view dsn);

    const std::string &publicKey() const { return m_publicKey; }
    // "<scheme>://<host>[:port][/prefix]/api/<project id>/crash/"
    const std::string &ingestUrl() const { return m_ingestUrl; }

private:
    std::string m_publicKey;
    std::string m_ingestUrl;
};
