/*
 * Keeps the downloaded packs and the record about them in step on disk. write puts the pack down
 * first and its version, size and digest second; read measures the bytes again and hands them out
 * when they agree with that record. A pack that fails is set aside and its entries dropped, so the
 * updater, which compares versions from the same record, takes it for one not yet downloaded. An
 * object holds just the folder's path, so callers make one for a single call; what they share is
 * the lock, taken by the public methods and expected to be held by the Locked helpers.
 */
#include "ZRBaseBiz/Lang/ZRLangPackStore.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBaseBiz/Lang/ZRLangUpdater.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Utils/ZRDamagedFile.h"
#include "ZRCore/Utils/ZRFileCommit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <charconv>
#include <mutex>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kVersionInfoName[] = "VersionInfo.ini";
constexpr char kSizeSuffix[] = ".size";
constexpr char kDigestSuffix[] = ".sha256";

// One lock for every folder: the packs of a process live in one.
std::mutex &packLock()
{
    // Not recursive: a method that holds it must call readVersionInfoLocked and
    // writeVersionInfoLocked, since the public versions would lock it a second time and hang.
    static std::mutex lock;
    return lock;
}

QString sha256Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The whole text must be one number: "2048" gives 2048, while "", "20x", "-5" and a value beyond
// int64 give nothing, which packDamage treats like a missing record.
std::optional<int64_t> recordedSize(const std::string &text)
{
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// Why the folder at `path` is not one of this user's; empty when it is, or
// when there is nothing there.
QString foreignFolder(const QString &path)
{
    // lstat looks at the entry itself, so a link is reported even when it leads to a folder this
    // user owns.
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("a link in its place");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("a file in its place");
    // The effective user is the one the process creates files as, so it is the owner its own
    // folders have.
    if (info.st_uid != ::geteuid())
        return QStringLiteral("a folder of another user");
    return {};
}

} // namespace

ZRLangPackStore::ZRLangPackStore(QString folder)
    : m_folder(std::move(folder))
{
}

QString ZRLangPackStore::packPath(const std::string &lang) const
{
    return m_folder + u'/' + QString::fromStdString(lang) + QLatin1String("/lang.ini");
}

void ZRLangPackStore::prepare() const
{
    // Without a data home the paths below would start at the root of the file system.
    if (m_folder.isEmpty())
        return;
    std::lock_guard lock(packLock());
    // Whatever lies inside a foreign folder goes with it, so the folders and the record beneath
    // are not examined.
    if (const QString problem = foreignFolder(m_folder); !problem.isEmpty()) {
        ZRDamagedFile::setAside(m_folder, problem);
        return;
    }
    // English is not selectable, but the updater downloads its pack too, so its folder is checked
    // as well.
    for (const EnZRLanguage language : {kZRLangZhCn, kZRLangZhTc, kZRLangEn}) {
        const QString folder = m_folder + u'/' + QLatin1String(zrLanguageName(language));
        if (const QString problem = foreignFolder(folder); !problem.isEmpty())
            ZRDamagedFile::setAside(folder, problem);
    }
    const QString info = m_folder + u'/' + QLatin1String(kVersionInfoName);
    struct stat entry = {};
    if (::lstat(QFile::encodeName(info).constData(), &entry) != 0)
        return;
    QString problem;
    // Since lstat does not follow links, a link to a readable file also ends up here as "not a
    // file".
    if (!S_ISREG(entry.st_mode)) {
        problem = S_ISDIR(entry.st_mode) ? QStringLiteral("a folder in its place") : QStringLiteral("not a file");
    } else if (QFile file(info); !file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot be read: ") + file.errorString();
    }
    // Nothing could ever be recorded in it: every start would fetch every pack.
    if (!problem.isEmpty())
        ZRDamagedFile::setAside(info, problem);
}

std::map<std::string, std::string> ZRLangPackStore::readVersionInfo() const
{
    std::lock_guard lock(packLock());
    return readVersionInfoLocked();
}

bool ZRLangPackStore::writeVersionInfo(const std::map<std::string, std::string> &entries) const
{
    std::lock_guard lock(packLock());
    return writeVersionInfoLocked(entries);
}

