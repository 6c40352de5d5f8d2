// Encrypted log files: any file decodes to a status, never reading past its
// end; records are handed out in blocks no larger than a chunk may hold, and
// only for a file that opened with the key.
#include "ZRFuzzSupport.h"

#include "ZRCore/Log/ZRLogFileFormat.h"
#include "ZRCore/Log/ZRLogFileReader.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string key = [] {
        QFile pem(QStringLiteral(ZR_FUZZ_KEYS_DIR "/zrlog_dev_private.pem"));
        return pem.open(QIODevice::ReadOnly) ? pem.readAll().toStdString() : std::string();
    }();
    ZR_FUZZ_CHECK(!key.empty());
    static const QString path = zrfuzz::scratchPath(QStringLiteral("fuzz.logcompr"));
    ZR_FUZZ_CHECK(zrfuzz::writeFile(path, zrfuzz::bytes(data, size)));

    size_t blocks = 0;
    size_t total = 0;
    const ZRLogFileReader::Status status =
        ZRLogFileReader::decode(path.toStdString(), key, [&](std::string_view records) {
            ++blocks;
            total += records.size();
            ZR_FUZZ_CHECK(records.size() <= ZRLogFileFormat::kMaxChunkBytes);
        });
    ZR_FUZZ_CHECK(ZRLogFileReader::statusText(status) != nullptr);
    ZR_FUZZ_CHECK(status != ZRLogFileReader::Status::BadKey && status != ZRLogFileReader::Status::CannotOpen);
    if (status == ZRLogFileReader::Status::NotALogFile || status == ZRLogFileReader::Status::WrongKey)
        ZR_FUZZ_CHECK(blocks == 0);
    // Each chunk costs at least its header and tag in the file.
    ZR_FUZZ_CHECK(blocks <= size / (ZRLogFileFormat::kChunkHeaderBytes + 16));
    return 0;
}
