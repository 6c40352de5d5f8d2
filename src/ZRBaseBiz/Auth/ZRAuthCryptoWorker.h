#pragma once

#include "ZRBaseBiz/Auth/ZRAuthCrypto.h"
#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QThreadPool;

// Makes temporary envelopes (ZRAuthCrypto::temporaryEncrypt, two-argument
// form) on a thread of its own, one after the other, so that the key
// agreement does not hold up the main thread. Each result is handed back on
// the main thread, in the order asked. The worker is given copies only; the
// answer stays on the main thread until its result is there. Destroying the
// worker waits for the envelope being made and drops every answer still
// owed. A job leaves nothing of libcrypto's state for its thread behind.
// Made, used and destroyed on the main thread.
class ZRBASEBIZ_EXPORT ZRAuthCryptoWorker
{
public:
    using Answer = std::function<void(ZRTempEncryptResult)>;

    ZRAuthCryptoWorker();
    ~ZRAuthCryptoWorker();

    ZRAuthCryptoWorker(const ZRAuthCryptoWorker &) = delete;
    ZRAuthCryptoWorker &operator=(const ZRAuthCryptoWorker &) = delete;

    void temporaryEncrypt(std::string body, std::vector<uint8_t> serverPubDer, Answer answer);

private:
    void deliver(uint64_t job, ZRTempEncryptResult result);

    std::unique_ptr<QThreadPool> m_pool;
    std::unique_ptr<QObject> m_receiver;
    std::map<uint64_t, Answer> m_answers;
    uint64_t m_nextJob = 0;
};
