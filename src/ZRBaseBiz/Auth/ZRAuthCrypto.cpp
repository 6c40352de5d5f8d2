/*
 * Builds the cryptographic parts of login and session traffic: random keys, HMAC signatures, login
 * tickets and encrypted bodies. Session calls encrypt with a key the caller already holds, while
 * the temporary calls first agree on one by ECDH and run it through HKDF. Both paths end in the
 * same base64 envelope of nonce, ciphertext and tag. Failures come back as empty values or a
 * partly filled result, so callers must check what they receive. Intermediate secrets mostly live
 * in ZRSecureBytes, and OpenSSL objects are held by owning pointers that release them on early
 * returns.
 */
#include "ZRBaseBiz/Auth/ZRAuthCrypto.h"

#include "ZRBaseBiz/Auth/ZRAesGcm.h"
#include "ZRBaseBiz/Auth/ZRSecureBytes.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"

#include <QByteArray>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;
// Keys, shared secrets and plaintexts.
using Secret = ZRSecureBytes;

// Changes the ticket's derived keys, so it must match what the receiving side uses.
constexpr int kPbkdf2Iterations = 10000;
// 32 bytes makes the derived keys select AES-256 in ZRAesGcm.
constexpr size_t kDerivedKeyLen = 32;
using ZRAesGcm::kEnvelopeMin;
using ZRAesGcm::kNonceLen;
// 384 bits / 8 = 48 bytes, the fixed width of a raw private scalar.
constexpr size_t kP384ScalarLen = 48;

struct PkeyFree { void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); } };
struct PkeyCtxFree { void operator()(EVP_PKEY_CTX *p) const { EVP_PKEY_CTX_free(p); } };
struct KdfFree { void operator()(EVP_KDF *p) const { EVP_KDF_free(p); } };
struct KdfCtxFree { void operator()(EVP_KDF_CTX *p) const { EVP_KDF_CTX_free(p); } };
// Uses the clearing variant because the numbers held here are private scalars.
struct BnFree { void operator()(BIGNUM *p) const { BN_clear_free(p); } };
struct ParamBldFree { void operator()(OSSL_PARAM_BLD *p) const { OSSL_PARAM_BLD_free(p); } };
struct ParamFree { void operator()(OSSL_PARAM *p) const { OSSL_PARAM_free(p); } };
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;

// Borrows the characters without copying, so the string must outlive the view.
ZRAesGcm::ByteView viewOf(std::string_view s) { return {reinterpret_cast<const uint8_t *>(s.data()), s.size()}; }
std::string textOf(const Secret &b) { return std::string(b.begin(), b.end()); }

std::string toBase64(ZRAesGcm::ByteView in)
{
    if (in.empty())
        return {};
    // fromRawData wraps the bytes without copying them; that holds because the encoding finishes
    // within this expression, while `in` is still alive.
    return QByteArray::fromRawData(reinterpret_cast<const char *>(in.data()), qsizetype(in.size())).toBase64().toStdString();
}

// Strict decoding: an illegal character fails the whole input instead of being skipped. Failure
// and empty input both give an empty result, which the decrypting callers then reject as shorter
// than kEnvelopeMin.
Bytes fromBase64(const std::string &in)
{
    if (in.empty())
        return {};
    const auto res = QByteArray::fromBase64Encoding(QByteArray::fromStdString(in),
                                                    QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!res || res.decoded.isEmpty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] fromBase64: decode failed, input_len={}", in.size());
        return {};
    }
    return Bytes(res.decoded.begin(), res.decoded.end());
}

std::string toHex(ZRAesGcm::ByteView in)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(in.size() * 2);
    for (uint8_t b : in) {
        // High half first, so the byte 0xAF becomes "af" and leading zeros are kept: 0x05 becomes
        // "05".
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0xF]);
    }
    return out;
}

// Takes the password as raw bytes, because the second ticket derivation feeds it binary data that
// may contain zeros. The length is passed explicitly, so a zero does not end the input.
Secret pbkdf2Sha256Raw(const uint8_t *pass, size_t passLen, const std::string &salt, int iterations, size_t keyLen)
{
    Secret out(keyLen);
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char *>(pass), int(passLen),
                          reinterpret_cast<const unsigned char *>(salt.data()), int(salt.size()), iterations,
                          EVP_sha256(), int(keyLen), out.data()) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] pbkdf2Sha256Raw: PKCS5_PBKDF2_HMAC failed, pass_len={}, salt_len={}, iters={}, key_len={}",
                    passLen, salt.size(), iterations, keyLen);
        return {};
    }
    return out;
}

