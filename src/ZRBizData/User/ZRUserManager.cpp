/*
 * Control runs from a request through a network reply handler to the queued callbacks, and shared
 * members decide whether a reply still counts. Each handler compares the id, serial, generation or
 * context captured at sending with the present ones before it touches the profile. A profile fetch
 * that succeeds replaces the profile, publishes the client setting, settles the W-8BEN state and
 * then asks for the user flag. Waiter lists and the pending fetch are moved out of the members
 * before their callbacks run, because a callback may call back into the manager.
 */
#include "ZRBizData/User/ZRUserManager.h"

#include "ZRBaseBiz/Login/ZRLoginProtocol.h"
#include "ZRBizData/User/ZRUserCenterReplies.h"
#include "ZRBizData/User/ZRUserCenterRequest.h"
#include "ZRBizData/User/ZRUserInfoReader.h"
#include "ZRCore/Log/ZRLogIdMask.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Network/ZRNetwork.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimer>

#include <utility>

namespace {

// Counts the first try too: three requests at most, with two waits between them.
constexpr int32_t kLoginAttempts = 3;
constexpr int kUserDetailRetryMs = 1500;

// These texts also steer control: onUserDetailReply compares an error with kContextChanged and
// kInvalidUserDetail by content. kInvalidUserDetail therefore has to stay identical to the text
// zrParseUserDetailReply writes, or malformed replies would no longer be retried.
const std::string kContextChanged = "UserDetail context changed";
const std::string kNotLoggedIn = "not logged in";
const std::string kNotDecrypted = "response not decrypted";
const std::string kInvalidUserDetail = "invalid UserDetail JSON";

void answer(const ZRUserCallback &callback, bool ok, const std::string &message)
{
    // Callers may pass an empty callback, and calling an empty std::function throws.
    if (callback)
        callback(ok, message);
}

// Takes the list by value so that callers hand over a member list with std::move or std::exchange.
// A callback that queues a new waiter then changes the member and not the list being walked here.
void answerAll(std::vector<ZRUserCallback> callbacks, bool ok, const std::string &message)
{
    for (const ZRUserCallback &callback : callbacks)
        answer(callback, ok, message);
}

std::string masked(int64_t uin)
{
    return ZRLoginProtocol::maskUin(uin);
}

// What the profile holds of the user's own ids, for the log to mask by value.
std::vector<std::string> profileLogIds(const ZRUserInfo &info)
{
    std::vector<std::string> ids;
    // Ids of 0 or below are left out, so an unset id does not register a text such as "0" for
    // masking.
    const auto number = [&ids](int64_t id) {
        if (id > 0)
            ids.push_back(std::to_string(id));
    };
    number(info.uin);
    number(info.crId);
    for (const ZRUserAccount &account : info.accounts) {
        number(account.acctId);
        number(account.cltId);
        for (const std::string *sub : {&account.subAcctId, &account.optionSubAcctId, &account.cryptoSubAcctId}) {
            if (!sub->empty())
                ids.push_back(*sub);
        }
    }
    return ids;
}

} // namespace

ZRUserManager &ZRUserManager::instance()
{
    static ZRUserManager manager;
    return manager;
}

const ZRUserInfo &ZRUserManager::userInfo() const
{
    // The fallback is static because a reference is returned. In the other case the reference is
    // to the live profile, so its contents change with the next refresh or reset; a caller that
    // needs a stable view has to copy it.
    static const ZRUserInfo none;
    return matchesCurrentSession() ? m_profile : none;
}

std::string ZRUserManager::userDetailJson() const
{
    return matchesCurrentSession() ? m_userDetailJson : std::string();
}

bool ZRUserManager::matchesCurrentSession() const
{
    // A uin of 0 marks the empty profile, as at start and after reset. Comparing with the context
    // read now, and not with a stored flag, hides the profile as soon as the login changes, even
    // before reset is called.
    return m_profile.uin != 0 && m_profileContext.isLoggedIn() && m_profileContext == zrCurrentUserContext();
}

