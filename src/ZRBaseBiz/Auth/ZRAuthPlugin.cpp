/*
 * Prepares outgoing API requests and interprets their replies by way of hooks run by ZRNetwork. On
 * the way out, session headers are filled in, then signed, then the body is sealed and a SentUnder
 * record is attached to the request. On the way back, that record supplies the key that opens the
 * body, and its generation numbers decide whether a refusal by the server may clear the session
 * held now. The remaining functions build header sets and timestamps from the same
 * ZRSessionManager state. URLs that are not session URLs leave each hook early.
 */
#include "ZRBaseBiz/Auth/ZRAuthPlugin.h"

#include "ZRBaseBiz/Auth/ZRAuthCrypto.h"
#include "ZRBaseBiz/Auth/ZRSecureBytes.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRCore/Network/ZRNetwork.h"

#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace ZRAuthPlugin {

namespace {

constexpr const char *kEncContentType = "text/enc;ver=1";
// In milliseconds, compared with the server offset in both directions by timestampString().
constexpr int64_t kClockOffsetThresholdMs = 15000;
constexpr unsigned kTextSessionInvalid = 20025;
constexpr unsigned kTextMaintenance = 20026;
constexpr const char *kDecryptFailedText = "Response decryption failed";

// A uin of 0 means nobody is logged in, and it becomes an empty header value instead of "0".
std::string uinText(int64_t uin)
{
    return uin == 0 ? std::string() : std::to_string(uin);
}

// The language table's text, or a fixed English one when the table lacks the id.
std::string langText(unsigned id, const char *fallback)
{
    const std::string text = IZRLang::tr(id).toStdString();
    return text.empty() ? std::string(fallback) : text;
}

bool isTradeTag(const std::string &tag)
{
    return tag == "trade";
}

// The key by tag, without logging or copying: trade key while the trade
// session is available, none for "tradeverify", else the login rndkey.
std::string_view keyForTag(const std::string &tag)
{
    const ZRSessionManager &sm = ZRSessionManager::instance();
    if (isTradeTag(tag))
        return sm.isTradeSessionAvailable() ? std::string_view(sm.tradeSession().rndkey) : std::string_view();
    if (tag == "tradeverify")
        return {};
    return sm.currentSession().rndkey;
}

// What a request was sent under, kept for its reply only: the session may
// lapse, be cleared, be replaced or be unlocked anew while it is on its way.
struct SentUnder final : ZRHttpHookState
{
    // The two generation numbers are read at the same moment as the key, so that checkSession can
    // later tell whether the reply speaks of the session that is still in place.
    explicit SentUnder(std::string_view k)
        : key(zrSecureBytes(k))
        , session(ZRSessionManager::instance().sessionGeneration())
        , trade(ZRSessionManager::instance().tradeSessionGeneration())
    {
    }
    ZRSecureBytes key; // empty: the request went out with no key; wiped once the reply is open
    uint64_t session;
    uint64_t trade;
};

// std::stoi's reading: leading blanks and a sign, trailing characters ignored.
bool parseRetcode(const std::string &text, int &out)
{
    // strtol reports overflow through errno but never resets it, so a stale ERANGE would reject a
    // good number. " 100031x" gives 100031; "abc" moves end nowhere and fails; 99999999999 fails
    // by ERANGE or by the INT_MAX test, depending on the width of long. On failure out is left
    // untouched.
    errno = 0;
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    out = int(value);
    return true;
}

// The session travels only to this environment's API servers.
bool isSessionUrl(const std::string &url)
{
    return ZRServerConfig::instance().isSessionUrl(url);
}

// The retcodes checkSession fails a reply for: the server refused the call.
constexpr int kVerdictCodes[] = {100008, 100029, 100030, 100031, 100032, 100033, 100034};

// Only the outcome and its text change; the body and headers of the reply stay as they are.
void failReply(ZRHttpResponse &response, unsigned textId, const char *fallback)
{
    response.ok = false;
    response.error = langText(textId, fallback);
}

} // namespace

