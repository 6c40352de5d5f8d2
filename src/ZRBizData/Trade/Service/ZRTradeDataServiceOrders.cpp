// The write side of the trade data service: the trade login, the order
// commands and the order entry in front of them (local checks, US order gate).

#include "ZRBizData/Trade/Service/ZRTradeDataService.h"

#include "ZRBaseBiz/Auth/ZRAuthCrypto.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Order/CZRUSOrderGate.h"
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/ZROrderValidator.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"
#include "ZRBizData/Trade/Model/ZRTradeLoginReply.h"
#include "ZRBizData/Trade/Service/ZRLocalOrderCheck.h"
#include "ZRBizData/Trade/Service/ZRTradeCache.h"
#include "ZRBizData/Trade/Transport/ZRTradeHttpManager.h"
#include "ZRBizData/User/ZRUserManager.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace {

constexpr int kWriteTimeoutMs = 10000; // the transport raises it to 30 s for the "trade" tag

const char *const kTradeLoginPath = "/uc/v1/TradeLogin";
const char *const kOrderCreatePath = "/trade/v4/OrderCreate";
const char *const kOrderModifyPath = "/trade/v4/OrderModify";
const char *const kOrderCancelPath = "/trade/v4/OrderCancel";
const char *const kBatchOrderCancelPath = "/trade/v4/BatchOrderCancel";
const QLatin1String kApplyAccountKey("applyAccountId");
// verifiedWriteParams takes the presence of this key in the base parameters as the sign that the
// account was resolved, so a write without it is refused.
const QLatin1String kWriteSubAccountKey("subAccountId");

// Stands for the refusals of a modification that have no specific capability reason: no order id,
// an order that could not be read, a foreign order, or a changed market or code.
constexpr int32_t kCapabilityUnknown = int32_t(EnZRTradeCapabilityReason::Unknown);

enum : int32_t {
    kCodeCapability = 102,
    kCodeWholeToFractional = 309,
    kCodeUsFields = 505,
};

enum : unsigned int {
    kTextWholeToFractional = 60241,
    kTextUsFields = 60237,
};

// Tells the caller that an order lost its claim before it was sent, either because stillWanted
// answered false or because the gate did not confirm the prepared request.
QJsonObject staleCheck()
{
    ZROrderCheckReport report;
    report.add(ZROrderCheckResult::stale());
    return zrLocalOrderCheckJson(report);
}

std::string compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// A US order's integer fields must be JSON numbers with a whole value.
bool usFieldsValid(const QJsonObject &params, const ZROrderRequest &request)
{
    for (const char *key : {"orderType", "direction", "expType", "timeInForce"}) {
        const QJsonValue value = params.value(QLatin1StringView(key));
        if (!value.isUndefined() && double(value.toInt(-1)) != value.toDouble())
            return false;
    }
    // The unsigned cast turns a negative value into a huge one, so the single upper bound covers
    // both ends: -1 becomes 4294967295 and fails. What remains is 0, 2, 4 and 5, and a market
    // order may use 0 alone.
    const auto timeInForce = uint32_t(request.timeInForce);
    return timeInForce <= 5 && timeInForce != 1 && timeInForce != 3
           && !(request.orderType == kZROrderTypeMarket && timeInForce != 0);
}

} // namespace

// ---------------------------------------------------------------- trade login