void ZRUserManager::ensureUserDetail(ZRUserCallback callback)
{
    // On this path the callback runs before the method returns; otherwise it waits for a reply,
    // unless nobody is logged in.
    if (matchesCurrentSession()) {
        answer(callback, true, {});
        return;
    }
    requestUserDetail(std::move(callback), kLoginAttempts);
}

void ZRUserManager::refreshUserDetail(ZRUserCallback callback)
{
    requestUserDetail(std::move(callback), 1);
}

void ZRUserManager::refreshUserDetailAfterPending(ZRUserCallback callback)
{
    // Queued apart from the callbacks of the fetch under way, whose answer may predate the change
    // the caller knows of. completeFetch starts the extra fetch once that one ends, whether it
    // succeeded or failed. A pending fetch of another context is not waited for.
    if (m_pending && m_pending->context == zrCurrentUserContext()) {
        m_pending->followUps.push_back(std::move(callback));
        return;
    }
    requestUserDetail(std::move(callback), 1);
}

void ZRUserManager::setUserInfoCallback(UserInfoCallback callback)
{
    m_userInfoCallback = std::move(callback);
}

// Starts a fetch or joins the one pending for the same context. A joining caller shares the
// attempt limit already set: an ensureUserDetail call that joins a refresh gets that refresh's
// single attempt, not three.
void ZRUserManager::requestUserDetail(ZRUserCallback callback, int32_t attemptLimit)
{
    const ZRUserContextKey context = zrCurrentUserContext();
    if (!context.isLoggedIn()) {
        answer(callback, false, kNotLoggedIn);
        return;
    }
    if (m_pending && m_pending->context == context) {
        m_pending->callbacks.push_back(std::move(callback));
        return;
    }
    PendingFetch fetch;
    // The fetch id is the new generation, so starting a fetch also makes UserFlag and
    // ClientSettingModify replies requested under the former generation stale.
    fetch.id = ++m_generation;
    fetch.context = context;
    fetch.attemptLimit = attemptLimit;
    fetch.callbacks.push_back(std::move(callback));
    m_lastFailure.reset();
    // The new fetch is stored before it is issued, since issueFetch checks m_pending. Waiters of
    // the replaced fetch are answered last, so a callback that asks again for this login joins the
    // new fetch.
    std::optional<PendingFetch> former = std::exchange(m_pending, std::move(fetch));
    issueFetch(m_generation, 1);
    if (former)
        answerStale(std::move(*former));
}

void ZRUserManager::answerStale(PendingFetch fetch)
{
    answerAll(std::move(fetch.callbacks), false, kContextChanged);
    answerAll(std::move(fetch.followUps), false, kContextChanged);
}

bool ZRUserManager::isCurrentFetch(uint64_t id) const
{
    // Both tests are needed: the id tells a replaced fetch apart, the context tells a login change
    // that happened while this fetch is still stored as pending.
    return m_pending && m_pending->id == id && m_pending->context == zrCurrentUserContext();
}

// Also the target of the retry timer, so it checks again that the fetch is still wanted. If
// another fetch or a reset took over during the wait, completeFetch finds a different id or none
// and does nothing; if only the context changed, the waiters are told so.
void ZRUserManager::issueFetch(uint64_t id, int32_t attempt)
{
    if (!isCurrentFetch(id)) {
        completeFetch(id, false, kContextChanged);
        return;
    }
    ZRLOG_INFO(BizData, "[user] UserDetail request id={} attempt={}", id, attempt);
    m_lastFetchStartedAt = std::chrono::steady_clock::now();
    ZRNetwork::request(zrMakeUserCenterRequest("UserDetail"),
                       [this, id, attempt](ZRHttpResponse response) { onUserDetailReply(id, attempt, response); });
}

