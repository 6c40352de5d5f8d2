/*
 * Stores each K-line series as one file below a root chosen once in the constructor, at a path
 * built from environment, code, type and adjustment. A read accepts the file only when its header
 * matches the request, and a save that is not a full refresh first reads the old file to carry its
 * refresh fields over. Accepted reads and finished saves stamp the series in m_index, and eviction
 * combines those stamps with file modification times to choose which code folders go first.
 */
#include "ZRBizData/Quote/KlineCache/ZRKlineDiskStore.h"

#include "ZRBizData/Quote/Kline/ZRKlineMerge.h"
#include "ZRBizData/Quote/KlineCache/ZRKlineCachePaths.h"
#include "ZRBizData/Quote/KlineCache/ZRKlineFile.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Utils/ZRFileCommit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// chooseRoot() appends this name and clearAll() demands it before deleting, so both have to use
// the same constant.
const QLatin1StringView kRootName("kline");

// A cache file is at most the bars the decoder accepts plus a small header;
// anything far larger is not read into memory.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// Milliseconds, so that index stamps compare directly with the file modification times in
// scanCodeDirs(); savedAtSec in the header is in seconds and comes from nowSec().
qint64 wallClockMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 nowSec()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Keeps apart the outcomes that read() reports differently: a missing file is silent, one that
// exists but does not open is logged as unreadable, and one opened without contents is logged as
// unparsable with its size.
struct KlineFileRead
{
    bool missing = false;
    bool opened = false;
    qint64 bytes = 0;
    std::optional<ZRKlineFileContents> contents; // none when unparsable or too large
};

KlineFileRead readKlineFile(const QString &path)
{
    KlineFileRead read;
    // Unbuffered: the bars go straight from the file into their list.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        // Looked up only after a failed open, so a file that opens costs no extra check.
        read.missing = !QFileInfo::exists(path);
        return read;
    }
    read.opened = true;
    read.bytes = file.size();
    // A file over the limit leaves contents empty and so ends as an unparsable miss, with its real
    // size in the log.
    if (read.bytes <= kMaxFileBytes)
        read.contents = zrReadKlineFile(file, read.bytes);
    return read;
}

// The path with links resolved; empty when it does not exist.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

