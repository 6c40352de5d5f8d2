/*
 * Keeps downloaded installers on disk and decides whether one can be reused, copied for launch or
 * deleted. A JSON record beside an installer ties it to an offer; reuse needs the record to agree
 * with the offer and the file's hash to match, or, without a record, the hash alone. Launching
 * works on a freshly verified private copy rather than on the cached file. Cleanup walks the
 * direct subfolders of the update root and leaves files lying in the root itself alone. No state
 * is held between calls: everything is read from disk again, and an empty root means there is
 * nothing to do.
 */
#include "ZRBizData/Upgrade/ZRUpgradePackageStore.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/Upgrade/ZRUpgradeLogText.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "ZRCore/Utils/ZRProgramDir.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZRUpgradePackageStore {

namespace {

const QString kMetaName = QStringLiteral("package.json");
constexpr qint64 kHashChunk = 1 << 20;
// A record is a few hundred bytes; a larger file is not ours.
constexpr qint64 kMaxMetaBytes = 1 << 16;

// Hidden files are listed too, so cleanup also reaches dot files; callers that look for an
// installer have to filter them out. With QDir::Time the newest file comes first.
QFileInfoList filesIn(const QString &dir, QDir::SortFlags sort = QDir::NoSort)
{
    return QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, sort);
}

// Links are left out, so the deleting loops cannot walk through one into a folder outside the
// root.
QFileInfoList subFoldersOf(const QString &root)
{
    return QDir(root).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
}

// Case is ignored, so on a file system that does so too a package to keep is recognised under
// another spelling. Where case matters, two names differing only in case count as one, which errs
// towards keeping a file.
bool samePath(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()).compare(QDir::cleanPath(QFileInfo(b).absoluteFilePath()),
                                                                    Qt::CaseInsensitive) == 0;
}