// Ends the fetch with this id and answers its waiters. An id that is no longer pending is ignored,
// as its waiters were answered by whoever removed it.
void ZRUserManager::completeFetch(uint64_t id, bool ok, const std::string &message)
{
    if (!m_pending || m_pending->id != id)
        return;
    // Must be read before m_pending is cleared, as isCurrentFetch looks there. Clearing it before
    // the callbacks run lets a callback start a new fetch instead of joining one that is already
    // over.
    const bool wasCurrent = isCurrentFetch(id);
    PendingFetch done = std::move(*m_pending);
    m_pending.reset();
    for (const ZRUserCallback &callback : done.callbacks) {
        // Each callback may have changed the context for the next one.
        const bool valid = wasCurrent && done.context == zrCurrentUserContext() && (!ok || matchesCurrentSession());
        answer(callback, valid && ok, valid ? message : kContextChanged);
    }
    if (done.followUps.empty())
        return;
    // The callbacks above may have logged out or switched the login; the follow-ups asked about
    // the former one, so they are not turned into a fetch for the new one.
    if (done.context != zrCurrentUserContext()) {
        answerAll(std::move(done.followUps), false, kContextChanged);
        return;
    }
    // The first starts the fetch they asked for; the others share it.
    for (ZRUserCallback &callback : done.followUps)
        requestUserDetail(std::move(callback), 1);
}

void ZRUserManager::onUserDetailReply(uint64_t id, int32_t attempt, const ZRHttpResponse &response)
{
    if (!isCurrentFetch(id)) {
        ZRLOG_WARN(BizData, "[user] UserDetail id={} dropped: context changed", id);
        completeFetch(id, false, kContextChanged);
        return;
    }
    // Not retried, unlike a transport failure below: the fetch ends with this attempt whatever its
    // limit.
    if (response.decryptFailed) {
        m_lastFailure = describeFetchFailure(id, attempt, response, kNotDecrypted);
        completeFetch(id, false, kNotDecrypted);
        return;
    }
    if (!response.ok) {
        m_lastFailure = describeFetchFailure(id, attempt, response, response.error);
        retryOrFail(id, attempt, response.error);
        return;
    }
    std::string error;
    // A copy, because applyUserDetail runs the user info callback, which may reset the manager or
    // start another fetch and so replace m_pending.
    const ZRUserContextKey context = m_pending->context;
    if (applyUserDetail(response.body, context, error)) {
        m_lastFailure.reset();
        ZRLOG_INFO(BizData, "[user] UserDetail refreshed, account_count={}", m_profile.accounts.size());
        // Sent before the waiters are answered. If completing starts a follow-up fetch, the
        // generation moves on and this flag reply is dropped, but the follow-up asks for the flag
        // again when it succeeds.
        fetchUserFlag({});
        completeFetch(id, true, {});
        return;
    }
    // A changed context is not a failure of the server, so lastFailure keeps what it held.
    if (error != kContextChanged)
        m_lastFailure = describeFetchFailure(id, attempt, response, error);
    // Only a body that does not parse is worth another attempt. A server error or a missing uin
    // ends the fetch at once.
    if (error == kInvalidUserDetail)
        retryOrFail(id, attempt, error);
    else
        completeFetch(id, false, error);
}

void ZRUserManager::retryOrFail(uint64_t id, int32_t attempt, const std::string &reason)
{
    // With a limit of 3, attempts 1 and 2 schedule attempts 2 and 3, and a failed attempt 3 gives
    // 3 < 3, so the waiters get the reason. m_pending stays set during the wait, so new callers of
    // the same login join instead of sending their own request.
    if (isCurrentFetch(id) && attempt < m_pending->attemptLimit) {
        ZRLOG_WARN(BizData, "[user] UserDetail id={} retry after attempt={}", id, attempt);
        QTimer::singleShot(kUserDetailRetryMs, [this, id, attempt] { issueFetch(id, attempt + 1); });
        return;
    }
    completeFetch(id, false, reason);
}

ZRAuthError ZRUserManager::describeFetchFailure(uint64_t id, int32_t attempt, const ZRHttpResponse &response,
                                                const std::string &reason) const
{
    const ZRAuthError failure = zrDescribeUserDetailFailure(response.body, response.headers, reason);
    ZRLOG_WARN(BizData,
               "[user] UserDetail id={} attempt={} failed: reason={} status={} x_retcode={} code={} message={} tips={}",
               id, attempt, reason, response.status, ZRLoginProtocol::findHeaderNoCase(response.headers, "X-RetCode"),
               failure.code, failure.message, failure.tips);
    return failure;
}

