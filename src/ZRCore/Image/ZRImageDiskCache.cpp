#include "ZRCore/Image/ZRImageDiskCache.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Utils/ZRFileCommit.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace zr_image {

namespace {

constexpr char kMagic[4] = {'Z', 'R', 'I', 'M'};
constexpr uint16_t kVersion = 1;
constexpr const char *kExtension = ".zrimg";

uint32_t crc32Of(const char *data, size_t size)
{
    return uint32_t(crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(data), size));
}

int64_t nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The payload of a well-formed entry file, or nothing.
bool parseEntry(const QByteArray &file, std::string *payload)
{
    if (file.size() < DiskCache::kHeaderSize)
        return false;
    const char *p = file.constData();
    if (std::memcmp(p, kMagic, sizeof(kMagic)) != 0)
        return false;
    if (qFromLittleEndian<uint16_t>(p + 4) != kVersion || qFromLittleEndian<uint16_t>(p + 6) != 0)
        return false;
    const uint64_t length = qFromLittleEndian<uint64_t>(p + 8);
    if (length != uint64_t(file.size() - DiskCache::kHeaderSize))
        return false;
    const char *body = p + DiskCache::kHeaderSize;
    if (qFromLittleEndian<uint32_t>(p + 16) != crc32Of(body, size_t(length)))
        return false;
    payload->assign(body, size_t(length));
    return true;
}

} // namespace

DiskCache::DiskCache(const QString &rootDir, const QString &env, int32_t ttlSeconds, int64_t budget,
                     int64_t maxEntryBytes)
    : m_ttlSeconds(std::max<int32_t>(ttlSeconds, 0))
    , m_budget(std::max<int64_t>(budget, 0))
    , m_maxEntryBytes(std::max<int64_t>(maxEntryBytes, 0))
{
    if (rootDir.trimmed().isEmpty())
        return;
    // One plain folder name below "image": a separator or a dot name would
    // put the cache, and what trimming and clearing delete, somewhere else.
    const QString name = env.trimmed();
    const bool plain = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
    if (!plain && !name.isEmpty())
        ZRLOG_WARN(Core, "[image] environment name refused as a folder, using \"default\"");
    const QString envFolder = plain ? name : QStringLiteral("default");
    m_folder = QDir(rootDir).filePath(QStringLiteral("image/") + envFolder);
    if (!QDir().mkpath(m_folder)) {
        ZRLOG_WARN(Core, "[image] cache dir unavailable: {}", m_folder);
        return;
    }
    m_enabled = QFileInfo(m_folder).isWritable();
    if (!m_enabled)
        ZRLOG_WARN(Core, "[image] cache dir not writable, disk layer disabled: {}", m_folder);
}

QString DiskCache::pathForKey(const QString &key) const
{
    if (m_folder.isEmpty())
        return {};
    const QString hex = QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    return m_folder + u'/' + hex.left(2) + u'/' + hex + QLatin1String(kExtension);
}

DiskCache::ReadResult DiskCache::read(const QString &key)
{
    ReadResult result;
    if (!m_enabled)
        return result;
    const QString path = pathForKey(key);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray content = file.readAll();
    if (!parseEntry(content, &result.bytes))
        return result;
    const int64_t now = nowMs();
    m_lastRead.insert(path, now);
    result.found = true;
    const int64_t modified = QFileInfo(file).lastModified().toMSecsSinceEpoch();
    result.stale = m_ttlSeconds > 0 && now - modified > int64_t(m_ttlSeconds) * 1000;
    return result;
}

bool DiskCache::write(const QString &key, const std::string &bytes)
{
    if (!m_enabled || bytes.empty())
        return false;
    if (m_maxEntryBytes > 0 && int64_t(bytes.size()) > m_maxEntryBytes) {
        ZRLOG_WARN(Core, "[image] entry too large for disk cache: {} bytes", bytes.size());
        return false;
    }
    const QString path = pathForKey(key);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return false;
    const QFileInfo previous(path);
    const int64_t previousSize = previous.exists() ? previous.size() : 0;

    QByteArray buffer(qsizetype(bytes.size()) + kHeaderSize, Qt::Uninitialized);
    char *p = buffer.data();
    std::memcpy(p, kMagic, sizeof(kMagic));
    qToLittleEndian<uint16_t>(kVersion, p + 4);
    qToLittleEndian<uint16_t>(0, p + 6);
    qToLittleEndian<uint64_t>(uint64_t(bytes.size()), p + 8);
    qToLittleEndian<uint32_t>(crc32Of(bytes.data(), bytes.size()), p + 16);
    std::memcpy(p + kHeaderSize, bytes.data(), bytes.size());

    switch (ZRFileCommit::write(path, buffer)) {
    case ZRFileCommit::Outcome::Written:
        break;
    case ZRFileCommit::Outcome::NotOpened:
        ZRLOG_WARN(Core, "[image] open cache file failed: {}", path);
        return false;
    case ZRFileCommit::Outcome::NotWritten:
        ZRLOG_WARN(Core, "[image] write cache file failed: {}", path);
        return false;
    }
    m_total = std::max<int64_t>(0, m_total + buffer.size() - previousSize);
    return true;
}

std::vector<DiskCache::Entry> DiskCache::listEntries() const
{
    std::vector<Entry> entries;
    if (!m_enabled)
        return entries;
    QDirIterator it(m_folder, {QStringLiteral("*") + QLatin1String(kExtension)},
                    QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const int64_t modified = info.lastModified().toMSecsSinceEpoch();
        entries.push_back(Entry{info.filePath(), info.size(),
                                std::max(modified, m_lastRead.value(info.filePath(), 0))});
    }
    return entries;
}

int64_t DiskCache::refreshTotal()
{
    int64_t total = 0;
    for (const Entry &entry : listEntries())
        total += entry.size;
    m_total = total;
    return m_total;
}

int64_t DiskCache::trim(double ratio)
{
    if (!m_enabled || m_budget == 0)
        return 0;
    std::vector<Entry> entries = listEntries();
    int64_t total = 0;
    for (const Entry &entry : entries)
        total += entry.size;
    if (total <= m_budget)
        return 0;
    const int64_t target = int64_t(double(m_budget) * std::clamp(ratio, 0.0, 1.0));
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.time < b.time; });

    int64_t removed = 0;
    for (const Entry &entry : entries) {
        if (total <= target)
            break;
        if (!QFile::remove(entry.path))
            continue;
        total -= entry.size;
        removed += entry.size;
        m_lastRead.remove(entry.path);
    }
    m_total = total;
    return removed;
}

bool DiskCache::clear()
{
    if (m_folder.isEmpty())
        return false;
    const bool removed = QDir(m_folder).removeRecursively();
    m_lastRead.clear();
    m_total = 0;
    if (!QDir().mkpath(m_folder))
        m_enabled = false;
    return removed;
}

} // namespace zr_image
