/*
 * Builds install folders under one root, gives the launcher an environment that points back into
 * that root, and reads what a run left there. addFolder fills a version folder from the built
 * binaries, and the launcher is then started from it with environment(). Afterwards readRecord and
 * log return what the host library and the launcher wrote. The install folder can be changed
 * between runs, while the log, data and record paths depend on the root alone and are shared by
 * all runs of a layout.
 */
#include "ZRLaunchLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool copyInto(const QString &source, const QString &folder, const QString &name = QString())
{
    const QString target = folder + QLatin1Char('/') + (name.isEmpty() ? QFileInfo(source).fileName() : name);
    // QFile::copy refuses to overwrite, so an older copy has to go first; this lets the same
    // folder be filled again.
    QFile::remove(target);
    return QFile::copy(source, target);
}

} // namespace

ZRLaunchLayout::ZRLaunchLayout(const QString &root)
    : m_root(root)
    , m_install(root + QStringLiteral("/install"))
{
}

void ZRLaunchLayout::setInstallFolder(const QString &name)
{
    // Affects only paths asked for from now on; folders already made stay where they are.
    m_install = m_root + QLatin1Char('/') + name;
}

QString ZRLaunchLayout::folder(const QString &folder) const
{
    return m_install + QLatin1Char('/') + folder;
}

QString ZRLaunchLayout::launcher(const QString &name) const
{
    return folder(name) + QStringLiteral("/Velmora");
}

QString ZRLaunchLayout::addFolder(const QString &name, Host host, bool withLauncher)
{
    const QString dir = folder(name);
    QDir().mkpath(dir);
    if (withLauncher) {
        copyInto(QStringLiteral(ZR_VELMORA), dir);
        copyInto(QStringLiteral(ZR_CRASH_REPORT_LIB), dir);
        copyInto(QStringLiteral(ZR_LAUNCH_DIALOG_LIB), dir);
        copyInto(QStringLiteral(ZR_CRASH_HANDLER), dir);
    }
    // NoHost adds no library, but it also leaves one from an earlier call for the same folder in
    // place.
    if (host == Recorder)
        copyInto(QStringLiteral(ZR_FIXTURE_RECORDER), dir, QStringLiteral("libKeystone.so"));
    else if (host == NoEntry)
        copyInto(QStringLiteral(ZR_FIXTURE_NO_ENTRY), dir, QStringLiteral("libKeystone.so"));
    return dir;
}

QString ZRLaunchLayout::logPath() const
{
    return m_root + QStringLiteral("/config/ZR/Logs/Launcher.log");
}

QString ZRLaunchLayout::dataHome() const
{
    return m_root + QStringLiteral("/data");
}

QString ZRLaunchLayout::recordPath() const
{
    return m_root + QStringLiteral("/record");
}

QProcessEnvironment ZRLaunchLayout::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root + QStringLiteral("/config"));
    env.insert(QStringLiteral("ZR_DATA_HOME"), dataHome());
    env.insert(QStringLiteral("ZR_TEST_KEYSTONE_RECORD"), recordPath());
    env.insert(QStringLiteral("ZR_LAUNCHER_NO_DIALOG"), QStringLiteral("1"));
    // These may be set in the environment the tests run in. A test that wants one inserts it into
    // the returned copy.
    env.remove(QStringLiteral("ZR_CRASH_DSN"));
    env.remove(QStringLiteral("ZR_TEST_KEYSTONE_RESULT"));
    env.remove(QStringLiteral("ZR_TEST_KEYSTONE_CRASH"));
    return env;
}

// The record is a list of fields separated by zero bytes: the argument count, current folder,
// library path, the arguments and a closing mark. With two arguments that makes 2 + 4 = 6 parts. A
// missing, short or miscounted file gives a record whose valid is false.
ZRLaunchLayout::Record ZRLaunchLayout::readRecord() const
{
    Record record;
    QFile file(recordPath());
    if (!file.open(QIODevice::ReadOnly))
        return record;
    const QByteArrayList parts = file.readAll().split('\0');
    if (parts.size() < 4)
        return record;
    bool ok = false;
    record.argc = parts[0].toInt(&ok);
    if (!ok || parts.size() != record.argc + 4)
        return record;
    record.currentFolder = QString::fromUtf8(parts[1]);
    record.library = QString::fromUtf8(parts[2]);
    record.args = parts.mid(3, record.argc);
    record.nullTerminated = parts.last() == "null";
    record.valid = true;
    return record;
}

QByteArray ZRLaunchLayout::log() const
{
    QFile file(logPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
