#include "ZRCore/Config/IZRConfig.h"

#include "ZRCore/Config/ZRSettingsFile.h"
#include "ZRCore/Config/ZRSettingsText.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Utils/ZRDamagedFile.h"
#include "ZRCore/Utils/ZRFileCommit.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "ZRCore/Utils/ZRProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutex>
#include <QSettings>
#include <QThread>

#include <memory>

namespace {

QString settingsKey(const std::string &group, const std::string &key)
{
    return QString::fromStdString(group) + u'/' + QString::fromStdString(key);
}

// Settings on the work file of a settings file (ZRSettingsFile), or in
// memory only without one. Every save, the deferred write-back included,
// goes through the file and takes the store's lock, as every other access
// does: QSettings is not safe to share between threads. A file that cannot
// be written is said once, whichever save found it.
class LockedSettings : public QSettings
{
public:
    LockedSettings(std::unique_ptr<ZRSettingsFile> file, QMutex &mutex)
        : QSettings(file ? ZRSettingsFile::workPathOf(file->path()) : QString(), QSettings::IniFormat)
        , m_mutex(mutex)
        , m_file(std::move(file))
    {
    }
    ~LockedSettings() override
    {
        if (m_file)
            m_file->removeWork();
    }

    // Under the store's lock.
    void syncAndReport()
    {
        // Qt takes what it wrote to the work file for saved: after a save
        // that did not reach the settings file, every key is set again, so
        // that the next save writes them all over what the file holds then.
        if (m_resave) {
            const QStringList keys = allKeys();
            for (const QString &key : keys)
                setValue(key, value(key));
        }
        QString error;
        const bool saved = !m_file || m_file->run([this] {
            sync();
            return allKeys().size();
        }, &error);
        m_resave = !saved;
        // What the keys set again asked for is done, or waits for the next change.
        QCoreApplication::removePostedEvents(this, QEvent::UpdateRequest);
        reportUnsaved(saved, error);
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::UpdateRequest)
            return QSettings::event(e);
        QMutexLocker lock(&m_mutex);
        syncAndReport();
        return true;
    }

private:
    void reportUnsaved(bool saved, const QString &error)
    {
        if ((saved && status() == QSettings::NoError) || m_reported)
            return;
        m_reported = true;
        const QString file = m_file ? m_file->path() : fileName();
        // Read at the open, a file Qt cannot parse is kept aside; one that
        // turns so later was changed by someone else, and Qt still writes.
        if (saved && status() == QSettings::FormatError)
            ZRLOG_WARN(Core, "[config] settings file {} was changed outside the client into one that does not read as "
                             "settings: the keys it could read and this run's changes were written over it",
                       file);
        else
            ZRLOG_WARN(Core, "[config] settings cannot be saved to {}{}: changes stay in memory for this run", file,
                       error.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(error));
    }

    QMutex &m_mutex;
    std::unique_ptr<ZRSettingsFile> m_file;
    bool m_resave = false;
    bool m_reported = false;
};

struct ConfigStore
{
    QMutex mutex;
    std::unique_ptr<LockedSettings> settings;
    QString path;
};

ConfigStore &store()
{
    static ConfigStore instance;
    return instance;
}

// Why the settings on `path` cannot be what was saved there; empty when they
// can (or cannot be read at all). Qt reads a section only once one of its keys
// is asked for, and says nothing of a file cut short: every key is asked for
// here, and the bytes are checked as well.
QString settingsDamage(const QString &path)
{
    if (QFileInfo(path).isDir())
        return QStringLiteral("a folder in its place");
    if (!QFileInfo::exists(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ZRLOG_WARN(Core, "[config] settings file cannot be read: {}", path);
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() < file.size())
        return {};
    const QSettings reader(path, QSettings::IniFormat);
    reader.allKeys();
    if (reader.status() == QSettings::FormatError)
        return QStringLiteral("not a settings file");
    return ZRSettingsText::damage(bytes);
}

// The settings on `path`, read at once. A file whose keys Qt cannot read back
// as they were saved would lose them at its next save, and a folder in its
// place takes every save: either is kept aside, named in the log, before
// anything is written, and the store starts from the defaults. When it
// cannot be moved, or no work file can be made beside it (a folder that cannot
// be written), the store keeps to memory rather than write over it, with
// what the file holds.
std::unique_ptr<LockedSettings> openSettings(const QString &path, QMutex &mutex)
{
    if (path.isEmpty())
        return std::make_unique<LockedSettings>(nullptr, mutex);
    const QString damage = settingsDamage(path);
    if (!damage.isEmpty() && ZRDamagedFile::setAside(path, damage).isEmpty())
        return std::make_unique<LockedSettings>(nullptr, mutex);
    std::unique_ptr<LockedSettings> settings;
    QString error;
    auto file = std::make_unique<ZRSettingsFile>(path);
    ZRSettingsFile &opened = *file;
    if (opened.run([&] {
            settings = std::make_unique<LockedSettings>(std::move(file), mutex);
            return settings->allKeys().size();
        }, &error))
        return settings;
    settings.reset();
    ZRLOG_WARN(Core, "[config] settings cannot be saved to {} ({}): changes stay in memory for this run", path, error);
    auto memory = std::make_unique<LockedSettings>(nullptr, mutex);
    const QSettings reader(path, QSettings::IniFormat);
    for (const QString &key : reader.allKeys())
        memory->setValue(key, reader.value(key));
    return memory;
}

QVariant storedValue(const std::string &group, const std::string &key)
{
    ConfigStore &s = store();
    QMutexLocker lock(&s.mutex);
    if (!s.settings)
        return {};
    return s.settings->value(settingsKey(group, key));
}

// Numbers and texts are written as their text: a key read from the file
// holds that text, one set this run the value itself.
bool holdsAlready(const QVariant &current, const QVariant &value)
{
    if (!current.isValid())
        return false;
    if (current.typeId() != QMetaType::QString && current.typeId() != value.typeId())
        return false;
    return current.toString() == value.toString();
}

void storeValue(const std::string &group, const std::string &key, const QVariant &value)
{
    ConfigStore &s = store();
    QMutexLocker lock(&s.mutex);
    if (!s.settings)
        return;
    const QString name = settingsKey(group, key);
    // A value the store already holds leaves the file as it is: QSettings
    // would rewrite and flush the whole file for it.
    if (!holdsAlready(s.settings->value(name), value))
        s.settings->setValue(name, value);
}

} // namespace

