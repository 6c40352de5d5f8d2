/*
 * Moves securities from a delivered JSON directory into a local SQLite file and finds them there
 * by keyword. The records zrParseOfficialDirectory yields can be enriched by zrApplyStockReference
 * before zrImportDirectory writes them; done afterwards, the aliases and hot degrees would not
 * reach the file. Search and pinyin texts are computed at import and stored with the row, so
 * zrQueryDirectory only compares its pattern with stored text and must fold the keyword with the
 * same zrCaseFold. Readers accept a file only if its meta row carries the current schema version
 * for their endpoint. Query results are unranked candidates.
 */
#include "ZRBizData/Search/ZRSecurityDirectory.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/Search/ZRDirectoryConnection.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Utils/ZRFileCommit.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// The column order is a contract with zrImportDirectory, which inserts by position without naming
// columns. The primary key turns a second row with the same market and symbol into an insert
// error.
const QString kCreateSecurities = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS securities(market TEXT NOT NULL,symbol TEXT NOT NULL,secu_type TEXT NOT NULL,"
    "names_json TEXT NOT NULL,aliases_json TEXT NOT NULL,search_text TEXT NOT NULL,pinyin_text TEXT NOT NULL,"
    "hot_degree INTEGER NOT NULL DEFAULT 0,PRIMARY KEY(market,symbol))");
const QString kCreateMeta =
    QStringLiteral("CREATE TABLE IF NOT EXISTS directory_meta(schema_version INTEGER,endpoint TEXT,fetched_at INTEGER)");

QStringList stringsOf(const QJsonArray &array)
{
    QStringList out;
    out.reserve(array.size());
    for (const QJsonValue &v : array)
        out.append(zrJsonText(v));
    return out;
}

// Text that does not parse as a JSON array gives an empty list, not an error.
QStringList stringsOfJson(const QString &json)
{
    return stringsOf(QJsonDocument::fromJson(json.toUtf8()).array());
}

QString compactJson(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// "%", "_" and the escape character itself match literally.
QString likePattern(const QString &q)
{
    QString escaped = q;
    // The escape character must be doubled first; done last, it would also double the marks just
    // placed before % and _. For example a!b_50% becomes %a!!b!_50!%% after wrapping.
    escaped.replace(u'!', QStringLiteral("!!"));
    escaped.replace(u'%', QStringLiteral("!%"));
    escaped.replace(u'_', QStringLiteral("!_"));
    return u'%' + escaped + u'%';
}

// Compares exactly, so both sides must use the same letter case. The parser produces a lower-case
// market and an upper-case symbol, and the codes in the reference table have to be written
// likewise to be found.
QString identityKey(const QString &market, const QString &code)
{
    return market + u'/' + code;
}

} // namespace

std::unique_ptr<ZRDirectoryConnection> zrOpenDirectoryConnection(const QString &path, bool readOnly, bool immutable)
{
    return std::make_unique<ZRDirectoryConnection>(path, readOnly, immutable);
}

bool zrDirectorySchemaMatches(QSqlDatabase &db, const QString &endpoint)
{
    QSqlQuery q(db);
    // Preparing already fails when the file has no directory_meta table, so a foreign or empty
    // database counts as a mismatch. The endpoint is compared as exact text.
    if (!q.prepare(QStringLiteral("SELECT schema_version FROM directory_meta WHERE endpoint=?")))
        return false;
    q.addBindValue(endpoint);
    return q.exec() && q.next() && q.value(0).toInt() == kZRDirectorySchemaVersion;
}

// Leaves fetchedAt untouched whenever it returns false, so the caller must look at the result
// before using the value.
bool zrReadDirectoryFetchedAt(const QString &path, const QString &endpoint, qint64 &fetchedAt)
{
    if (!QFileInfo::exists(path))
        return false;
    const auto conn = zrOpenDirectoryConnection(path, true, false);
    if (!conn->isOpen() || !zrDirectorySchemaMatches(conn->database(), endpoint))
        return false;
    QSqlQuery q(conn->database());
    if (!q.prepare(QStringLiteral("SELECT fetched_at FROM directory_meta WHERE endpoint=?")))
        return false;
    q.addBindValue(endpoint);
    if (!q.exec() || !q.next())
        return false;
    fetchedAt = q.value(0).toLongLong();
    return true;
}

