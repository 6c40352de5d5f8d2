#pragma once

#include "ZRBaseBiz/Login/ZRLoginResponse.h"
#include "ZRBizData/User/ZRClientSettingRules.h"
#include "ZRBizData/User/ZRUserCallback.h"
#include "ZRBizData/User/ZRUserContextKey.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRCore/Network/ZRHttpResponse.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The process-wide owner of the logged-in user's profile. It fetches the
// profile from the user centre ("UserDetail", with a bounded retry) and the
// user flag ("UserFlag"), keeps the W-8BEN tax-form state ("W8SignInfo",
// message 22) and publishes and changes the client setting the server keeps
// for the user (message 27, "ClientSettingModify").
//
// Everything is tied to the login context it was fetched for: after another
// login session or server environment the kept profile is invisible, and every
// reply of a request issued before the last reset or a newer request changes
// nothing. Main thread only; callbacks run on the main thread.
class ZRBIZDATA_EXPORT ZRUserManager
{
public:
    using UserInfoCallback = std::function<void(const ZRUserInfo &previous, const std::string &previousJson)>;
    using MonotonicTime = std::chrono::steady_clock::time_point;

    static ZRUserManager &instance();

    ZRUserManager(const ZRUserManager &) = delete;
    ZRUserManager &operator=(const ZRUserManager &) = delete;

    // The profile when it belongs to the current session, else a default profile.
    const ZRUserInfo &userInfo() const;
    // The "result" object of the applied "UserDetail" reply; empty unless it
    // belongs to the current session.
    std::string userDetailJson() const;
    bool matchesCurrentSession() const;

    // At once when the profile belongs to the current session; else a fetch
    // of up to three attempts, 1500 ms apart. Callers of the same context
    // share one request.
    void ensureUserDetail(ZRUserCallback callback);
    // One attempt, no retry; joins a request of the same login under way.
    void refreshUserDetail(ZRUserCallback callback);
    // One attempt sent after this call: a request of the same login under way
    // was sent before what the caller knows changed, so one more follows it.
    void refreshUserDetailAfterPending(ZRUserCallback callback);
    // "UserFlag": a changed `upstream` posts message 21. The callback may be empty.
    void fetchUserFlag(ZRUserCallback callback);
    // At logout: forgets the profile, answers every waiter with "UserDetail
    // context changed" and makes every outstanding reply stale.
    void reset();
    // Called with the previous profile after each refresh within a login.
    void setUserInfoCallback(UserInfoCallback callback);

    // When the last current "UserDetail" attempt was sent.
    const std::optional<MonotonicTime> &lastFetchStartedAt() const { return m_lastFetchStartedAt; }
    // What the last failed attempt told.
    const std::optional<ZRAuthError> &lastFailure() const { return m_lastFailure; }
    // Raised when the profile the trade side works with may have changed.
    uint64_t profileRevision() const { return m_profileRevision; }

    // A W-8BEN form must be signed before US trading.
    bool needW8Sign() const { return m_needW8Sign; }
    // Asks "W8SignInfo"; callers during an outstanding request share it. A
    // failure leaves the state as it is.
    void requestW8SignInfo(ZRUserCallback callback);

    // Change one member of the server-side client setting; one write at a time.
    void updateCostType(int32_t type, ZRUserCallback callback);
    void updateUsSessionPrice(ZRClientSettingRules::EnUsSessionPrice session, bool enabled, ZRUserCallback callback);

private:
    struct PendingFetch
    {
        uint64_t id = 0;
        ZRUserContextKey context;
        int32_t attemptLimit = 1;
        std::vector<ZRUserCallback> callbacks;
        // Refreshes asked while this fetch travels; they get a fetch of their own after it.
        std::vector<ZRUserCallback> followUps;
    };
    struct W8Request
    {
        uint64_t serial = 0;
        ZRUserContextKey context;
    };
    struct Write
    {
        uint64_t serial = 0;
        ZRUserContextKey context;
        uint64_t generation = 0;
        std::string label;
        QJsonObject patched;
        std::string patchedText;
        ZRUserCallback callback;
    };

    ZRUserManager() = default;
    ~ZRUserManager() = default;

    void requestUserDetail(ZRUserCallback callback, int32_t attemptLimit);
    void issueFetch(uint64_t id, int32_t attempt);
    void onUserDetailReply(uint64_t id, int32_t attempt, const ZRHttpResponse &response);
    void retryOrFail(uint64_t id, int32_t attempt, const std::string &reason);
    bool isCurrentFetch(uint64_t id) const;
    void completeFetch(uint64_t id, bool ok, const std::string &message);
    static void answerStale(PendingFetch fetch);
    ZRAuthError describeFetchFailure(uint64_t id, int32_t attempt, const ZRHttpResponse &response,
                                     const std::string &reason) const;
    bool applyUserDetail(const std::string &body, const ZRUserContextKey &context, std::string &error);
    void onUserFlagReply(const ZRUserContextKey &context, uint64_t generation, const ZRHttpResponse &response,
                         const ZRUserCallback &callback);

    void applyW8SignStateFromUserInfo();
    void requestW8SignInfo(ZRUserCallback callback, bool resetOnFailure);
    void onW8SignInfoReply(const W8Request &request, bool resetOnFailure, const ZRHttpResponse &response);
    void setNeedW8Sign(bool need);

    bool canWriteClientSetting() const;
    void rejectWrite(const char *label, const std::string &reason, const ZRUserCallback &callback) const;
    void patchClientSetting(const QString &key, const QJsonValue &value, const char *label, ZRUserCallback callback);
    void onClientSettingReply(const Write &write, const ZRHttpResponse &response);
    void publishClientSetting() const;

    ZRUserInfo m_profile;
    std::string m_userDetailJson;
    ZRUserContextKey m_profileContext;
    std::optional<PendingFetch> m_pending;
    uint64_t m_generation = 0;
    std::optional<MonotonicTime> m_lastFetchStartedAt;
    std::optional<ZRAuthError> m_lastFailure;
    UserInfoCallback m_userInfoCallback;
    uint64_t m_profileRevision = 0;
    bool m_needW8Sign = false;
    // The outstanding "W8SignInfo"; only its own reply, for its own context, answers the waiters.
    std::optional<W8Request> m_w8InFlight;
    uint64_t m_w8Serial = 0;
    std::vector<ZRUserCallback> m_w8Waiters;
    // Serial of the outstanding "ClientSettingModify" (0: none); only that write's reply clears it.
    uint64_t m_writeInFlight = 0;
    uint64_t m_writeSerial = 0;
};
