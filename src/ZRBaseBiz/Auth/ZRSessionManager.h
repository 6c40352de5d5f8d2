#pragma once

#include "ZRBaseBiz/Auth/ZRLoginResultData.h"
#include "ZRBaseBiz/Auth/ZRTradeSessionData.h"
#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <cstdint>
#include <functional>
#include <string>

// The logged-in user's session: in memory, and as the one row of table
// "login_session" in the main database (opened by the module), its tokens,
// key and phone number sealed under the installation's key. Also the session
// keys, the server clock offset and the unlocked trade session with its expiry
// timer. Main thread only; no locks.
class ZRBASEBIZ_EXPORT ZRSessionManager
{
public:
    static ZRSessionManager &instance();

    ZRSessionManager(const ZRSessionManager &) = default;
    ZRSessionManager(ZRSessionManager &&) noexcept = default;
    ZRSessionManager &operator=(const ZRSessionManager &) = default;
    ZRSessionManager &operator=(ZRSessionManager &&) noexcept = default;
    ~ZRSessionManager() = default;

    // A start: no session is current; creates the table (owner-only
    // database file) and keeps at most the newest still-valid row. A stored
    // session whose key was open to other users of the machine is dropped
    // (storedSessionWasExposed).
    void init();
    // Whether the last init dropped the stored session because the key it was
    // sealed under was open to other users: a login is needed, and the user
    // is told why.
    bool storedSessionWasExposed() const { return m_storedSessionExposed; }
    // Whether the current session has more than 30 s left. With none current
    // (at a start), whether the stored one has and could be loaded; when it
    // does, it becomes the current session.
    bool hasValidSession();
    // Fills `out` from the stored row and makes it current; `out` stays
    // untouched when there is no readable row.
    void loadSession(ZRLoginResultData &out);
    // Makes `data` current and stores it as the only row; false when the row
    // was not written (the in-memory session is set regardless), and then a
    // stored row of another account is made unusable as clearSession does.
    bool saveSession(const ZRLoginResultData &data);
    // Forgets the session in memory and storage, and the trade session. When
    // the stored row cannot be deleted (a full disk), the key it is sealed
    // under is removed instead (ZRSessionVault::forgetKey): no later start
    // restores it.
    void clearSession();
    void updateSession3(const std::string &session3);

    const ZRLoginResultData &currentSession() const { return m_session; }
    // Changes whenever another session (user or token) becomes current, or the
    // session is cleared: what a request was sent under, for its reply.
    uint64_t sessionGeneration() const { return m_sessionGeneration; }
    // 30 s or less left on the corrected clock.
    bool isSessionExpired() const;
    // Only logs the whole days left.
    void tryExtendSession();

    // Local clock plus the server offset when that is 15 s or more either way.
    int64_t nowMs() const;
    int64_t serverTimeDiffMs() const { return m_serverTimeDiffMs; }
    void setServerTimeDiff(int64_t diffMs) { m_serverTimeDiffMs = diffMs; }
    // The local clock behind nowMs (ms since the epoch); an empty function
    // restores the system clock. Lets tests hold time still.
    void setLocalClock(std::function<int64_t()> clock) { m_localClock = std::move(clock); }

    const std::string &alternateRndkey() const { return m_alternateRndkey; }
    void setAlternateRndkey(const std::string &key);
    void clearAlternateRndkey() { m_alternateRndkey.clear(); }
    // Makes `key` the main key and keeps the old one as the alternate.
    void promoteRndkey(const std::string &key);

    // Stores it, arms its expiry 5 s before its end and posts message 517.
    void setTradeSession(const ZRTradeSessionData &trade);
    // Drops it and posts message 517.
    void clearTradeSession();
    bool isTradeSessionAvailable() const;
    const ZRTradeSessionData &tradeSession() const { return m_trade; }
    // Changes at every arm and stop of the expiry timer; 0 without an application.
    uint64_t tradeSessionRevision() const;
    // Changes at every set and clear of the trade session.
    uint64_t tradeSessionGeneration() const { return m_tradeGeneration; }

private:
    ZRSessionManager() = default;
    bool readStoredRow(ZRLoginResultData &out);
    // Makes `session` current, counting a change of user or token.
    void makeCurrent(const ZRLoginResultData &session);

    ZRLoginResultData m_session;
    ZRTradeSessionData m_trade;
    std::string m_alternateRndkey;
    int64_t m_serverTimeDiffMs = 0;
    std::function<int64_t()> m_localClock;
    uint64_t m_sessionGeneration = 0;
    uint64_t m_tradeGeneration = 0;
    bool m_storedSessionExposed = false;
};

// Empty for the placeholders "none", "null", "nil" and "-" (after trimming,
// any case); otherwise the value unchanged.
ZRBASEBIZ_EXPORT std::string zrNormalizeSession3(const std::string &value);