std::string timestampString()
{
    int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    const int64_t diff = ZRSessionManager::instance().serverTimeDiffMs();
    // The limit itself counts: an offset of 14999 is ignored, 15000 is added in full, and -20000
    // turns 1000000 into 980000.
    if (diff >= kClockOffsetThresholdMs || diff <= -kClockOffsetThresholdMs)
        now += diff;
    return std::to_string(now);
}

Headers baseHeaders()
{
    Headers headers{{"Accept", "application/json, text/plain"},
                    {"X-uin", uinText(ZRSessionManager::instance().currentSession().uin)},
                    {"X-timestamp", timestampString()}};
    for (const auto &[name, value] : ZRClientIdentity::instance().identityHeaders())
        headers.emplace(name, value);
    return headers;
}

Headers buildAuthHeaders()
{
    const ZRSessionManager &sm = ZRSessionManager::instance();
    const ZRLoginResultData &s = sm.currentSession();
    // The time comes straight from the session manager's nowMs(); the threshold of
    // timestampString() is not applied by this function.
    Headers headers{{"Accept", "application/json, text/plain"},
                    {"X-uin", uinText(s.uin)},
                    {"X-timestamp", std::to_string(sm.nowMs())}};
    for (const auto &[name, value] : ZRClientIdentity::instance().identityHeaders())
        headers.emplace(name, value);
    return headers;
}

void injectAuthHeaders(ZRHttpRequest &request)
{
    if (!isSessionUrl(request.url))
        return;
    const ZRSessionManager &sm = ZRSessionManager::instance();
    const ZRLoginResultData &s = sm.currentSession();
    // The parts are joined in a fixed order, at most "session=A;session2=B;session3=C". session2
    // is added only for the "trade" tag while the trade session is available, session3 whenever
    // the login result holds one.
    std::string xSession = "session=" + s.session;
    if (isTradeTag(request.tag) && sm.isTradeSessionAvailable())
        xSession += ";session2=" + sm.tradeSession().session2;
    if (!s.session3.empty())
        xSession += ";session3=" + s.session3;

    Headers headers{{"X-uin", uinText(s.uin)},
                    {"X-timestamp", timestampString()},
                    {"X-Session", xSession},
                    {"Cookie", "uin=" + std::to_string(s.uin)},
                    {"Content-Type", kEncContentType}};
    for (const auto &[name, value] : ZRClientIdentity::instance().identityHeaders())
        headers.emplace(name, value);
    for (auto &[name, value] : headers)
        request.headers.emplace(name, value); // the caller's headers win
    ZRLOG_DEBUG(Plugin, "[plugin] injectAuthHeaders: uin={}", zr::maskSecret(std::to_string(s.uin)));
}

// Has to run after injectAuthHeaders, because it signs the header values found on the request at
// this point. The key is the login rndkey whatever the tag, trade requests included, and the body
// is not part of the input.
void injectSign(ZRHttpRequest &request)
{
    if (!isSessionUrl(request.url))
        return;
    const std::string &rndkey = ZRSessionManager::instance().currentSession().rndkey;
    if (rndkey.empty()) {
        ZRLOG_DEBUG(Plugin, "[plugin] injectSign: rndkey empty, skipped");
        return;
    }
    // The order of this list is part of the signature: values are appended one after another with
    // no names or separators, and a header that is absent adds nothing. Reordering or inserting an
    // entry changes the result for the same request.
    static const char *const kSigned[] = {"X-uin",  "X-request-id", "X-timestamp", "X-device-info",
                                          "X-device-id", "X-net", "X-lang", "X-product",
                                          "X-Session", "Content-Type", "X-source"};
    std::string input = request.method + request.url;
    for (const char *name : kSigned) {
        const auto it = request.headers.find(name);
        if (it != request.headers.end())
            input += it->second;
    }
    const std::string sign = ZRAuthCrypto::computeSign(input, rndkey);
    if (sign.empty()) {
        ZRLOG_WARN(Plugin, "[plugin] injectSign: computeSign returned empty, skipped");
        return;
    }
    // Assigned rather than emplaced, so unlike the other session headers this one replaces a value
    // the caller had set.
    request.headers["X-Sign"] = sign;
    ZRLOG_DEBUG(Plugin, "[plugin] injectSign: sign added, url_len={}, rndkey={}", request.url.size(),
                zr::maskSecret(rndkey));
}