// The form for a textual password. The view needs no terminator, since its length goes with it,
// and an empty result means the derivation failed.
Secret pbkdf2Sha256(std::string_view password, const std::string &salt, int iterations, size_t keyLen)
{
    Secret out(keyLen);
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.data()), int(salt.size()), iterations,
                          EVP_sha256(), int(keyLen), out.data()) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] pbkdf2Sha256: PKCS5_PBKDF2_HMAC failed, pass_len={}, salt_len={}, iters={}, key_len={}",
                    password.size(), salt.size(), iterations, keyLen);
        return {};
    }
    return out;
}

// Turns an ECDH secret into a uniform AES key. Both sides must use the same digest, salt and
// output length or their keys differ; no info parameter is set.
Secret hkdfDeriveAesKey(const Secret &ikm)
{
    std::unique_ptr<EVP_KDF, KdfFree> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
    if (!kdf) {
        ZRLOG_ERROR(BaseBiz, "[crypto] hkdf: EVP_KDF_fetch failed");
        return {};
    }
    std::unique_ptr<EVP_KDF_CTX, KdfCtxFree> ctx(EVP_KDF_CTX_new(kdf.get()));
    if (!ctx)
        return {};
    // An absent salt is hash-length zeros (RFC 5869); the peer does the same.
    uint8_t salt[32] = {};
    // A writable array because OpenSSL's parameter constructor takes a non-const pointer. The
    // parameters only point at `digest`, `salt` and `ikm`, so all three must live until the derive
    // call returns.
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<uint8_t *>(ikm.data()), ikm.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, salt, sizeof salt),
        OSSL_PARAM_construct_end(),
    };
    Secret out(kDerivedKeyLen);
    if (EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] hkdf: derive failed");
        return {};
    }
    return out;
}

Pkey parsePublicKey(const Bytes &der)
{
    // d2i_PUBKEY advances the pointer it is given, so it gets a copy. Empty or malformed DER gives
    // a null key, which callers test.
    const unsigned char *p = der.data();
    return Pkey(der.empty() ? nullptr : d2i_PUBKEY(nullptr, &p, long(der.size())));
}

Bytes publicKeyDer(EVP_PKEY *key)
{
    // The first call only measures; the second writes and moves `p` past the end, which is why
    // `out` is returned and not `p`.
    const int len = i2d_PUBKEY(key, nullptr);
    if (len <= 0)
        return {};
    Bytes out(static_cast<size_t>(len));
    unsigned char *p = out.data();
    if (i2d_PUBKEY(key, &p) != len)
        return {};
    return out;
}

// ECDH shared secret (the x-coordinate) between our private key and the peer's public key.
Secret deriveShared(EVP_PKEY *priv, EVP_PKEY *peer)
{
    PkeyCtx ctx(EVP_PKEY_CTX_new(priv, nullptr));
    if (!ctx) {
        ZRLOG_ERROR(BaseBiz, "[crypto] ecdh: EVP_PKEY_CTX_new failed");
        return {};
    }
    if (EVP_PKEY_derive_init(ctx.get()) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] ecdh: derive_init failed");
        return {};
    }
    // Fails when the two keys are on different curves, so this is where a server key that does not
    // match ours is turned away.
    if (EVP_PKEY_derive_set_peer(ctx.get(), peer) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] ecdh: derive_set_peer failed");
        return {};
    }
    size_t len = 0;
    // With a null buffer the call reports the largest size needed. The second call sets the size
    // actually written, hence the resize afterwards; on P-384 the secret is 48 bytes.
    if (EVP_PKEY_derive(ctx.get(), nullptr, &len) != 1 || len == 0) {
        ZRLOG_ERROR(BaseBiz, "[crypto] ecdh: derive get len failed");
        return {};
    }
    Secret secret(len);
    if (EVP_PKEY_derive(ctx.get(), secret.data(), &len) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] ecdh: derive failed");
        return {};
    }
    secret.resize(len);
    return secret;
}

