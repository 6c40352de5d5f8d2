#include "ZRBizData/Search/ZRDirectoryConnection.h"

#include "ZRCore/Database/ZRSqliteFile.h"

#include <QFileInfo>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

ZRDirectoryConnection::ZRDirectoryConnection(const QString &path, bool readOnly, bool immutable)
    : m_name(QUuid::createUuid().toString(QUuid::WithBraces))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    QString options = readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                               : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
    if (immutable) {
        // The immutable flag is a URI parameter: the path goes as a fully encoded file URL.
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        m_db.setDatabaseName(QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded)) + QStringLiteral("?immutable=1"));
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    } else {
        m_db.setDatabaseName(path);
    }
    m_db.setConnectOptions(options);
    // The store is rebuilt whole at every import: a damaged one is set aside
    // and made anew there, instead of failing every import after it.
    m_open = readOnly ? m_db.open() : ZRSqliteFile::open(m_db, path);
}

ZRDirectoryConnection::~ZRDirectoryConnection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QString ZRDirectoryConnection::lastError() const
{
    return m_db.lastError().text();
}
