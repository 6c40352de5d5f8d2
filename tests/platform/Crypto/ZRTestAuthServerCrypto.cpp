/*
 * Plays the server side of two exchanges that share one AES-GCM envelope format. For temporary
 * envelopes, the client's public key and the held private key give a shared secret, HKDF turns it
 * into a 32-byte key, and that key opens or seals the envelope. For login tickets, two PBKDF2
 * rounds rebuild the key from the password, with no private key involved. Failures travel as empty
 * byte arrays or missing optionals, and OpenSSL objects are freed before the result is returned.
 */
#include "platform/Crypto/ZRTestAuthServerCrypto.h"

#include <QFile>
#include <QList>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

namespace {

constexpr int kNonceLen = 12;
constexpr int kTagLen = 16;

// The key length alone selects the cipher. Any other length gives null, which is also how an empty
// key from a failed derivation is turned away by the envelope functions.
const EVP_CIPHER *gcmFor(qsizetype keyLen)
{
    switch (keyLen) {
    case 16: return EVP_aes_128_gcm();
    case 24: return EVP_aes_192_gcm();
    case 32: return EVP_aes_256_gcm();
    default: return nullptr;
    }
}

QByteArray hkdfSha256ZeroSalt(const QByteArray &ikm)
{
    EVP_KDF *kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    EVP_KDF_CTX *ctx = kdf ? EVP_KDF_CTX_new(kdf) : nullptr;
    // The context holds its own reference to the KDF, so this one can go at once; freeing null
    // does nothing.
    EVP_KDF_free(kdf);
    if (!ctx)
        return {};
    unsigned char salt[32] = {};
    // A writable array because the parameter constructor takes a non-const pointer; the length 0
    // passed below makes OpenSSL measure the string itself.
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<char *>(ikm.constData()), size_t(ikm.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, salt, sizeof salt),
        OSSL_PARAM_construct_end(),
    };
    QByteArray out(32, '\0');
    const bool ok = EVP_KDF_derive(ctx, reinterpret_cast<unsigned char *>(out.data()), size_t(out.size()), params) == 1;
    EVP_KDF_CTX_free(ctx);
    return ok ? out : QByteArray();
}

// Characters outside the alphabet make the decoding fail instead of being skipped. The empty
// result means either a failure or empty input, and callers treat both as unusable.
QByteArray strictBase64(const QByteArray &text)
{
    const auto res = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return res ? res.decoded : QByteArray();
}

} // namespace

struct ZRTestAuthServerCrypto::Key
{
    EVP_PKEY *pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

ZRTestAuthServerCrypto::ZRTestAuthServerCrypto(std::unique_ptr<Key> key)
    : m_key(std::move(key))
{
}

// Defined here, where Key is complete, because unique_ptr needs the full type to delete it.
ZRTestAuthServerCrypto::~ZRTestAuthServerCrypto() = default;

std::unique_ptr<ZRTestAuthServerCrypto> ZRTestAuthServerCrypto::fromPemFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray pem = file.readAll();
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    auto key = std::make_unique<Key>();
    // The key is parsed into its own object, so the BIO and the PEM bytes are not needed
    // afterwards.
    key->pkey = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    if (!key->pkey)
        return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<ZRTestAuthServerCrypto>(new ZRTestAuthServerCrypto(std::move(key)));
}

QByteArray ZRTestAuthServerCrypto::publicKeyDer() const
{
    // The first call with a null output only measures the encoding.
    const int len = i2d_PUBKEY(m_key->pkey, nullptr);
    if (len <= 0)
        return {};
    QByteArray out(len, '\0');
    // i2d_PUBKEY advances the pointer it is given past the written bytes, so it gets a copy and
    // out keeps its start.
    auto *p = reinterpret_cast<unsigned char *>(out.data());
    return i2d_PUBKEY(m_key->pkey, &p) == len ? out : QByteArray();
}

QByteArray ZRTestAuthServerCrypto::derivedKeyFor(const QByteArray &clientPublicKeyB64) const
{
    const QByteArray der = strictBase64(clientPublicKeyB64);
    const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
    EVP_PKEY *peer = der.isEmpty() ? nullptr : d2i_PUBKEY(nullptr, &p, long(der.size()));
    if (!peer)
        return {};
    QByteArray secret;
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new(m_key->pkey, nullptr);
    size_t len = 0;
    // Derivation runs twice: once without a buffer to learn the maximum size, then to fill it. For
    // P-384 the secret is 48 bytes. A peer on another curve or of another key type fails at
    // set_peer and leaves the secret empty.
    if (ctx && EVP_PKEY_derive_init(ctx) == 1 && EVP_PKEY_derive_set_peer(ctx, peer) == 1
        && EVP_PKEY_derive(ctx, nullptr, &len) == 1) {
        secret.resize(qsizetype(len));
        if (EVP_PKEY_derive(ctx, reinterpret_cast<unsigned char *>(secret.data()), &len) != 1)
            secret.clear();
        else
            secret.resize(qsizetype(len));
    }
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(peer);
    // The raw secret is not used as a key itself; it is only the input to HKDF.
    return secret.isEmpty() ? QByteArray() : hkdfSha256ZeroSalt(secret);
}

