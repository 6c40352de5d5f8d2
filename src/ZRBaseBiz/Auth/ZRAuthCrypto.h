#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the temporary envelope hands back. An empty cdata means the encryption failed.
struct ZRBASEBIZ_EXPORT ZRTempEncryptResult
{
    std::string clientPublicKey;           // base64 of the client's P-384 SubjectPublicKeyInfo
    std::string clientNonce;               // base64 of 16 fresh random bytes
    std::string cdata;                     // envelope of the body under the derived key
    int kver = 1;                          // key version
    std::vector<uint8_t> clientPrivateKey; // DER ECPrivateKey of the ephemeral key (two-argument form only)
};

// Cryptography of the user centre and the trade gateway: login ticket, session
// envelope and signature, temporary (pre-session) envelope, random material.
// Stateless; every operation is reentrant and returns an empty value on failure.
//
// Envelope = base64(nonce[12] | AES-GCM ciphertext | tag[16]); no associated data.
// Text keys (rndkey, trade key) are used as their characters: 16, 24 or 32
// characters select AES-128/192/256-GCM.
class ZRBASEBIZ_EXPORT ZRAuthCrypto
{
public:
    ZRAuthCrypto &operator=(const ZRAuthCrypto &) { return *this; }
    ZRAuthCrypto &operator=(ZRAuthCrypto &&) noexcept { return *this; }

    // 64 lower-case hex characters of HMAC-SHA256(rndkey characters, input).
    static std::string computeSign(const std::string &input, const std::string &rndkey);

    // (base64 ticket, rndkey): the ticket is the envelope of
    // "uin base64(s1) ts rndkey" under s2, where
    //   s1 = PBKDF2-SHA256(password, salt, 10000, 32)
    //   s2 = PBKDF2-SHA256(uin | s1, salt, 10000, 32).
    // The password is read in place (it may sit in a ZRSecureBytes); no copy
    // of it, s1, s2 or the plaintext outlives the call.
    static std::pair<std::string, std::string> generateTicket(const std::string &uin, std::string_view password,
                                                              const std::string &salt, const std::string &ts);

    static std::vector<uint8_t> randomNonce(uint64_t len);
    // Lower-case hex of byteLen random bytes; empty for 0.
    static std::string randomRndKey(uint64_t byteLen);

    static std::string sessionEncrypt(const std::string &body, std::string_view key);
    static std::string sessionDecrypt(const std::string &enc, std::string_view key);

    // Ephemeral P-384 key agreement with the server key (DER SubjectPublicKeyInfo),
    // HKDF-SHA256 with a zero salt, AES-256-GCM.
    static ZRTempEncryptResult temporaryEncrypt(const std::string &body, const std::vector<uint8_t> &serverPubDer);
    // The same with the caller's key pair (48-byte scalar, DER public key).
    static ZRTempEncryptResult temporaryEncrypt(const std::string &body, const std::vector<uint8_t> &serverPubDer,
                                                const std::vector<uint8_t> &clientPrivScalar,
                                                const std::vector<uint8_t> &clientPubDer);
    // Opens a reply made with the server's private key and the client's public key.
    static std::string temporaryDecrypt(const std::string &cdata, const std::vector<uint8_t> &serverPubDer,
                                        const std::vector<uint8_t> &clientPrivDer);

    // (48-byte big-endian private scalar, DER SubjectPublicKeyInfo).
    static std::pair<std::vector<uint8_t>, std::vector<uint8_t>> generateECKeyPair();
};