// Replaces the kept profile by the parsed reply. On false nothing has been changed and `error`
// tells why; on true the new state has been published and the user info callback, if due, has run.
bool ZRUserManager::applyUserDetail(const std::string &body, const ZRUserContextKey &context, std::string &error)
{
    ZRUserDetailReply reply = zrParseUserDetailReply(body, error);
    if (!reply.ok)
        return false;
    // The reply must name the user the request was sent for; a profile with another uin is refused
    // even when the login has not changed.
    if (!context.isLoggedIn() || context != zrCurrentUserContext() || context.uin != reply.info.uin) {
        error = kContextChanged;
        return false;
    }
    // The user flag outlives a refresh within the same login.
    if (m_profileContext == context)
        reply.info.upstream = m_profile.upstream;
    // This and the two copies below must come before the profile is overwritten: they tell a
    // refresh from a first load and give the callback the former values.
    const bool had = matchesCurrentSession();
    ZRUserInfo previous = m_profile;
    std::string previousJson = m_userDetailJson;
    // A refresh that keeps the quotationTag leaves the revision as it is; a first load for this
    // session raises it even if the tag is equal.
    if (!had || reply.info.quotationTag != m_profile.quotationTag)
        ++m_profileRevision;
    m_profile = std::move(reply.info);
    // Registered right after the profile is taken over, ahead of the log lines written from here
    // on.
    zr::ZRLogIdMask::shared().add(profileLogIds(m_profile));
    m_userDetailJson = std::move(reply.resultJson);
    // Has to be set before the W-8BEN step below, which acts only when matchesCurrentSession
    // holds.
    m_profileContext = context;
    publishClientSetting();
    applyW8SignStateFromUserInfo();
    if (had && m_userInfoCallback) {
        // A copy is called, because the callback may install another one through
        // setUserInfoCallback and so destroy the function while it runs.
        const UserInfoCallback callback = m_userInfoCallback;
        callback(previous, previousJson);
    }
    return true;
}

void ZRUserManager::fetchUserFlag(ZRUserCallback callback)
{
    const ZRUserContextKey context = zrCurrentUserContext();
    if (!context.isLoggedIn()) {
        answer(callback, false, kNotLoggedIn);
        return;
    }
    // Only noted, not raised: asking for the flag does not disturb a pending fetch, while a later
    // fetch or reset makes this reply stale.
    const uint64_t generation = m_generation;
    ZRNetwork::request(zrMakeUserCenterRequest("UserFlag"),
                       [this, context, generation, callback = std::move(callback)](ZRHttpResponse response) {
                           onUserFlagReply(context, generation, response, callback);
                       });
}

void ZRUserManager::onUserFlagReply(const ZRUserContextKey &context, uint64_t generation,
                                    const ZRHttpResponse &response, const ZRUserCallback &callback)
{
    // The third test needs a profile already loaded for the same login, as the flag is stored
    // inside it. A flag that arrives before any profile is dropped.
    if (context != zrCurrentUserContext() || generation != m_generation || m_profileContext != context) {
        ZRLOG_WARN(BizData, "[user] UserFlag dropped: context changed, generation={} current={}", generation,
                   m_generation);
        answer(callback, false, kContextChanged);
        return;
    }
    const bool readable = response.ok && !response.decryptFailed;
    // An unusable response is not parsed; the default reply merely supplies the fields for the log
    // line below.
    const ZRUserFlagReply reply = readable ? zrReadUserFlagReply(response.body) : ZRUserFlagReply{};
    if (!readable || !reply.ok) {
        ZRLOG_WARN(BizData,
                   "[user] UserFlag failed: status={} success={} decrypt_failed={} json_error={} code={} message={} "
                   "result_keys=[{}]",
                   response.status, response.ok, response.decryptFailed, reply.jsonError, reply.code, reply.message,
                   reply.resultKeys);
        answer(callback, false, "UserFlag fetch failed");
        return;
    }
    // Compared before the assignment, so a repeated flag with the same value posts no message.
    const bool changed = reply.upstream != m_profile.upstream;
    m_profile.upstream = reply.upstream;
    ZRLOG_INFO(BizData, "[user] UserFlag ok: upstream='{}' result_keys=[{}]", reply.upstream, reply.resultKeys);
    if (changed)
        IZRMessageDispatch::postAsync(kZRMsg_UserDetailRefreshed, nullptr);
    answer(callback, true, {});
}