// Hidden and system entries count, so a folder holding just a dot file is not taken for empty.
bool isEmptyFolder(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

// Closes its descriptor when it goes.
struct ScopedFd
{
    explicit ScopedFd(int value)
        : fd(value)
    {
    }
    ~ScopedFd()
    {
        // A failed open leaves a negative value, which has nothing to close.
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor twice, the second time perhaps one that has since
    // been reused.
    ScopedFd(const ScopedFd &) = delete;
    ScopedFd &operator=(const ScopedFd &) = delete;
    int fd;
};

// 64 lower-case hex digits of what `device` reads from where it stands to
// its end; "" on a read error or once `cancel` turned true.
std::string sha256Of(QIODevice &device, const std::atomic<bool> *cancel)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(kHashChunk, Qt::Uninitialized);
    for (;;) {
        // Looked at before each chunk, so after a cancel at most the read in progress (1 MiB) is
        // finished. Relaxed order is enough because the flag guards no other data.
        if (cancel && cancel->load(std::memory_order_relaxed))
            return {};
        const qint64 n = device.read(chunk.data(), chunk.size());
        if (n < 0)
            return {};
        if (n == 0)
            break;
        hash.addData(QByteArrayView(chunk.constData(), n));
    }
    return hash.result().toHex().toStdString();
}

// `dir` as a folder of this user that only this user may enter (made when
// missing); false when it is anything else, a link included.
bool makePrivateFolder(const QString &dir)
{
    const QByteArray path = QFile::encodeName(dir);
    // An existing entry is accepted here only to be examined below; mkdir does not say whether it
    // is a folder or whose it is.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st = {};
    // lstat looks at the entry itself, so a link to a folder fails S_ISDIR, where stat would have
    // followed it.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // A folder that existed before may have a wider mode, such as 0755; it is narrowed to 0700,
    // and failing to do so refuses the folder.
    return (st.st_mode & 0777) == 0700 || ::chmod(path.constData(), 0700) == 0;
}

// Copies `from` (not followed when a link) into the new file `to` (0600) and
// hashes that copy through the same open handle; "" on any failure.
std::string copyAndHash(const QString &from, const QString &to)
{
    const ScopedFd in(::open(QFile::encodeName(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    // O_EXCL makes the open fail if the name exists, so the caller has to remove an earlier copy
    // first. Read access is needed as well because the copy is read back for its hash.
    const ScopedFd out(::open(QFile::encodeName(to).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0600));
    // The ScopedFd objects own the descriptors and these two only borrow them (DontCloseHandle).
    // Declared later, they are destroyed first, before the descriptors are closed.
    QFile source;
    QFile copy;
    if (in.fd < 0 || out.fd < 0 || !source.open(in.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
        || !copy.open(out.fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return {};
    QByteArray chunk(kHashChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(chunk.data(), chunk.size());
        if (n < 0)
            return {};
        if (n == 0)
            break;
        // A short write, for instance on a full disk, ends the copy with "", and the caller then
        // deletes the partial file.
        if (copy.write(chunk.constData(), n) != n)
            return {};
    }
    // Writing left the position at the end, so without the seek the hash would cover no bytes.
    // What is hashed is the copy, so a change to the source during or after copying cannot slip
    // past the comparison.
    return copy.seek(0) ? sha256Of(copy, nullptr) : std::string();
}

} // namespace

QString updateRootDir()
{
    const std::string home = ZRPaths::dataHome(zrProgramDir());
    // Callers must pass the empty result on as it is: the functions here that search, copy or
    // delete test for an empty root.
    if (home.empty())
        return {};
    return QDir::cleanPath(QString::fromStdString(home) + QStringLiteral("/update/") +
                           QString::fromUtf8(ZRServerConfig::instance().envKey()));
}

QString packageDir(const QString &root, int64_t id)
{
    return QDir::cleanPath(root + QLatin1Char('/') + QString::number(id));
}

std::string packageIdentity(const std::string &text)
{
    // "a/b.dmg?ossid=7&t=1" gives "7", and "a/b.dmg?t=1" gives "a/b.dmg". Other query values may
    // therefore change between checks without making a cached package look like a different one.
    const QUrl url(QString::fromStdString(text));
    const QString ossid = QUrlQuery(url).queryItemValue(QStringLiteral("ossid"), QUrl::FullyDecoded);
    if (!ossid.isEmpty())
        return ossid.toStdString();
    return url.adjusted(QUrl::RemoveQuery).toString(QUrl::FullyEncoded).toStdString();
}

std::string sha256OfFile(const QString &path, const std::atomic<bool> *cancel)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? sha256Of(file, cancel) : std::string();
}

bool digestsMatch(const std::string &a, const std::string &b)
{
    // Testing one side is enough: if only b is empty the comparison fails by itself, and if both
    // are, this test stops them from counting as equal.
    return !a.empty() && QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

bool isInstallerFile(const QFileInfo &file)
{
    const QString name = file.fileName();
    if (name.startsWith(QLatin1Char('.')) || name == kMetaName)
        return false;
    // Only the part after the last dot counts: "a.dmg" gives "dmg", while "a.dmg.tmp" gives "tmp"
    // and is rejected under the default table.
    const QString suffix = file.suffix().toLower();
    if (suffix.isEmpty())
        return false;
    const QStringList table = QString::fromStdString(IZRConfig::getString("upgrade", "installer_suffixes",
                                                                          "dmg,pkg,exe,msi,deb"))
                                  .toLower()
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &entry : table) {
        // Trimming allows blanks after the commas of the setting, as in "dmg, pkg".
        if (entry.trimmed() == suffix)
            return true;
    }
    return false;
}

bool readPackageMetaBytes(const QByteArray &bytes, ZRPackageMeta &meta)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    // On false, meta stays untouched. Any JSON object is accepted, and whether its values fit is
    // judged by the comparisons in findCachedPackage.
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    meta.id = zrReadWhole(o, "id");
    meta.identity = zrReadText(o, "identity").toStdString();
    meta.sha256 = zrReadText(o, "sha256").toStdString();
    meta.file = zrReadText(o, "file").toStdString();
    meta.size = zrReadWhole(o, "size");
    return true;
}

bool readPackageMeta(const QString &path, ZRPackageMeta &meta)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A longer file is cut at 64 KiB; JSON cut off in the middle does not parse, so it is treated
    // like a missing record.
    return readPackageMetaBytes(file.read(kMaxMetaBytes), meta);
}

QByteArray packageMetaBytes(const ZRPackageMeta &meta)
{
    // JSON numbers are doubles here, exact for whole numbers up to 2^53. The "at" time is not read
    // back by readPackageMetaBytes, so it has no part in matching.
    const QJsonObject o{
        {"id", double(meta.id)},
        {"identity", QString::fromStdString(meta.identity)},
        {"sha256", QString::fromStdString(meta.sha256)},
        {"file", QString::fromStdString(meta.file)},
        {"size", double(meta.size)},
        {"at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool writePackageMeta(const QString &folder, const ZRPackageMeta &meta)
{
    const QString path = folder + QLatin1Char('/') + kMetaName;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ZRLOG_WARN(BizData, "[upgrade] cannot write package meta: {}", path);
        return false;
    }
    const QByteArray bytes = packageMetaBytes(meta);
    if (file.write(bytes) != bytes.size()) {
        ZRLOG_WARN(BizData, "[upgrade] cannot write package meta: {}", path);
        return false;
    }
    return true;
}

QString findCachedPackage(const QString &root, const ZRAppUpgradeInfo &offer)
{
    const QString dir = packageDir(root, offer.id);
    if (root.isEmpty() || !QFileInfo(dir).isDir())
        return {};

    QFileInfo candidate;
    // Newest first, and the search stops at the first non-empty installer, so older ones in the
    // folder are neither compared nor deleted here.
    for (const QFileInfo &entry : filesIn(dir, QDir::Time)) {
        const QString name = entry.fileName();
        if (name == kMetaName)
            continue;
        if (entry.size() > 0 && isInstallerFile(entry)) {
            candidate = entry;
            break;
        }
        if (!name.startsWith(QLatin1Char('.')))
            ZRLOG_INFO(BizData, "[upgrade] ignore non-installer file in update dir: {}", entry.absoluteFilePath());
    }

    const QString metaPath = dir + QLatin1Char('/') + kMetaName;
    // A default QFileInfo has no file name, which marks that the loop found nothing. A record
    // without its installer is of no use and is removed.
    if (candidate.fileName().isEmpty()) {
        if (QFile::exists(metaPath) && QFile::remove(metaPath))
            ZRLOG_INFO(BizData, "[upgrade] removed stale package meta (no installer present): {}", metaPath);
        return {};
    }

    const QString path = candidate.absoluteFilePath();
    const std::string name = candidate.fileName().toStdString();
    const int64_t size = candidate.size();
    const std::string wantIdentity = packageIdentity(offer.packageURL);

    ZRPackageMeta meta;
    if (!readPackageMeta(metaPath, meta)) {
        // With neither a record nor a digest from the server nothing can tie the file to this
        // offer, so it is dropped and must be downloaded again.
        if (offer.sha256.empty()) {
            QFile::remove(path);
            return {};
        }
        const std::string actual = sha256OfFile(path);
        if (!digestsMatch(actual, offer.sha256)) {
            ZRLOG_WARN(BizData,
                       "[upgrade] cached package DROPPED, will download again: reason=sha256-mismatch path={} "
                       "expected={} actual={}",
                       path, offer.sha256, actual);
            QFile::remove(path);
            return {};
        }
        ZRLOG_WARN(BizData,
                   "[upgrade] local package adopted for reuse (no meta record): id={} basis={} file={} size={} path={}",
                   offer.id, "sha256-matched", name, size, path);
        // If this write fails the package is still returned; without a readable record the next
        // call hashes the file and adopts it again.
        writePackageMeta(dir, ZRPackageMeta{offer.id, wantIdentity, offer.sha256, name, size});
        return path;
    }

    // The cheap comparisons with the record come first; the whole file is hashed only when all
    // three hold, so a package of another offer is dropped without being read.
    const bool sameOffer = meta.id == offer.id && meta.identity == wantIdentity;
    const bool sameFile = meta.file == name && meta.size == size;
    const bool digestOk = !offer.sha256.empty() && digestsMatch(meta.sha256, offer.sha256);
    // The record vouches for the bytes it was written for only: another
    // program may have put others of the same size in their place.
    if (sameOffer && sameFile && digestOk && !digestsMatch(sha256OfFile(path), offer.sha256)) {
        ZRLOG_WARN(BizData, "[upgrade] cached package DROPPED, will download again: reason=content-changed path={}",
                   path);
        QFile::remove(path);
        QFile::remove(metaPath);
        return {};
    }
    if (sameOffer && sameFile && digestOk) {
        ZRLOG_INFO(BizData,
                   "[upgrade] SKIP download: local package already complete and matches this check: id={} "
                   "identity={}(same) file={}(same) size={}(same) sha256={} path={}",
                   offer.id, ZRUpgradeLogText::shortIdentity(wantIdentity), name, size, "matched", path);
        return path;
    }
    // The first difference in this order is the one reported. When offer and file are both the
    // same, the digest is the only test left that can have failed.
    const char *reason = !sameOffer ? "identity-or-id-changed" : sameFile ? "sha256-changed" : "file-name-or-size-changed";
    ZRLOG_INFO(BizData,
               "[upgrade] cached package DROPPED, will download again: reason={} metaId={} wantId={} metaIdentity={} "
               "wantIdentity={} metaFile={} localFile={} sha256Matched={} path={}",
               reason, meta.id, offer.id, ZRUpgradeLogText::shortIdentity(meta.identity), ZRUpgradeLogText::shortIdentity(wantIdentity),
               meta.file.empty() ? std::string("(none)") : meta.file, name, digestOk, path);
    QFile::remove(path);
    QFile::remove(metaPath);
    return {};
}

QString launchCopy(const QString &root, const QString &packagePath, const std::string &sha256)
{
    if (root.isEmpty() || packagePath.isEmpty() || sha256.empty())
        return {};
    // Being a subfolder of the root, it is also emptied by pruneOtherPackages and
    // discardAllPackages, so a copy does not outlive the next cleanup.
    const QString dir = root + QStringLiteral("/launch");
    // mkdir creates a single level, so the root has to exist before the private folder can be made
    // in it.
    if (!QDir().mkpath(root) || !makePrivateFolder(dir)) {
        ZRLOG_WARN(BizData, "[upgrade] launch copy refused: {} is not a private folder of this user", dir);
        return {};
    }
    const QString copy = dir + QLatin1Char('/') + QFileInfo(packagePath).fileName();
    const QByteArray copyPath = QFile::encodeName(copy);
    // Clears the name for the exclusive create in copyAndHash; a missing file is fine. If the name
    // is a link, unlink removes the link and not its target.
    if (::unlink(copyPath.constData()) != 0 && errno != ENOENT) {
        ZRLOG_WARN(BizData, "[upgrade] launch copy refused: cannot replace {}", copy);
        return {};
    }
    const std::string actual = copyAndHash(packagePath, copy);
    // A failed copy yields "", which never matches, so unreadable and differing packages take the
    // same way out and the partial copy is deleted.
    if (!digestsMatch(actual, sha256)) {
        ::unlink(copyPath.constData());
        ZRLOG_WARN(BizData, "[upgrade] launch copy does not match the offer: expected={} actual={} path={}", sha256,
                   actual.empty() ? std::string("(unreadable)") : actual, packagePath);
        return {};
    }
    ZRLOG_INFO(BizData, "[upgrade] launch copy verified: {}", copy);
    return copy;
}

void pruneOtherPackages(const QString &root, const QString &keepPath)
{
    const QString keepFolder = QFileInfo(keepPath).absolutePath();
    const QString keepRecord = keepFolder + QLatin1Char('/') + kMetaName;
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return;
    // With "41/a.dmg" and "42/b.dmg" present and the latter kept, folder 41 is emptied and
    // removed, while 42 keeps "b.dmg" and its "package.json".
    for (const QFileInfo &folder : subFoldersOf(root)) {
        for (const QFileInfo &file : filesIn(folder.absoluteFilePath())) {
            const QString path = file.absoluteFilePath();
            if (samePath(path, keepPath) || samePath(path, keepRecord))
                continue;
            if (QFile::remove(path))
                ZRLOG_INFO(BizData, "[upgrade] removed stale package file: {}", path);
        }
        // Only an empty folder goes: a file that could not be deleted, or a nested folder, which
        // the loop above does not list, keeps its parent in place.
        if (!samePath(folder.absoluteFilePath(), keepFolder) && isEmptyFolder(folder.absoluteFilePath()) &&
            QDir(root).rmdir(folder.fileName()))
            ZRLOG_INFO(BizData, "[upgrade] removed stale package dir: {}", folder.absoluteFilePath());
    }
}

void discardAllPackages(const QString &root, const char *reason)
{
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        ZRLOG_INFO(BizData, "[upgrade] discard packages ({}): update dir absent, nothing to clean", reason);
        return;
    }
    int removedFiles = 0;
    int removedDirs = 0;
    int left = 0;
    for (const QFileInfo &folder : subFoldersOf(root)) {
        for (const QFileInfo &file : filesIn(folder.absoluteFilePath())) {
            const QString path = file.absoluteFilePath();
            if (QFile::remove(path)) {
                ++removedFiles;
                ZRLOG_INFO(BizData, "[upgrade] discarded package file ({}): {}", reason, path);
            } else {
                // A file that stays keeps its folder from being empty, so that folder is not
                // counted as removed; a later call tries both again.
                ++left;
                ZRLOG_WARN(BizData, "[upgrade] cannot discard package file ({}): {}", reason, path);
            }
        }
        if (isEmptyFolder(folder.absoluteFilePath()) && QDir(root).rmdir(folder.fileName()))
            ++removedDirs;
    }
    ZRLOG_INFO(BizData, "[upgrade] discard packages ({}): removed {} file(s) and {} dir(s), {} left", reason,
               removedFiles, removedDirs, left);
}

} // namespace ZRUpgradePackageStore
