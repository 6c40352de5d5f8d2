/*
 * Runs one pass of set-up work on a thread started by the constructor and joined by the
 * destructor. No result is kept or reported: a step that fails is skipped, and later callers
 * simply do their own first use.
 */
#include "Keystone/ZRCryptoWarmUp.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <array>

namespace {

// A P-384 key written to DER and read back, then agreed with itself: the
// key, encoder, decoder and derivation methods are fetched and cached.
void useEcKey()
{
    EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-384");
    if (!key)
        return;
    unsigned char *der = nullptr;
    const int length = i2d_PUBKEY(key, &der);
    if (length > 0) {
        // d2i_PUBKEY moves the pointer it is given past the bytes read, so it gets a copy; der
        // must keep the start of the buffer for OPENSSL_free.
        const unsigned char *read = der;
        EVP_PKEY *peer = d2i_PUBKEY(nullptr, &read, length);
        EVP_PKEY_CTX *ctx = peer ? EVP_PKEY_CTX_new(key, nullptr) : nullptr;
        size_t secretLength = 0;
        // With a null buffer the derivation only reports the secret's length.
        if (ctx && EVP_PKEY_derive_init(ctx) == 1 && EVP_PKEY_derive_set_peer(ctx, peer) == 1)
            EVP_PKEY_derive(ctx, nullptr, &secretLength);
        EVP_PKEY_CTX_free(ctx);
        EVP_PKEY_free(peer);
    }
    OPENSSL_free(der);
    EVP_PKEY_free(key);
}

void fetchMethods()
{
    EVP_KEYMGMT_free(EVP_KEYMGMT_fetch(nullptr, "RSA", nullptr));
    EVP_ASYM_CIPHER_free(EVP_ASYM_CIPHER_fetch(nullptr, "RSA", nullptr));
    EVP_CIPHER_free(EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr));
    EVP_KDF_free(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
}

} // namespace

ZRCryptoWarmUp::ZRCryptoWarmUp()
    : m_thread([] {
        // Comes first, as the configuration can decide which providers the later fetches use.
        OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
        std::array<unsigned char, 16> seed{};
        RAND_bytes(seed.data(), int(seed.size()));
        fetchMethods();
        useEcKey();
    })
{
}

ZRCryptoWarmUp::~ZRCryptoWarmUp()
{
    m_thread.join();
}