// Returns a copy the caller owns, unlike keyForTag. The two early branches give the same empty
// answer keyForTag would and exist to log the reason.
std::string resolveEncryptKey(const ZRHttpRequest &request)
{
    if (isTradeTag(request.tag) && !ZRSessionManager::instance().isTradeSessionAvailable()) {
        ZRLOG_DEBUG(Plugin, "[plugin] resolveEncryptKey: trade session unavailable, empty key");
        return {};
    }
    if (request.tag == "tradeverify") {
        ZRLOG_DEBUG(Plugin, "[plugin] resolveEncryptKey: tradeverify not wired, empty key");
        return {};
    }
    return std::string(keyForTag(request.tag));
}

void encryptBody(ZRHttpRequest &request)
{
    if (!isSessionUrl(request.url))
        return;
    // The reply is opened with the key of this moment, body or not, and
    // judged against the sessions of this moment.
    auto sealed = std::make_shared<SentUnder>(keyForTag(request.tag));
    // Attached before the body is looked at, since a request without a body can still get a sealed
    // reply. It replaces whatever hookState held before.
    request.hookState = sealed;
    if (request.body.empty())
        return;
    // This view points into the sealed record, not into the session, so it stays valid while
    // sealed is alive.
    const std::string_view key = zrSecureText(sealed->key);
    if (key.empty()) {
        ZRLOG_DEBUG(Plugin, "[plugin] encryptBody: rndkey empty, skipped");
        return;
    }
    const std::string envelope = ZRAuthCrypto::sessionEncrypt(request.body, key);
    // An empty envelope is the failure signal of sessionEncrypt. The body is cleared and refusal
    // is set together, so nothing of the plain text stays on the request.
    if (envelope.empty()) {
        // Never send a body in clear that was meant to travel encrypted.
        ZRLOG_ERROR(Plugin, "[plugin] encryptBody: sessionEncrypt failed, request refused, body_len={}",
                    request.body.size());
        request.body.clear();
        request.refusal = "request body encryption failed";
        return;
    }
    const size_t origLen = request.body.size();
    request.body = envelope;
    request.headers["Content-Type"] = kEncContentType;
    ZRLOG_DEBUG(Plugin, "[plugin] encryptBody: encrypted, orig_len={}, enc_len={}, rndkey={}", origLen,
                request.body.size(), zr::maskSecret(key));
}

