#pragma once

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

} // namespace ZRAesGcm