QStringList subFolders(const QString &path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

ZRKlineDiskStore::ZRKlineDiskStore(const QString &cacheBase, const QString &tempBase, const QString &env,
                                   const QString &baseUrl)
    : m_env(env)
    , m_baseUrl(baseUrl)
{
    m_root = chooseRoot(cacheBase, tempBase, &m_degraded, &m_writable);
    ZRLOG_INFO(Quote, "[kline-cache] root={} env={} degraded={}", m_root, m_env, m_degraded);
}

QString ZRKlineDiskStore::chooseRoot(const QString &preferredBase, const QString &tempBase, bool *degraded,
                                     bool *writable)
{
    // Sets the results together with the returned root, so no branch can forget one; either
    // pointer may be null.
    const auto choose = [degraded, writable](const QString &root, bool isDegraded, bool canWrite) {
        if (degraded)
            *degraded = isDegraded;
        if (writable)
            *writable = canWrite;
        return root;
    };
    if (!preferredBase.isEmpty()) {
        const QString candidate = QDir(preferredBase).filePath(kRootName);
        if (zrProbeWritableDir(candidate))
            return choose(candidate, false, true);
        // Without a place of its own to fall back to, the cache is read as
        // it is and written no more this run.
        if (tempBase.isEmpty()) {
            ZRLOG_WARN(Quote, "[kline-cache] cache dir not writable, no fallback, saves are off: {}", preferredBase);
            return choose(candidate, true, false);
        }
        ZRLOG_WARN(Quote, "[kline-cache] cache dir not writable, fallback to temp: {}", preferredBase);
    }
    // Reached without a preferred base, or when the preferred folder failed and a temp base
    // exists.
    if (tempBase.isEmpty())
        return choose(QString(), true, false);
    const QString candidate = QDir(tempBase).filePath(kRootName);
    if (zrProbeWritableDir(candidate))
        return choose(candidate, true, true);
    ZRLOG_WARN(Quote, "[kline-cache] temp fallback not writable either: {}", candidate);
    // The root is still returned so that files already there can be read; the false for writable
    // is what stops save().
    return choose(candidate, true, false);
}

QString ZRKlineDiskStore::filePathFor(const QString &code, ZRKlineType ktype, ZRAdjustType adjust) const
{
    // Code "AB12" in environment "prod" gives <root>/prod/ab/AB12/day_noward.klc for an unadjusted
    // day series; a code of fewer than two characters goes under "xx".
    const QString prefix = code.size() < 2 ? QStringLiteral("xx") : code.left(2).toLower();
    return m_root + u'/'
        + QStringLiteral("%1/%2/%3/%4")
              .arg(zrSanitizePathPart(m_env), zrSanitizePathPart(prefix), zrSanitizePathPart(code),
                   zrKlineFileName(ktype, adjust));
}

QString ZRKlineDiskStore::indexKey(const QString &code, ZRKlineType ktype, ZRAdjustType adjust)
{
    // The code has to stay the first part, because scanCodeDirs() recovers it by cutting at the
    // first '|'. All three texts go into one arg() call, so a "%2" inside a code is not taken for
    // a placeholder.
    return QStringLiteral("%1|%2|%3").arg(code, QString::number(qint32(ktype)), QString::number(qint32(adjust)));
}

std::optional<ZRKlineDiskRecord> ZRKlineDiskStore::loadWithMeta(const QString &code, ZRKlineType ktype,
                                                                ZRAdjustType adjust, int expectedPower)
{
    std::optional<ZRKlineDiskRecord> record = read(code, ktype, adjust, expectedPower);
    if (record) {
        ZRLOG_INFO(Quote, "[kline-cache] hit code={} ktype={} adjust={} bars={} power={} ageSec={}", code,
                   qint32(ktype), qint32(adjust), record->data.list.size(), record->data.power,
                   nowSec() - record->savedAtSec);
    }
    return record;
}

std::optional<ZRKlineDiskRecord> ZRKlineDiskStore::read(const QString &code, ZRKlineType ktype, ZRAdjustType adjust,
                                                        int expectedPower)
{
    if (m_root.isEmpty())
        return std::nullopt;
    const QString path = filePathFor(code, ktype, adjust);
    KlineFileRead file = readKlineFile(path);
    if (file.missing)
        return std::nullopt;
    if (!file.opened) {
        ZRLOG_WARN(Quote, "[kline-cache] miss(unreadable) code={} path={}", code, path);
        return std::nullopt;
    }
    std::optional<ZRKlineFileContents> &contents = file.contents;
    // A file with zero bars decodes correctly but still counts as a miss, so a returned record has
    // at least one bar.
    if (!contents || contents->bars.isEmpty()) {
        ZRLOG_WARN(Quote, "[kline-cache] miss(unparsable) code={} ktype={} adjust={} bytes={}", code, qint32(ktype),
                   qint32(adjust), file.bytes);
        return std::nullopt;
    }

    const ZRKlineFileHeader &h = contents->header;
    // The first mismatch names the reason. An empty m_baseUrl skips the server test, and an
    // expectedPower below 1 accepts any positive power.
    const char *reason = nullptr;
    if (h.code != code || h.ktype != ktype || h.adjust != adjust)
        reason = "identity";
    else if (h.env != m_env)
        reason = "env";
    else if (!m_baseUrl.isEmpty() && h.baseUrl != m_baseUrl)
        reason = "baseUrl";
    else if (h.power <= 0)
        reason = "power-missing";
    else if (expectedPower >= 1 && h.power != expectedPower)
        reason = "power-mismatch";
    if (reason) {
        ZRLOG_WARN(Quote, "[kline-cache] miss({}) code={} ktype={} adjust={}", reason, code, qint32(ktype),
                   qint32(adjust));
        return std::nullopt;
    }

    // Stamped only after all checks, so a rejected file gains no later place in the eviction
    // order.
    m_index.insert(indexKey(code, ktype, adjust), wallClockMs());
    ZRKlineDiskRecord record;
    record.data.code = code;
    record.data.type = ktype;
    record.data.adjust = adjust;
    // Only the bars are moved out. h refers to the header inside contents, which stays intact for
    // the fields read below, and the total is counted from the list that now owns the bars.
    record.data.list = std::move(contents->bars);
    record.data.power = h.power;
    record.data.total = qint32(record.data.list.size());
    record.savedAtSec = h.savedAtSec;
    record.fullFromTime = h.fullFromTime;
    record.fullToTime = h.fullToTime;
    return record;
}

std::optional<ZRKlineData> ZRKlineDiskStore::load(const QString &code, ZRKlineType ktype, ZRAdjustType adjust,
                                                  int expectedPower)
{
    std::optional<ZRKlineDiskRecord> record = read(code, ktype, adjust, expectedPower);
    if (!record)
        return std::nullopt;
    return std::move(record->data);
}

bool ZRKlineDiskStore::save(const QString &code, ZRKlineType ktype, ZRAdjustType adjust,
                            const QList<ZRKlineItem> &bars, int power, bool full, qint64 fullFromTime,
                            qint64 fullToTime)
{
    // A root found unwritable at the start was logged once then.
    if (bars.isEmpty() || m_root.isEmpty() || !m_writable)
        return false;
    const QString path = filePathFor(code, ktype, adjust);
    if (!zrMakePrivateDir(QFileInfo(path).path())) {
        ZRLOG_WARN(Quote, "[kline-cache] write failed(mkpath) code={} path={}", code, path);
        return false;
    }

    ZRKlineFileHeader header;
    header.env = m_env;
    header.baseUrl = m_baseUrl;
    header.code = code;
    header.ktype = ktype;
    header.adjust = adjust;
    header.power = power;
    // Holds for a full save and for the first save of a series; otherwise the old time is put back
    // below. A file fully refreshed at second 1000 and partly saved at 5000 keeps 1000, so its age
    // goes on growing until the next full refresh.
    header.savedAtSec = nowSec();
    if (full) {
        header.fullFromTime = fullFromTime;
        header.fullToTime = fullToTime;
    } else if (const std::optional<ZRKlineFileContents> old = readKlineFile(path).contents) {
        // Only a full refresh renews the age the fetch planning counts from.
        if (old->header.savedAtSec >= 1)
            header.savedAtSec = old->header.savedAtSec;
        header.fullFromTime = old->header.fullFromTime;
        header.fullToTime = old->header.fullToTime;
        if (power < 1)
            header.power = old->header.power;
    }
    // Tested after the old file had its chance to supply the power: a partial save without one
    // works over an existing file that has it and stops here where there is none. read() would
    // reject such a file anyway.
    if (header.power < 1) {
        ZRLOG_WARN(Quote, "[kline-cache] skip save(no power) code={} ktype={}", code, qint32(ktype));
        return false;
    }

    // A copy is sorted, which leaves the caller's list in its own order.
    QList<ZRKlineItem> sorted = bars;
    zrSortKlineItems(sorted);
    const QByteArray bytes = zrEncodeKlineFile(header, sorted);

    if (ZRFileCommit::write(path, bytes, ZRFileCommit::Access::OwnerOnly) != ZRFileCommit::Outcome::Written) {
        ZRLOG_WARN(Quote, "[kline-cache] write failed code={} ktype={} adjust={} bytes={}", code, qint32(ktype),
                   qint32(adjust), bytes.size());
        return false;
    }
    // A failed write returns before this point and leaves the earlier stamp as it was.
    m_index.insert(indexKey(code, ktype, adjust), wallClockMs());
    return true;
}

bool ZRKlineDiskStore::clearAll()
{
    if (!QFileInfo::exists(m_root))
        return true;
    // Judged by where the root really is: a link named "kline" to some other
    // folder must not have that folder emptied.
    if (QFileInfo(canonical(m_root)).fileName() != kRootName) {
        ZRLOG_WARN(Quote, "[kline-cache] refuse to clear unexpected root: {}", m_root);
        return false;
    }
    if (!QDir(m_root).removeRecursively()) {
        ZRLOG_WARN(Quote, "[kline-cache] clear failed: {}", m_root);
        return false;
    }
    // Dropped only once the removal succeeded; after a failure some files may remain, and their
    // stamps still count for eviction.
    m_index.clear();
    ZRLOG_INFO(Quote, "[kline-cache] cleared root={}", m_root);
    return true;
}

bool ZRKlineDiskStore::removeCodeDir(const QString &dirPath)
{
    // Compared with "." and ".." parts and links resolved, so that no
    // spelling of a path leads outside the root.
    const QString rootPath = canonical(m_root);
    const QString dir = canonical(dirPath);
    // The added '/' keeps out the root itself and a sibling whose name merely begins like it, such
    // as "kline2" beside "kline". A path that does not exist resolves to empty and is refused too.
    if (rootPath.isEmpty() || dir.isEmpty() || !dir.startsWith(rootPath + u'/')) {
        ZRLOG_WARN(Quote, "[kline-cache] refuse to remove outside root: {}", dirPath);
        return false;
    }
    // One file that cannot be deleted does not stop the rest: remove() stands before "&& ok" so
    // that it runs even after a failure. A leftover file or a subfolder then makes rmdir() fail,
    // and the result is false.
    bool ok = true;
    QDir folder(dir);
    for (const QString &name : folder.entryList(QDir::Files))
        ok = folder.remove(name) && ok;
    return QDir().rmdir(dir) && ok;
}

QList<ZRKlineCodeDirInfo> ZRKlineDiskStore::scanCodeDirs() const
{
    QList<ZRKlineCodeDirInfo> entries;
    if (!QFileInfo::exists(m_root))
        return entries;
    const QStringList pattern{QStringLiteral("*.klc")};
    const QDir root(m_root);
    // Walks environment, prefix and code folders in turn. All environments are included, so their
    // files share one byte budget in evict().
    for (const QString &env : subFolders(m_root)) {
        const QString envPath = root.filePath(env);
        for (const QString &prefix : subFolders(envPath)) {
            const QString prefixPath = QDir(envPath).filePath(prefix);
            for (const QString &code : subFolders(prefixPath)) {
                const QDir codeDir(QDir(prefixPath).filePath(code));
                const QFileInfoList files = codeDir.entryInfoList(pattern, QDir::Files);
                // A folder without cache files is left out, so it is neither counted nor evicted.
                if (files.isEmpty())
                    continue;
                ZRKlineCodeDirInfo info;
                info.path = codeDir.absolutePath();
                info.name = code;
                for (const QFileInfo &file : files) {
                    info.bytes += file.size();
                    info.lastUsedMs = std::max(info.lastUsedMs, file.lastModified().toMSecsSinceEpoch());
                }
                entries.append(info);
            }
        }
    }
    if (entries.isEmpty() || m_index.isEmpty())
        return entries;

    // Latest use per folder name; the index holds codes as given, folders
    // their sanitised form.
    QHash<QString, qint64> lastUse;
    for (auto it = m_index.cbegin(); it != m_index.cend(); ++it) {
        // A name seen for the first time starts at 0, and the maximum over its series wins: stamps
        // 100 for "day" and 250 for "min5" give 250.
        qint64 &slot = lastUse[zrSanitizePathPart(it.key().section(u'|', 0, 0))];
        slot = std::max(slot, it.value());
    }
    // The file time stays the lower bound, since the index starts empty in each run. The index key
    // holds no environment, so using a code raises its folder in every environment.
    for (ZRKlineCodeDirInfo &info : entries)
        info.lastUsedMs = std::max(info.lastUsedMs, lastUse.value(info.name, 0));
    return entries;
}

qint64 ZRKlineDiskStore::evict(qint64 budget, double ratio, const QString &protectedCode)
{
    QList<ZRKlineCodeDirInfo> entries = scanCodeDirs();
    qint64 total = 0;
    for (const ZRKlineCodeDirInfo &info : std::as_const(entries))
        total += info.bytes;
    ZRLOG_DEBUG(Quote, "[kline-cache] scan codes={} bytes={} budget={}", entries.size(), total, budget);
    if (total <= budget)
        return 0;

    // With a ratio below 1 the target leaves room for later saves. For budget 1000, ratio 0.75 and
    // 1200 bytes stored, the target is 750: removing folders of 300 and then 200 bytes leaves 700
    // and ends the loop.
    const qint64 target = qint64(double(budget) * ratio);
    std::sort(entries.begin(), entries.end(),
              [](const ZRKlineCodeDirInfo &a, const ZRKlineCodeDirInfo &b) { return a.lastUsedMs < b.lastUsedMs; });
    // Sanitised because it is compared with folder names, not with codes as given.
    const QString kept = protectedCode.isEmpty() ? QString() : zrSanitizePathPart(protectedCode);
    qint64 released = 0;
    for (const ZRKlineCodeDirInfo &info : std::as_const(entries)) {
        if (total - released <= target)
            break;
        // Skipped rather than ending the loop, so more recently used folders go in its place; the
        // target can be missed when the protected folder alone exceeds it.
        if (!kept.isEmpty() && info.name == kept)
            continue;
        // A folder that was not removed completely counts as nothing released, even if some of its
        // files went, and the loop moves on to the next one.
        if (removeCodeDir(info.path))
            released += info.bytes;
    }
    if (released > 0) {
        ZRLOG_INFO(Quote, "[kline-cache] evict released={} before={} after={} budget={} target={} protected={}",
                   released, total, total - released, budget, target, protectedCode);
    }
    return released;
}