// All state is cleared before any waiter is answered, so a callback that sends a new request does
// not have it wiped by the rest of this method. The serial counters are not set back: a late reply
// then cannot match a request made after the reset.
void ZRUserManager::reset()
{
    ++m_generation;
    ++m_profileRevision;
    setNeedW8Sign(false);
    m_profile = ZRUserInfo();
    m_userDetailJson.clear();
    m_profileContext = ZRUserContextKey();
    m_lastFetchStartedAt.reset();
    m_lastFailure.reset();
    m_w8InFlight.reset();
    // Lets the next login write at once. The old write's reply carries an older serial and cannot
    // clear a newer one.
    m_writeInFlight = 0;
    // Comes after the profile is emptied, so listeners receive the defaults and not the former
    // user's setting.
    publishClientSetting();
    answerAll(std::exchange(m_w8Waiters, {}), false, kContextChanged);
    if (std::optional<PendingFetch> pending = std::exchange(m_pending, std::nullopt))
        answerStale(std::move(*pending));
}

// ---- W-8BEN tax-form state

void ZRUserManager::applyW8SignStateFromUserInfo()
{
    if (matchesCurrentSession() && m_profile.isOpened() && !m_profile.accounts.empty()) {
        // Only the first account decides. The field is negated: noNeedW8Sign true gives need
        // false, and an absent value is unknown, so the server is asked.
        const std::optional<bool> noNeed = m_profile.accounts.front().noNeedW8Sign;
        if (noNeed) {
            setNeedW8Sign(!*noNeed);
            return;
        }
        ZRLOG_INFO(BizData, "[w8ben] noNeedW8Sign missing, query W8SignInfo");
        // With resetOnFailure set, a failed query clears the state instead of leaving a value that
        // may stem from an earlier profile.
        requestW8SignInfo({}, true);
        return;
    }
    setNeedW8Sign(false);
}

void ZRUserManager::requestW8SignInfo(ZRUserCallback callback)
{
    requestW8SignInfo(std::move(callback), false);
}

// Joins the outstanding query of the same context or sends a new one. A joining call's
// resetOnFailure is not used; the flag given to the request already sent applies.
void ZRUserManager::requestW8SignInfo(ZRUserCallback callback, bool resetOnFailure)
{
    const ZRUserContextKey context = zrCurrentUserContext();
    if (!context.isLoggedIn() || !matchesCurrentSession()) {
        answer(callback, false, kNotLoggedIn);
        if (resetOnFailure)
            setNeedW8Sign(false);
        return;
    }
    if (m_w8InFlight && m_w8InFlight->context != context) {
        // The outstanding request asks for a former login: its answer is
        // nobody's now, so its waiters learn it here and a new one goes out.
        m_w8InFlight.reset();
        answerAll(std::exchange(m_w8Waiters, {}), false, kContextChanged);
    }
    // An empty callback is not queued, but the query still goes out for its effect on the state.
    if (callback)
        m_w8Waiters.push_back(std::move(callback));
    if (m_w8InFlight)
        return;
    const W8Request request{++m_w8Serial, context};
    m_w8InFlight = request;
    ZRLOG_INFO(BizData, "[w8ben] W8SignInfo request uin={}", masked(context.uin));
    ZRNetwork::request(zrMakeUserCenterRequest("W8SignInfo"),
                       [this, request, resetOnFailure](ZRHttpResponse response) {
                           onW8SignInfoReply(request, resetOnFailure, response);
                       });
}

