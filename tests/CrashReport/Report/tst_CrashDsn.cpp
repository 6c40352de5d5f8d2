/*
 * Checks ZRCrashDsn::parse from both sides with tables of literal strings. Accepted values must
 * give back the key and an upload address in which /api/ and /crash/ enclose the project number;
 * refused ones must give an empty optional. The tables work as a pair: a limit such as the highest
 * port has its last good value, 65535, in the first and its first bad one, 65536, in the second.
 */
#include "CrashReport/ZRCrashDsn.h"

#include <gtest/gtest.h>

namespace {

// 32 lower-case hex digits, since the second table has an upper-case and a shorter key refused.
constexpr const char *kDsnKey = "0123456789abcdef0123456789abcdef";

} // namespace

TEST(CrashDsn, ReadsKeyAndIngestAddress)
{
    struct Case
    {
        std::string dsn;
        std::string url;
    };
    // The last path segment is the project and what precedes it stays in front of /api/:
    // /prefix/sub/123 becomes /prefix/sub/api/123/crash/. The plain http rows all name this
    // machine, as http to other hosts is refused.
    const Case cases[] = {
        {std::string("https://") + kDsnKey + "@crash.example.org/42", "https://crash.example.org/api/42/crash/"},
        {std::string("http://") + kDsnKey + "@127.0.0.1:8080/7", "http://127.0.0.1:8080/api/7/crash/"},
        {std::string("https://") + kDsnKey + "@host/prefix/sub/123", "https://host/prefix/sub/api/123/crash/"},
        {std::string("http://") + kDsnKey + "@localhost/1", "http://localhost/api/1/crash/"},
        {std::string("http://") + kDsnKey + "@[::1]:9/1", "http://[::1]:9/api/1/crash/"},
        {std::string("https://") + kDsnKey + "@Crash-1.example.org:65535/2", "https://Crash-1.example.org:65535/api/2/crash/"},
        {std::string("https://") + kDsnKey + "@[2001:db8::7]/3", "https://[2001:db8::7]/api/3/crash/"},
        {std::string("https://") + kDsnKey + "@host/a-b_c.d~e%2F/9", "https://host/a-b_c.d~e%2F/api/9/crash/"},
    };
    for (const Case &c : cases) {
        const auto dsn = ZRCrashDsn::parse(c.dsn);
        // Stops the test before an empty optional is dereferenced.
        ASSERT_TRUE(dsn.has_value()) << c.dsn;
        EXPECT_EQ(dsn->publicKey(), kDsnKey);
        EXPECT_EQ(dsn->ingestUrl(), c.url);
    }
}

TEST(CrashDsn, RefusesMalformedValues)
{
    const std::string key = kDsnKey;
    // 0000080 would read as port 80, so only its digit count refuses it; 127.0.0.1.example.org
    // only begins like a loopback address. The \x7f literal is split because a hex escape takes in
    // every hex digit after it, and the 2 would join it.
    const std::string cases[] = {
        "",
        "crash.example.org/42",
        "ftp://" + key + "@host/42",
        "https://host/42",                                   // no key
        "https://0123456789ABCDEF0123456789ABCDEF@host/42",  // upper case
        "https://0123@host/42",                              // short key
        "https://" + key + ":secret@host/42",                // password part
        "https://" + key + "@/42",                           // no host
        "https://" + key + "@host",                          // no project
        "https://" + key + "@host/project",                  // project not numeric
        "https://" + key + "@host/42?x=1",                   // query
        "https://" + key + "@host/42/",                      // empty last segment
        "http://" + key + "@crash.example.org/42",           // plain http off this machine
        "http://" + key + "@127.0.0.1.example.org/42",
        "https://" + key + "@h:x/1",                         // port not numeric
        "https://" + key + "@h:/1",                          // empty port
        "https://" + key + "@h:0/1",
        "https://" + key + "@h:65536/1",
        "https://" + key + "@h:0000080/1",                   // more than five digits
        "https://" + key + "@,/1",                           // not a host name
        "https://" + key + "@a..b/1",
        "https://" + key + "@-a.b/1",
        "https://" + key + "@h\x01st/1",                     // control byte
        "https://" + key + "@host/4\x7f" "2/1",
        "https://" + key + "@[::1/1",                        // unclosed bracket
        "https://" + key + "@[zz::1]/1",
        "https://" + key + "@[::1]x/1",
        "https://" + key + "@:443/1",                        // no host, only a port
        "https://" + key + "@host/pre{fix}/1",               // characters no URL path holds
        "https://" + key + "@host/a\\b/1",
        "https://" + key + "@host/a\"b/1",
        "https://" + key + "@host/a%zz/1",                   // a broken escape
        "https://" + key + "@host/a%4/1",
    };
    for (const std::string &dsn : cases)
        EXPECT_FALSE(ZRCrashDsn::parse(dsn).has_value()) << dsn;
}
