/*
 * Keeps one AES-256-GCM key in memory and uses it to turn session secrets into base64 text and
 * back. Sealing, unsealing and forgetting all start in ensureKey, which reuses the cached key
 * while the data home stays the same and otherwise asks the key store, then the key file. Either
 * source makes a new key when it finds none. m_keyStoreEntry records which source answered, so
 * that forgetKey clears the right place. Key-store jobs are asynchronous and are waited for in a
 * nested event loop, so other events can run meanwhile.
 */
#include "ZRBaseBiz/Auth/ZRSessionVault.h"

#include "ZRBaseBiz/Auth/ZRAesGcm.h"
#include "ZRBaseBiz/Auth/ZRAuthCrypto.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Utils/ZRPaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 32 bytes are the 256 bits of an AES-256 key; neither source accepts a stored value of another
// length.
constexpr size_t kKeyLen = 32;
constexpr int kKeyStoreWaitMs = 10000;
constexpr char kKeyStoreService[] = "Velmora";

// A new random key; the generator's buffer is cleansed.
std::optional<ZRSecureBytes> freshKey()
{
    std::vector<uint8_t> random = ZRAuthCrypto::randomNonce(kKeyLen);
    std::optional<ZRSecureBytes> key;
    // A result of any other length leaves the optional empty, so callers see no key rather than a
    // short one.
    if (random.size() == kKeyLen)
        key.emplace(random.begin(), random.end());
    zrCleanse(random.data(), random.size());
    return key;
}