// A private key on the peer key's curve from a raw big-endian scalar.
Pkey privateKeyFromScalar(const Bytes &scalar, EVP_PKEY *curveOf)
{
    char group[64] = {};
    size_t groupLen = 0;
    // The curve name comes from the peer's key because a bare scalar does not say which curve it
    // belongs to, and ECDH needs both keys on the same one.
    if (EVP_PKEY_get_utf8_string_param(curveOf, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group, &groupLen) != 1)
        return nullptr;
    std::unique_ptr<BIGNUM, BnFree> bn(BN_bin2bn(scalar.data(), int(scalar.size()), nullptr));
    std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree> bld(OSSL_PARAM_BLD_new());
    // The builder keeps a reference to the number until it is converted, so `bn` must stay alive
    // past OSSL_PARAM_BLD_to_param. The length 0 tells OpenSSL to measure the group name itself.
    if (!bn || !bld || OSSL_PARAM_BLD_push_utf8_string(bld.get(), OSSL_PKEY_PARAM_GROUP_NAME, group, 0) != 1
        || OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_PRIV_KEY, bn.get()) != 1)
        return nullptr;
    std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(bld.get()));
    PkeyCtx ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY *key = nullptr;
    // Only the group and the private scalar are supplied; deriving a secret needs our scalar and
    // the peer's point, not our own public point.
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1
        || EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_KEYPAIR, params.get()) != 1)
        return nullptr;
    return Pkey(key);
}

Secret ecdhDerive(const Bytes &clientPrivScalar, const Bytes &serverPubDer)
{
    // The server key must be parsed first, since the private key is rebuilt on its curve.
    Pkey server = parsePublicKey(serverPubDer);
    if (!server) {
        ZRLOG_ERROR(BaseBiz, "[crypto] ecdh: d2i_PUBKEY server key failed");
        return {};
    }
    Pkey priv = privateKeyFromScalar(clientPrivScalar, server.get());
    if (!priv) {
        ZRLOG_ERROR(BaseBiz, "[crypto] ecdh: cannot build private key from scalar, priv_len={}", clientPrivScalar.size());
        return {};
    }
    return deriveShared(priv.get(), server.get());
}

// Makes a new key pair on secp384r1, or null after logging the step that failed. The caller owns
// the key.
Pkey generateP384()
{
    PkeyCtx ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_EC, nullptr));
    if (!ctx) {
        ZRLOG_ERROR(BaseBiz, "[crypto] generateECKeyPair: EVP_PKEY_CTX_new_id failed");
        return nullptr;
    }
    if (EVP_PKEY_keygen_init(ctx.get()) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] generateECKeyPair: keygen_init failed");
        return nullptr;
    }
    if (EVP_PKEY_CTX_set_ec_paramgen_curve_nid(ctx.get(), NID_secp384r1) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] generateECKeyPair: set secp384r1 curve failed");
        return nullptr;
    }
    EVP_PKEY *key = nullptr;
    if (EVP_PKEY_keygen(ctx.get(), &key) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] generateECKeyPair: keygen failed");
        return nullptr;
    }
    return Pkey(key);
}

// nonce | AES-GCM(key, nonce, plain) | tag, in base64.
std::string sealEnvelope(ZRAesGcm::ByteView key, ZRAesGcm::ByteView plain, const Bytes &nonce)
{
    // A failed seal is an empty vector, which toBase64 passes on as an empty string. Success
    // cannot look like that: even an empty plaintext gives 12 + 16 = 28 bytes, or 40 characters.
    return toBase64(ZRAesGcm::sealEnvelope(key, nonce, plain));
}