bool IZRConfig::init(const std::string &folder)
{
    ConfigStore &s = store();
    QMutexLocker lock(&s.mutex);
    if (s.settings)
        return true;
    QString path;
    if (!folder.empty()) {
        ZRPaths::ensureWritableDir(folder);
        path = QString::fromStdString(folder) + QStringLiteral("/settings.ini");
    } else {
        path = QString::fromStdString(settingsFilePath());
    }
    // Without a data home the store lives in memory only: an empty file name
    // is never written.
    s.path = path;
    s.settings = openSettings(path, s.mutex);
    // The deferred write-back runs on the main thread's event loop.
    if (QCoreApplication *app = QCoreApplication::instance(); app && s.settings->thread() != app->thread())
        s.settings->moveToThread(app->thread());
    return true;
}

void IZRConfig::unInit()
{
    ConfigStore &s = store();
    std::unique_ptr<LockedSettings> settings;
    {
        QMutexLocker lock(&s.mutex);
        if (!s.settings)
            return;
        s.settings->syncAndReport();
        settings = std::move(s.settings);
    }
    // Destroyed outside the lock, and by its own thread, which may be about to
    // deliver a write-back event to it.
    if (settings->thread() == QThread::currentThread())
        settings.reset();
    else
        settings.release()->deleteLater();
}

void IZRConfig::sync()
{
    ConfigStore &s = store();
    QMutexLocker lock(&s.mutex);
    if (s.settings)
        s.settings->syncAndReport();
}

int64_t IZRConfig::getInt(const std::string &group, const std::string &key, int64_t defaultValue)
{
    const QVariant value = storedValue(group, key);
    return value.isValid() ? value.toLongLong() : defaultValue;
}

double IZRConfig::getDouble(const std::string &group, const std::string &key, double defaultValue)
{
    const QVariant value = storedValue(group, key);
    return value.isValid() ? value.toDouble() : defaultValue;
}

std::string IZRConfig::getString(const std::string &group, const std::string &key, const std::string &defaultValue)
{
    const QVariant value = storedValue(group, key);
    return value.isValid() ? value.toString().toStdString() : defaultValue;
}

void IZRConfig::setInt(const std::string &group, const std::string &key, int64_t value)
{
    storeValue(group, key, QVariant::fromValue<qlonglong>(value));
}

void IZRConfig::setDouble(const std::string &group, const std::string &key, double value)
{
    storeValue(group, key, value);
}

void IZRConfig::setString(const std::string &group, const std::string &key, const std::string &value)
{
    storeValue(group, key, QString::fromStdString(value));
}

QJsonObject IZRConfig::readJsonFile(const std::string &path)
{
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.exists() && !info.isSymLink())
        return {};
    QString problem;
    if (info.isDir()) {
        problem = QStringLiteral("a folder in its place");
    } else {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            ZRLOG_WARN(Core, "[config] settings file cannot be read: {}: {}", name, file.errorString());
            return {};
        }
        const QByteArray text = file.readAll();
        // A read that failed or stopped short says nothing of what the file
        // holds: it stays where it is, for the next start to read.
        if (file.error() != QFileDevice::NoError || text.size() < file.size()) {
            ZRLOG_WARN(Core, "[config] settings file cannot be read: {}: {}", name,
                       file.error() != QFileDevice::NoError
                           ? file.errorString()
                           : QStringLiteral("%1 of %2 bytes read").arg(text.size()).arg(file.size()));
            return {};
        }
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
        if (doc.isObject())
            return doc.object();
        problem = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not an object");
    }
    // Kept for support, and out of the way of the next save.
    ZRDamagedFile::setAside(name, problem);
    return {};
}

bool IZRConfig::writeJsonFile(const std::string &path, const QJsonObject &object)
{
    const QString target = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(target).absolutePath());
    return ZRFileCommit::write(target, QJsonDocument(object).toJson(QJsonDocument::Indented))
        == ZRFileCommit::Outcome::Written;
}

std::string IZRConfig::configDir()
{
    const std::string dir = ZRPaths::subPath(ZRPaths::dataHome(zrProgramDir()), "config");
    if (!dir.empty())
        ZRPaths::ensureWritableDir(dir);
    return dir;
}

std::string IZRConfig::settingsFilePath()
{
    return ZRPaths::subPath(configDir(), "settings.ini");
}

std::string IZRConfig::readLogLevel()
{
    const QString key = QStringLiteral("log/level");
    {
        ConfigStore &s = store();
        QMutexLocker lock(&s.mutex);
        if (s.settings)
            return s.settings->value(key).toString().toStdString();
    }
    const std::string path = settingsFilePath();
    if (path.empty())
        return {};
    const QSettings reader(QString::fromStdString(path), QSettings::IniFormat);
    return reader.value(key).toString().toStdString();
}
