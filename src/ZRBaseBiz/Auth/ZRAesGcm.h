#pragma once

#include "ZRBaseBiz/Auth/ZRSecureBytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// AES-GCM over OpenSSL, shared by the session envelopes and the sealing of
// stored secrets. The key length picks the cipher (16/24/32 bytes); other
// lengths are refused. The 16-byte tag follows the ciphertext; no associated data.
namespace ZRAesGcm {

using ByteView = std::span<const uint8_t>;

inline constexpr size_t kNonceLen = 12;
inline constexpr size_t kTagLen = 16;
inline constexpr size_t kEnvelopeMin = kNonceLen + kTagLen;

// The envelope every sealed value shares: nonce | ciphertext | tag. Empty on failure.
std::vector<uint8_t> sealEnvelope(ByteView key, ByteView nonce, ByteView plain);
// The plaintext, cleansed when released; no value on any failure, a wrong tag included. `envelope` must
// hold at least kEnvelopeMin bytes (callers check and report that).
std::optional<ZRSecureBytes> openEnvelope(ByteView key, ByteView envelope);

} // namespace ZRAesGcm