// A blank keyword succeeds with no records and without opening the file. Otherwise false means
// that the file was unusable or the statement failed, and error is set; finding nothing is still
// true.
bool zrQueryDirectory(const QString &path, const QString &endpoint, const QString &keyword,
                      std::vector<ZRSecurityRecord> &records, QString &error)
{
    records.clear();
    if (keyword.trimmed().isEmpty())
        return true;
    // A missing file stays missing: a read-only open never creates it.
    const auto conn = zrOpenDirectoryConnection(path, true, false);
    if (!conn->isOpen() || !zrDirectorySchemaMatches(conn->database(), endpoint)) {
        error = QStringLiteral("Missing or incompatible directory: ") + conn->lastError();
        return false;
    }
    // SQLite's LIKE ignores case for ASCII letters only, so other scripts match only because the
    // keyword and the stored search_text went through the same folding.
    const QString q = zrCaseFold(keyword.trimmed());
    const QString pattern = likePattern(q);
    // One character would hit pinyin in a large part of the rows. zrSecurityMatchKind uses the
    // same limit of two, so change both together, or rows are fetched in vain or missed.
    const bool withPinyin = q.size() >= 2;
    QSqlQuery query(conn->database());
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT market,symbol,secu_type,names_json,aliases_json,pinyin_text,hot_degree "
                                       "FROM securities WHERE search_text LIKE ? ESCAPE '!'%1")
                            .arg(withPinyin ? QStringLiteral(" OR pinyin_text LIKE ? ESCAPE '!'") : QString());
    if (!query.prepare(sql)) {
        error = query.lastError().text();
        return false;
    }
    query.addBindValue(pattern);
    // The statement has a second placeholder only in the pinyin case, and the number of bound
    // values must agree with it.
    if (withPinyin)
        query.addBindValue(pattern);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    // LIKE also finds the keyword in the middle of a pinyin key, which zrSecurityMatchKind does
    // not count as a match. The rows are therefore a wider set, for zrFilterAndRankSecurities to
    // narrow and order.
    while (query.next())
        records.push_back(zrReadSecurityRow(query));
    return true;
}

// Reads by position, so the indexes 0 to 6 must follow the SELECT list in zrQueryDirectory. The
// query must already stand on a row.
ZRSecurityRecord zrReadSecurityRow(const QSqlQuery &query)
{
    ZRSecurityRecord r;
    r.market = query.value(0).toString();
    r.symbol = query.value(1).toString();
    r.secuType = query.value(2).toString();
    const QJsonArray names = QJsonDocument::fromJson(query.value(3).toString().toUtf8()).array();
    for (int i = 0; i < ZRSecurityRecord::kNameCount; ++i)
        r.names[size_t(i)] = zrJsonText(names.at(i));
    r.aliases = stringsOfJson(query.value(4).toString());
    r.pinyinText = query.value(5).toString();
    r.hotDegree = query.value(6).toInt();
    return r;
}

