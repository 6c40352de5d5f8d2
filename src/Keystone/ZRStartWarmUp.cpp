#include "Keystone/ZRStartWarmUp.h"

#include "ZRStdUI/Theme/ZRFontRegistration.h"

#include <QFontDatabase>
#include <QSqlDatabase>
#include <QSslSocket>

namespace {

// A connection of this thread's own, made and dropped at once: what stays is
// the SQLite driver's library, loaded.
void loadSqliteDriver()
{
    const QString name = QStringLiteral("zr.start.warm-up");
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QSqlDatabase::removeDatabase(name);
}

} // namespace

ZRStartWarmUp::ZRStartWarmUp()
    : m_thread([] {
        loadSqliteDriver();
        // The files first: adding a font empties the database, which is then read once.
        zrfontreg::addNumericFontFiles();
        QFontDatabase::families();
        QSslSocket::supportsSsl();
    })
{
}

ZRStartWarmUp::~ZRStartWarmUp()
{
    m_thread.join();
}