void ZRTradeDataService::tradeLogin(const ZRSecureBytes &password, TradeLoginCallback callback)
{
    // Holds the callback by reference, so it may run only before the callback is moved into the
    // request below. Each refusal also clears the transport's last error, so that an older gateway
    // error is not read as the reason for this one.
    const auto refuse = [this, &callback](const char *text) {
        clearStaleErrorOnLocalReject(text);
        if (callback)
            callback(false, text);
    };
    if (!isReady())
        return refuse("trade service not ready");
    // An empty password is refused here, before a ticket is derived from it.
    if (password.empty())
        return refuse("empty trading password");
    const ZRUserInfo &info = userInfo();
    if (info.crId == 0 || info.clientSalt.empty())
        return refuse("clientInfo.crId/salt missing");
    // The account supplies the cltId of the request. Without a row that findTradeAccount accepts
    // there is nothing to unlock.
    const std::optional<ZRUserAccount> account = findTradeAccount(info);
    if (!account)
        return refuse("no trade account");

    ZRSessionManager &sessions = ZRSessionManager::instance();
    // Read once, because the same time goes into the ticket and later into the stored trade
    // session.
    const int64_t requestTime = sessions.nowMs();
    // One call yields both halves: the ticket, which is sent, and the key text, which stays on
    // this side and does not appear in the parameters.
    auto [ticket, keyText] = ZRAuthCrypto::generateTicket(std::to_string(info.crId), zrSecureText(password),
                                                          info.clientSalt, std::to_string(requestTime));
    // The trade key waits for the answer in a buffer that is wiped.
    ZRSecureBytes tradeKey = zrSecureBytes(keyText);
    // The secure buffer has its own copy by now, so the plain string can be wiped. Wiping it
    // before the copy would lose the key.
    zrCleanse(keyText);
    if (ticket.empty() || tradeKey.empty())
        return refuse("generate ticket failed");
    // The revision, the generation and the user id are captured now and compared when the answer
    // arrives. Together they show whether the session that asked is still the current one.
    const uint64_t revision = sessions.tradeSessionRevision();
    const uint64_t generation = m_sessionGeneration;
    const int64_t uin = info.uin;
    const QJsonObject params{{QStringLiteral("uin"), qint64(uin)},
                             {QStringLiteral("cltId"), qint64(account->cltId)},
                             {QStringLiteral("type"), 10},
                             {QStringLiteral("ticket"), QString::fromStdString(ticket)}};
    // The parameters already hold their own text of the ticket, so wiping this string does not
    // affect the request.
    zrCleanse(ticket);
    // The unlock goes to the user centre's base URL under the User tag, unlike the order writes in
    // postWrite. The key travels inside the reply handler, so it lives as long as the handler
    // does.
    m_transport->post(
        QString::fromLatin1(kTradeLoginPath), params,
        [this, callback = std::move(callback), tradeKey = std::move(tradeKey), requestTime, uin, revision,
         generation](bool ok, const QJsonValue &result) {
            ZRSessionManager &sessions = ZRSessionManager::instance();
            const auto answer = [&callback](bool unlocked, const std::string &message) {
                if (callback)
                    callback(unlocked, message);
            };
            // Another unlock, a logout or another user since the request: this
            // answer no longer belongs to anyone.
            if (!isReady() || generation != m_sessionGeneration || userInfo().uin != uin
                || sessions.tradeSessionRevision() != revision) {
                // This check comes before the look at ok, so a late failure is dropped as well as
                // a late success. The empty message tells the caller that there is no error text
                // to show.
                clearStaleErrorOnLocalReject("tradeLogin: session changed while unlocking");
                answer(false, {});
                return;
            }
            // The tips of the last error are preferred, and its plain text is the fallback when
            // there are none.
            if (!ok) {
                const std::string tips = lastErrorTips();
                answer(false, tips.empty() ? lastErrorText() : tips);
                return;
            }
            const ZRTradeLoginReply reply = zrReadTradeLoginReply(result.toObject());
            // An answer can succeed on the transport and still carry no session. Nothing is stored
            // in that case.
            if (reply.session2.empty()) {
                answer(false, "trade login response missing session2");
                return;
            }
            const std::optional<int64_t> range = reply.range();
            if (!range) {
                // A lifetime of nothing, less than nothing or years would
                // unlock trading that the gateway refuses or never locks again.
                ZRLOG_WARN(Trade, "[trade] tradeLogin: refused, expire={}, timestamp={}", reply.expire,
                           reply.timestamp);
                answer(false, "trade login response has an invalid session lifetime");
                return;
            }
            // The session pairs the gateway's token with the key derived before the request. It is
            // stored only after the token and the lifetime have both passed their checks.
            ZRTradeSessionData trade{uin, reply.session2, std::string(zrSecureText(tradeKey)), reply.expire,
                                     reply.timestamp, requestTime, *range};
            sessions.setTradeSession(trade);
            // The wipe has to follow setTradeSession, which would otherwise be handed an erased
            // key. It covers this local copy, while tradeKey is a separate buffer.
            zrCleanse(trade.rndkey);
            ZRLOG_INFO(Trade, "[trade] tradeLogin: ok, uin={}, session2={}, range={}ms", zr::maskSecret(uin),
                       zr::maskSecret(reply.session2), *range);
            answer(true, {});
        },
        EnZRTradeEncTag::User, QString::fromStdString(ZRServerConfig::instance().ucBaseUrl()), kWriteTimeoutMs);
}

// ---------------------------------------------------------------- commands

void ZRTradeDataService::clearStaleErrorOnLocalReject(const char *reason)
{
    // Used by refusals that send no request. The transport would otherwise keep the error of an
    // earlier call, and a caller asking for the last error would get the wrong reason.
    ZRLOG_WARN(Trade, "[trade] write rejected locally: {}", reason ? reason : "");
    if (m_transport)
        m_transport->clearLastError();
}