// Steps shared by both temporaryEncrypt forms once the shared secret is known.
bool fillTemporaryEnvelope(ZRTempEncryptResult &result, const std::string &body, const Secret &secret,
                           const Bytes &clientPubDer, bool logFailures)
{
    const Secret aesKey = hkdfDeriveAesKey(secret);
    if (aesKey.empty()) {
        if (logFailures)
            ZRLOG_ERROR(BaseBiz, "[crypto] temporaryEncrypt(overload): HKDF failed");
        return false;
    }
    // This nonce belongs to AES-GCM and travels at the front of cdata; the clientNonce made
    // further down is a separate 16-byte random value sent as its own field.
    const Bytes nonce = ZRAuthCrypto::randomNonce(kNonceLen);
    if (nonce.empty()) {
        if (logFailures)
            ZRLOG_ERROR(BaseBiz, "[crypto] temporaryEncrypt(overload): randomNonce failed");
        return false;
    }
    const std::string cdata = sealEnvelope(aesKey, viewOf(body), nonce);
    if (cdata.empty()) {
        if (logFailures)
            ZRLOG_ERROR(BaseBiz, "[crypto] temporaryEncrypt(overload): AES-GCM encrypt failed");
        return false;
    }
    result.cdata = cdata;
    result.clientPublicKey = toBase64(clientPubDer);
    const Bytes clientNonce = ZRAuthCrypto::randomNonce(16);
    if (clientNonce.empty()) {
        if (logFailures)
            ZRLOG_ERROR(BaseBiz, "[crypto] temporaryEncrypt(overload): clientNonce random failed");
        return false;
    }
    result.clientNonce = toBase64(clientNonce);
    return true;
}

} // namespace

std::vector<uint8_t> ZRAuthCrypto::randomNonce(uint64_t len)
{
    // Length 0 returns empty without drawing random bytes. Callers here ask for 12 or 16 bytes, so
    // for them an empty result can only mean failure.
    Bytes out(len);
    if (len > 0 && RAND_bytes(out.data(), int(len)) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] randomNonce: RAND_bytes failed, len={}", len);
        return {};
    }
    return out;
}

std::string ZRAuthCrypto::randomRndKey(uint64_t byteLen)
{
    if (byteLen == 0)
        return {};
    // The raw bytes sit in a cleansing buffer, and only their hex form leaves: 16 bytes become 32
    // characters.
    Secret raw(byteLen);
    if (RAND_bytes(raw.data(), int(byteLen)) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] randomRndKey: RAND_bytes failed, byteLen={}", byteLen);
        return {};
    }
    return toHex(raw);
}

// Returns HMAC-SHA256 of `input` as 64 lowercase hex digits, or an empty string on failure. The
// key is the characters of `rndkey` as they stand, not decoded from hex, so the verifying side
// must key its HMAC with the same text.
std::string ZRAuthCrypto::computeSign(const std::string &input, const std::string &rndkey)
{
    ZRLOG_DEBUG(BaseBiz, "[crypto] computeSign: sign_len={}, rndkey={}", input.size(), zr::maskSecret(rndkey));
    if (rndkey.empty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] computeSign: invalid rndkey hex");
        return {};
    }
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLen = 0;
    if (!HMAC(EVP_sha256(), rndkey.data(), int(rndkey.size()), reinterpret_cast<const unsigned char *>(input.data()),
              input.size(), mac, &macLen)) {
        ZRLOG_ERROR(BaseBiz, "[crypto] computeSign: HMAC failed");
        return {};
    }
    std::string hex = toHex(Bytes(mac, mac + macLen));
    ZRLOG_DEBUG(BaseBiz, "[crypto] computeSign: done, sign_len={}", hex.size());
    return hex;
}

