// ".zrimg" cache files: any file content reads as a miss or as a payload of
// exactly the length its header states, and a payload written reads back
// unchanged.
#include "ZRFuzzSupport.h"

#include "ZRCore/Image/ZRImageDiskCache.h"

#include <QDir>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static zr_image::DiskCache *cache = new zr_image::DiskCache(zrfuzz::scratchPath(QStringLiteral("cache")),
                                                                 QStringLiteral("fuzz"), 3600, 64 << 20, 16 << 20);
    ZR_FUZZ_CHECK(cache->enabled());
    const QString key = QStringLiteral("https://img.example.test/logo.png");
    const QString path = cache->pathForKey(key);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray file = zrfuzz::bytes(data, size);
    ZR_FUZZ_CHECK(zrfuzz::writeFile(path, file));

    const zr_image::DiskCache::ReadResult read = cache->read(key);
    if (read.found) {
        ZR_FUZZ_CHECK(size >= size_t(zr_image::DiskCache::kHeaderSize));
        ZR_FUZZ_CHECK(read.bytes.size() == size - size_t(zr_image::DiskCache::kHeaderSize));
        ZR_FUZZ_CHECK(file.mid(zr_image::DiskCache::kHeaderSize) == QByteArray::fromStdString(read.bytes));
    } else {
        ZR_FUZZ_CHECK(read.bytes.empty());
    }

    // The same bytes stored as a payload come back as they went in.
    const std::string payload(reinterpret_cast<const char *>(data), size);
    const QString other = QStringLiteral("fuzz:payload");
    if (cache->write(other, payload)) {
        const zr_image::DiskCache::ReadResult back = cache->read(other);
        ZR_FUZZ_CHECK(back.found && back.bytes == payload);
    } else {
        ZR_FUZZ_CHECK(payload.empty());
    }
    return 0;
}
