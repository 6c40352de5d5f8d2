#include "ZRBaseBiz/Auth/ZRSessionVault.h"

#include "ZRBaseBiz/Auth/ZRAesGcm.h"
#include "ZRBaseBiz/Auth/ZRAuthCrypto.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Utils/ZRPaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

constexpr size_t kKeyLen = 32;
constexpr int kKeyStoreWaitMs = 10000;
constexpr char kKeyStoreService[] = "Velmora";
constexpr char kKeyFileName[] = "session.key";

// Runs a key-store job to its end; false when it does not finish in time.
bool runJob(QKeychain::Job &job)
{
    bool done = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(kKeyStoreWaitMs, &loop, &QEventLoop::quit); // safety net for a hung service
    job.start();
    if (!done)
        loop.exec();
    return done;
}

} // namespace

ZRSessionVault &ZRSessionVault::instance()
{
    static ZRSessionVault vault;
    return vault;
}

std::optional<std::vector<uint8_t>> ZRSessionVault::keyFromKeyStore(const std::string &entry)
{
    if (!QCoreApplication::instance())
        return std::nullopt;
    QKeychain::ReadPasswordJob read{QString::fromLatin1(kKeyStoreService)};
    read.setAutoDelete(false);
    read.setKey(QString::fromStdString(entry));
    if (!runJob(read))
        return std::nullopt;
    if (read.error() == QKeychain::NoError) {
        const QByteArray stored = read.binaryData();
        if (size_t(stored.size()) == kKeyLen)
            return std::vector<uint8_t>(stored.begin(), stored.end());
        ZRLOG_WARN(BaseBiz, "[session] key store entry has the wrong size, replacing it");
    } else if (read.error() != QKeychain::EntryNotFound) {
        ZRLOG_INFO(BaseBiz, "[session] no key store available ({}), using the key file", read.errorString());
        return std::nullopt;
    }
    const std::vector<uint8_t> fresh = ZRAuthCrypto::randomNonce(kKeyLen);
    if (fresh.size() != kKeyLen)
        return std::nullopt;
    QKeychain::WritePasswordJob write{QString::fromLatin1(kKeyStoreService)};
    write.setAutoDelete(false);
    write.setKey(QString::fromStdString(entry));
    write.setBinaryData(QByteArray(reinterpret_cast<const char *>(fresh.data()), qsizetype(fresh.size())));
    if (!runJob(write) || write.error() != QKeychain::NoError) {
        ZRLOG_INFO(BaseBiz, "[session] key store refused the key ({}), using the key file", write.errorString());
        return std::nullopt;
    }
    return fresh;
}

std::optional<std::vector<uint8_t>> ZRSessionVault::keyFromFile(const std::string &path)
{
    const QString file = QString::fromStdString(path);
    QFile existing(file);
    if (existing.open(QIODevice::ReadOnly)) {
        const QByteArray stored = existing.read(kKeyLen + 1);
        if (size_t(stored.size()) == kKeyLen) {
            // Tighten a file that was loosened by hand.
            existing.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return std::vector<uint8_t>(stored.begin(), stored.end());
        }
        existing.close();
        ZRLOG_WARN(BaseBiz, "[session] key file unusable, replacing it");
        QFile::remove(file);
    }
    const std::vector<uint8_t> fresh = ZRAuthCrypto::randomNonce(kKeyLen);
    QFile out(file);
    if (fresh.size() != kKeyLen
        || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || out.write(reinterpret_cast<const char *>(fresh.data()), qint64(fresh.size())) != qint64(kKeyLen)
        || !out.flush()) {
        ZRLOG_ERROR(BaseBiz, "[session] cannot create the key file {}", path);
        out.close();
        QFile::remove(file);
        return std::nullopt;
    }
    return fresh;
}

bool ZRSessionVault::ensureKey()
{
    const std::string home = ZRPaths::dataHome(std::string());
    if (!m_key.empty() && home == m_dataHome)
        return true;
    m_key.clear();
    m_dataHome = home;
    if (home.empty())
        return false;
    // One entry per data home, so that installations side by side keep apart.
    const QByteArray tag = QCryptographicHash::hash(QByteArray::fromStdString(home), QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
    std::optional<std::vector<uint8_t>> key = keyFromKeyStore("session-key-" + tag.toStdString());
    if (!key)
        key = keyFromFile(home + "/" + kKeyFileName);
    if (!key)
        return false;
    m_key = std::move(*key);
    return true;
}

std::optional<std::string> ZRSessionVault::seal(const std::string &plain)
{
    if (!ensureKey())
        return std::nullopt;
    const std::vector<uint8_t> nonce = ZRAuthCrypto::randomNonce(ZRAesGcm::kNonceLen);
    if (nonce.size() != ZRAesGcm::kNonceLen)
        return std::nullopt;
    const std::vector<uint8_t> env =
        ZRAesGcm::sealEnvelope(m_key, nonce, {reinterpret_cast<const uint8_t *>(plain.data()), plain.size()});
    if (env.empty())
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char *>(env.data()), qsizetype(env.size())).toBase64().toStdString();
}

std::optional<std::string> ZRSessionVault::unseal(const std::string &sealed)
{
    if (!ensureKey())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(sealed),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const std::optional<std::vector<uint8_t>> plain =
        ZRAesGcm::openEnvelope(m_key, {reinterpret_cast<const uint8_t *>(decoded.decoded.constData()), size_t(decoded.decoded.size())});
    if (!plain)
        return std::nullopt;
    return std::string(plain->begin(), plain->end());
}
