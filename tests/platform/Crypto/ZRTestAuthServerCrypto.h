#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// The user centre's half of the client's cryptography, written directly on
// OpenSSL: it holds the server's P-384 private key, opens the client's
// temporary envelopes and answers in kind, and opens login tickets.
//
// Envelope = base64(nonce[12] | AES-GCM ciphertext | tag[16]).
// Temporary key = HKDF-SHA256(ECDH x-coordinate, salt = 32 zero bytes, no info, 32 bytes).
class ZRTestAuthServerCrypto
{
public:
    struct Ticket
    {
        QByteArray uin;
        QByteArray s1Base64;
        QByteArray timestamp;
        QByteArray rndkey;
    };

    ~ZRTestAuthServerCrypto();

    // The private key from a PEM file; null when it does not load.
    static std::unique_ptr<ZRTestAuthServerCrypto> fromPemFile(const QString &path);

    // DER SubjectPublicKeyInfo of the server key.
    QByteArray publicKeyDer() const;

    // Plaintext of a client's temporary envelope; no value when it does not open.
    std::optional<QByteArray> openTemporary(const QByteArray &clientPublicKeyB64, const QByteArray &cdata) const;
    // A reply envelope for the same client, under the same derived key; empty on failure.
    QByteArray sealTemporary(const QByteArray &clientPublicKeyB64, const QByteArray &plain) const;

    // Opens a login ticket: s1 = PBKDF2-SHA256(password, salt, 10000, 32),
    // s2 = PBKDF2-SHA256(uin | s1, salt, 10000, 32), envelope under s2.
    // No value when it does not open, does not split in four, or its s1 differs.
    static std::optional<Ticket> openTicket(const QByteArray &ticket, const QByteArray &uin,
                                            const QByteArray &password, const QByteArray &salt);

    // The envelope under a raw key of 16, 24 or 32 bytes.
    static std::optional<QByteArray> openEnvelope(const QByteArray &key, const QByteArray &envelope);
    static QByteArray sealEnvelope(const QByteArray &key, const QByteArray &plain);

    static QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations);

private:
    struct Key;
    explicit ZRTestAuthServerCrypto(std::unique_ptr<Key> key);
    QByteArray derivedKeyFor(const QByteArray &clientPublicKeyB64) const;

    std::unique_ptr<Key> m_key;
};