std::optional<QByteArray> ZRTestAuthServerCrypto::openTemporary(const QByteArray &clientPublicKeyB64,
                                                                const QByteArray &cdata) const
{
    const QByteArray key = derivedKeyFor(clientPublicKeyB64);
    if (key.isEmpty())
        return std::nullopt;
    return openEnvelope(key, cdata);
}

QByteArray ZRTestAuthServerCrypto::sealTemporary(const QByteArray &clientPublicKeyB64, const QByteArray &plain) const
{
    const QByteArray key = derivedKeyFor(clientPublicKeyB64);
    return key.isEmpty() ? QByteArray() : sealEnvelope(key, plain);
}

QByteArray ZRTestAuthServerCrypto::pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QByteArray out(32, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), int(out.size()), reinterpret_cast<unsigned char *>(out.data())) != 1)
        return {};
    return out;
}

std::optional<ZRTestAuthServerCrypto::Ticket> ZRTestAuthServerCrypto::openTicket(const QByteArray &ticket,
                                                                                 const QByteArray &uin,
                                                                                 const QByteArray &password,
                                                                                 const QByteArray &salt)
{
    const QByteArray s1 = pbkdf2Sha256(password, salt, 10000);
    // The second round takes the raw bytes of s1 after uin, while the ticket's text carries s1 in
    // base64. Both rounds use the same salt.
    const QByteArray s2 = pbkdf2Sha256(uin + s1, salt, 10000);
    const std::optional<QByteArray> plain = openEnvelope(s2, ticket);
    if (!plain)
        return std::nullopt;
    const QList<QByteArray> parts = plain->split(' ');
    // Opening the envelope already shows that the key matched; these comparisons also tie the
    // content to this uin and password. A space inside a field would give more than four parts and
    // be refused. The last two fields go to the caller as they came.
    if (parts.size() != 4 || parts[0] != uin || parts[1] != s1.toBase64())
        return std::nullopt;
    return Ticket{parts[0], parts[1], parts[2], parts[3]};
}

std::optional<QByteArray> ZRTestAuthServerCrypto::openEnvelope(const QByteArray &key, const QByteArray &envelope)
{
    const EVP_CIPHER *cipher = gcmFor(key.size());
    const QByteArray raw = strictBase64(envelope);
    // The shortest envelope is 28 bytes, a 12-byte nonce and a 16-byte tag around an empty body.
    // With 38 raw bytes, the body is the 10 bytes from offset 12.
    if (!cipher || raw.size() < kNonceLen + kTagLen)
        return std::nullopt;
    const QByteArray nonce = raw.left(kNonceLen);
    const QByteArray body = raw.mid(kNonceLen, raw.size() - kNonceLen - kTagLen);
    QByteArray tag = raw.right(kTagLen);
    // One spare byte keeps the buffer non-empty when the body is empty; the resize at the end
    // removes it.
    QByteArray plain(body.size() + 1, '\0');
    int len = 0;
    int total = 0;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    // The cipher is set first without key or nonce, so that the nonce length is in place before
    // the nonce is loaded.
    bool ok = ctx && EVP_DecryptInit_ex(ctx, cipher, nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1
        && EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(nonce.constData())) == 1
        && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(plain.data()), &len,
                             reinterpret_cast<const unsigned char *>(body.constData()), int(body.size())) == 1;
    total = len;
    // The expected tag has to be set before the final call, since that call compares it. Until it
    // succeeds the decrypted bytes are unauthenticated, so a mismatch returns no value.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagLen, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(plain.data()) + total, &len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    plain.resize(total + len);
    return plain;
}

QByteArray ZRTestAuthServerCrypto::sealEnvelope(const QByteArray &key, const QByteArray &plain)
{
    const EVP_CIPHER *cipher = gcmFor(key.size());
    if (!cipher)
        return {};
    // A fresh random nonce for each envelope: repeating one under the same key would break GCM's
    // secrecy and authentication.
    QByteArray nonce(kNonceLen, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), kNonceLen) != 1)
        return {};
    // Ciphertext is as long as the plaintext in GCM, so the buffer needs room only for the tag
    // beyond it.
    QByteArray out(plain.size() + kTagLen, '\0');
    int len = 0;
    int total = 0;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    bool ok = ctx && EVP_EncryptInit_ex(ctx, cipher, nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1
        && EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(nonce.constData())) == 1
        && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &len,
                             reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + total, &len) == 1;
    total += len;
    // The tag exists only after the final call, and is written directly behind the ciphertext.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagLen, out.data() + total) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return {};
    out.resize(total + kTagLen);
    // A 10-byte plaintext gives 12 + 10 + 16 = 38 bytes, which is 52 base64 characters.
    return QByteArray(nonce + out).toBase64();
}
