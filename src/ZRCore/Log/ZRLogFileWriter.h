#pragma once

#include "ZRCore/Log/ZRLogCipher.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Writes one encrypted log file: the header at open, then one sealed chunk
// per writeChunk, handed to the operating system at once so that a crash
// loses only what was not yet written.
class ZRLogFileWriter
{
public:
    ZRLogFileWriter() = default;
    ~ZRLogFileWriter();
    ZRLogFileWriter(const ZRLogFileWriter &) = delete;
    ZRLogFileWriter &operator=(const ZRLogFileWriter &) = delete;

    // Creates the file (never an existing one) with a fresh key wrapped for
    // `publicKey`. A file whose header cannot be written is removed again.
    // On failure errno tells why (EEXIST: the name is taken, ENOKEY: no key
    // could be made).
    bool open(const std::string &path, EVP_PKEY *publicKey);
    bool isOpen() const { return m_file != nullptr; }
    // Deflates, seals and appends the records. On failure (errno tells why)
    // what reached the file of the chunk is cut off again and the file is
    // closed, ending on its last whole chunk.
    bool writeChunk(std::string_view records);
    void close();
    // Bytes of whole chunks in the file so far, and those of its header alone.
    uint64_t size() const { return m_size; }
    uint64_t headerSize() const { return m_headerSize; }
    const std::string &path() const { return m_path; }

private:
    static std::string buildChunk(std::string_view fileKey, uint32_t sequence, std::string_view records);

    std::FILE *m_file = nullptr;
    std::string m_path;
    std::string m_key;
    uint32_t m_sequence = 0;
    uint64_t m_size = 0;
    uint64_t m_headerSize = 0;
};
