#pragma once

// The local security directory: one SQLite file per server environment, the
// official directory the server delivers, the reference aliases and hot
// degrees shipped with the program, and the import that ties them together.
// Every function opens its own connection and closes it before returning, so
// they may run on any thread, several at once; serialising imports is the
// caller's duty.
#include "ZRBizData/Search/ZRSecurityRecord.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QSqlDatabase;
class QSqlQuery;
class ZRDirectoryConnection;

inline constexpr int kZRDirectorySchemaVersion = 4;
// Entries an official directory may list, several times a real one's: a
// longer list is refused whole rather than imported.
inline constexpr qsizetype kZRMaxDirectoryEntries = 200000;

// A private connection to a directory file or the reference database.
ZRBIZDATA_EXPORT std::unique_ptr<ZRDirectoryConnection> zrOpenDirectoryConnection(const QString &path, bool readOnly,
                                                                                  bool immutable);
// The file recorded an import of schema 4 for exactly this endpoint.
ZRBIZDATA_EXPORT bool zrDirectorySchemaMatches(QSqlDatabase &db, const QString &endpoint);
// When the usable directory file was last imported (seconds since the epoch).
ZRBIZDATA_EXPORT bool zrReadDirectoryFetchedAt(const QString &path, const QString &endpoint, qint64 &fetchedAt);
// Candidate rows for a keyword; "%", "_" and "!" in it match literally.
ZRBIZDATA_EXPORT bool zrQueryDirectory(const QString &path, const QString &endpoint, const QString &keyword,
                                       std::vector<ZRSecurityRecord> &records, QString &error);
// The record of the keyword query's current row.
ZRBIZDATA_EXPORT ZRSecurityRecord zrReadSecurityRow(const QSqlQuery &query);
// Reads and validates the whole official directory; all or nothing. A list
// longer than kZRMaxDirectoryEntries is refused.
ZRBIZDATA_EXPORT bool zrParseOfficialDirectory(const QByteArray &body, std::vector<ZRSecurityRecord> &records,
                                               QString &error);
// Sets the aliases and hot degrees of the records from the reference database.
ZRBIZDATA_EXPORT bool zrApplyStockReference(const QString &referencePath, std::vector<ZRSecurityRecord> &records,
                                            QString &error);
// Replaces the directory file's contents in one transaction.
ZRBIZDATA_EXPORT bool zrImportDirectory(const QString &path, const QString &endpoint,
                                        const std::vector<ZRSecurityRecord> &records, QString &error);
// Keeps the reply as "logs/stock-directory-<uuid>.log", the newest three only.
ZRBIZDATA_EXPORT void saveResponse(const QString &writableFolder, const QByteArray &body);