// The caller holds packLock. A record that is absent or does not open reads as empty, so each
// language then counts as never downloaded.
std::map<std::string, std::string> ZRLangPackStore::readVersionInfoLocked() const
{
    std::map<std::string, std::string> entries;
    if (m_folder.isEmpty())
        return entries;
    QFile file(m_folder + u'/' + QLatin1String(kVersionInfoName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips a line without "=" (-1) and one with an empty key (0). The split is at the first
        // "=", so a value may contain more of them: "zhCn.size = 2048" gives the key "zhCn.size"
        // and the value "2048".
        if (eq <= 0)
            continue;
        entries[line.left(eq).trimmed().toStdString()] = line.mid(eq + 1).trimmed().toStdString();
    }
    return entries;
}

// The caller holds packLock. The file is rebuilt from `entries` alone, so a caller that changes
// one language must pass the others' entries too or they are lost.
bool ZRLangPackStore::writeVersionInfoLocked(const std::map<std::string, std::string> &entries) const
{
    if (m_folder.isEmpty())
        return false;
    std::string text = "# VersionInfo.ini（客户端本地存储）\n";
    for (const auto &[key, value] : entries) {
        // One line per entry: a line break in a value would add entries of its own.
        if (ZRLangUpdater::isStorableVersion(key) && ZRLangUpdater::isStorableVersion(value))
            text += key + "=" + value + "\n";
    }
    return ZRFileCommit::write(m_folder + u'/' + QLatin1String(kVersionInfoName),
                               QByteArrayView(text.data(), qsizetype(text.size())))
        == ZRFileCommit::Outcome::Written;
}

// Checks the size before the digest, which spares hashing a cut file and gives the log a more
// telling reason: with 2048 recorded and 1000 bytes on disk it says "1000 bytes where its download
// wrote 2048".
QString ZRLangPackStore::packDamage(const std::string &lang, const QByteArray &bytes,
                                    const std::map<std::string, std::string> &entries)
{
    const auto size = entries.find(lang + kSizeSuffix);
    const auto digest = entries.find(lang + kDigestSuffix);
    const std::optional<int64_t> recorded = size == entries.end() ? std::nullopt : recordedSize(size->second);
    if (!recorded || digest == entries.end())
        return QStringLiteral("no record of what its download wrote");
    if (*recorded != bytes.size())
        return QStringLiteral("%1 bytes where its download wrote %2").arg(bytes.size()).arg(*recorded);
    if (sha256Of(bytes).compare(QString::fromStdString(digest->second), Qt::CaseInsensitive) != 0)
        return QStringLiteral("not the bytes its download wrote");
    return {};
}

std::optional<QByteArray> ZRLangPackStore::read(const std::string &lang) const
{
    if (m_folder.isEmpty())
        return std::nullopt;
    const QString path = packPath(lang);
    // Held from the first look at the pack until the record is rewritten. Otherwise the updater
    // could store a new pack in between, and this call would set that one aside or erase its fresh
    // entries.
    std::lock_guard lock(packLock());
    struct stat entry = {};
    // Having no pack is ordinary before the first download, so nothing is logged and the record
    // stays as it is.
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return std::nullopt;
    std::map<std::string, std::string> entries = readVersionInfoLocked();
    QString problem;
    QByteArray bytes;
    if (!S_ISREG(entry.st_mode)) {
        problem = QStringLiteral("not a file");
    } else if (QFile file(path); !file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot be read: ") + file.errorString();
    } else {
        bytes = file.readAll();
        // readAll returns what it got before an error, so the error state and the length are both
        // looked at before the bytes are compared with the record.
        problem = file.error() != QFileDevice::NoError || bytes.size() < file.size()
            ? QStringLiteral("cannot be read to its end")
            : packDamage(lang, bytes, entries);
    }
    if (problem.isEmpty())
        return bytes;
    ZRDamagedFile::setAside(path, problem);
    // Fetched again at the next check, once: its download is recorded anew.
    for (const std::string &key : {lang, lang + kSizeSuffix, lang + kDigestSuffix})
        entries.erase(key);
    if (!writeVersionInfoLocked(entries))
        ZRLOG_WARN(BaseBiz, "write VersionInfo.ini failed, will re-download next launch: {}", lang);
    return std::nullopt;
}

// The pack goes before the record on purpose. If the process stops between the two, the new bytes
// meet the old size and digest, the next read rejects them, and the pack is fetched again.
bool ZRLangPackStore::write(const std::string &lang, const std::string &version, const QByteArray &bytes) const
{
    if (m_folder.isEmpty()) {
        ZRLOG_WARN(BaseBiz, "[lang] language pack {} cannot be saved: no data home", lang);
        return false;
    }
    const QString path = packPath(lang);
    std::lock_guard lock(packLock());
    // The language's folder may be missing, on a first download or after prepare set it aside.
    QDir().mkpath(QFileInfo(path).path());
    // All or nothing: a short write leaves the pack before it in place.
    QString error;
    if (ZRFileCommit::write(path, bytes, ZRFileCommit::Access::Default, &error) != ZRFileCommit::Outcome::Written) {
        ZRLOG_WARN(BaseBiz, "[lang] language pack {} cannot be saved to {}: {}", lang, path, error);
        return false;
    }
    // Read, changed and written back under the same lock, so the entries of the other languages
    // survive.
    std::map<std::string, std::string> entries = readVersionInfoLocked();
    entries[lang] = version;
    entries[lang + kSizeSuffix] = std::to_string(bytes.size());
    entries[lang + kDigestSuffix] = sha256Of(bytes).toStdString();
    if (!writeVersionInfoLocked(entries))
        ZRLOG_WARN(BaseBiz, "write VersionInfo.ini failed, will re-download next launch: {}", lang);
    return true;
}
