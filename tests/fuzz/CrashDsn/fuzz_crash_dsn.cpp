// Crash DSN reader: an accepted DSN always gives an ingestion address that
// is a valid URL with a resolvable host and a valid port, and no blanks or
// control bytes.
#include "ZRFuzzSupport.h"

#include "CrashReport/ZRCrashDsn.h"

#include <QHostAddress>
#include <QUrl>

#include <algorithm>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<ZRCrashDsn> dsn = ZRCrashDsn::parse(text);
    if (!dsn)
        return 0;
    const std::string &ingest = dsn->ingestUrl();
    ZR_FUZZ_CHECK(dsn->publicKey().size() == 32);
    ZR_FUZZ_CHECK(std::none_of(ingest.begin(), ingest.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    }));
    ZR_FUZZ_CHECK(ingest.ends_with("/crash/"));
    ZR_FUZZ_CHECK(ingest.size() <= size + 16);
    const QUrl url(QString::fromUtf8(ingest.data(), qsizetype(ingest.size())));
    ZR_FUZZ_CHECK(url.isValid());
    ZR_FUZZ_CHECK(url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    // A host that can be resolved: an address, or letters, digits, dots and hyphens.
    const QString host = url.host();
    ZR_FUZZ_CHECK(!host.isEmpty());
    ZR_FUZZ_CHECK(!QHostAddress(host).isNull() || std::all_of(host.begin(), host.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
               || c == QLatin1Char('.') || c == QLatin1Char('-');
    }));
    ZR_FUZZ_CHECK(url.port() == -1 || (url.port() >= 1 && url.port() <= 65535));
    ZR_FUZZ_CHECK(url.userInfo().isEmpty());
    return 0;
}