void ZRUserManager::onW8SignInfoReply(const W8Request &request, bool resetOnFailure, const ZRHttpResponse &response)
{
    // A reset or a request for a newer login has taken over: nothing to do.
    if (!m_w8InFlight || m_w8InFlight->serial != request.serial) {
        ZRLOG_WARN(BizData, "[w8ben] W8SignInfo reply dropped: a reset or a newer request took over");
        return;
    }
    // Cleared before the waiters are answered, so that a callback asking again sends a new query.
    m_w8InFlight.reset();
    if (request.context != zrCurrentUserContext()) {
        ZRLOG_WARN(BizData, "[w8ben] W8SignInfo dropped: context changed");
        answerAll(std::exchange(m_w8Waiters, {}), false, kContextChanged);
        return;
    }
    // Holds a value only when the reply could be read. The assignment in the last condition tests
    // for presence, not for the value, so a readable "no signature needed" counts as success with
    // need false.
    std::optional<bool> need;
    std::string failure;
    if (response.decryptFailed)
        failure = kNotDecrypted;
    else if (!response.ok)
        failure = response.error;
    else if (!(need = zrReadW8SignInfoReply(response.body)))
        failure = "invalid W8SignInfo JSON";
    if (need) {
        setNeedW8Sign(*need);
    } else {
        ZRLOG_WARN(BizData, "[w8ben] W8SignInfo failed: {}", failure);
        if (resetOnFailure)
            setNeedW8Sign(false);
    }
    // The state is already updated, so waiters can read needW8Sign in their callback. On success
    // the message is empty.
    answerAll(std::exchange(m_w8Waiters, {}), need.has_value(), failure);
}

void ZRUserManager::setNeedW8Sign(bool need)
{
    // Listeners hear of changes only; repeating the current value, as each refresh may do, posts
    // nothing.
    if (need == m_needW8Sign)
        return;
    m_needW8Sign = need;
    ZRLOG_INFO(BizData, "[w8ben] need_sign={}", need);
    auto body = std::make_shared<ZRMessageBody>();
    body->set_p1(need ? 1 : 0);
    IZRMessageDispatch::postAsync(kZRMsg_W8SignStateChanged, body);
}

// ---- Client setting

bool ZRUserManager::canWriteClientSetting() const
{
    return zrCurrentUserContext().isLoggedIn() && matchesCurrentSession();
}

void ZRUserManager::rejectWrite(const char *label, const std::string &reason, const ZRUserCallback &callback) const
{
    ZRLOG_WARN(BizData, "[user] {} rejected: {}", label, reason);
    answer(callback, false, reason);
}

void ZRUserManager::updateCostType(int32_t type, ZRUserCallback callback)
{
    static const char kLabel[] = "updateCostType";
    if (!canWriteClientSetting())
        return rejectWrite(kLabel, kNotLoggedIn, callback);
    if (!m_profile.isOpened())
        return rejectWrite(kLabel, "account not opened", callback);
    // Checked here because patchClientSetting writes whatever value it is given.
    if (type != 1 && type != 2)
        return rejectWrite(kLabel, "invalid cost type", callback);
    patchClientSetting(QStringLiteral("costPriceType"), QJsonValue(type), kLabel, std::move(callback));
}

void ZRUserManager::updateUsSessionPrice(ZRClientSettingRules::EnUsSessionPrice session, bool enabled,
                                         ZRUserCallback callback)
{
    // Unlike the cost type, this needs no opened account, only a profile of the current session.
    static const char kLabel[] = "updateUsSessionPrice";
    if (!canWriteClientSetting())
        return rejectWrite(kLabel, kNotLoggedIn, callback);
    patchClientSetting(QString::fromLatin1(ZRClientSettingRules::usSessionPriceKey(session)), QJsonValue(enabled),
                       kLabel, std::move(callback));
}