// Derives s1 from the password and s2 from uin plus s1, then seals "uin base64(s1) ts key" under
// s2. Returns the ticket with the new key, which the caller needs for the session calls; on
// failure both strings are empty.
std::pair<std::string, std::string> ZRAuthCrypto::generateTicket(const std::string &uin, std::string_view password,
                                                                 const std::string &salt, const std::string &ts)
{
    ZRLOG_DEBUG(BaseBiz, "[crypto] generateTicket: uin={}, salt_len={}, ts_len={}", zr::maskSecret(uin), salt.size(),
                ts.size());
    std::string hexKey = randomRndKey(16);
    if (hexKey.empty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] generateTicket: randomRndKey failed");
        return {};
    }
    // The caller's copy of the key is the only one left behind.
    const Secret key = zrSecureBytes(hexKey);
    zrCleanse(hexKey);
    const Secret s1 = pbkdf2Sha256(password, salt, kPbkdf2Iterations, kDerivedKeyLen);
    if (s1.empty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] generateTicket: s1 derivation failed");
        return {};
    }
    // The uin's text is followed directly by the raw s1 bytes, with no separator: uin "42" gives 2
    // + 32 = 34 bytes. Order matters, since the receiver must rebuild the same input to reach s2.
    Secret s2Input(uin.begin(), uin.end());
    s2Input.insert(s2Input.end(), s1.begin(), s1.end());
    const Secret s2 = pbkdf2Sha256Raw(s2Input.data(), s2Input.size(), salt, kPbkdf2Iterations, kDerivedKeyLen);
    if (s2.empty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] generateTicket: s2 derivation failed");
        return {};
    }
    std::string s1Text = toBase64(s1);
    Secret plain;
    // Joins the four parts with single spaces. With uin "42" and ts "1700" the text is 2 + 1 + 44
    // + 1 + 4 + 1 + 32 = 85 bytes; sealing makes it 113 bytes, or 152 base64 characters. The views
    // point into `uin`, `s1Text`, `ts` and `key`, so `s1Text` may be wiped only after the loop.
    for (std::string_view part : {std::string_view(uin), std::string_view(s1Text), std::string_view(ts),
                                  zrSecureText(key)}) {
        if (!plain.empty())
            plain.push_back(' ');
        plain.insert(plain.end(), part.begin(), part.end());
    }
    // A plain string is not cleansed on release, so this copy of s1 is wiped by hand.
    zrCleanse(s1Text);
    const Bytes nonce = randomNonce(kNonceLen);
    if (nonce.empty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] generateTicket: randomNonce failed");
        return {};
    }
    std::string ticket = sealEnvelope(s2, plain, nonce);
    if (ticket.empty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] generateTicket: AES-GCM encrypt failed");
        return {};
    }
    ZRLOG_DEBUG(BaseBiz, "[crypto] generateTicket: done, ticket_len={}, rndkey={}", ticket.size(),
                zr::maskSecret(zrSecureText(key)));
    return {std::move(ticket), std::string(zrSecureText(key))};
}

// Encrypts `body` under the characters of `key`, so its text length must be 16, 24 or 32; the
// 32-character key from generateTicket selects AES-256. Returns base64, or an empty string on
// failure.
std::string ZRAuthCrypto::sessionEncrypt(const std::string &body, std::string_view key)
{
    ZRLOG_DEBUG(BaseBiz, "[crypto] sessionEncrypt: body_len={}, rndkey={}", body.size(), zr::maskSecret(key));
    if (key.empty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] sessionEncrypt: invalid rndkey hex");
        return {};
    }
    // Drawn afresh for each call, because repeating a nonce under the same key breaks GCM's
    // secrecy and its tag.
    const Bytes nonce = randomNonce(kNonceLen);
    if (nonce.empty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] sessionEncrypt: randomNonce failed");
        return {};
    }
    std::string out = sealEnvelope(viewOf(key), viewOf(body), nonce);
    if (out.empty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] sessionEncrypt: AES-GCM encrypt failed");
        return {};
    }
    ZRLOG_DEBUG(BaseBiz, "[crypto] sessionEncrypt: done, result_len={}", out.size());
    return out;
}

// Reverses sessionEncrypt with the same key text. An empty string means failure, but it is also
// what an encrypted empty body decrypts to.
std::string ZRAuthCrypto::sessionDecrypt(const std::string &enc, std::string_view key)
{
    ZRLOG_DEBUG(BaseBiz, "[crypto] sessionDecrypt: enc_len={}, rndkey={}", enc.size(), zr::maskSecret(key));
    if (key.empty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] sessionDecrypt: invalid rndkey hex");
        return {};
    }
    const Bytes env = fromBase64(enc);
    // Also catches a failed base64 decode, which arrives here as size 0. 28 bytes is the least
    // that can hold a nonce and a tag.
    if (env.size() < kEnvelopeMin) {
        ZRLOG_WARN(BaseBiz, "[crypto] sessionDecrypt: payload too short, size={}", env.size());
        return {};
    }
    const std::optional<Secret> plain = ZRAesGcm::openEnvelope(viewOf(key), env);
    if (!plain) {
        ZRLOG_ERROR(BaseBiz, "[crypto] sessionDecrypt: AES-GCM decrypt/tag verify failed");
        return {};
    }
    ZRLOG_DEBUG(BaseBiz, "[crypto] sessionDecrypt: done, plain_len={}", plain->size());
    return textOf(*plain);
}

