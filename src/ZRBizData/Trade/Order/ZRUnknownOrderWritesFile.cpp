/*
 * Turns one user's order writes into compact JSON, seals the text through ZRSessionVault and
 * commits it to that user's file, and reads it back by the same steps reversed. Saving goes
 * through encode, seal and write; loading goes through a size check, unseal and decode, and
 * contents that fail a check are moved aside by setAside. Two tables of keys and member pointers
 * drive both directions, so a term listed there is written and read alike. Nothing but the folder
 * is held between calls.
 */
#include "ZRBizData/Trade/Order/ZRUnknownOrderWritesFile.h"

#include "ZRBaseBiz/Auth/ZRSessionVault.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Utils/ZRDamagedFile.h"
#include "ZRCore/Utils/ZRFileCommit.h"
#include "ZRCore/Utils/ZRPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <limits>

namespace {

constexpr char kWritesFileSuffix[] = ".sealed";

// The texts of the terms, by key.
struct WritesFileText
{
    const char *key;
    std::string ZROrderRequest::*field;
    bool required;
};
// A required text must be present and not empty; another may be missing or empty, and then reads
// as empty. An entry that lacks a required key is skipped, so marking a new key as required drops
// the entries of files written before it.
constexpr WritesFileText kWritesFileTexts[] = {
    {"stockCode", &ZROrderRequest::stockCode, true},   {"marketCode", &ZROrderRequest::marketCode, true},
    {"currency", &ZROrderRequest::currency, false},    {"applyAccountId", &ZROrderRequest::applyAccountId, false},
    {"price", &ZROrderRequest::price, false},          {"quantity", &ZROrderRequest::quantity, true},
    {"orderId", &ZROrderRequest::orderId, false},
};

struct WritesFileNumber
{
    const char *key;
    int32_t ZROrderRequest::*field;
};
// Numbers have no optional form: an entry that lacks one of these keys is skipped as a whole.
constexpr WritesFileNumber kWritesFileNumbers[] = {
    {"orderType", &ZROrderRequest::orderType},
    {"direction", &ZROrderRequest::direction},
    {"expType", &ZROrderRequest::expType},
    {"timeInForce", &ZROrderRequest::timeInForce},
};

// A client order id as the trade channel makes them: a plain number.
bool isClientOrderId(const QString &id)
{
    // Compiled once, at the first call. The id stays text throughout, so leading zeros survive,
    // and an empty id does not match.
    static const QRegularExpression kPlainId(QStringLiteral("^[0-9]{1,20}$"));
    return kPlainId.match(id).hasMatch();
}

std::optional<ZRUnknownOrderWritesFile::Entry> readWritesFileEntry(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    ZRUnknownOrderWritesFile::Entry entry;
    const QString id = o.value(QLatin1String("id")).toString();
    // A missing or malformed day gives an invalid date, which the check below refuses together
    // with a bad id.
    entry.tradingDay = QDate::fromString(o.value(QLatin1String("day")).toString(), Qt::ISODate);
    if (!isClientOrderId(id) || !entry.tradingDay.isValid())
        return std::nullopt;
    entry.terms.clientOrderId = id.toStdString();
    for (const WritesFileText &text : kWritesFileTexts) {
        const QJsonValue v = o.value(QLatin1String(text.key));
        // Undefined means that the key is missing. A JSON null is neither a string nor undefined,
        // so it is refused even for an optional text.
        if (!v.isString() && !(v.isUndefined() && !text.required))
            return std::nullopt;
        const QString s = v.toString();
        if (s.size() > ZRUnknownOrderWritesFile::kMaxTextLength || (text.required && s.isEmpty()))
            return std::nullopt;
        entry.terms.*text.field = s.toStdString();
    }
    for (const WritesFileNumber &number : kWritesFileNumbers) {
        const QJsonValue v = o.value(QLatin1String(number.key));
        // Anything that is not a number reads as -1. The range is tested before the cast, because
        // converting a double outside int32_t is undefined behaviour; the last comparison refuses
        // fractions: 2.0 passes, while 2.5 becomes 2 and differs.
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 0 || d > std::numeric_limits<int32_t>::max() || d != double(int32_t(d)))
            return std::nullopt;
        entry.terms.*number.field = int32_t(d);
    }
    return entry;
}

} // namespace

ZRUnknownOrderWritesFile::ZRUnknownOrderWritesFile(const QString &folder)
    : m_folder(folder)
{
}

QString ZRUnknownOrderWritesFile::pathFor(quint64 userId) const
{
    // An empty path means no storage: load then gives no entries and save gives false.
    if (m_folder.isEmpty())
        return {};
    // The name is the first 16 hex digits of the hash of the decimal uin. It must stay the same
    // between runs, since load finds the file by it alone.
    const QByteArray tag =
        QCryptographicHash::hash(QByteArray::number(userId), QCryptographicHash::Sha256).toHex().left(16);
    return m_folder + QLatin1Char('/') + QString::fromLatin1(tag) + QLatin1String(kWritesFileSuffix);
}

