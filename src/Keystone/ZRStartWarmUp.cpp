#include "Keystone/ZRStartWarmUp.h"

#include "ZRStdUI/Theme/ZRFontRegistration.h"

#include <QDBusConnection>
#include <QFile>
#include <QFontDatabase>
#include <QSqlDatabase>
#include <QSslConfiguration>
#include <QSslSocket>

#include <dlfcn.h>

namespace {

// A connection of this thread's own, made and dropped at once: what stays is
// the SQLite driver's library, loaded.
void loadSqliteDriver()
{
    const QString name = QStringLiteral("zr.start.warm-up");
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QSqlDatabase::removeDatabase(name);
}

// A module library stays loaded for the rest of the process, as the host
// keeps it: the handle is not closed.
void loadLibraries(const QStringList &paths)
{
    for (const QString &path : paths)
        dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
}

} // namespace

ZRStartWarmUp::ZRStartWarmUp(const QStringList &moduleLibraries)
    : m_thread([moduleLibraries] {
        loadSqliteDriver();
        // Made off the main thread, the connection delivers incoming calls
        // before the event loop runs; the client only makes calls on it.
        QDBusConnection::sessionBus();
        // Its default configuration (ciphers and curves; certificates load at
        // a handshake) is what a socket's constructor copies.
        QSslSocket::supportsSsl();
        QSslConfiguration::defaultConfiguration();
        // The files first: adding a font empties the database, which is then read once.
        zrfontreg::addNumericFontFiles();
        QFontDatabase::families();
        loadLibraries(moduleLibraries);
    })
{
}

ZRStartWarmUp::~ZRStartWarmUp()
{
    m_thread.join();
}