// On failure records keeps its former content and only error changes, because entries are gathered
// in a separate vector. Entries of other markets or types and temporary codes are skipped, while a
// malformed entry rejects the whole list.
bool zrParseOfficialDirectory(const QByteArray &body, std::vector<ZRSecurityRecord> &records, QString &error)
{
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    const QJsonValue list = root.value(QLatin1String("result")).toObject().value(QLatin1String("list"));
    // An "error" member rejects the reply even when a list comes with it. An empty list is refused
    // too, so that it cannot go on to replace a filled directory.
    if (root.isEmpty() || root.contains(QLatin1String("error")) || !list.isArray() || list.toArray().isEmpty()) {
        error = QStringLiteral("Invalid or empty official directory");
        return false;
    }
    if (list.toArray().size() > kZRMaxDirectoryEntries) {
        error = QStringLiteral("Official directory too long: %1 entries").arg(list.toArray().size());
        return false;
    }
    static const QSet<QString> types = {QStringLiteral("stock"), QStringLiteral("fund"), QStringLiteral("index")};
    std::vector<ZRSecurityRecord> kept;
    QSet<QString> identities;
    for (const QJsonValue &value : list.toArray()) {
        const QJsonObject entry = value.toObject();
        ZRSecurityRecord r;
        r.market = zrReadText(entry, "market").trimmed().toLower();
        r.symbol = zrReadText(entry, "rawSymbol").trimmed().toUpper();
        r.secuType = zrReadText(entry, "secu_type");
        // Checked before the market and type filter, so an entry without an identity rejects the
        // list even if it would have been skipped.
        if (r.market.isEmpty() || r.symbol.isEmpty() || r.secuType.isEmpty()) {
            error = QStringLiteral("Missing official identity or type");
            return false;
        }
        if (!zrIsDirectoryMarket(r.market) || !types.contains(r.secuType))
            continue;
        // All six name fields must be present as strings, but they may be empty.
        for (int i = 0; i < ZRSecurityRecord::kNameCount; ++i) {
            const QJsonValue name = entry.value(zrSecurityNameKeys()[size_t(i)]);
            if (!name.isString()) {
                error = QStringLiteral("Invalid official name field");
                return false;
            }
            r.names[size_t(i)] = name.toString().trimmed();
        }
        // Skipped before the duplicate check, so a temporary code may share its market and symbol
        // with a regular entry without rejecting the list.
        if (zrHasTemporaryCodeName(r))
            continue;
        const QString key = identityKey(r.market, r.symbol);
        // Symbols are compared after trimming and upper-casing: "abc" and "ABC " in one market are
        // duplicates. Letting both through would break the primary key at import.
        if (identities.contains(key)) {
            error = QStringLiteral("Duplicate official identity");
            return false;
        }
        identities.insert(key);
        kept.push_back(std::move(r));
    }
    if (kept.empty()) {
        error = QStringLiteral("Official directory has no supported securities");
        return false;
    }
    records = std::move(kept);
    return true;
}

// Overwrites both fields on every record: one without a reference row ends with no aliases and hot
// degree 0. The records are changed only after the reference query has run, so a false result
// leaves them as they were.
bool zrApplyStockReference(const QString &referencePath, std::vector<ZRSecurityRecord> &records, QString &error)
{
    // Opened as immutable, which makes SQLite skip locking and change detection; the file must not
    // be modified while this connection is open.
    const auto conn = zrOpenDirectoryConnection(referencePath, true, true);
    if (!conn->isOpen()) {
        error = conn->lastError();
        return false;
    }
    QSqlQuery q(conn->database());
    q.setForwardOnly(true);
    // A reference table without the hot_degree column makes this statement fail. The narrower one
    // then still supplies the aliases, and every hot degree becomes 0.
    bool withHot = q.exec(QStringLiteral("SELECT market,code,aliases_json,hot_degree FROM reference"));
    if (!withHot && !q.exec(QStringLiteral("SELECT market,code,aliases_json FROM reference"))) {
        error = q.lastError().text();
        return false;
    }
    QHash<QString, QStringList> aliases;
    QHash<QString, qint32> hot;
    while (q.next()) {
        const QString key = identityKey(q.value(0).toString(), q.value(1).toString());
        // If the reference lists an identity twice, the later row replaces the earlier one.
        aliases.insert(key, stringsOfJson(q.value(2).toString()));
        if (withHot)
            hot.insert(key, q.value(3).toInt());
    }
    for (ZRSecurityRecord &r : records) {
        const QString key = identityKey(r.market, r.symbol);
        r.aliases = aliases.value(key);
        r.hotDegree = hot.value(key, 0);
    }
    return true;
}

