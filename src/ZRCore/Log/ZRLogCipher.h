#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The cryptography of the encrypted log files: a per-file AES-256 key wrapped
// with RSA-OAEP (SHA-256) and chunks sealed with AES-256-GCM.
class ZRLogCipher
{
public:
    struct KeyDeleter
    {
        void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
    };
    using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;

    static constexpr size_t kKeyBytes = 32;
    static constexpr size_t kTagBytes = 16;

    // An RSA key from the one-line OpenSSH form "ssh-rsa <base64> [comment]".
    static Key publicKeyFromOpenSsh(std::string_view line);
    // A private key from PEM text (PKCS#8 or PKCS#1).
    static Key privateKeyFromPem(std::string_view pem);

    static std::optional<std::string> randomBytes(size_t count);
    static std::optional<std::string> wrapKey(EVP_PKEY *publicKey, std::string_view fileKey);
    // nullopt when the wrapped key was made for another key pair.
    static std::optional<std::string> unwrapKey(EVP_PKEY *privateKey, std::string_view wrapped);

    // Ciphertext followed by the tag. The nonce comes from `sequence`, unique
    // within a file since every file has a key of its own.
    static std::optional<std::string> seal(std::string_view fileKey, uint64_t sequence, std::string_view aad,
                                           std::string_view plain);
    // nullopt when the tag does not verify.
    static std::optional<std::string> open(std::string_view fileKey, uint64_t sequence, std::string_view aad,
                                           std::string_view sealed);
};