// Refuses a write with a numeric reason and a translated message in the result object. The guard
// refusals answer with an empty object instead, so a caller can tell the two apart.
void ZRTradeDataService::rejectLocalCapability(int32_t reason, const WriteCallback &callback)
{
    clearStaleErrorOnLocalReject("desktop trade capability rejected");
    if (callback)
        callback(false, QJsonObject{{QStringLiteral("localCapabilityReason"), reason},
                                    {QStringLiteral("message"), IZRLang::tr(CZRTradeCapability::kUnavailableLanguageKey)}});
}

// An empty string means the write may go on. Otherwise the text names the operation, for example
// "orderCancel: trade session unavailable", and the callers pass it to the log rather than to
// their callback.
std::string ZRTradeDataService::writeGuardRefusal(const char *operation) const
{
    if (!isReady())
        return std::string(operation) + ": trade service not ready";
    if (!isTradeSessionAvailable())
        return std::string(operation) + ": trade session unavailable";
    return {};
}

// Builds the parameters a create or modify goes out with. It returns nothing when the account is
// empty or baseParams gives no sub-account for it, and the callers must then send nothing.
std::optional<QJsonObject> ZRTradeDataService::verifiedWriteParams(const QJsonObject &params,
                                                                   const std::string &account) const
{
    const QJsonObject verified = baseParams(account);
    if (account.empty() || !verified.contains(kWriteSubAccountKey))
        return std::nullopt;
    // The verified ids last: a caller cannot write for an account (or a user)
    // other than the one just checked.
    QJsonObject out = params;
    // insert replaces an existing key, so where both objects hold a key the verified value wins.
    // Keys that only the caller supplied are kept.
    for (auto it = verified.begin(); it != verified.end(); ++it)
        out.insert(it.key(), it.value());
    out.insert(kApplyAccountKey, QString::fromStdString(account));
    return out;
}

// The common way out for create, modify, cancel and batch cancel. The callback sees one of three
// results: true with the answer, false with an empty object when the write failed, or false with
// the kWriteResultUnknown marker when it may have taken effect. A caller should not treat the
// third as a plain failure, because sending again could place the order twice.
void ZRTradeDataService::postWrite(const char *path, const QJsonObject &params, const std::string &clientOrderId,
                                   std::function<void(bool, const QJsonObject &)> log, WriteCallback callback)
{
    // The trade session the write goes out under. An answer that finds
    // another one is no verdict the user's session can act on.
    const uint64_t revision = ZRSessionManager::instance().tradeSessionRevision();
    // The generation is compared along with the revision, so a change of either one marks the
    // session as changed.
    const uint64_t generation = m_sessionGeneration;
    m_transport->post(
        QString::fromLatin1(path), params,
        [this, revision, generation, log = std::move(log), callback = std::move(callback)](bool ok,
                                                                                         const QJsonValue &result) {
            using Outcome = ZRTradeHttpManager::Outcome;
            // The outcome is state of the transport and not part of this answer, so it is read
            // before the log or the callback can start another request.
            const Outcome outcome = m_transport->lastOutcome();
            const bool sessionChanged = generation != m_sessionGeneration || !isTradeSessionAvailable()
                                        || ZRSessionManager::instance().tradeSessionRevision() != revision;
            // A changed session matters only for an answer that was read. For example, ok=true
            // with a revision that moved from 4 to 5 becomes unknown, while an outcome other than
            // Unknown or Answered stays an ordinary failure.
            const bool unknown = outcome == Outcome::Unknown || (outcome == Outcome::Answered && sessionChanged);
            if (unknown)
                ZRLOG_WARN(Trade, "[trade] write result unknown: {} (answer_read={}, session_changed={})",
                           outcome == Outcome::Unknown ? "no readable verdict" : "trade session changed meanwhile",
                           outcome == Outcome::Answered, sessionChanged);
            // From here on ok means a verdict that the current session may act on. The object, the
            // cache and both handlers below rely on this narrowed value.
            ok = ok && !unknown;
            const QJsonObject object = ok ? result.toObject()
                                          : unknown ? QJsonObject{{QLatin1String(kWriteResultUnknown), true}}
                                                    : QJsonObject();
            // Orders and capacity changed (or may have): a caller re-reading
            // them from its callback already misses the cache.
            if ((ok || unknown) && m_cache)
                m_cache->clearBidAskInfo();
            // The log function is optional: batchOrderCancel passes none and logs its own counts.
            if (log)
                log(ok, object);
            if (callback)
                callback(ok, object);
        },
        EnZRTradeEncTag::Trade, QString(), kWriteTimeoutMs, QString::fromStdString(clientOrderId));
}