QByteArray ZRUnknownOrderWritesFile::encode(quint64 userId, const std::vector<Entry> &entries)
{
    QJsonArray writes;
    for (const Entry &e : entries) {
        QJsonObject o{{"id", QString::fromStdString(e.terms.clientOrderId)},
                      {"day", e.tradingDay.toString(Qt::ISODate)}};
        for (const WritesFileText &text : kWritesFileTexts)
            o.insert(QLatin1String(text.key), QString::fromStdString(e.terms.*text.field));
        for (const WritesFileNumber &number : kWritesFileNumbers)
            o.insert(QLatin1String(number.key), e.terms.*number.field);
        writes.append(o);
    }
    // The uin is written as text because a JSON number read as a double is exact only up to 2^53,
    // and decode compares it as text.
    return QJsonDocument(QJsonObject{{"uin", QString::number(userId)}, {"writes", writes}})
        .toJson(QJsonDocument::Compact);
}

std::optional<ZRUnknownOrderWritesFile::Decoded> ZRUnknownOrderWritesFile::decode(quint64 userId,
                                                                                 const QByteArray &plain)
{
    // load limits the sealed size; this limits the plain text, and also covers direct callers of
    // this static method.
    if (plain.size() > kMaxFileBytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(plain);
    // The object of a document that failed to parse is empty, so these lookups may come before the
    // isObject check.
    const QJsonObject root = document.object();
    const QJsonValue writes = root.value(QLatin1String("writes"));
    if (!document.isObject() || root.value(QLatin1String("uin")).toString() != QString::number(userId)
        || !writes.isArray() || size_t(writes.toArray().size()) > kMaxEntries)
        return std::nullopt;
    Decoded decoded;
    // A bad entry costs only itself: five entries with one bad give four in entries, in their old
    // order, and skipped 1.
    for (const QJsonValue &value : writes.toArray()) {
        if (std::optional<Entry> entry = readWritesFileEntry(value))
            decoded.entries.push_back(std::move(*entry));
        else
            ++decoded.skipped;
    }
    return decoded;
}

std::vector<ZRUnknownOrderWritesFile::Entry> ZRUnknownOrderWritesFile::load(quint64 userId) const
{
    const QString path = pathFor(userId);
    QFile file(path);
    if (path.isEmpty() || !file.exists())
        return {};
    // Checked before reading, so an oversized file is never taken into memory.
    if (file.size() > kMaxFileBytes) {
        setAside(path, QStringLiteral("larger than any list of writes"));
        return {};
    }
    // A file that cannot be opened stays where it is, unlike one with wrong contents, so a later
    // load can still succeed.
    if (!file.open(QIODevice::ReadOnly)) {
        ZRLOG_WARN(BizData, "[order] unknown writes file unreadable ({}): {}", file.errorString().toStdString(),
                   path.toStdString());
        return {};
    }
    const QByteArray sealed = file.read(kMaxFileBytes + 1);
    // Closed before a possible setAside, since Windows does not let an open file be moved or
    // removed this way.
    file.close();
    const std::optional<std::string> plain = ZRSessionVault::instance().unseal(sealed.trimmed().toStdString());
    if (!plain) {
        setAside(path, QStringLiteral("does not open under this installation's key"));
        return {};
    }
    std::optional<Decoded> decoded = decode(userId, QByteArray::fromStdString(*plain));
    if (!decoded) {
        setAside(path, QStringLiteral("not a list of this user's writes"));
        return {};
    }
    // The entries that passed are still returned although their file is moved away, so they are
    // back under the usual path only after the next save.
    if (decoded->skipped > 0)
        setAside(path, QStringLiteral("%1 entries are not writes").arg(decoded->skipped));
    return std::move(decoded->entries);
}

bool ZRUnknownOrderWritesFile::save(quint64 userId, const std::vector<Entry> &entries) const
{
    const QString path = pathFor(userId);
    if (path.isEmpty())
        return false;
    // With nothing to keep, a missing or removed file is success. If removal fails, the code goes
    // on and writes an empty list over the old one, so that finished writes do not come back at
    // the next load.
    if (entries.empty() && (!QFile::exists(path) || QFile::remove(path)))
        return true;
    ZRPaths::ensureWritableDir(m_folder.toStdString());
    // Sealing comes before the file is touched, so without a key the previous file stays as it
    // was.
    const std::optional<std::string> sealed = ZRSessionVault::instance().seal(encode(userId, entries).toStdString());
    if (!sealed) {
        ZRLOG_WARN(BizData, "[order] unknown writes not kept across a restart: no key to seal them");
        return false;
    }
    QString error;
    if (ZRFileCommit::write(path, QByteArrayView(sealed->data(), qsizetype(sealed->size())),
                            ZRFileCommit::Access::OwnerOnly, &error)
        != ZRFileCommit::Outcome::Written) {
        ZRLOG_WARN(BizData, "[order] unknown writes file not written ({}): {}", error.toStdString(),
                   path.toStdString());
        return false;
    }
    return true;
}

void ZRUnknownOrderWritesFile::setAside(const QString &path, const QString &problem) const
{
    // An empty result means the file was not moved. It is then deleted, so that the next load does
    // not meet the same damage; the error is logged only when both attempts fail.
    if (ZRDamagedFile::setAside(path, QStringLiteral("unknown order writes: ") + problem).isEmpty()
        && !QFile::remove(path))
        ZRLOG_ERROR(BizData, "[order] unknown writes file could be neither set aside nor removed: {}",
                    path.toStdString());
}
