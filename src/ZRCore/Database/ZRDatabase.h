#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QVariantList>

#include <string>
#include <unordered_map>
#include <vector>

// The client's shared SQLite connection ("zr_main_db", driver "QSQLITE").
// Main thread only: a Qt SQL connection belongs to the thread that opened it.
// Inert while no connection is open: execute and query return false.
class ZRCORE_EXPORT ZRDatabase
{
public:
    // Column name to value as text (NULL as the empty string).
    using Row = std::unordered_map<std::string, std::string>;

    static void init();
    // Opens (creating when missing) the database file and turns on WAL and
    // foreign keys; a damaged file is set aside and made anew (ZRSqliteFile).
    // True at once when a connection is already open, whatever the path.
    static bool open(const std::string &path);
    // Runs one statement. Values go in `params`, bound to the statement's
    // placeholders ("?" or ":name" in order), never into the SQL text.
    static bool execute(const std::string &sql, const QVariantList &params = {});
    // Runs one statement and replaces `rows` with all its rows; on failure
    // `rows` is empty, and when no connection is open it is left unchanged.
    static bool query(const std::string &sql, std::vector<Row> &rows, const QVariantList &params = {});
    // Removes the copies of the open database file that were set aside as
    // damaged: they hold what it held then, sessions included.
    static void removeSetAsideCopies();
    static void close();
    static void unInit();
};