void decryptBody(ZRHttpResponse &response)
{
    // The key is wiped once this reply is open; the rest stays for checkSession.
    const std::shared_ptr<SentUnder> sealed = std::dynamic_pointer_cast<SentUnder>(response.hookState);
    // Runs on every way out, the early returns included, and only after the last use of key below,
    // which may be a view into this very buffer. Swapping with an empty temporary hands the old
    // bytes to that temporary, which is destroyed at once.
    const auto wipeKey = qScopeGuard([&sealed] {
        if (sealed)
            ZRSecureBytes().swap(sealed->key);
    });
    if (response.body.empty() || !isSessionUrl(response.url))
        return;
    // A reply to a request sent before the hooks were installed: today's key.
    const std::string_view key = sealed ? zrSecureText(sealed->key) : keyForTag(response.tag);
    if (key.empty()) {
        ZRLOG_DEBUG(Plugin, "[plugin] decryptBody: rndkey empty, skipped (enc_tag={})", response.tag);
        return;
    }
    std::string plain = ZRAuthCrypto::sessionDecrypt(response.body, key);
    // Trade replies get no second attempt, because the other candidates are login keys. For the
    // rest the order is sent key, current key, alternate key: a request sent under K1 while the
    // session now holds K2 and the alternate is K3 tries K1, K2, K3 and stops at the first that
    // gives text.
    if (plain.empty() && !isTradeTag(response.tag) && response.tag != "tradeverify") {
        ZRSessionManager &sm = ZRSessionManager::instance();
        // Another reply may have promoted the login key since this request left.
        const std::string_view current = keyForTag(response.tag);
        // Equal keys are skipped, as a repeat with the same key would fail the same way.
        if (!current.empty() && current != key)
            plain = ZRAuthCrypto::sessionDecrypt(response.body, current);
        // A copy: promoting replaces the alternate key.
        std::string alternate = plain.empty() ? sm.alternateRndkey() : std::string();
        // alternate is empty when an earlier key opened the body or when there is none, so
        // promotion happens only after this key has proved itself on a real reply.
        if (!alternate.empty() && alternate != key && alternate != current) {
            plain = ZRAuthCrypto::sessionDecrypt(response.body, alternate);
            if (!plain.empty()) {
                ZRLOG_WARN(Plugin,
                           "[plugin] decryptBody: 主密钥 {} 解密失败，2FA 备用密钥 {} 解密成功，已提升为会话密钥",
                           zr::maskSecret(key), zr::maskSecret(alternate));
                // Comes after the log line and the comparisons, because key and current may be
                // views of session text that promotion changes.
                sm.promoteRndkey(alternate);
            }
        }
        zrCleanse(alternate);
    }
    if (plain.empty()) {
        ZRLOG_ERROR(Plugin, "[plugin] decryptBody: sessionDecrypt failed, body_len={}, rndkey={}, enc_tag={}",
                    response.body.size(), zr::maskSecret(key), response.tag);
        // Set for failed replies too, but those keep their own error and body; only a reply that
        // counted as a success is rewritten below.
        response.decryptFailed = true;
        // Never handed on as a success with the sealed bytes as its body.
        if (response.ok) {
            response.ok = false;
            response.error = kDecryptFailedText;
            response.body.clear();
        }
        return;
    }
    ZRLOG_DEBUG(Plugin, "[plugin] decryptBody: decrypted, enc_len={}, plain_len={}", response.body.size(),
                plain.size());
    response.body = std::move(plain);
}

// Reads the reply without changing it or the session. The list it searches must match the cases of
// the switch in checkSession, or the two would disagree about which replies were refused.
bool isSessionVerdict(const ZRHttpResponse &response)
{
    const auto it = response.headers.find("x-retcode");
    int code = 0;
    if (it == response.headers.end() || !isSessionUrl(response.url) || !parseRetcode(it->second, code))
        return false;
    return std::find(std::begin(kVerdictCodes), std::end(kVerdictCodes), code) != std::end(kVerdictCodes);
}