// Unlike create and modify, a cancel runs neither the capability check nor the order gate. A ready
// service and an unlocked trade session are enough.
void ZRTradeDataService::orderCancel(const std::string &orderId, const std::string &clientOrderId,
                                     WriteCallback callback)
{
    if (const std::string refusal = writeGuardRefusal("orderCancel"); !refusal.empty()) {
        clearStaleErrorOnLocalReject(refusal.c_str());
        if (callback)
            callback(false, QJsonObject());
        return;
    }
    // No account is chosen for a cancel. The base parameters are taken for an empty account, which
    // verifiedWriteParams would refuse for a create or modify.
    QJsonObject params = baseParams({});
    params.insert(QStringLiteral("orderId"), QString::fromStdString(orderId));
    postWrite(kOrderCancelPath, params, clientOrderId,
              [orderId](bool ok, const QJsonObject &result) {
                  ZRLOG_INFO(Trade, "[trade] orderCancel: ok={}, orderId={}, result={}", ok, orderId, compact(result));
              },
              std::move(callback));
}

// Sends the ids as one request and answers with separate lists of successes and failures, so
// ok=true does not mean that every order was cancelled.
void ZRTradeDataService::batchOrderCancel(const std::vector<std::string> &orderIds,
                                          Callback<ZRBatchCancelResult> callback)
{
    if (const std::string refusal = writeGuardRefusal("batchOrderCancel"); !refusal.empty()) {
        clearStaleErrorOnLocalReject(refusal.c_str());
        if (callback)
            callback(false, ZRBatchCancelResult());
        return;
    }
    QJsonObject params = baseParams({});
    QJsonArray ids;
    for (const std::string &id : orderIds)
        ids.append(QString::fromStdString(id));
    params.insert(QStringLiteral("orderList"), ids);
    // Adapts the typed callback to the JSON callback of postWrite. The answer is parsed only on
    // success; otherwise the caller gets false with a default result.
    auto answer = [callback = std::move(callback)](bool ok, const QJsonObject &result) {
        const ZRBatchCancelResult done = ok ? zrReadBatchCancelResult(result) : ZRBatchCancelResult();
        ZRLOG_INFO(Trade, "[trade] batchOrderCancel: ok={}, success={}, fail={}", ok, done.successList.size(),
                   done.failList.size());
        if (callback)
            callback(ok, done);
    };
    postWrite(kBatchOrderCancelPath, params, {}, {}, std::move(answer));
}

// The last step of a create. Orders that need no US gate come here directly and the others through
// sendWhenPrepared, so the checks in this method apply to both.
void ZRTradeDataService::sendOrderCreate(const QJsonObject &params, const std::string &clientOrderId,
                                         WriteCallback callback)
{
    // Checked here although prepareOrder checks it too, because an order without the US gate does
    // not pass through prepareOrder.
    const EnZRTradeCapabilityReason capability = CZRTradeCapability::check(
        zrReadUtf8Text(params, "marketCode"), zrReadUtf8Text(params, "stockCode"), zrJsonInt(params, "orderType"));
    if (capability != EnZRTradeCapabilityReason::Tradable) {
        rejectLocalCapability(int32_t(capability), callback);
        return;
    }
    const auto refuse = [this, &callback](const char *reason) {
        clearStaleErrorOnLocalReject(reason);
        if (callback)
            callback(false, QJsonObject());
    };
    // The session is checked at sending time: preparing the order may have taken several requests,
    // and the trade session can end in between.
    if (const std::string refusal = writeGuardRefusal("orderCreate"); !refusal.empty())
        return refuse(refusal.c_str());
    // An account named by the caller is used as given and is then verified below. A wrong one is
    // refused and not replaced by the default.
    std::string account = zrReadUtf8Text(params, "applyAccountId");
    if (account.empty()) {
        // Without a choice the order goes to the account that can trade,
        // never to whichever row happens to come first.
        if (const std::optional<ZRUserAccount> row = findTradeAccount(userInfo()))
            account = row->subAcctId;
    }
    const std::optional<QJsonObject> sent = verifiedWriteParams(params, account);
    if (!sent)
        return refuse("orderCreate: selected account unavailable");
    postWrite(kOrderCreatePath, *sent, clientOrderId,
              [](bool ok, const QJsonObject &result) {
                  ZRLOG_INFO(Trade, "[trade] orderCreate: ok={}, result={}", ok, compact(result));
              },
              std::move(callback));
}