// Encrypts `body` for the holder of the server key with a key pair made for this call. The result
// also carries the private key as DER, which temporaryDecrypt needs to open the reply. The server
// key must be on P-384 too, or the key agreement fails.
ZRTempEncryptResult ZRAuthCrypto::temporaryEncrypt(const std::string &body, const std::vector<uint8_t> &serverPubDer)
{
    ZRLOG_DEBUG(BaseBiz, "[crypto] temporaryEncrypt: body_len={}, server_pub_der_len={}", body.size(),
                serverPubDer.size());
    ZRTempEncryptResult result;
    Pkey server = parsePublicKey(serverPubDer);
    if (!server) {
        ZRLOG_ERROR(BaseBiz, "[crypto] ecdh: d2i_PUBKEY server key failed");
        return result;
    }
    Pkey ephemeral = generateP384();
    if (!ephemeral)
        return result;
    const int privLen = i2d_PrivateKey(ephemeral.get(), nullptr);
    const Bytes pubDer = publicKeyDer(ephemeral.get());
    if (privLen <= 0 || pubDer.empty())
        return result;
    // Serialised in the usual two passes, measure then write; temporaryDecrypt reads this DER
    // form, not a raw scalar.
    Bytes privDer(static_cast<size_t>(privLen));
    unsigned char *p = privDer.data();
    if (i2d_PrivateKey(ephemeral.get(), &p) != privLen)
        return result;
    const Secret secret = deriveShared(ephemeral.get(), server.get());
    if (secret.empty())
        return result;
    // Stored only once the shared secret exists, so earlier failures return a result without a
    // private key. It is not a sign of success: the envelope can still fail after this.
    result.clientPrivateKey = std::move(privDer);
    if (!fillTemporaryEnvelope(result, body, secret, pubDer, false))
        return result;
    ZRLOG_DEBUG(BaseBiz, "[crypto] temporaryEncrypt: done, cdata_len={}, pubkey_len={}", result.cdata.size(),
                result.clientPublicKey.size());
    return result;
}

// The form for a key pair the caller already has, as generateECKeyPair returns it: raw scalar and
// public key DER. The public key is only encoded into the result, not compared with the scalar, so
// the caller must pass a matching pair. clientPrivateKey is left unset.
ZRTempEncryptResult ZRAuthCrypto::temporaryEncrypt(const std::string &body, const std::vector<uint8_t> &serverPubDer,
                                                   const std::vector<uint8_t> &clientPrivScalar,
                                                   const std::vector<uint8_t> &clientPubDer)
{
    ZRLOG_DEBUG(BaseBiz, "[crypto] temporaryEncrypt(overload): body_len={}, server_pub_der_len={}", body.size(),
                serverPubDer.size());
    ZRTempEncryptResult result;
    if (clientPrivScalar.empty() || clientPubDer.empty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] temporaryEncrypt(overload): invalid keypair");
        return result;
    }
    const Secret secret = ecdhDerive(clientPrivScalar, serverPubDer);
    if (secret.empty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] temporaryEncrypt(overload): ECDH failed");
        return result;
    }
    if (!fillTemporaryEnvelope(result, body, secret, clientPubDer, true))
        return result;
    ZRLOG_DEBUG(BaseBiz, "[crypto] temporaryEncrypt(overload): done, cdata_len={}, pubkey_len={}", result.cdata.size(),
                result.clientPublicKey.size());
    return result;
}