// Sends the whole setting with one member replaced, so the other members survive:
// {"costPriceType":1,"x":true} patched with type 2 goes out as {"costPriceType":2,"x":true}. The
// local profile is left alone until the server confirms.
void ZRUserManager::patchClientSetting(const QString &key, const QJsonValue &value, const char *label,
                                       ZRUserCallback callback)
{
    if (!canWriteClientSetting())
        return rejectWrite(label, kNotLoggedIn, callback);
    // A second write would be built on a text that lacks the first one's change and would undo it
    // on the server, so it is refused, not queued.
    if (m_writeInFlight != 0)
        return rejectWrite(label, "write in flight", callback);
    QJsonObject base;
    // An empty text starts from an empty object. A text that does not parse is refused, since
    // patching an empty object instead would drop the user's other settings.
    if (!m_profile.clientSetting.empty()) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(m_profile.clientSetting), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return rejectWrite(label, "client setting unavailable", callback);
        base = doc.object();
    }
    base.insert(key, value);

    Write write;
    write.serial = ++m_writeSerial;
    write.context = zrCurrentUserContext();
    write.generation = m_generation;
    write.label = label;
    // The text is made before `base` is moved away on the next step.
    write.patchedText = ZRLoginProtocol::compactJson(base);
    write.patched = std::move(base);
    write.callback = std::move(callback);

    const ZRHttpRequest request = zrMakeUserCenterRpcRequest(
        "ClientSettingModify", {{QStringLiteral("clientSetting"), QString::fromStdString(write.patchedText)}});

    // Marked before sending, so the reply finds its serial here.
    m_writeInFlight = write.serial;
    ZRLOG_INFO(BizData, "[user] {} -> key={} base={} (patched_len={})", label, key,
               m_profile.clientSetting.empty() ? "empty" : "existing", write.patchedText.size());
    ZRNetwork::request(request, [this, write = std::move(write)](ZRHttpResponse response) {
        onClientSettingReply(write, response);
    });
}

void ZRUserManager::onClientSettingReply(const Write &write, const ZRHttpResponse &response)
{
    // Only this write's own reply ends it: a late reply from before a logout
    // leaves a newer write in flight.
    if (m_writeInFlight == write.serial)
        m_writeInFlight = 0;
    // The generation also moves with a new UserDetail fetch, so a write overtaken by one is
    // reported as a changed context and leaves the local setting as it is.
    if (write.context != zrCurrentUserContext() || write.generation != m_generation ||
        m_profileContext != write.context) {
        ZRLOG_WARN(BizData, "[user] {} dropped: context changed", write.label);
        answer(write.callback, false, kContextChanged);
        return;
    }
    bool failed = !response.ok || response.decryptFailed;
    if (!failed) {
        const ZRClientSettingModifyReply reply = zrReadClientSettingModifyReply(response.body);
        if (!reply.ok) {
            failed = true;
            ZRLOG_WARN(BizData, "[user] {} failed: code={} message={}", write.label, reply.code, reply.message);
        }
    }
    if (failed) {
        ZRLOG_WARN(BizData, "[user] {} failed: status={} reason={}", write.label, response.status, response.error);
        answer(write.callback, false, "client setting update failed");
        return;
    }
    // The values and the text are taken from the same patched object, not from the reply, and are
    // replaced together, so that the next patch starts from what is shown.
    m_profile.clientSettingValues = zrReadClientSetting(write.patched);
    m_profile.clientSetting = write.patchedText;
    publishClientSetting();
    ZRLOG_INFO(BizData, "[user] {} ok", write.label);
    answer(write.callback, true, {});
}

// Posts the setting as it stands, after a profile is applied, a write is confirmed or the manager
// is reset. Absent session prices count as enabled.
void ZRUserManager::publishClientSetting() const
{
    const ZRUserClientSetting &s = m_profile.clientSettingValues;
    const bool opened = m_profile.isOpened();
    auto body = std::make_shared<ZRMessageBody>();
    // Sent as stored, with 0 for absent; p2 carries whether the account is opened. The log line
    // alone derives an effective type: an opened account without a stored type sends p1 0 and p2 1
    // and logs effective=1, an unopened one logs effective=0.
    body->set_p1(uint64_t(s.costPriceType.value_or(0)));
    body->set_p2(opened ? 1 : 0);
    body->set_p3(s.usePreMarketPrice.value_or(true) ? 1 : 0);
    body->set_p4(s.useAfterHoursPrice.value_or(true) ? 1 : 0);
    body->set_p5(s.useNightHoursPrice.value_or(true) ? 1 : 0);
    IZRMessageDispatch::postAsync(kZRMsg_ClientSettingChanged, body);
    ZRLOG_INFO(BizData, "[user] client setting: costPriceType={} effective={} opened={} us(pre/post/night)={}/{}/{}",
               s.costPriceType.value_or(0), opened ? s.costPriceType.value_or(1) : 0, opened, body->p3(), body->p4(),
               body->p5());
}