// Runs a key-store job to its end; false when it does not finish in time.
bool runJob(QKeychain::Job &job)
{
    bool done = false;
    QEventLoop loop;
    // The loop is the connection's context, so a job finishing after the timeout cannot call the
    // lambda once its captured locals are gone.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(kKeyStoreWaitMs, &loop, &QEventLoop::quit); // safety net for a hung service
    job.start();
    // A job may finish inside start(). quit() has no effect on a loop that is not yet running, so
    // entering it then would wait out the full 10 seconds.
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

std::optional<ZRSecureBytes> ZRSessionVault::keyFromKeyStore(const std::string &entry)
{
    // An event loop needs the application object; without one the caller goes on to the key file.
    if (!QCoreApplication::instance())
        return std::nullopt;
    QKeychain::ReadPasswordJob read{QString::fromLatin1(kKeyStoreService)};
    // Jobs delete themselves after finishing by default. This one lives on the stack, and its
    // error and data are read afterwards.
    read.setAutoDelete(false);
    read.setKey(QString::fromStdString(entry));
    if (!runJob(read))
        return std::nullopt;
    if (read.error() == QKeychain::NoError) {
        QByteArray stored = read.binaryData();
        std::optional<ZRSecureBytes> key;
        if (size_t(stored.size()) == kKeyLen)
            key.emplace(stored.begin(), stored.end());
        zrCleanse(stored.data(), size_t(stored.size()));
        if (key)
            return key;
        ZRLOG_WARN(BaseBiz, "[session] key store entry has the wrong size, replacing it");
    } else if (read.error() != QKeychain::EntryNotFound) {
        // Only a missing or wrongly sized entry leads to a new key below. Any other error, such as
        // a locked store, must not overwrite a key that may still be there.
        ZRLOG_INFO(BaseBiz, "[session] no key store available ({}), using the key file", read.errorString());
        return std::nullopt;
    }
    std::optional<ZRSecureBytes> fresh = freshKey();
    if (!fresh)
        return std::nullopt;
    QKeychain::WritePasswordJob write{QString::fromLatin1(kKeyStoreService)};
    write.setAutoDelete(false);
    write.setKey(QString::fromStdString(entry));
    QByteArray bytes(reinterpret_cast<const char *>(fresh->data()), qsizetype(fresh->size()));
    write.setBinaryData(bytes);
    // data() detaches from the job's shared copy, so clearing these bytes does not blank the key
    // about to be written.
    zrCleanse(bytes.data(), size_t(bytes.size()));
    // The new key counts only once the store confirms it; otherwise secrets would be sealed under
    // a key that is gone after a restart.
    if (!runJob(write) || write.error() != QKeychain::NoError) {
        ZRLOG_INFO(BaseBiz, "[session] key store refused the key ({}), using the key file", write.errorString());
        return std::nullopt;
    }
    return fresh;
}

bool ZRSessionVault::removeOpenKeyFile(const std::string &path)
{
    struct stat info = {};
    // lstat examines a link itself, so a symbolic link is not a regular file here and is left for
    // keyFromFile to refuse.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // A private file of this user stays. Mode 0600 has no group or other bits; 0640 leaves 0040
    // after the mask and goes on to removal.
    if (info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return false;
    if (::unlink(path.c_str()) != 0) {
        ZRLOG_ERROR(BaseBiz, "[session] key file open to other users cannot be removed ({}): {}", std::strerror(errno),
                    path);
        return false;
    }
    ZRLOG_WARN(BaseBiz, "[session] key file {} was open to other users of this machine: it is no longer trusted and "
                        "is replaced",
               path);
    return true;
}

std::optional<ZRSecureBytes> ZRSessionVault::keyFromFile(const std::string &path)
{
    // No link is followed and nothing waits (a FIFO in the key's place would
    // block start-up); only a private regular file of this user is a key.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat info = {};
        // The checks use the open descriptor, so they concern the very file that is read, even if
        // the path is replaced meanwhile.
        const bool trusted = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
        // The spare byte exposes files that are too long: 32 bytes read is a key, while 33 means
        // the file holds more than one.
        ZRSecureBytes stored(kKeyLen + 1);
        const ssize_t n = trusted ? ::read(fd, stored.data(), stored.size()) : -1;
        ::close(fd);
        if (!trusted) {
            ZRLOG_ERROR(BaseBiz, "[session] key file refused: not a private regular file of this user: {}", path);
            return std::nullopt;
        }
        if (n == ssize_t(kKeyLen)) {
            stored.resize(kKeyLen);
            return stored;
        }
        // The unusable file must go first, because the O_EXCL creation below fails on an existing
        // path.
        ZRLOG_WARN(BaseBiz, "[session] key file unusable, replacing it");
        ::unlink(path.c_str());
    } else if (errno != ENOENT) {
        ZRLOG_ERROR(BaseBiz, "[session] key file refused ({}): {}", std::strerror(errno), path);
        return std::nullopt;
    }
    std::optional<ZRSecureBytes> fresh = freshKey();
    // O_EXCL accepts only a file created by this call, and mode 0600 lets it pass the privacy
    // check at the next start.
    const int out = fresh ? ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
    // A short write counts as failure, and fsync puts the key on disk before anything is sealed
    // under it.
    const bool written = out >= 0 && ::write(out, fresh->data(), fresh->size()) == ssize_t(kKeyLen)
        && ::fsync(out) == 0;
    if (out >= 0)
        ::close(out);
    if (!written) {
        ZRLOG_ERROR(BaseBiz, "[session] cannot create the key file {}", path);
        if (out >= 0)
            ::unlink(path.c_str());
        return std::nullopt;
    }
    return fresh;
}

bool ZRSessionVault::ensureKey()
{
    const std::string home = ZRPaths::dataHome(std::string());
    // A changed data home makes the cached key useless, since each home has its own.
    if (!m_key.empty() && home == m_dataHome)
        return true;
    // Cleared before the search, so that a failure below cannot leave the former home's key in
    // use.
    m_key = ZRSecureBytes();
    m_dataHome = home;
    if (home.empty())
        return false;
    struct stat info = {};
    if (::stat(home.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        ZRLOG_ERROR(BaseBiz, "[session] data home refused: not a folder of this user: {}", home);
        return false;
    }
    // One entry per data home, so that installations side by side keep apart.
    const QByteArray tag = QCryptographicHash::hash(QByteArray::fromStdString(home), QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
    const std::string entry = "session-key-" + tag.toStdString();
    const std::string keyFile = home + "/" + ZRPaths::kSessionKeyFile;
    // Decided on the file as found, whichever source the key comes from.
    const bool openKeyRemoved = removeOpenKeyFile(keyFile);
    std::optional<ZRSecureBytes> key = keyFromKeyStore(entry);
    // An empty entry marks the key file as the source; forgetKey decides by it.
    m_keyStoreEntry = key ? entry : std::string();
    if (!key) {
        key = keyFromFile(keyFile);
        // Once set, the flag survives later calls until takeReplacedOpenKey reads and resets it.
        m_replacedOpenKey = m_replacedOpenKey || (key && openKeyRemoved);
    }
    if (!key)
        return false;
    m_key = std::move(*key);
    return true;
}

bool ZRSessionVault::forgetKey()
{
    // Finds out where the key is kept, which is unknown before the first use in a process.
    if (!ensureKey())
        return true;
    m_key = ZRSecureBytes();
    if (m_keyStoreEntry.empty()) {
        const std::string path = m_dataHome + "/" + ZRPaths::kSessionKeyFile;
        if (::unlink(path.c_str()) == 0 || errno == ENOENT)
            return true;
        ZRLOG_ERROR(BaseBiz, "[session] cannot remove the key file ({}): {}", std::strerror(errno), path);
        return false;
    }
    QKeychain::DeletePasswordJob remove{QString::fromLatin1(kKeyStoreService)};
    remove.setAutoDelete(false);
    remove.setKey(QString::fromStdString(m_keyStoreEntry));
    // The job already has its own copy of the entry name. With m_key empty too, the next use
    // searches both sources again.
    m_keyStoreEntry.clear();
    if (runJob(remove) && (remove.error() == QKeychain::NoError || remove.error() == QKeychain::EntryNotFound))
        return true;
    ZRLOG_ERROR(BaseBiz, "[session] the key store kept the key ({})", remove.errorString());
    return false;
}

std::optional<std::string> ZRSessionVault::seal(const std::string &plain)
{
    if (!ensureKey())
        return std::nullopt;
    // Each sealing needs a new nonce: GCM loses its protection when one repeats under the same
    // key.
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
    // Default decoding skips invalid characters; with this option a single stray one makes the
    // whole text fail.
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(sealed),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const std::optional<ZRSecureBytes> plain =
        ZRAesGcm::openEnvelope(m_key, {reinterpret_cast<const uint8_t *>(decoded.decoded.constData()), size_t(decoded.decoded.size())});
    // GCM checks the tag, so altered text or another key gives no value rather than garbage.
    if (!plain)
        return std::nullopt;
    return std::string(plain->begin(), plain->end());
}
