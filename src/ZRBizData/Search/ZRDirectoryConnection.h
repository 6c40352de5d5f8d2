#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QSqlDatabase>
#include <QString>

// One private SQLite connection under a fresh unique name, closed and removed
// when the object goes; usable on the thread that made it only. A writable
// one sets a damaged store aside and opens a new one (ZRSqliteFile).
class ZRBIZDATA_EXPORT ZRDirectoryConnection
{
public:
    ZRDirectoryConnection(const QString &path, bool readOnly, bool immutable);
    ~ZRDirectoryConnection();
    ZRDirectoryConnection(const ZRDirectoryConnection &) = delete;
    ZRDirectoryConnection &operator=(const ZRDirectoryConnection &) = delete;

    bool isOpen() const { return m_open; }
    QSqlDatabase &database() { return m_db; }
    QString lastError() const;

private:
    QString m_name;
    QSqlDatabase m_db;
    bool m_open = false;
};