// The last step of a modification. It does no capability check of its own, since orderModify has
// done that on the order before it reaches this point.
void ZRTradeDataService::sendOrderModify(const QJsonObject &params, const std::string &clientOrderId,
                                         WriteCallback callback)
{
    const auto refuse = [this, &callback](const char *reason) {
        clearStaleErrorOnLocalReject(reason);
        if (callback)
            callback(false, QJsonObject());
    };
    if (const std::string refusal = writeGuardRefusal("orderModify"); !refusal.empty())
        return refuse(refusal.c_str());
    // A modification always names the order's own account.
    std::optional<QJsonObject> sent = verifiedWriteParams(params, zrReadUtf8Text(params, "applyAccountId"));
    if (!sent)
        return refuse("orderModify: selected account unavailable");
    // Applies only when the caller left the key out; a value that was given goes out unchanged.
    if (!sent->contains(QLatin1String("expType")))
        sent->insert(QStringLiteral("expType"), 1);
    postWrite(kOrderModifyPath, *sent, clientOrderId,
              [](bool ok, const QJsonObject &result) {
                  ZRLOG_INFO(Trade, "[trade] orderModify: ok={}, result={}", ok, compact(result));
              },
              std::move(callback));
}

// Finds the order that the id refers to and passes it to the overloads that check it. The cached
// detail comes first, then the cached lists, and the gateway is asked only when both miss.
void ZRTradeDataService::orderModify(const QJsonObject &params, WriteCallback callback)
{
    const std::string orderId = zrReadUtf8Text(params, "orderId");
    if (orderId.empty()) {
        rejectLocalCapability(kCapabilityUnknown, callback);
        return;
    }
    // A lost session asks the user to unlock again, as every other write does.
    if (const std::string refusal = writeGuardRefusal("orderModify"); !refusal.empty()) {
        clearStaleErrorOnLocalReject(refusal.c_str());
        if (callback)
            callback(false, QJsonObject());
        return;
    }
    const ZROrder *known = m_cache->findOrderDetail(orderId);
    if (!known)
        known = m_cache->findListedOrder(orderId);
    if (known) {
        // The order is copied out of the cache, so the checks that follow do not depend on the
        // cache entry staying in place.
        orderModify(params, ZROrder(*known), std::move(callback));
        return;
    }
    // The reply handler uses this pointer to see whether the service's transport still exists. If
    // it is gone, the handler returns before it touches any member.
    QPointer<ZRTradeHttpManager> transport(m_transport.get());
    const uint64_t generation = m_sessionGeneration;
    // The order fetched below is used only if the generation and the session token are still the
    // same. An order read for one session must not be modified under the next.
    const std::string session2 = ZRSessionManager::instance().tradeSession().session2;
    fetchOrderDetail(
        [this, transport, generation, session2, params, callback = std::move(callback)](bool ok,
                                                                                       const ZROrder &order) {
            if (!transport)
                return;
            if (ok && generation == m_sessionGeneration
                && ZRSessionManager::instance().tradeSession().session2 == session2) {
                // The handler's captures are constant, so the callback is copied here and not
                // moved.
                orderModify(params, order, callback);
                return;
            }
            rejectLocalCapability(kCapabilityUnknown, callback);
        },
        orderId, false);
}

void ZRTradeDataService::orderModify(const QJsonObject &params, const ZROrder &order, WriteCallback callback)
{
    // Request id 0 and an empty client order id stand for a caller that does not track the
    // request. The empty stillWanted counts as still wanted in the later checks.
    orderModify(params, order, 0, {}, {}, std::move(callback));
}