// Opens a reply sealed for a client key. ECDH gives both ends the same secret from their own
// private key and the other's public key, so the key that sealed the request is derived again
// here. Returns an empty string on failure.
std::string ZRAuthCrypto::temporaryDecrypt(const std::string &cdata, const std::vector<uint8_t> &serverPubDer,
                                           const std::vector<uint8_t> &clientPrivDer)
{
    ZRLOG_DEBUG(BaseBiz, "[crypto] temporaryDecrypt: cdata_len={}, server_pub_len={}, client_priv_len={}", cdata.size(),
                serverPubDer.size(), clientPrivDer.size());
    Pkey server = parsePublicKey(serverPubDer);
    if (!server) {
        ZRLOG_ERROR(BaseBiz, "[crypto] temporaryDecrypt: d2i_PUBKEY failed");
        return {};
    }
    const unsigned char *p = clientPrivDer.data();
    // d2i_AutoPrivateKey detects the key type from the DER itself and moves `p`, so
    // `clientPrivDer` is reached through a copy of its pointer.
    Pkey priv(clientPrivDer.empty() ? nullptr : d2i_AutoPrivateKey(nullptr, &p, long(clientPrivDer.size())));
    if (!priv) {
        ZRLOG_ERROR(BaseBiz, "[crypto] temporaryDecrypt: d2i_AutoPrivateKey failed, der_len={}", clientPrivDer.size());
        return {};
    }
    ZRLOG_INFO(BaseBiz, "[crypto] temporaryDecrypt: priv_key loaded, der_len={}", clientPrivDer.size());
    const Secret secret = deriveShared(priv.get(), server.get());
    // A failed ECDH does not return here: it leaves aesKey empty, and the call ends at the decrypt
    // check below without trying to open the envelope. deriveShared has already logged the cause.
    const Secret aesKey = secret.empty() ? Secret() : hkdfDeriveAesKey(secret);
    if (!secret.empty() && aesKey.empty()) {
        ZRLOG_ERROR(BaseBiz, "[crypto] temporaryDecrypt: HKDF failed");
        return {};
    }
    const Bytes env = fromBase64(cdata);
    if (env.size() < kEnvelopeMin) {
        ZRLOG_WARN(BaseBiz, "[crypto] temporaryDecrypt: cdata too short after base64 decode, size={}", env.size());
        return {};
    }
    const std::optional<Secret> plain = aesKey.empty() ? std::nullopt : ZRAesGcm::openEnvelope(aesKey, env);
    if (!plain) {
        ZRLOG_ERROR(BaseBiz, "[crypto] temporaryDecrypt: AES-GCM decrypt failed, aes_key_len={}", aesKey.size());
        return {};
    }
    ZRLOG_DEBUG(BaseBiz, "[crypto] temporaryDecrypt: done, plain_len={}", plain->size());
    return textOf(*plain);
}

// Returns the private key as a raw 48-byte big-endian scalar and the public key as DER, the forms
// the second temporaryEncrypt takes. Both are empty on failure.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> ZRAuthCrypto::generateECKeyPair()
{
    ZRLOG_DEBUG(BaseBiz, "[crypto] generateECKeyPair: generating secp384r1 keypair");
    Pkey key = generateP384();
    if (!key)
        return {};
    BIGNUM *raw = nullptr;
    // With a null pointer passed in, OpenSSL allocates the number and the caller owns it, so it
    // goes into an owning pointer at once.
    if (EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_PRIV_KEY, &raw) != 1) {
        ZRLOG_ERROR(BaseBiz, "[crypto] generateECKeyPair: get_bn_param failed");
        return {};
    }
    std::unique_ptr<BIGNUM, BnFree> scalar(raw);
    Bytes priv(kP384ScalarLen);
    // Pads on the left to the full width: a scalar that needs only 47 bytes gets one leading zero
    // byte, so the length stays 48 and the value is unchanged.
    if (BN_bn2binpad(scalar.get(), priv.data(), int(priv.size())) != int(priv.size())) {
        ZRLOG_ERROR(BaseBiz, "[crypto] generateECKeyPair: get_bn_param failed");
        return {};
    }
    const int len = i2d_PUBKEY(key.get(), nullptr);
    if (len <= 0) {
        ZRLOG_ERROR(BaseBiz, "[crypto] generateECKeyPair: i2d_PUBKEY get len failed");
        return {};
    }
    Bytes pub(static_cast<size_t>(len));
    unsigned char *p = pub.data();
    if (i2d_PUBKEY(key.get(), &p) != len) {
        ZRLOG_ERROR(BaseBiz, "[crypto] generateECKeyPair: i2d_PUBKEY write failed");
        return {};
    }
    ZRLOG_DEBUG(BaseBiz, "[crypto] generateECKeyPair: done, priv_len={}, pub_der_len={}", priv.size(), pub.size());
    return {std::move(priv), std::move(pub)};
}