bool zrImportDirectory(const QString &path, const QString &endpoint, const std::vector<ZRSecurityRecord> &records,
                       QString &error)
{
    const auto conn = zrOpenDirectoryConnection(path, false, false);
    QSqlDatabase &db = conn->database();
    if (!conn->isOpen() || !db.transaction()) {
        error = conn->lastError();
        return false;
    }
    QSqlQuery q(db);
    // The message is built by the caller before finish() and rollback() run, so these cannot
    // overwrite the error it reports. The statement is finished first because an active one can
    // hinder the rollback.
    const auto fail = [&](const QString &text) {
        error = text;
        q.finish();
        db.rollback();
        return false;
    };
    // SQLite covers table creation and deletion by the transaction as well, so a failure further
    // down brings the previous rows back.
    for (const QString &sql : {kCreateSecurities, kCreateMeta, QStringLiteral("DELETE FROM securities"),
                               QStringLiteral("DELETE FROM directory_meta")}) {
        if (!q.exec(sql))
            return fail(q.lastError().text());
    }
    if (!q.prepare(QStringLiteral("INSERT INTO securities VALUES(?,?,?,?,?,?,?,?)")))
        return fail(q.lastError().text());
    // The statement is prepared once and rebound by position for each record; all eight values are
    // set every time, so nothing carries over from the previous row.
    for (const ZRSecurityRecord &r : records) {
        QJsonArray names;
        for (const QString &n : r.names)
            names.append(n);
        const QString pinyin = zrSecurityPinyinText(r);
        q.bindValue(0, r.market);
        q.bindValue(1, r.symbol);
        q.bindValue(2, r.secuType);
        q.bindValue(3, compactJson(names));
        q.bindValue(4, compactJson(QJsonArray::fromStringList(r.aliases)));
        q.bindValue(5, zrSecuritySearchText(r));
        // A null QString is bound as SQL NULL, which the NOT NULL column would refuse; a record
        // without pinyin keys can produce one.
        q.bindValue(6, pinyin.isNull() ? QStringLiteral("") : pinyin);
        q.bindValue(7, r.hotDegree);
        if (!q.exec())
            return fail(q.lastError().text());
    }
    if (!q.prepare(QStringLiteral("INSERT INTO directory_meta VALUES(?,?,?)")))
        return fail(q.lastError().text() + db.lastError().text());
    // This row is what zrDirectorySchemaMatches looks for. It is committed together with the
    // securities, so readers never see it beside a half-written table.
    q.bindValue(0, kZRDirectorySchemaVersion);
    q.bindValue(1, endpoint);
    q.bindValue(2, QDateTime::currentSecsSinceEpoch());
    if (!q.exec() || !db.commit())
        return fail(q.lastError().text() + db.lastError().text());
    return true;
}

// Does its work on a best-effort basis: failures are logged and not returned to the caller.
void saveResponse(const QString &writableFolder, const QByteArray &body)
{
    const QString folder = QDir(writableFolder).filePath(QStringLiteral("logs"));
    QDir().mkpath(folder);
    const QString name = QStringLiteral("stock-directory-") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                         QStringLiteral(".log");
    if (ZRFileCommit::write(QDir(folder).filePath(name), body) != ZRFileCommit::Outcome::Written) {
        ZRLOG_WARN(BizData, "Stock directory response log failed");
        return;
    }
    const QFileInfoList logs = QDir(folder).entryInfoList({QStringLiteral("stock-directory-*.log")}, QDir::Files,
                                                          QDir::Time);
    // QDir::Time sorts the newest first, so indexes 0 to 2 stay. With five logs, those at 3 and 4
    // are removed.
    for (qsizetype i = 3; i < logs.size(); ++i) {
        if (!QFile::remove(logs.at(i).absoluteFilePath()))
            ZRLOG_WARN(BizData, "Stock directory old response log cleanup failed");
    }
}
