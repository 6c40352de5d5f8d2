#include "ZRCore/Log/ZRLogFileReader.h"

#include "ZRCore/Log/ZRLogCipher.h"
#include "ZRCore/Log/ZRLogFileFormat.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

namespace F = ZRLogFileFormat;

ZRLogFileReader::Status ZRLogFileReader::decode(const std::string &path, std::string_view privateKeyPem,
                                                const std::function<void(std::string_view)> &out)
{
    const ZRLogCipher::Key key = ZRLogCipher::privateKeyFromPem(privateKeyPem);
    if (!key)
        return Status::BadKey;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Status::CannotOpen;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string_view file(data);

    if (file.size() < F::kHeaderFixedBytes || file.substr(0, F::kFileMagic.size()) != F::kFileMagic
        || F::getU16(file, 8) != F::kVersion)
        return Status::NotALogFile;
    const uint32_t wrappedLen = F::getU32(file, 12);
    if (file.size() - F::kHeaderFixedBytes < wrappedLen)
        return Status::Truncated;
    const auto fileKey = ZRLogCipher::unwrapKey(key.get(), file.substr(F::kHeaderFixedBytes, wrappedLen));
    if (!fileKey)
        return Status::WrongKey;

    size_t at = F::kHeaderFixedBytes + wrappedLen;
    uint32_t expected = 0;
    while (at < file.size()) {
        if (file.size() - at < F::kChunkHeaderBytes)
            return Status::Truncated;
        const std::string_view header = file.substr(at, F::kChunkHeaderBytes);
        const uint32_t sequence = F::getU32(header, 4);
        const uint32_t plainLen = F::getU32(header, 8);
        const uint32_t sealedLen = F::getU32(header, 12);
        if (header.substr(0, 4) != F::kChunkMagic || sequence != expected || plainLen > F::kMaxChunkBytes
            || sealedLen > F::kMaxChunkBytes)
            return Status::Corrupt;
        if (file.size() - at - F::kChunkHeaderBytes < sealedLen)
            return Status::Truncated;
        const auto packed = ZRLogCipher::open(*fileKey, sequence, header, file.substr(at + F::kChunkHeaderBytes, sealedLen));
        if (!packed)
            return Status::Corrupt;
        std::string records(plainLen, '\0');
        uLongf len = plainLen;
        if (uncompress(reinterpret_cast<Bytef *>(records.data()), &len, reinterpret_cast<const Bytef *>(packed->data()),
                       uLong(packed->size())) != Z_OK
            || len != plainLen)
            return Status::Corrupt;
        out(records);
        at += F::kChunkHeaderBytes + sealedLen;
        ++expected;
    }
    return Status::Ok;
}

const char *ZRLogFileReader::statusText(Status status)
{
    switch (status) {
    case Status::Ok:
        return "ok";
    case Status::Truncated:
        return "file ends inside a chunk (the chunks before it were decoded)";
    case Status::CannotOpen:
        return "cannot open the file";
    case Status::BadKey:
        return "cannot read the private key";
    case Status::NotALogFile:
        return "not an encrypted log file";
    case Status::WrongKey:
        return "the file was written for another key";
    case Status::Corrupt:
        return "damaged chunk, decoding stopped";
    }
    return "unknown";
}
