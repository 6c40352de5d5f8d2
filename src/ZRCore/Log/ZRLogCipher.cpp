/*
 * Implements hybrid encryption for the log files on OpenSSL's EVP layer. A random file key is
 * wrapped with the RSA public key, and chunks are sealed under that file key; reading unwraps it
 * with the private key and opens each chunk with the sequence and associated data it was sealed
 * with. wrapKey and unwrapKey share oaepContext, and seal and open share gcm, which keeps the two
 * directions in step. No state outlives a call, and failures come back as null or nullopt.
 */
#include "ZRCore/Log/ZRLogCipher.h"

#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

namespace {

// One deleter for the OpenSSL objects used here; the pointer type picks the overload. Early
// returns thus free whatever was made so far.
struct CtxDeleter
{
    void operator()(EVP_PKEY_CTX *c) const { EVP_PKEY_CTX_free(c); }
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
    void operator()(OSSL_PARAM_BLD *b) const { OSSL_PARAM_BLD_free(b); }
    void operator()(OSSL_PARAM *p) const { OSSL_PARAM_free(p); }
    void operator()(BIGNUM *n) const { BN_free(n); }
    void operator()(BIO *b) const { BIO_free(b); }
};
template<typename T>
using Owned = std::unique_ptr<T, CtxDeleter>;

const unsigned char *bytes(std::string_view s)
{
    return reinterpret_cast<const unsigned char *>(s.data());
}

// EVP_DecodeBlock counts padding as decoded zero bytes, so one byte is dropped for each trailing
// '='. "QUI=" decodes to 3 bytes and is cut to the 2 bytes "AB".
std::optional<std::string> base64Decode(std::string_view text)
{
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(out.data()), bytes(text), int(text.size()));
    if (n < 0)
        return std::nullopt;
    size_t len = size_t(n);
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        --len;
    out.resize(len);
    return out;
}

// One length-prefixed field of the SSH wire format.
std::optional<std::string_view> readSshString(std::string_view &blob)
{
    if (blob.size() < 4)
        return std::nullopt;
    const uint32_t len = uint32_t(uint8_t(blob[0])) << 24 | uint32_t(uint8_t(blob[1])) << 16
        | uint32_t(uint8_t(blob[2])) << 8 | uint32_t(uint8_t(blob[3]));
    // Compared by subtraction, so a huge length cannot wrap a sum; the check above keeps the left
    // side from wrapping below zero.
    if (blob.size() - 4 < len)
        return std::nullopt;
    const std::string_view field = blob.substr(4, len);
    // Moves the caller's view on to the next field: 00 00 00 07 followed by "ssh-rsa" yields 7
    // bytes and uses up 11.
    blob.remove_prefix(4 + len);
    return field;
}

// Four zero bytes, then the sequence with its low byte first: 258 puts 02 01 in bytes 4 and 5. Two
// chunks under one key must not share a sequence, because a repeated nonce breaks both the secrecy
// and the authentication of GCM. Changing this layout would make existing files unreadable.
std::string nonceFor(uint64_t sequence)
{
    std::string nonce(12, '\0');
    for (int i = 0; i < 8; ++i)
        nonce[size_t(4 + i)] = char(sequence >> (8 * i) & 0xFF);
    return nonce;
}

// The OAEP hash and its mask function both use SHA-256. Wrapping and unwrapping must agree on
// both, or the file key cannot be recovered.
Owned<EVP_PKEY_CTX> oaepContext(EVP_PKEY *key, bool encrypt)
{
    Owned<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!ctx)
        return nullptr;
    if ((encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get())) <= 0
        || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) <= 0
        || EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha256()) <= 0
        || EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha256()) <= 0)
        return nullptr;
    return ctx;
}

// AES-256-GCM one-shot; `tag` is read when decrypting and written when encrypting.
bool gcm(bool encrypt, std::string_view key, uint64_t sequence, std::string_view aad, std::string_view in,
         std::string &out, unsigned char *tag)
{
    // The cipher reads 32 bytes from a bare pointer, so a shorter key would be read past its end.
    if (key.size() != ZRLogCipher::kKeyBytes)
        return false;
    Owned<EVP_CIPHER_CTX> ctx(EVP_CIPHER_CTX_new());
    const std::string nonce = nonceFor(sequence);
    int len = 0;
    out.assign(in.size(), '\0');
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), EVP_aes_256_gcm(), bytes(key), bytes(nonce), encrypt ? 1 : 0, nullptr) != 1)
        return false;
    // A null output marks this data as authenticated only; it has to go in before the text.
    if (!aad.empty() && EVP_CipherUpdate(ctx.get(), nullptr, &len, bytes(aad), int(aad.size())) != 1)
        return false;
    if (!in.empty() && EVP_CipherUpdate(ctx.get(), dst, &len, bytes(in), int(in.size())) != 1)
        return false;
    // Set ahead of the final call, which does the verification. Until that succeeds, `out` holds
    // unverified plaintext, which open drops on failure.
    if (!encrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, int(ZRLogCipher::kTagBytes), tag) != 1)
        return false;
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), dst + len, &tail) != 1)
        return false;
    return !encrypt || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, int(ZRLogCipher::kTagBytes), tag) == 1;
}

} // namespace

