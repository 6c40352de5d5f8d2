// Download names from Content-Disposition: whatever the header holds, the
// name is a plain, non-empty base name that is safe to save in the download
// folder (no separators, control or reserved characters, no trailing dot or
// blank, never the temporary file's name).
#include "ZRFuzzSupport.h"

#include "ZRCore/Network/ZRNetworkImpl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The header arrives as Latin-1, like the reply's raw header.
    const QString header = QString::fromLatin1(zrfuzz::bytes(data, size));
    for (const QString &suggested : {QString(), QStringLiteral("report.pdf"), QStringLiteral("../x/..")}) {
        const QString name = ZRNetworkImpl::fileNameFromContentDisposition(header, suggested);
        ZR_FUZZ_CHECK(!name.isEmpty());
        ZR_FUZZ_CHECK(name.size() <= qsizetype(size) + 64);
        ZR_FUZZ_CHECK(name != QLatin1String(".") && name != QLatin1String("..") && name != QLatin1String(".download.part"));
        ZR_FUZZ_CHECK(!name.endsWith(QLatin1Char('.')) && !name.endsWith(QLatin1Char(' ')));
        for (const QChar c : name)
            ZR_FUZZ_CHECK(c.unicode() >= 32 && !QStringLiteral("\\/:*?\"<>|").contains(c));
    }
    return 0;
}
