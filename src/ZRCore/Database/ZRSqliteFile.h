#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QString>

class QSqlDatabase;

// Opening a SQLite store the client writes. A file SQLite cannot open or
// that fails its quick check (a truncated or garbled file, a folder in its
// place) is set aside beside itself with its journal, named in the log, and
// a new empty store is made in its place: what it held is fetched or written
// again as after a first start, instead of failing at every start.
class ZRCORE_EXPORT ZRSqliteFile
{
public:
    // Opens `db`, whose database name is `path`, creating the file owner-only
    // when it is missing. False, with the driver's text in `error`, when no
    // store can be opened there at all (a missing folder, no rights).
    static bool open(QSqlDatabase &db, const QString &path, QString *error = nullptr);
    // Removes the copies of the store at `path` set aside, with their journals.
    static void removeSetAside(const QString &path);
};
