/*
 * Keeps the login session in memory and mirrors it to one sealed database row, so that a later
 * start can pick it up again. init prepares the table and the sealing key and thins out old rows;
 * hasValidSession or loadSession then brings the stored row into m_session through readStoredRow
 * and makeCurrent. After that memory leads: saveSession changes it first and the row second, and a
 * failed write does not undo the change. The trade session lives in memory only, with a timer, a
 * generation counter and a broadcast that follow its changes.
 */
#include "ZRBaseBiz/Auth/ZRSessionManager.h"

#include "ZRBaseBiz/Auth/CZRTradeSessionActivity.h"
#include "ZRBaseBiz/Auth/ZRSecureBytes.h"
#include "ZRBaseBiz/Auth/ZRSessionVault.h"
#include "ZRCore/Database/ZRDatabase.h"
#include "ZRCore/Log/ZRLogIdMask.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QDateTime>
#include <QFile>
#include <QVariant>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

namespace {

// Both margins end a session early on purpose, so that a request sent just before the end does not
// arrive with a dead token.
constexpr int64_t kExpiryMarginMs = 30000;
constexpr int64_t kTradeMarginMs = 5000;
constexpr int64_t kClockOffsetThresholdMs = 15000;
constexpr int64_t kDayMs = 86400000;

// a + b held at the ends of the 64-bit range: start and range come from the server.
int64_t saturatingAdd(int64_t a, int64_t b)
{
    // An addition overflows only when both operands have the same sign, so the sign of b alone
    // tells which end was passed: the maximum plus 1 stays at the maximum.
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

// The mirror of saturatingAdd: a subtraction passes the upper end only when b is negative, so here
// b < 0 gives the maximum.
int64_t saturatingSub(int64_t a, int64_t b)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return difference;
}

// The last moment the trade session may be used (start + range - margin).
int64_t tradeDeadline(const ZRTradeSessionData &trade)
{
    // With start 1000000 and range 60000 this gives 1055000. A huge range is held at the maximum
    // before the margin comes off, so it cannot wrap into a deadline in the past.
    return saturatingSub(saturatingAdd(trade.start, trade.range), kTradeMarginMs);
}

// The session's secrets overwritten before the memory goes back.
void wipeSecrets(ZRLoginResultData &session)
{
    // Only these strings are emptied; uin, expire and area_code keep their values, so init and
    // clearSession put an empty struct in place afterwards.
    for (std::string *secret : {&session.session, &session.session3, &session.rndkey, &session.salt, &session.phone})
        zrCleanse(*secret);
}

void wipeSecrets(ZRTradeSessionData &trade)
{
    zrCleanse(trade.session2);
    zrCleanse(trade.rndkey);
}

// uin as the primary key is what lets the INSERT OR REPLACE in saveSession overwrite the same
// account's row. session and rndkey are NOT NULL, so their empty values have to be sealed rather
// than stored as NULL.
constexpr char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS login_session ("
    "uin INTEGER PRIMARY KEY, session TEXT NOT NULL, session3 TEXT, rndkey TEXT NOT NULL, "
    "expire INTEGER NOT NULL, salt TEXT, phone TEXT, area_code TEXT, is_auto_login INTEGER DEFAULT 0, "
    "created_at INTEGER, updated_at INTEGER)";

std::string maskUin(int64_t uin) { return zr::maskSecret(std::to_string(uin)); }

// An optional "-", then one or more digits and nothing else, within the signed 64-bit range.
std::optional<int64_t> parseExpire(const std::string &text)
{
    int64_t value = 0;
    // from_chars skips no blanks and takes no "+", and the end check refuses trailing text: "120"
    // gives 120, while "12a", " 12" and "+12" give nothing.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// One or more decimal digits, nothing else, within the field's range.
std::optional<int64_t> parseUin(const std::string &text)
{
    if (!text.empty() && text[0] == '-')
        return std::nullopt;
    return parseExpire(text);
}

QVariant textOrNull(const std::string &value)
{
    return value.empty() ? QVariant() : QVariant(QString::fromStdString(value));
}

// A sealed secret, NULL when empty (only for the columns that allow NULL).
std::optional<QVariant> sealed(const std::string &value, bool nullWhenEmpty)
{
    // Two kinds of nothing must stay apart: a null QVariant inside the optional is a good result
    // that stores NULL, while an empty optional means sealing failed and keeps saveSession from
    // writing the row.
    if (value.empty() && nullWhenEmpty)
        return QVariant();
    const std::optional<std::string> s = ZRSessionVault::instance().seal(value);
    if (!s)
        return std::nullopt;
    return QVariant(QString::fromStdString(*s));
}

// An empty stored value stays empty; anything else must unseal.
std::optional<std::string> unsealed(const std::string &stored)
{
    if (stored.empty())
        return std::string();
    return ZRSessionVault::instance().unseal(stored);
}

// The static empty string lets a missing column be returned by reference like a present one. A
// found value belongs to `row` and must not be used after the row is gone.
const std::string &column(const ZRDatabase::Row &row, const char *name)
{
    static const std::string kEmpty;
    const auto it = row.find(name);
    return it == row.end() ? kEmpty : it->second;
}

// The database file and its companions readable by the owner only.
void restrictDatabaseFiles()
{
    std::vector<ZRDatabase::Row> rows;
    if (!ZRDatabase::query("PRAGMA database_list", rows))
        return;
    for (const ZRDatabase::Row &row : rows) {
        // Attached databases are passed over, and so is a main database without a file, such as
        // one held in memory.
        if (column(row, "name") != "main" || column(row, "file").empty())
            continue;
        const QString file = QString::fromStdString(column(row, "file"));
        // SQLite keeps recently written pages in the -wal file, so the companions can hold the
        // same rows as the database and need the same permissions.
        for (const QString &path : QStringList{file, file + QLatin1String("-wal"), file + QLatin1String("-shm")}) {
            if (QFile::exists(path))
                QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
}

// Keeps the newest row that has more than 30 s left and a readable uin, and deletes the others.
// With three rows, the newest expired and two valid, the second survives and the log shows
// before=3, kept=1, dropped_expired=1.
void collapseStoredSessions(int64_t now)
{
    std::vector<ZRDatabase::Row> rows;
    if (!ZRDatabase::query("SELECT uin, expire FROM login_session ORDER BY updated_at DESC", rows) || rows.empty())
        return;
    std::optional<int64_t> survivor;
    int droppedExpired = 0;
    for (const ZRDatabase::Row &row : rows) {
        const std::optional<int64_t> expire = parseExpire(column(row, "expire"));
        // An expiry that cannot be parsed counts as expired. With now at 1000000, a row expiring
        // at 1030000 is dropped and one at 1030001 may stay.
        if (!expire || *expire - now <= kExpiryMarginMs) {
            ++droppedExpired;
            continue;
        }
        // When the uin does not parse, survivor stays empty and the next older valid row gets its
        // turn.
        if (!survivor)
            survivor = parseUin(column(row, "uin"));
    }
    const bool ok = survivor ? ZRDatabase::execute("DELETE FROM login_session WHERE uin != ?",
                                                   {QVariant::fromValue<qint64>(*survivor)})
                             : ZRDatabase::execute("DELETE FROM login_session");
    const size_t kept = survivor ? 1 : 0;
    if (!ok) {
        ZRLOG_WARN(BaseBiz, "[session] init: failed to collapse stored sessions (before={})", rows.size());
    } else if (kept < rows.size()) {
        ZRLOG_INFO(BaseBiz, "[session] init: stored sessions collapsed, before={}, kept={}, dropped_expired={}, kept_uin={}",
                   rows.size(), kept, droppedExpired, survivor ? maskUin(*survivor) : std::string("<none>"));
    }
}

// The uin of the stored row; none when there is no row or it cannot be read.
std::optional<int64_t> storedUin()
{
    std::vector<ZRDatabase::Row> rows;
    if (!ZRDatabase::query("SELECT uin FROM login_session ORDER BY updated_at DESC LIMIT 1", rows) || rows.empty())
        return std::nullopt;
    return parseUin(column(rows.front(), "uin"));
}

// Whether the table is known to hold no row: a delete that failed, or whose
// outcome cannot be read back, is not taken as done.
bool storeKnownEmpty()
{
    std::vector<ZRDatabase::Row> rows;
    return ZRDatabase::query("SELECT uin FROM login_session LIMIT 1", rows) && rows.empty();
}

// A stored row the database kept against our will (a full or read-only disk)
// must not come back at a later start: the key it is sealed under goes instead.
void makeStoredSessionUnusable(const char *step)
{
    if (ZRSessionVault::instance().forgetKey())
        ZRLOG_WARN(BaseBiz, "[session] {}: the stored session could not be replaced or deleted; its key is removed, "
                            "so no later start restores it",
                   step);
    else
        ZRLOG_ERROR(BaseBiz, "[session] {}: the stored session could neither be deleted nor its key removed: "
                             "the next start may restore it",
                    step);
}

// The message body is empty, so receivers have to read the new state from the manager; callers
// post only after m_trade has been changed.
void postTradeSessionChanged()
{
    IZRMessageDispatch::postAsync(kZRMsg_TradeSessionChanged, std::make_shared<ZRMessageBody>());
}

} // namespace

ZRSessionManager &ZRSessionManager::instance()
{
    static ZRSessionManager manager;
    return manager;
}

int64_t ZRSessionManager::nowMs() const
{
    const int64_t local = m_localClock ? m_localClock() : QDateTime::currentMSecsSinceEpoch();
    // A small offset is ignored as a whole rather than applied in part: 14999 ms leaves the local
    // time as it is, 15000 ms or -20000 ms is added in full.
    const bool applies = m_serverTimeDiffMs >= kClockOffsetThresholdMs || m_serverTimeDiffMs <= -kClockOffsetThresholdMs;
    return applies ? local + m_serverTimeDiffMs : local;
}

void ZRSessionManager::init()
{
    // A start: no session is current until one is loaded or saved.
    wipeSecrets(m_session);
    // The wipe above emptied the token but left uin, so makeCurrent still sees the user change and
    // counts a new generation.
    makeCurrent(ZRLoginResultData());
    ZRDatabase::execute(kCreateTable);
    // Runs after the CREATE statement, which may itself bring the database file or its companions
    // into being; paths that do not exist are skipped.
    restrictDatabaseFiles();
    // Reset at each init, so the flag speaks only for the latest one.
    m_storedSessionExposed = false;
    if (!ZRSessionVault::instance().prepare()) {
        ZRLOG_ERROR(BaseBiz, "[session] no key for stored secrets: sessions will not be kept across starts");
    } else if (ZRSessionVault::instance().takeReplacedOpenKey()) {
        // Others could have read the old key and the database: the session
        // sealed under it is theirs to use, so it goes, copies included.
        m_storedSessionExposed = true;
        ZRDatabase::execute("DELETE FROM login_session");
        ZRDatabase::removeSetAsideCopies();
        ZRLOG_WARN(BaseBiz, "[session] the stored session was dropped: the data home was open to other users of this "
                            "machine, who could read its key; a new login is needed");
    }
    ZRLOG_DEBUG(BaseBiz, "[session] login_session table initialized");
    // Comes last, so that an exposed session is already gone and cannot be picked as the survivor.
    // It also runs when no sealing key could be prepared.
    collapseStoredSessions(nowMs());
}

// Once a session is in memory its expiry alone decides: an expired one gives false without a look
// at the table.
bool ZRSessionManager::hasValidSession()
{
    // The current session is the one in memory: a stored row is only what an
    // earlier write left, another account's or an older token after a write
    // that failed, and is read only while none is current (at a start).
    if (m_session.uin != 0 && !m_session.session.empty())
        return !isSessionExpired();
    std::vector<ZRDatabase::Row> rows;
    if (!ZRDatabase::query("SELECT uin, expire FROM login_session ORDER BY updated_at DESC LIMIT 1", rows)
        || rows.empty()) {
        ZRLOG_DEBUG(BaseBiz, "[session] hasValidSession: no cached session");
        return false;
    }
    // The expiry is checked from a small query first, so the secrets of an expired row are never
    // unsealed here.
    const std::optional<int64_t> expire = parseExpire(column(rows.front(), "expire"));
    if (!expire) {
        ZRLOG_WARN(BaseBiz, "[session] hasValidSession: unparsable expire, treat as no session");
        return false;
    }
    const int64_t now = nowMs();
    const int64_t diff = *expire - now;
    const bool valid = diff > kExpiryMarginMs;
    ZRLOG_DEBUG(BaseBiz, "[session] hasValidSession: expire={}, now={}, diff={}, valid={}", *expire, now, diff, valid);
    if (!valid)
        return false;
    // A row that cannot be read whole (uin, sealed values) is no session.
    ZRLoginResultData loaded;
    if (!readStoredRow(loaded))
        return false;
    makeCurrent(loaded);
    ZRLOG_DEBUG(BaseBiz, "[session] loadSession: uin={}, expire={}", maskUin(loaded.uin), loaded.expire);
    return true;
}

// Reads the most recently updated row and fills `out` only after every value has parsed and
// unsealed, so a false return leaves it untouched. It does not look at whether the session has
// expired; that is left to the callers.
bool ZRSessionManager::readStoredRow(ZRLoginResultData &out)
{
    std::vector<ZRDatabase::Row> rows;
    if (!ZRDatabase::query("SELECT uin, session, rndkey, expire, salt, session3, phone, area_code, is_auto_login "
                           "FROM login_session ORDER BY updated_at DESC LIMIT 1",
                           rows)
        || rows.empty())
        return false;
    const ZRDatabase::Row &row = rows.front();
    const std::optional<int64_t> uin = parseUin(column(row, "uin"));
    const std::optional<int64_t> expire = parseExpire(column(row, "expire"));
    if (!uin || !expire) {
        ZRLOG_WARN(BaseBiz, "[session] loadSession: unparsable uin/expire, skip loading");
        return false;
    }
    const std::optional<std::string> session = unsealed(column(row, "session"));
    const std::optional<std::string> rndkey = unsealed(column(row, "rndkey"));
    const std::optional<std::string> session3 = unsealed(column(row, "session3"));
    const std::optional<std::string> phone = unsealed(column(row, "phone"));
    if (!session || !rndkey || !session3 || !phone) {
        ZRLOG_WARN(BaseBiz, "[session] loadSession: stored secrets do not unseal, skip loading");
        return false;
    }
    out.uin = *uin;
    out.session = *session;
    out.rndkey = *rndkey;
    out.expire = *expire;
    out.salt = column(row, "salt");
    // Normalized on reading as well as on saving, so a placeholder found in the row also comes out
    // as an empty session3.
    out.session3 = zrNormalizeSession3(*session3);
    out.phone = *phone;
    out.area_code = column(row, "area_code");
    out.is_auto_login = column(row, "is_auto_login") == "1";
    return true;
}

// Unlike hasValidSession, this loads a row even when its time is up; a caller that cares must ask
// isSessionExpired afterwards.
void ZRSessionManager::loadSession(ZRLoginResultData &out)
{
    ZRLoginResultData loaded;
    if (!readStoredRow(loaded))
        return;
    out = loaded;
    makeCurrent(loaded);
    ZRLOG_DEBUG(BaseBiz, "[session] loadSession: uin={}, expire={}", maskUin(loaded.uin), loaded.expire);
}

void ZRSessionManager::makeCurrent(const ZRLoginResultData &session)
{
    // Compared before the assignment, while the old values are still there. A new rndkey, session3
    // or expire under the same uin and token does not count, so replies to requests already sent
    // still match their generation.
    if (session.uin != m_session.uin || session.session != m_session.session)
        ++m_sessionGeneration;
    m_session = session;
    // From now on every line shows the uin masked, whatever it stands under.
    if (session.uin > 0)
        zr::ZRLogIdMask::shared().add({std::to_string(session.uin)});
}

bool ZRSessionManager::saveSession(const ZRLoginResultData &data)
{
    // Memory is set before anything is written, so the new session is in use even when sealing or
    // the database fails.
    makeCurrent(data);
    m_session.session3 = zrNormalizeSession3(data.session3);
    // A reference to m_session, not to `data`, so the row receives the normalized session3.
    const ZRLoginResultData &s = m_session;

    bool written = false;
    const std::optional<QVariant> session = sealed(s.session, false);
    const std::optional<QVariant> session3 = sealed(s.session3, true);
    const std::optional<QVariant> rndkey = sealed(s.rndkey, false);
    const std::optional<QVariant> phone = sealed(s.phone, true);
    // All four or nothing: a row with one secret missing would not be a usable session at a later
    // start.
    if (session && session3 && rndkey && phone) {
        written = ZRDatabase::execute(
            "INSERT OR REPLACE INTO login_session "
            "(uin, session, session3, rndkey, expire, salt, phone, area_code, is_auto_login, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {QVariant::fromValue<qint64>(s.uin), *session, *session3, *rndkey, QVariant::fromValue<qint64>(s.expire),
             textOrNull(s.salt), *phone, textOrNull(s.area_code), QVariant(s.is_auto_login ? 1 : 0),
             QVariant::fromValue<qint64>(nowMs())});
    } else {
        ZRLOG_ERROR(BaseBiz, "[session] saveSession: no sealing key, session kept in memory only");
    }
    // The other accounts' rows go only after the new row is in. If this delete fails, the new row
    // still has the latest updated_at, which the readers sort by, and the save still counts as
    // done.
    if (written
        && !ZRDatabase::execute("DELETE FROM login_session WHERE uin != ?", {QVariant::fromValue<qint64>(s.uin)})) {
        ZRLOG_WARN(BaseBiz, "[session] saveSession: failed to drop other account rows (uin={})", maskUin(s.uin));
    }
    if (!written) {
        ZRLOG_WARN(BaseBiz, "[session] saveSession: not stored, kept in memory for this run (uin={})", maskUin(s.uin));
        // Only another account's row is made unusable. With account 7 current, a leftover row of
        // account 5 costs the key, while an older row of account 7 is left in place.
        if (const std::optional<int64_t> left = storedUin(); left && *left != s.uin)
            makeStoredSessionUnusable("saveSession");
    }
    ZRLOG_DEBUG(BaseBiz, "[session] saveSession: uin={}, expire={}", maskUin(s.uin), s.expire);
    return written;
}

// Memory is emptied first, so the logout holds for this run whatever the database does.
// clearTradeSession also posts its message here, even when no trade session was held.
void ZRSessionManager::clearSession()
{
    wipeSecrets(m_session);
    makeCurrent(ZRLoginResultData());
    zrCleanse(m_alternateRndkey);
    clearTradeSession();
    if (!ZRDatabase::execute("DELETE FROM login_session;") || !storeKnownEmpty())
        makeStoredSessionUnusable("clearSession");
    // A copy of the store set aside as damaged may still hold a session.
    ZRDatabase::removeSetAsideCopies();
    ZRLOG_DEBUG(BaseBiz, "[session] clearSession done");
}

void ZRSessionManager::updateSession3(const std::string &session3)
{
    const std::string normalized = zrNormalizeSession3(session3);
    // Compared after normalizing, so "None" arriving while session3 is already empty causes no
    // write.
    if (normalized == m_session.session3)
        return;
    if (m_session.uin != 0 && !m_session.session.empty()) {
        // A changed copy goes through saveSession so that memory and row are updated together; uin
        // and token are the same, so the generation does not move.
        ZRLoginResultData copy = m_session;
        copy.session3 = normalized;
        saveSession(copy);
        ZRLOG_INFO(BaseBiz, "[session] updateSession3: uin={}, len={}", maskUin(m_session.uin), normalized.size());
    } else {
        m_session.session3 = normalized;
        ZRLOG_DEBUG(BaseBiz, "[session] updateSession3: no active session, memory only (len={})", normalized.size());
    }
}

// Exactly 30000 ms left already counts as expired, 30001 does not. With no session expire is 0,
// which reads as expired on any present-day clock.
bool ZRSessionManager::isSessionExpired() const
{
    return m_session.expire - nowMs() <= kExpiryMarginMs;
}

void ZRSessionManager::tryExtendSession()
{
    if (m_session.uin == 0)
        return;
    // Nothing is extended or sent. The division drops the fraction: 36 hours left are logged as 1
    // day, 20 hours as 0.
    ZRLOG_DEBUG(BaseBiz, "[session] tryExtendSession: remaining={} days", (m_session.expire - nowMs()) / kDayMs);
}

void ZRSessionManager::setAlternateRndkey(const std::string &key)
{
    // A key that is empty or equal to the main one offers no second choice, so it removes the
    // alternate instead of being stored.
    if (key.empty() || key == m_session.rndkey) {
        m_alternateRndkey.clear();
        return;
    }
    if (key == m_alternateRndkey)
        return;
    m_alternateRndkey = key;
    ZRLOG_INFO(BaseBiz, "[session] alternate rndkey set: {} (主密钥 {})", zr::maskSecret(key),
               zr::maskSecret(m_session.rndkey));
}

// Swaps the keys: with main "A" and alternate "B", promoting "B" leaves main "B" and alternate
// "A".
void ZRSessionManager::promoteRndkey(const std::string &key)
{
    if (key.empty() || key == m_session.rndkey) {
        m_alternateRndkey.clear();
        return;
    }
    // Must be a copy, because both branches overwrite m_session.rndkey before the old key is
    // stored as the alternate.
    const std::string old = m_session.rndkey;
    if (m_session.uin != 0 && !m_session.session.empty()) {
        ZRLoginResultData copy = m_session;
        copy.rndkey = key;
        saveSession(copy);
        m_alternateRndkey = old;
        ZRLOG_WARN(BaseBiz, "[session] rndkey promoted: {} -> {} (uin={})，会话加密/签名改用新主密钥，旧主密钥留作备用",
                   zr::maskSecret(old), zr::maskSecret(key), maskUin(m_session.uin));
    } else {
        // The main key is set first: when the caller passes alternateRndkey(), `key` refers to the
        // very string that the next line overwrites.
        m_session.rndkey = key;
        m_alternateRndkey = old;
        ZRLOG_WARN(BaseBiz, "[session] rndkey promoted (memory only): {} -> {}", zr::maskSecret(old),
                   zr::maskSecret(key));
    }
}

void ZRSessionManager::setTradeSession(const ZRTradeSessionData &trade)
{
    // tradeSession() hands out a reference to m_trade; if that is what comes back in, wiping it
    // would destroy the value about to be stored.
    if (&trade != &m_trade)
        wipeSecrets(m_trade);
    m_trade = trade;
    ++m_tradeGeneration;
    // The timer gets the time left, not the deadline: with a deadline of 1055000 and now at
    // 1020000 that is 35000 ms. It is zero or negative when the deadline has already passed.
    if (!trade.session2.empty())
        zrArmTradeSessionTimer(saturatingSub(tradeDeadline(trade), nowMs()));
    else
        zrStopTradeSessionTimer();
    ZRLOG_DEBUG(BaseBiz, "[session] setTradeSession: uin={}, session2={}, range={}", maskUin(trade.uin),
                zr::maskSecret(trade.session2), trade.range);
    ZRLOG_INFO(BaseBiz, "[session] trade session unlocked -> broadcast");
    postTradeSessionChanged();
}

void ZRSessionManager::clearTradeSession()
{
    // The timer goes first, so that none stays armed for a session that no longer exists.
    zrStopTradeSessionTimer();
    wipeSecrets(m_trade);
    m_trade = ZRTradeSessionData();
    ++m_tradeGeneration;
    ZRLOG_DEBUG(BaseBiz, "[session] clearTradeSession done");
    ZRLOG_INFO(BaseBiz, "[session] trade session cleared -> broadcast");
    postTradeSessionChanged();
}

bool ZRSessionManager::isTradeSessionAvailable() const
{
    // The uin check matters because saveSession does not clear the trade session: after a change
    // of account the old one is still held but no longer counts. The deadline itself is excluded:
    // with 1055000, 1054999 is the last usable millisecond.
    return m_trade.uin == m_session.uin && !m_trade.session2.empty()
        && nowMs() < tradeDeadline(m_trade);
}

uint64_t ZRSessionManager::tradeSessionRevision() const
{
    // Comes from the timer functions and is separate from m_tradeGeneration, which counts sets and
    // clears.
    return zrTradeSessionRevision();
}

std::string zrNormalizeSession3(const std::string &value)
{
    // The cast to unsigned char is needed because isspace and tolower are undefined for negative
    // char values, which non-ASCII bytes can be.
    const auto first = std::find_if_not(value.begin(), value.end(), [](unsigned char c) { return std::isspace(c); });
    // base() of the reverse iterator points just past the last non-blank character. In a text of
    // blanks only, first is the end and last the beginning, so the range check is what keeps the
    // string from being built backwards.
    const auto last = std::find_if_not(value.rbegin(), value.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    std::string probe = first < last ? std::string(first, last) : std::string();
    std::transform(probe.begin(), probe.end(), probe.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (probe == "none" || probe == "null" || probe == "nil" || probe == "-")
        return {};
    // Trimming and lower case serve the comparison only: " None " gives an empty string, but " Abc
    // " comes back with its blanks and capitals.
    return value;
}