// Checks the modification against the real order: first whether it is tradable, then whether it
// belongs to the account, then whether market and code are unchanged. The order's own fields are
// used for this, so parameters that claim something else cannot get past the checks.
void ZRTradeDataService::orderModify(const QJsonObject &params, const ZROrder &order, uint64_t requestId,
                                     std::function<bool()> stillWanted, const std::string &clientOrderId,
                                     WriteCallback callback)
{
    const EnZRTradeCapabilityReason capability =
        CZRTradeCapability::check(order.marketCode, order.stockCode, order.orderType);
    if (capability != EnZRTradeCapabilityReason::Tradable) {
        rejectLocalCapability(int32_t(capability), callback);
        return;
    }
    const std::optional<ZRUserAccount> account = findTradeAccount(userInfo());
    const std::string applyAccount = zrReadUtf8Text(params, "applyAccountId");
    // The order must have direction 1 or 2, carry the id named in the parameters and sit on the
    // account that findTradeAccount picks. An account in the parameters is optional, but a
    // different one is refused.
    const bool owned = (order.direction == 1 || order.direction == 2) && !order.orderId.empty()
                       && zrReadUtf8Text(params, "orderId") == order.orderId && account && !order.subAccountId.empty()
                       && order.subAccountId == account->subAcctId
                       && (applyAccount.empty() || applyAccount == order.subAccountId);
    if (!owned) {
        rejectLocalCapability(kCapabilityUnknown, callback);
        return;
    }
    // The market and the code of an order never change; only the first key
    // present that differs decides.
    const bool hasMarket = params.contains(QLatin1String("marketCode"));
    const std::string market = zrReadUtf8Text(params, "marketCode");
    // The market is compared without regard to case and the code exactly: "US" matches "us", but
    // "abc" does not match "ABC". A key that is present but empty still counts as a change, unless
    // the order's own value is empty too.
    const bool marketChanged =
        hasMarket && QString::fromStdString(market).compare(QString::fromStdString(order.marketCode),
                                                             Qt::CaseInsensitive) != 0;
    const bool codeChanged = !marketChanged && params.contains(QLatin1String("stockCode"))
                             && zrReadUtf8Text(params, "stockCode") != order.stockCode;
    if (marketChanged || codeChanged) {
        rejectLocalCapability(kCapabilityUnknown, callback);
        return;
    }
    QJsonObject checked = params;
    // sendOrderModify requires a named account. Taking it from the order lets a caller leave it
    // out and still passes the verification there.
    checked.insert(kApplyAccountKey, QString::fromStdString(order.subAccountId));
    checkOrderModification(checked, order, requestId, std::move(stillWanted), clientOrderId, std::move(callback));
}

// ---------------------------------------------------------------- order entry

std::optional<ZRUserAccount> ZRTradeDataService::findTradeAccount(const ZRUserInfo &info)
{
    // Two passes set the preference. Status 1 wins wherever it stands in the list, and only then
    // is the first row with a status other than 2 taken. With statuses 0 and 1 the second row is
    // chosen; with 2 and 0 it is again the second.
    const auto tradable = [](const ZRUserAccount &a) { return (a.type == 1 || a.type == 2) && !a.subAcctId.empty(); };
    for (const ZRUserAccount &a : info.accounts)
        if (tradable(a) && a.acctStatus == 1)
            return a;
    for (const ZRUserAccount &a : info.accounts)
        if (tradable(a) && a.acctStatus != 2)
            return a;
    return std::nullopt;
}

// Gives a fingerprint of everything an order check depends on: both sessions, the servers, the
// user and the account. Two equal keys mean the same scope, and an empty key means that there is
// no usable scope at all.
std::string ZRTradeDataService::accountScopeKey() const
{
    const ZRSessionManager &sessions = ZRSessionManager::instance();
    const ZRLoginResultData &login = sessions.currentSession();
    const ZRUserInfo &info = userInfo();
    // The login and the user info are held separately, so their user ids must agree. Otherwise the
    // key would mix one user's session with another's account.
    if (!isReady() || login.session.empty() || login.uin == 0 || info.uin != login.uin || sessions.isSessionExpired()
        || !isTradeSessionAvailable())
        return {};
    const std::optional<ZRUserAccount> account = findTradeAccount(info);
    if (!account)
        return {};
    const ZRServerConfig &config = ZRServerConfig::instance();
    // The separator keeps neighbouring fields apart: without it, 1 and 23 would read the same as
    // 12 and 3. The generation is included, so a new session changes the key even if the other
    // values repeat.
    const std::string scope = login.session + '|' + sessions.tradeSession().session2 + '|' + config.tradeBaseUrl()
                              + '|' + std::to_string(int32_t(config.env())) + '|' + std::to_string(info.uin) + '|'
                              + std::to_string(m_sessionGeneration) + '|' + std::to_string(account->acctId) + '|'
                              + account->subAcctId + '|' + info.upstream;
    // The scope contains both session tokens. Hashing gives callers a value to compare without
    // handing the tokens on.
    return QCryptographicHash::hash(QByteArray::fromStdString(scope), QCryptographicHash::Sha256).toHex().toStdString();
}

