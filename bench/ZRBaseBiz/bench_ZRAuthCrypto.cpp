// Login and session cryptography against OpenSSL called directly for the same
// work: the ticket against its two bare PBKDF2 derivations, the session
// envelope against a bare AES-GCM seal/open of the same body and key with the
// same Base64 text around it.
#include "ZRBaseBiz/Auth/ZRAuthCrypto.h"
#include "ZRBenchPair.h"

#include <QByteArray>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times ZRAuthCrypto calls in pairs with the same work written straight on OpenSSL. bareSeal puts
// nonce, cipher text and tag into one buffer and bareOpen cuts the text apart at the same offsets,
// so the two must change together. Every benchmark hands PairedRun the ZRAuthCrypto call first and
// the bare one second. Keys and bodies are made before the loop, which keeps their cost out of the
// figures.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

// Lets unique_ptr release the context on every return path, bareOpen's failed tag check included.
struct CipherCtxFree
{
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// Expects a key of 16, 24 or 32 bytes: whatever is neither 16 nor 24 gets AES-256, which reads 32
// bytes from the key pointer.
const EVP_CIPHER *gcmFor(size_t keyBytes)
{
    return keyBytes == 16 ? EVP_aes_128_gcm() : keyBytes == 24 ? EVP_aes_192_gcm() : EVP_aes_256_gcm();
}

const unsigned char *bytes(const std::string &s)
{
    return reinterpret_cast<const unsigned char *>(s.data());
}

// Base64 of nonce | cipher text | tag.
std::string bareSeal(const std::string &body, const std::string &key)
{
    // GCM adds no padding, so a 1024-byte body needs 12 + 1024 + 16 = 1052 bytes, 1404 characters
    // as Base64. The buffer can start uninitialized because nonce, cipher text and tag together
    // cover it.
    QByteArray out(kNonceBytes + qsizetype(body.size()) + kTagBytes, Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    RAND_bytes(nonce, kNonceBytes);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // No nonce length is set because 12 bytes is OpenSSL's default for GCM.
    EVP_EncryptInit_ex(ctx.get(), gcmFor(key.size()), nullptr, bytes(key), nonce);
    EVP_EncryptUpdate(ctx.get(), nonce + kNonceBytes, &len, bytes(body), int(body.size()));
    // Final writes no bytes for GCM but resets len to 0, so the tag's place below is worked out
    // from the body's size. The tag can be read only after this call.
    EVP_EncryptFinal_ex(ctx.get(), nonce + kNonceBytes + len, &len);
    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, nonce + kNonceBytes + body.size());
    return out.toBase64().toStdString();
}

// Returns the body, or an empty string when the envelope is shorter than 28 bytes or its tag does
// not match. An empty body gives the same result as a failure.
std::string bareOpen(const std::string &text, const std::string &key)
{
    const QByteArray env = QByteArray::fromBase64(QByteArray::fromStdString(text));
    if (env.size() < kNonceBytes + kTagBytes)
        return {};
    const auto *nonce = reinterpret_cast<const unsigned char *>(env.constData());
    const int cipherBytes = int(env.size()) - kNonceBytes - kTagBytes;
    std::string plain(size_t(cipherBytes), '\0');
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    EVP_DecryptInit_ex(ctx.get(), gcmFor(key.size()), nullptr, bytes(key), nonce);
    EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()), &len, nonce + kNonceBytes,
                      cipherBytes);
    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes,
                        const_cast<unsigned char *>(nonce + kNonceBytes + cipherBytes));
    // Update has already written the plain text, but it is unverified until Final has compared the
    // tag set above; hence it is returned only after a 1.
    if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()) + len, &len) != 1)
        return {};
    return plain;
}

// Two PBKDF2 of 10 000 rounds: runs on the main thread at every login.
void BM_GenerateTicket(benchmark::State &state)
{
    const std::string uin = "1234567890";
    const std::string password = "correct horse battery";
    const std::string salt = "c2FsdHlzYWx0";
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        pair.run(
            [&] {
                auto ticket = ZRAuthCrypto::generateTicket(uin, password, salt, "1718000000000");
                benchmark::DoNotOptimize(ticket);
            },
            [&] {
                unsigned char s1[32];
                unsigned char s2[32];
                PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), bytes(salt), int(salt.size()), 10000,
                                  EVP_sha256(), sizeof s1, s1);
                // The second derivation takes the first one's raw 32 bytes behind the account
                // number, 10 + 32 = 42 bytes here, so the two cannot run side by side. The
                // explicit length keeps zero bytes inside the hash.
                const std::string second = uin + std::string(reinterpret_cast<const char *>(s1), sizeof s1);
                PKCS5_PBKDF2_HMAC(second.data(), int(second.size()), bytes(salt), int(salt.size()), 10000,
                                  EVP_sha256(), sizeof s2, s2);
                benchmark::DoNotOptimize(s2);
            });
    }
}
BENCHMARK(BM_GenerateTicket)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SessionEncrypt(benchmark::State &state)
{
    const std::string key = ZRAuthCrypto::randomRndKey(16);
    const std::string body(size_t(state.range(0)), 'x');
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        pair.run(
            [&] {
                auto env = ZRAuthCrypto::sessionEncrypt(body, key);
                benchmark::DoNotOptimize(env);
            },
            [&] {
                auto env = bareSeal(body, key);
                benchmark::DoNotOptimize(env);
            });
    }
    // Counts body bytes only, without nonce, tag or Base64 growth, so the rate reads as payload a
    // second.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SessionEncrypt)->Arg(1024)->Arg(64 * 1024)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SessionDecrypt(benchmark::State &state)
{
    const std::string key = ZRAuthCrypto::randomRndKey(16);
    const std::string body(size_t(state.range(0)), 'x');
    const std::string env = ZRAuthCrypto::sessionEncrypt(body, key);
    const std::string bareEnv = bareSeal(body, key);
    // A failed open returns early and would look fast, so both envelopes are opened once before
    // timing. After SkipWithError the loop below runs no iteration.
    if (ZRAuthCrypto::sessionDecrypt(env, key) != body || bareOpen(bareEnv, key) != body)
        state.SkipWithError("an envelope does not open");
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        pair.run(
            [&] {
                auto plain = ZRAuthCrypto::sessionDecrypt(env, key);
                benchmark::DoNotOptimize(plain);
            },
            [&] {
                auto plain = bareOpen(bareEnv, key);
                benchmark::DoNotOptimize(plain);
            });
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SessionDecrypt)->Arg(1024)->Arg(64 * 1024)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