void checkSession(ZRHttpResponse &response)
{
    // What the request was sent under goes with this, the last hook.
    const std::shared_ptr<ZRHttpHookState> state = std::move(response.hookState);
    response.hookState.reset();
    // Null when the request carried no record or one of another type; the verdict is then taken to
    // concern the current session.
    const auto *sent = dynamic_cast<const SentUnder *>(state.get());
    const auto it = response.headers.find("x-retcode");
    if (it == response.headers.end() || !isSessionUrl(response.url))
        return;
    int code = 0;
    if (!parseRetcode(it->second, code)) {
        ZRLOG_WARN(Plugin, "[plugin] checkSession: invalid retcode value: {}", it->second);
        return;
    }
    ZRSessionManager &sm = ZRSessionManager::instance();
    // A verdict on a session that is no longer the current one (a late reply
    // of an earlier login or unlock) fails its reply and leaves the current one.
    const bool sessionCurrent = !sent || sent->session == sm.sessionGeneration();
    // A trade session belongs to a login, so both numbers must match. Sent under session 3 and
    // trade 5 with session 4 and trade 5 now, a 100030 fails the reply but clears nothing.
    const bool tradeCurrent = !sent || (sessionCurrent && sent->trade == sm.tradeSessionGeneration());
    switch (code) {
    case 100008:
    case 100031:
    case 100033:
        if (sessionCurrent) {
            ZRLOG_WARN(Plugin, "[plugin] checkSession: session invalid, retcode={}, clearing session", code);
            // Must be read before clearSession(). It keeps the login-failed message from being
            // posted when no user was logged in.
            const bool hadSession = sm.currentSession().uin != 0;
            sm.clearSession();
            // The session went away: the host logs out (message 7, empty body).
            if (hadSession)
                IZRMessageDispatch::postAsync(kZRMsg_LoginFailed, nullptr);
        } else {
            ZRLOG_WARN(Plugin, "[plugin] checkSession: session invalid, retcode={}, of an earlier session: kept", code);
        }
        failReply(response, kTextSessionInvalid, "Session expired, please log in again");
        break;
    // Maintenance says nothing about the login, so both sessions are kept and only the reply
    // fails.
    case 100029:
        ZRLOG_WARN(Plugin, "[plugin] checkSession: system maintenance, retcode={}", code);
        failReply(response, kTextMaintenance, "System maintenance, please try again later");
        break;
    case 100030:
    case 100032:
        if (tradeCurrent) {
            ZRLOG_WARN(Plugin, "[plugin] checkSession: trade session invalid, retcode={}, clearing trade session",
                       code);
            // The login session stays and no message is posted; the caller learns of it through
            // the failed reply.
            sm.clearTradeSession();
        } else {
            ZRLOG_WARN(Plugin, "[plugin] checkSession: trade session invalid, retcode={}, of an earlier one: kept",
                       code);
        }
        failReply(response, kTextSessionInvalid, "Session expired, please log in again");
        break;
    case 100034:
        if (sessionCurrent) {
            ZRLOG_WARN(Plugin, "[plugin] checkSession: session kicked, retcode={}, clearing session", code);
            // Cleared before the kicked message is posted below. Unlike the invalid-session cases,
            // the message does not depend on a uin having been set.
            sm.clearSession();
        } else {
            ZRLOG_WARN(Plugin, "[plugin] checkSession: session kicked, retcode={}, of an earlier session: kept", code);
        }
        failReply(response, kTextSessionInvalid, "Session expired, please log in again");
        if (sessionCurrent)
            IZRMessageDispatch::postAsync(kZRMsg_SessionKicked, std::make_shared<ZRMessageBody>());
        break;
    // Other codes, 0 among them, leave the reply and the sessions untouched.
    default:
        break;
    }
}

// The order matters: signing needs the headers in place, and decryption must come before
// checkSession, which takes the hookState holding the key away from the reply.
void installHooks()
{
    ZRNetwork::installPreHook("ZRAuthPlugin_headers", &injectAuthHeaders);
    ZRNetwork::installPreHook("ZRAuthPlugin_sign", &injectSign);
    ZRNetwork::installPreHook("ZRAuthPlugin_encrypt", &encryptBody);
    ZRNetwork::installPostHook("ZRAuthPlugin_decrypt", &decryptBody);
    ZRNetwork::installPostHook("ZRAuthPlugin_session", &checkSession);
}

void removeHooks()
{
    // Hooks are found by name, so this list has to repeat the names used in installHooks()
    // exactly.
    for (const char *name : {"ZRAuthPlugin_headers", "ZRAuthPlugin_sign", "ZRAuthPlugin_encrypt",
                             "ZRAuthPlugin_decrypt", "ZRAuthPlugin_session"})
        ZRNetwork::removeHook(name);
}

} // namespace ZRAuthPlugin
