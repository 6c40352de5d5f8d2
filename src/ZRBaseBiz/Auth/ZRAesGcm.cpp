/*
 * Seals and opens byte envelopes with AES-GCM through OpenSSL's EVP calls. Sealing lays out the
 * nonce first and has the cipher write ciphertext and tag straight behind it; opening splits the
 * same layout and returns plaintext only after the tag has verified. Each call builds its own
 * cipher context, so no state passes from one operation to the next.
 */
#include "ZRBaseBiz/Auth/ZRAesGcm.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Null for an unsupported length, which both directions check before they create a context.
const EVP_CIPHER *cipherForKey(size_t keyLen)
{
    switch (keyLen) {
    case 16: return EVP_aes_128_gcm();
    case 24: return EVP_aes_192_gcm();
    case 32: return EVP_aes_256_gcm();
    default: return nullptr;
    }
}

} // namespace

namespace ZRAesGcm {

namespace {

// Writes ciphertext and tag (plain.size() + 16 bytes) to `out`.
bool encryptTo(ByteView key, ByteView nonce, ByteView plain, uint8_t *out)
{
    const EVP_CIPHER *cipher = cipherForKey(key.size());
    if (!cipher) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: unsupported key size={}", key.size());
        return false;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: EVP_CIPHER_CTX_new failed");
        return false;
    }
    // The cipher is set alone first: the nonce length can be changed only once the mode is known,
    // and it must be in place before the nonce itself is read.
    if (EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, nullptr, nullptr) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: EncryptInit_ex(cipher) failed");
        return false;
    }
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonce.size()), nullptr) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: SET_IVLEN failed");
        return false;
    }
    if (EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: EncryptInit_ex(key,iv) failed");
        return false;
    }
    int len = 0;
    if (EVP_EncryptUpdate(ctx.get(), out, &len, plain.data(), int(plain.size())) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: EncryptUpdate failed");
        return false;
    }
    // GCM adds no padding, so the update already yields as many bytes as the plaintext and the
    // final call adds none; the tag therefore lands directly after the ciphertext.
    int total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), out + total, &len) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: EncryptFinal_ex failed");
        return false;
    }
    total += len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, int(kTagLen), out + total) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: GET_TAG failed");
        return false;
    }
    return size_t(total) == plain.size();
}


std::optional<ZRSecureBytes> decrypt(ByteView key, ByteView nonce, ByteView cipherAndTag)
{
    if (cipherAndTag.size() < kTagLen) {
        ZRLOG_WARN(BaseBiz, "[crypto] aesGcmDecrypt: input too short, size={}", cipherAndTag.size());
        return std::nullopt;
    }
    const EVP_CIPHER *cipher = cipherForKey(key.size());
    if (!cipher) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmDecrypt: unsupported key size={}", key.size());
        return std::nullopt;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmDecrypt: EVP_CIPHER_CTX_new failed");
        return std::nullopt;
    }
    if (EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, nullptr, nullptr) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmDecrypt: DecryptInit_ex(cipher) failed");
        return std::nullopt;
    }
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonce.size()), nullptr) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmDecrypt: SET_IVLEN failed");
        return std::nullopt;
    }
    if (EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmDecrypt: DecryptInit_ex(key,iv) failed");
        return std::nullopt;
    }
    // Only the bytes before the tag are deciphered: 28 bytes of input give 12 of ciphertext and 16
    // of tag.
    const size_t cipherLen = cipherAndTag.size() - kTagLen;
    // One spare byte keeps data() valid for an empty plaintext.
    ZRSecureBytes out(cipherLen + 1);
    int len = 0;
    if (EVP_DecryptUpdate(ctx.get(), out.data(), &len, cipherAndTag.data(), int(cipherLen)) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmDecrypt: DecryptUpdate failed");
        return std::nullopt;
    }
    int total = len;
    uint8_t tag[kTagLen];
    std::copy(cipherAndTag.end() - kTagLen, cipherAndTag.end(), tag);
    // The expected tag must be set before the final call, which does the comparison. Until that
    // succeeds the bytes in `out` are unauthenticated, so a failure drops them.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, int(kTagLen), tag) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmDecrypt: SET_TAG failed");
        return std::nullopt;
    }
    if (EVP_DecryptFinal_ex(ctx.get(), out.data() + total, &len) != 1) {
        ZRLOG_WARN(BaseBiz, "[crypto] aesGcmDecrypt: tag verification failed");
        return std::nullopt;
    }
    total += len;
    // Cuts the spare byte off, leaving exactly the plaintext; an empty plaintext gives an empty
    // buffer, which differs from no value.
    out.resize(size_t(total));
    return out;
}

} // namespace

std::vector<uint8_t> sealEnvelope(ByteView key, ByteView nonce, ByteView plain)
{
    // Sized once for all three parts, since encryptTo writes through a raw pointer: a 12-byte
    // nonce and 5 bytes of plaintext make 12 + 5 + 16 = 33 bytes.
    std::vector<uint8_t> env(nonce.size() + plain.size() + kTagLen);
    std::copy(nonce.begin(), nonce.end(), env.begin());
    if (!encryptTo(key, nonce, plain, env.data() + nonce.size()))
        return {};
    return env;
}

std::optional<ZRSecureBytes> openEnvelope(ByteView key, ByteView envelope)
{
    if (envelope.size() < kEnvelopeMin)
        return std::nullopt;
    // Splits at the fixed kNonceLen, so an envelope can be opened here only if it was sealed with
    // a 12-byte nonce.
    return decrypt(key, envelope.first(kNonceLen), envelope.subspan(kNonceLen));
}

} // namespace ZRAesGcm
