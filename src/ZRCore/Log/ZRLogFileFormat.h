#pragma once

// Layout of an encrypted log file (integers little-endian):
//
//   header  "ZRLOGENC" | version u16 | reserved u16 | wrapped key length u32 | wrapped key
//   chunk   "ZRCK" | sequence u32 | plain length u32 | sealed length u32 | sealed bytes
//
// The wrapped key is the file's AES-256 key under RSA-OAEP (SHA-256). Each
// chunk stands alone: its records ("\n"-terminated lines) deflated with zlib,
// then sealed with AES-256-GCM under the file key, the 16 chunk-header bytes
// as associated data and a nonce made from the sequence number. A file cut
// anywhere still gives up every chunk written before the cut.

#include <cstdint>
#include <string>
#include <string_view>

namespace ZRLogFileFormat {

inline constexpr std::string_view kFileMagic = "ZRLOGENC";
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kHeaderFixedBytes = 16;
inline constexpr std::string_view kChunkMagic = "ZRCK";
inline constexpr size_t kChunkHeaderBytes = 16;
// No writer produces more; a larger length means a damaged file.
inline constexpr uint32_t kMaxChunkBytes = 16u << 20;

inline void putU16(std::string &out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

inline void putU32(std::string &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char(v >> (8 * i) & 0xFF));
}

inline uint32_t getU32(std::string_view in, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(in[at + size_t(i)]);
    return v;
}

inline uint16_t getU16(std::string_view in, size_t at)
{
    return uint16_t(uint8_t(in[at]) | uint8_t(in[at + 1]) << 8);
}

} // namespace ZRLogFileFormat
