#pragma once

#include <thread>

// Sets the crypto library up on a thread of its own while the application is
// made: its configuration is read, its random generator seeded, and the
// algorithms the start uses (the log file's RSA key wrap and AES-GCM, the
// login's P-384 key agreement with HKDF, public keys to and from DER) are
// fetched once by using them on a throw-away key. The library's own first
// use is thread-safe: a caller that needs it meanwhile waits for it. Needs no
// application; the destructor waits for the thread.
class ZRCryptoWarmUp
{
public:
    ZRCryptoWarmUp();
    ~ZRCryptoWarmUp();

    ZRCryptoWarmUp(const ZRCryptoWarmUp &) = delete;
    ZRCryptoWarmUp &operator=(const ZRCryptoWarmUp &) = delete;

private:
    std::thread m_thread;
};