void ZRTradeDataService::initOrderGate()
{
    // The gate can hold these functions longer than the service lives. Each one that captures this
    // must test the weak pointer before it uses a member.
    const std::weak_ptr<int> alive = m_alive;
    auto scopeKey = [this, alive]() { return alive.expired() ? std::string() : accountScopeKey(); };
    // The security's US facts from the group quote, read through the user's
    // US channel; without a quote service the rules see a default context.
    // A late reply goes through the gate, which drops what reset ended.
    auto marketContext = [this, alive](const ZROrderRequest &request,
                                       std::function<void(const ZROrderMarketContext &)> done) {
        IZRQuoteDataService *quotes = IZRQuoteDataService::instance();
        // The gate is answered even when no quote can be requested, so a preparation does not wait
        // for a reply that will not come.
        if (alive.expired() || !quotes) {
            done(ZROrderMarketContext());
            return;
        }
        // The quote code is the market followed by the stock code, so "us" and "ABC" give "usABC".
        const QString code = QString::fromStdString(request.marketCode + request.stockCode);
        quotes->requestGroupQuote(
            code,
            [this, alive, done = std::move(done)](bool ok, const ZRGroupQuote &quote) {
                if (alive.expired())
                    return;
                // A failed quote gives the same default context as a missing quote service. The
                // upstream is read when the reply arrives and not when the request was made.
                done(ok ? CZRUSOrderRules::marketContext(quote, userInfo().upstream) : ZROrderMarketContext());
            },
            false);
    };
    auto userProfile = [alive](std::function<void(bool, const ZRUserInfo &)> done) {
        if (alive.expired())
            return;
        ZRUserManager::instance().refreshUserDetail([alive, done = std::move(done)](bool ok, const std::string &) {
            // The profile is read after the refresh has finished, and ok tells the gate whether
            // that refresh succeeded.
            if (!alive.expired())
                done(ok, ZRUserManager::instance().userInfo());
        });
    };
    auto funds = [this, alive](const ZROrderRequest &request, std::function<void(const ZROrderFundsContext &)> done) {
        if (alive.expired())
            return;
        fetchBidAskInfoFor(request, [alive, done = std::move(done)](bool ok, const ZRBidAskInfo &info) {
            if (alive.expired())
                return;
            ZROrderFundsContext context;
            // The sell limit below is copied even when the fetch failed, so available has to be
            // checked before the limit is used.
            context.available = ok;
            context.maxSell = info.maxQuantitySell;
            done(context);
        });
    };
    auto profileRevision = [] { return ZRUserManager::instance().profileRevision(); };
    m_orderGate = std::make_shared<CZRUSOrderGate>(std::move(scopeKey), std::move(marketContext),
                                                   std::move(userProfile), std::move(funds),
                                                   std::move(profileRevision), CZRUSOrderGate::Clock());
}

// Runs the checks of an order without sending it. Blocks found locally are reported at once;
// otherwise the gate takes over and calls back with its own result.
void ZRTradeDataService::prepareOrder(const ZROrderRequest &request,
                                      std::function<void(const ZROrderPrepareResult &)> callback)
{
    ZROrderPrepareResult result;
    if (CZRTradeCapability::check(request.marketCode, request.stockCode, request.orderType)
        != EnZRTradeCapabilityReason::Tradable)
        result.report.add(ZROrderCheckResult::block(
            kCodeCapability, ZROrderCheckResult::text(CZRTradeCapability::kUnavailableLanguageKey)));
    // The gate ties its work to an account scope. Without one, a US order is reported as stale and
    // not prepared.
    if (request.needsUsGate() && accountScopeKey().empty())
        result.report.add(ZROrderCheckResult::stale());
    if (result.report.blocks()) {
        if (callback)
            callback(result);
        return;
    }
    // An empty order id marks a new order, and any other id a modification. This is why
    // orderCreate clears the id first.
    if (request.orderId.empty())
        m_orderGate->prepare(request, std::move(callback));
    else
        m_orderGate->prepareModify(request, std::move(callback));
}

// Entry point for a new order. The field check and the local validation come before the gate, and
// the order is sent only from sendWhenPrepared, or directly when no gate is needed.
void ZRTradeDataService::orderCreate(const QJsonObject &params, uint64_t requestId, std::function<bool()> stillWanted,
                                     const std::string &clientOrderId, WriteCallback callback)
{
    ZROrderRequest request = zrOrderRequestFromJson(params);
    // An id left in the parameters would send this new order down the modification path of
    // prepareOrder.
    request.orderId.clear();
    request.requestId = requestId;
    request.stillWanted = std::move(stillWanted);
    request.clientOrderId = clientOrderId;
    const auto refuse = [&callback](const QJsonObject &check) {
        if (callback)
            callback(false, check);
    };
    // The raw parameters are checked along with the parsed request, because the type of a JSON
    // value can be seen only there.
    if (request.marketCode == "us" && !usFieldsValid(params, request)) {
        ZROrderCheckReport report;
        report.add(ZROrderCheckResult::blockWithText(kCodeUsFields, kTextUsFields));
        return refuse(zrLocalOrderCheckJson(report));
    }
    if (!request.needsUsGate()) {
        // An empty stillWanted means that the caller set no condition, so the order is sent.
        if (!request.stillWanted || request.stillWanted())
            sendOrderCreate(params, clientOrderId, std::move(callback));
        else
            refuse(staleCheck());
        return;
    }
    // This first pass runs with a default market context, so an order that is wrong in itself is
    // refused before the gate asks for quotes or funds.
    const ZROrderCheckReport checked = ZROrderValidator::validate(request, ZROrderMarketContext());
    if (checked.blocks())
        return refuse(zrLocalOrderCheckJson(checked));
    prepareOrder(request, sendWhenPrepared(request, params, &ZRTradeDataService::sendOrderCreate, std::move(callback)));
}

