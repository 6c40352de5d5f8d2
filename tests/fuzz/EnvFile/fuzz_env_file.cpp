// ".env" files: any content leaves the table readable, and a line break
// always ends an entry, so the line after the input is read as written.
#include "ZRFuzzSupport.h"

#include "ZRCore/Utils/ZREnvProvider.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = zrfuzz::scratchPath(QStringLiteral(".env"));
    const QByteArray file = zrfuzz::bytes(data, size) + QByteArray("\nZR_FUZZ_SENTINEL = \"kept as is\"\n");
    ZR_FUZZ_CHECK(zrfuzz::writeFile(path, file));
    ZREnvProvider::clear();
    ZREnvProvider::load(path.toStdString());
    ZR_FUZZ_CHECK(ZREnvProvider::get("ZR_FUZZ_SENTINEL") == "kept as is");
    // No entry can hold more than its line.
    for (const char *key : {"ZR_SENSORS_SERVER_URL", "ZR_SENSORS_TOKEN", "ZR_SENSORS_BACKEND", "ZR_SENSORS_DEBUG"})
        ZR_FUZZ_CHECK(ZREnvProvider::get(key).size() <= size);
    return 0;
}
