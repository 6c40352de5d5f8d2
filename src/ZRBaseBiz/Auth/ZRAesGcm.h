#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// AES-GCM over OpenSSL, shared by the session envelopes and the sealing of
// stored secrets. The key length picks the cipher (16/24/32 bytes); other
// lengths are refused. The 16-byte tag follows the ciphertext; no associated data.
namespace ZRAesGcm {

std::vector<uint8_t> encrypt(const std::vector<uint8_t> &key, const std::vector<uint8_t> &nonce,
                             const std::vector<uint8_t> &plain);
// No value on any failure, a wrong tag included.
std::optional<std::vector<uint8_t>> decrypt(const std::vector<uint8_t> &key, const std::vector<uint8_t> &nonce,
                             const std::vector<uint8_t> &cipherAndTag);

// The envelope layout every sealed value shares: nonce | ciphertext | tag.
std::vector<uint8_t> sealEnvelope(const std::vector<uint8_t> &key, const std::vector<uint8_t> &nonce,
                                  const std::vector<uint8_t> &plain);
// `envelope` must hold at least 12 + 16 bytes (callers check and report that).
std::optional<std::vector<uint8_t>> openEnvelope(const std::vector<uint8_t> &key, const std::vector<uint8_t> &envelope);

inline constexpr size_t kNonceLen = 12;
inline constexpr size_t kEnvelopeMin = 12 + 16;

} // namespace ZRAesGcm