ZRLogCipher::Key ZRLogCipher::publicKeyFromOpenSsh(std::string_view line)
{
    const size_t typeEnd = line.find(' ');
    if (typeEnd == std::string_view::npos || line.substr(0, typeEnd) != "ssh-rsa")
        return nullptr;
    std::string_view encoded = line.substr(typeEnd + 1);
    encoded = encoded.substr(0, encoded.find(' '));
    const auto blob = base64Decode(encoded);
    if (!blob)
        return nullptr;
    // The fields read below are views into `blob`, which must stay alive until the numbers are
    // built.
    std::string_view rest = *blob;
    const auto type = readSshString(rest);
    const auto e = readSshString(rest);
    const auto n = readSshString(rest);
    // The type inside the blob must repeat the one in front of it, and nothing may follow the
    // modulus. The exponent comes first in this format.
    if (!type || *type != "ssh-rsa" || !e || !n || !rest.empty())
        return nullptr;

    Owned<BIGNUM> bnE(BN_bin2bn(bytes(*e), int(e->size()), nullptr));
    Owned<BIGNUM> bnN(BN_bin2bn(bytes(*n), int(n->size()), nullptr));
    Owned<OSSL_PARAM_BLD> bld(OSSL_PARAM_BLD_new());
    if (!bnE || !bnN || !bld || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, bnN.get())
        || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, bnE.get()))
        return nullptr;
    // The builder refers to bnN and bnE without copying them, so both must live until this call.
    Owned<OSSL_PARAM> params(OSSL_PARAM_BLD_to_param(bld.get()));
    Owned<EVP_PKEY_CTX> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY *key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0
        || EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
        return nullptr;
    return Key(key);
}

ZRLogCipher::Key ZRLogCipher::privateKeyFromPem(std::string_view pem)
{
    Owned<BIO> bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
    if (!bio)
        return nullptr;
    return Key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

std::optional<std::string> ZRLogCipher::randomBytes(size_t count)
{
    std::string out(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), int(count)) != 1)
        return std::nullopt;
    return out;
}

std::optional<std::string> ZRLogCipher::wrapKey(EVP_PKEY *publicKey, std::string_view fileKey)
{
    const auto ctx = oaepContext(publicKey, true);
    // The first call, without a buffer, only asks for the size; the second does the work and sets
    // the true length.
    size_t len = 0;
    if (!ctx || EVP_PKEY_encrypt(ctx.get(), nullptr, &len, bytes(fileKey), fileKey.size()) <= 0)
        return std::nullopt;
    std::string out(len, '\0');
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len, bytes(fileKey), fileKey.size()) <= 0)
        return std::nullopt;
    out.resize(len);
    return out;
}

std::optional<std::string> ZRLogCipher::unwrapKey(EVP_PKEY *privateKey, std::string_view wrapped)
{
    const auto ctx = oaepContext(privateKey, false);
    size_t len = 0;
    if (!ctx || EVP_PKEY_decrypt(ctx.get(), nullptr, &len, bytes(wrapped), wrapped.size()) <= 0)
        return std::nullopt;
    std::string out(len, '\0');
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len, bytes(wrapped), wrapped.size()) <= 0)
        return std::nullopt;
    // The size asked for is an upper bound: with a 2048-bit key the buffer has 256 bytes, of which
    // a file key fills 32.
    out.resize(len);
    if (out.size() != kKeyBytes)
        return std::nullopt;
    return out;
}

std::optional<std::string> ZRLogCipher::seal(std::string_view fileKey, uint64_t sequence, std::string_view aad,
                                             std::string_view plain)
{
    std::string out;
    unsigned char tag[kTagBytes];
    if (!gcm(true, fileKey, sequence, aad, plain, out, tag))
        return std::nullopt;
    out.append(reinterpret_cast<const char *>(tag), kTagBytes);
    return out;
}

std::optional<std::string> ZRLogCipher::open(std::string_view fileKey, uint64_t sequence, std::string_view aad,
                                             std::string_view sealed)
{
    // Undoes the layout made by seal: 116 bytes split into 100 of ciphertext and 16 of tag.
    // Exactly 16 bytes stand for an empty text.
    if (sealed.size() < kTagBytes)
        return std::nullopt;
    unsigned char tag[kTagBytes];
    std::copy(sealed.end() - kTagBytes, sealed.end(), reinterpret_cast<char *>(tag));
    std::string out;
    if (!gcm(false, fileKey, sequence, aad, sealed.substr(0, sealed.size() - kTagBytes), out, tag))
        return std::nullopt;
    return out;
}
