#include "ZRBaseBiz/Auth/ZRAuthCryptoWorker.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <openssl/crypto.h>

ZRAuthCryptoWorker::ZRAuthCryptoWorker()
    : m_pool(std::make_unique<QThreadPool>())
    , m_receiver(std::make_unique<QObject>())
{
    m_pool->setMaxThreadCount(1);
}

ZRAuthCryptoWorker::~ZRAuthCryptoWorker()
{
    // Fence first: a result posted meanwhile then finds its receiver gone.
    m_pool->waitForDone();
    m_pool.reset();
    m_receiver.reset();
}

void ZRAuthCryptoWorker::temporaryEncrypt(std::string body, std::vector<uint8_t> serverPubDer, Answer answer)
{
    const uint64_t job = ++m_nextJob;
    m_answers.emplace(job, std::move(answer));
    QObject *receiver = m_receiver.get();
    m_pool->start([this, receiver, job, body = std::move(body), key = std::move(serverPubDer)] {
        ZRTempEncryptResult result = ZRAuthCrypto::temporaryEncrypt(body, key);
        // The pool's thread ends whenever the pool lets it go, at the latest
        // while the process exits, past libcrypto's own clean-up: what the
        // library keeps for this thread (its random generators, its error
        // queue) goes with the job.
        OPENSSL_thread_stop();
        // The receiver outlives this task (the destructor fences the pool first),
        // and the posted call runs only while it lives.
        QMetaObject::invokeMethod(
            receiver, [this, job, result = std::move(result)]() mutable { deliver(job, std::move(result)); },
            Qt::QueuedConnection);
    });
}

void ZRAuthCryptoWorker::deliver(uint64_t job, ZRTempEncryptResult result)
{
    const auto it = m_answers.find(job);
    if (it == m_answers.end())
        return;
    Answer answer = std::move(it->second);
    m_answers.erase(it);
    answer(std::move(result));
}
