#include "ZRBaseBiz/Auth/ZRAesGcm.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr int kTagLen = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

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

std::vector<uint8_t> encrypt(const std::vector<uint8_t> &key, const std::vector<uint8_t> &nonce,
                             const std::vector<uint8_t> &plain)
{
    const EVP_CIPHER *cipher = cipherForKey(key.size());
    if (!cipher) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: unsupported key size={}", key.size());
        return {};
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: EVP_CIPHER_CTX_new failed");
        return {};
    }
    if (EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, nullptr, nullptr) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: EncryptInit_ex(cipher) failed");
        return {};
    }
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonce.size()), nullptr) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: SET_IVLEN failed");
        return {};
    }
    if (EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: EncryptInit_ex(key,iv) failed");
        return {};
    }
    std::vector<uint8_t> out(plain.size() + kTagLen);
    int len = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &len, plain.data(), int(plain.size())) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: EncryptUpdate failed");
        return {};
    }
    int total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + total, &len) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: EncryptFinal_ex failed");
        return {};
    }
    total += len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, out.data() + total) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmEncrypt: GET_TAG failed");
        return {};
    }
    out.resize(size_t(total) + kTagLen);
    return out;
}

std::optional<std::vector<uint8_t>> decrypt(const std::vector<uint8_t> &key, const std::vector<uint8_t> &nonce,
                             const std::vector<uint8_t> &cipherAndTag)
{
    if (cipherAndTag.size() < size_t(kTagLen)) {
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
    const size_t cipherLen = cipherAndTag.size() - kTagLen;
    // One spare byte keeps data() valid for an empty plaintext.
    std::vector<uint8_t> out(cipherLen + 1);
    int len = 0;
    if (EVP_DecryptUpdate(ctx.get(), out.data(), &len, cipherAndTag.data(), int(cipherLen)) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmDecrypt: DecryptUpdate failed");
        return std::nullopt;
    }
    int total = len;
    std::vector<uint8_t> tag(cipherAndTag.end() - kTagLen, cipherAndTag.end());
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen, tag.data()) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] aesGcmDecrypt: SET_TAG failed");
        return std::nullopt;
    }
    if (EVP_DecryptFinal_ex(ctx.get(), out.data() + total, &len) != 1) {
        ZRLOG_WARN(BaseBiz, "[crypto] aesGcmDecrypt: tag verification failed");
        return std::nullopt;
    }
    total += len;
    out.resize(size_t(total));
    return out;
}

std::vector<uint8_t> sealEnvelope(const std::vector<uint8_t> &key, const std::vector<uint8_t> &nonce,
                                  const std::vector<uint8_t> &plain)
{
    const std::vector<uint8_t> sealed = encrypt(key, nonce, plain);
    if (sealed.empty())
        return {};
    std::vector<uint8_t> env(nonce);
    env.insert(env.end(), sealed.begin(), sealed.end());
    return env;
}

std::optional<std::vector<uint8_t>> openEnvelope(const std::vector<uint8_t> &key, const std::vector<uint8_t> &envelope)
{
    if (envelope.size() < kEnvelopeMin)
        return std::nullopt;
    const std::vector<uint8_t> nonce(envelope.begin(), envelope.begin() + kNonceLen);
    const std::vector<uint8_t> rest(envelope.begin() + kNonceLen, envelope.end());
    return decrypt(key, nonce, rest);
}

} // namespace ZRAesGcm