// Builds the handler that turns a finished preparation into a write. Create and modify share it
// and differ only in the member function passed as send.
std::function<void(const ZROrderPrepareResult &)> ZRTradeDataService::sendWhenPrepared(const ZROrderRequest &request,
                                                                                      const QJsonObject &params,
                                                                                      SendWrite send,
                                                                                      WriteCallback callback)
{
    // The request and the parameters are copied, because the preparation may finish after the
    // caller has returned. What is sent is therefore what was checked.
    return [this, alive = std::weak_ptr<int>(m_alive), request, params, send,
            callback = std::move(callback)](const ZROrderPrepareResult &result) {
        if (alive.expired())
            return;
        // A result that is not clean goes back to the caller with its checks. Only a clean one is
        // confirmed with the gate, and it is sent only if the gate still accepts that request id;
        // otherwise it is reported as stale.
        if (!result.isClean()) {
            if (callback)
                callback(false, zrLocalOrderCheckJson(result));
        } else if (m_orderGate->confirmPrepared(request, result.requestId)) {
            (this->*send)(params, request.clientOrderId, callback);
        } else if (callback) {
            callback(false, staleCheck());
        }
    };
}

void ZRTradeDataService::checkOrderModification(const QJsonObject &params, const ZROrder &order, uint64_t requestId,
                                                std::function<bool()> stillWanted, const std::string &clientOrderId,
                                                WriteCallback callback)
{
    // The order fills in what the modification leaves out, for the checks
    // only: the caller's parameters go out as given.
    QJsonObject working = params;
    // These fields are overwritten and not just filled in, because a modification is checked as
    // the order it belongs to, whatever the parameters say.
    working.insert(QStringLiteral("stockCode"), QString::fromStdString(order.stockCode));
    working.insert(QStringLiteral("marketCode"), QString::fromStdString(order.marketCode));
    working.insert(QStringLiteral("orderType"), order.orderType);
    working.insert(QStringLiteral("direction"), order.direction);
    working.insert(kApplyAccountKey, QString::fromStdString(order.subAccountId));
    // Adds a value only where the key is missing. If a caller sends just a new quantity of 20 for
    // an order at 10.5, the checks see 20 at 10.5.
    const auto fill = [&working](const char *key, const QJsonValue &value) {
        if (!working.contains(QLatin1StringView(key)))
            working.insert(QLatin1StringView(key), value);
    };
    fill("price", QString::fromStdString(order.price));
    fill("quantity", QString::fromStdString(order.quantity));
    fill("currency", QString::fromStdString(order.currency));
    fill("timeInForce", order.timeInForce);
    fill("expType", order.expType);
    ZROrderRequest request = zrOrderRequestFromJson(working);
    request.requestId = requestId;
    request.stillWanted = std::move(stillWanted);
    request.clientOrderId = clientOrderId;

    // Without the gate the modification is sent at once, with the caller's parameters and not the
    // filled-in copy.
    if (!request.needsUsGate()) {
        if (!request.stillWanted || request.stillWanted())
            sendOrderModify(params, clientOrderId, std::move(callback));
        else if (callback)
            callback(false, staleCheck());
        return;
    }
    ZROrderCheckReport checked;
    // A whole-share order may not become fractional: changing 10 to 10.5 is blocked here. Changing
    // 10.5 to 11, or 0.5 to 0.7, goes on to the ordinary validation.
    if (CZRUSOrderRules::isFractional(request.quantity) && !CZRUSOrderRules::isFractional(order.quantity))
        checked.add(ZROrderCheckResult::blockWithText(kCodeWholeToFractional, kTextWholeToFractional));
    else
        checked = ZROrderValidator::validate(request, ZROrderMarketContext());
    if (checked.blocks()) {
        if (callback)
            callback(false, zrLocalOrderCheckJson(checked));
        return;
    }
    // Goes straight to the gate and not through prepareOrder, since orderModify has already
    // checked the capability on the order itself.
    m_orderGate->prepareModify(
        request, sendWhenPrepared(request, params, &ZRTradeDataService::sendOrderModify, std::move(callback)));
}
