#include "ZRCore/Log/ZRLogFileWriter.h"

#include "ZRCore/Log/ZRLogFileFormat.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace F = ZRLogFileFormat;

ZRLogFileWriter::~ZRLogFileWriter()
{
    close();
}

bool ZRLogFileWriter::open(const std::string &path, EVP_PKEY *publicKey)
{
    close();
    const auto key = ZRLogCipher::randomBytes(ZRLogCipher::kKeyBytes);
    const auto wrapped = key ? ZRLogCipher::wrapKey(publicKey, *key) : std::nullopt;
    if (!wrapped) {
        errno = ENOKEY;
        return false;
    }
    // "x": fail rather than write into a file that is already there.
    m_file = std::fopen(path.c_str(), "wbx");
    if (!m_file)
        return false;
    // Each write goes to the file whole or fails whole: nothing a failed write
    // left in a buffer can reach the file later.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    std::string header(F::kFileMagic);
    F::putU16(header, F::kVersion);
    F::putU16(header, 0);
    F::putU32(header, uint32_t(wrapped->size()));
    header += *wrapped;
    if (std::fwrite(header.data(), 1, header.size(), m_file) != header.size() || std::fflush(m_file) != 0) {
        // A file without its header holds nothing: it goes (a full disk
        // must not fill the folder with empty files).
        const int error = errno;
        close();
        std::remove(path.c_str());
        errno = error;
        return false;
    }
    m_path = path;
    m_key = *key;
    m_sequence = 0;
    m_size = header.size();
    m_headerSize = m_size;
    return true;
}

std::string ZRLogFileWriter::buildChunk(std::string_view fileKey, uint32_t sequence, std::string_view records)
{
    // The fastest level: the worker must keep up with every thread that logs.
    uLongf packedLen = compressBound(uLong(records.size()));
    std::string packed(packedLen, '\0');
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedLen, reinterpret_cast<const Bytef *>(records.data()),
                  uLong(records.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    packed.resize(packedLen);

    std::string chunk(F::kChunkMagic);
    F::putU32(chunk, sequence);
    F::putU32(chunk, uint32_t(records.size()));
    F::putU32(chunk, uint32_t(packed.size() + ZRLogCipher::kTagBytes));
    const auto sealed = ZRLogCipher::seal(fileKey, sequence, chunk, packed);
    if (!sealed)
        return {};
    chunk += *sealed;
    return chunk;
}

bool ZRLogFileWriter::writeChunk(std::string_view records)
{
    if (!m_file) {
        errno = EBADF;
        return false;
    }
    const std::string chunk = records.empty() || records.size() > F::kMaxChunkBytes
        ? std::string()
        : buildChunk(m_key, m_sequence, records);
    int error = 0;
    if (chunk.empty())
        error = EINVAL; // nothing to write, too much at once, or it could not be sealed
    else if (std::fwrite(chunk.data(), 1, chunk.size(), m_file) != chunk.size() || std::fflush(m_file) != 0)
        error = errno;
    if (error != 0) {
        // What reached the file of this chunk is cut off again, and nothing
        // more goes in: a failed write may have moved the offset past the cut.
        // A cut that fails leaves a part of a chunk, where the reader stops.
        [[maybe_unused]] const int cut = ::ftruncate(::fileno(m_file), off_t(m_size));
        close();
        errno = error;
        return false;
    }
    ++m_sequence;
    m_size += chunk.size();
    return true;
}

void ZRLogFileWriter::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_key.assign(m_key.size(), '\0');
    m_key.clear();
}
