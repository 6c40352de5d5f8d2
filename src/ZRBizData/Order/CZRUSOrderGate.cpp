/*
 * Runs the asynchronous checks a US order must pass and hands out one-time ids for clean results.
 * start() answers at once, joins a running preparation or opens a new entry in m_pending; loadUser
 * and loadMarket then fetch data in an order that depends on the request, completeChecks applies
 * the agreement and sell rules, and finish answers the waiters. The entry in m_pending is the sign
 * of life of a preparation: late provider answers look up its key and change nothing once it is
 * gone. Clean results move to m_prepared, where confirmPrepared consumes them.
 */
#include "ZRBizData/Order/CZRUSOrderGate.h"

#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Trade/Order/ZROrderReceiptMapper.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QJsonDocument>

#include <chrono>
#include <optional>

namespace {

enum : int32_t {
    kCodeOvernightUnsigned = 901,
    kCodeFractionalUnsigned = 902,
    kCodeGateStale = 903,
    kCodeUsMarketUnsigned = 904,
    kCodeNoProfile = 905,
};

// Language text ids of the gate's refusals.
enum : unsigned int {
    kTextGateStale = 60229,
    kTextOvernightUnsigned = 60231,
    kTextFractionalUnsigned = 60233,
    kTextUsMarketUnsigned = 60296,
    kTextNoProfile = 60297,
};

// The common refusal when a preparation cannot start or no longer stands: no account scope, a
// caller that lost interest, a missing provider, a changed revision, an expired id or a reset.
ZROrderPrepareResult staleResult()
{
    ZROrderPrepareResult result;
    result.report.add(ZROrderCheckResult::blockWithText(kCodeGateStale, kTextGateStale));
    return result;
}

bool needsGate(const ZROrderRequest &request, bool isModify)
{
    return request.isUsStock() || request.needsUsAgreement(isModify);
}

// The US market agreement of a buy: blocked while unsigned (disclosure 3)
// and while the profile is unknown.
ZROrderPrepareResult statementCheck(const ZROrderRequest &request, const ZRUserInfo &profile, bool hasUser)
{
    ZROrderPrepareResult result;
    switch (request.usQuantityMode(hasUser, profile.quotationTag)) {
    case 1:
        result.disclosure = int32_t(EnZROrderDisclosure::UsMarket);
        result.report.add(ZROrderCheckResult::blockWithText(kCodeUsMarketUnsigned, kTextUsMarketUnsigned));
        break;
    case 5:
        result.report.add(ZROrderCheckResult::blockWithText(kCodeNoProfile, kTextNoProfile));
        break;
    default:
        break;
    }
    return result;
}

// The statement, the checks before the agreement and, for a new order, the
// overnight or fractional agreement itself.
ZROrderPrepareResult agreementChecks(const ZROrderRequest &request, const ZROrderMarketContext &context,
                                     const ZRUserInfo &profile, bool hasUser, bool isModify)
{
    ZROrderPrepareResult result = statementCheck(request, profile, hasUser);
    result.market = context;
    // An unsigned statement ends the checks here, so the user is faced with one disclosure at a
    // time. An order that needs no further agreement leaves with the market context only.
    if (result.report.blocks() || result.disclosure != 0 || !request.needsUsAgreement(isModify))
        return result;
    result.report.add(CZRUSOrderRules::beforeAgreement(request, context));
    // A modification stops after the instrument rules; the agreement below is asked of new orders
    // only.
    if (result.report.blocks() || isModify)
        return result;
    // Time in force 4 takes precedence: an order that is both overnight and fractional is checked
    // against the overnight agreement, not the fractional one.
    const bool overnight = request.timeInForce == 4;
    if (!hasUser) {
        // Without the profile the agreement is not known to be signed: such
        // an order waits until the profile can be read.
        result.contractState = 3;
        result.report.add(ZROrderCheckResult::blockWithText(kCodeNoProfile, kTextNoProfile));
        return result;
    }
    // The first argument selects the agreement, 0 for overnight and 1 for fractional. A returned 1
    // is treated as unsigned and reported as contractState 2 with its disclosure; other values
    // become contractState 1.
    if (profile.usContractState(overnight ? 0 : 1, hasUser) == 1) {
        result.contractState = 2;
        result.disclosure =
            int32_t(overnight ? EnZROrderDisclosure::OvernightRisk : EnZROrderDisclosure::Fractional);
        result.report.add(overnight ? ZROrderCheckResult::blockWithText(kCodeOvernightUnsigned, kTextOvernightUnsigned)
                                    : ZROrderCheckResult::blockWithText(kCodeFractionalUnsigned, kTextFractionalUnsigned));
    } else {
        result.contractState = 1;
    }
    return result;
}

} // namespace

// Providers may be empty, with different effects: no scope, market or profile provider makes the
// orders that need it stale, no funds provider leaves a default funds context, no revision
// provider reads as 0, and no clock falls back to the steady clock.
CZRUSOrderGate::CZRUSOrderGate(ScopeKeyProvider scopeKey, MarketContextProvider marketContext,
                               UserProfileProvider userProfile, FundsProvider funds, RevisionProvider profileRevision,
                               Clock clock)
    : m_scopeKey(std::move(scopeKey))
    , m_marketContext(std::move(marketContext))
    , m_userProfile(std::move(userProfile))
    , m_funds(std::move(funds))
    , m_profileRevision(std::move(profileRevision))
    , m_clock(std::move(clock))
{
}

CZRUSOrderGate::~CZRUSOrderGate() = default;

void CZRUSOrderGate::prepare(const ZROrderRequest &request, PrepareCallback callback)
{
    start(request, !request.orderId.empty(), std::move(callback));
}

void CZRUSOrderGate::prepareModify(const ZROrderRequest &request, PrepareCallback callback)
{
    start(request, true, std::move(callback));
}

void CZRUSOrderGate::start(const ZROrderRequest &request, bool isModify, PrepareCallback callback)
{
    // Captures the callback by reference, so it may be used only before the callback is moved into
    // a waiter further down.
    const auto answer = [&callback](const ZROrderPrepareResult &result) {
        if (callback)
            callback(result);
    };
    const std::string scope = scopeKey();
    // An empty scope is refused only for requests that need the gate; others can pass without a
    // trade account.
    if ((request.stillWanted && !request.stillWanted()) || (scope.empty() && needsGate(request, isModify))) {
        answer(staleResult());
        return;
    }
    // A request that already carries an id asks whether that preparation still stands. It gets the
    // kept result or 903, never a new preparation, and the id is not consumed.
    if (request.requestId != 0) {
        const Prepared *kept = findPrepared(request, scope, isModify);
        // The conditional yields a copy of the kept result, so a callback that clears m_prepared
        // does not invalidate what it was given.
        answer(kept ? kept->result : staleResult());
        return;
    }
    if (!needsGate(request, isModify)) {
        answer(ZROrderPrepareResult());
        return;
    }
    const std::string requestText = requestKey(request, isModify);
    // The generation separates preparations before and after a reset. With an otherwise equal
    // request the key ends in 0 before the first reset and in 1 after it, so a late answer to the
    // old one cannot complete the new one.
    const std::string key = scope + '\n' + requestText + '\n' + std::to_string(m_generation);
    if (const auto running = m_pending.find(key); running != m_pending.end()) {
        running->second.waiters.push_back({request, std::move(callback)});
        return;
    }
    Pending entry;
    entry.scope = scope;
    entry.requestKey = requestText;
    entry.isModify = isModify;
    entry.waiters.push_back({request, std::move(callback)});
    // The entry must be stored before a provider is called: a provider may answer immediately, and
    // finish() drops results whose key it cannot find.
    m_pending.emplace(key, std::move(entry));
    // For a US stock the profile comes first, so an unsigned statement ends the preparation
    // without a market request. Other orders load the market first, and an unsupported instrument
    // then ends them without a profile request.
    if (request.isUsStock())
        loadUser(key, request, ZROrderMarketContext(), true);
    else
        loadMarket(key, request, isModify, nullptr);
}

void CZRUSOrderGate::loadMarket(const std::string &key, const ZROrderRequest &request, bool isModify,
                                const ZRUserInfo *profile)
{
    // Without an overnight or fractional agreement to check, the statement alone decides and no
    // market data is requested.
    if (!request.needsUsAgreement(isModify)) {
        finish(key, statementCheck(request, profile ? *profile : ZRUserInfo(), profile != nullptr));
        return;
    }
    if (!m_marketContext) {
        finish(key, staleResult());
        return;
    }
    std::optional<ZRUserInfo> kept;
    // The profile pointer is valid only during this call, so the continuation needs its own copy.
    if (profile)
        kept = *profile;
    // Holds the gate weakly, so a waiting provider does not keep it alive. The key check then
    // discards an answer that comes after reset() or after the preparation has ended.
    m_marketContext(request, [weak = weak_from_this(), key, request, isModify,
                              kept = std::move(kept)](const ZROrderMarketContext &context) {
        const std::shared_ptr<CZRUSOrderGate> self = weak.lock();
        if (!self || !self->m_pending.count(key))
            return;
        ZROrderPrepareResult result;
        result.market = context;
        result.report.add(CZRUSOrderRules::beforeAgreement(request, context));
        if (result.report.blocks())
            self->finish(key, result);
        else if (kept || isModify)
            self->completeChecks(key, request, context, kept ? *kept : ZRUserInfo(), kept.has_value());
        else
            self->loadUser(key, request, context, false);
    });
}

void CZRUSOrderGate::loadUser(const std::string &key, const ZROrderRequest &request,
                              const ZROrderMarketContext &context, bool thenMarket)
{
    if (!m_userProfile) {
        finish(key, staleResult());
        return;
    }
    m_userProfile([weak = weak_from_this(), key, request, context, thenMarket](bool ok, const ZRUserInfo &profile) {
        const std::shared_ptr<CZRUSOrderGate> self = weak.lock();
        if (!self)
            return;
        const auto entry = self->m_pending.find(key);
        if (entry == self->m_pending.end())
            return;
        const ZROrderPrepareResult statement = statementCheck(request, profile, ok);
        if (statement.report.blocks() || statement.disclosure != 0) {
            ZRLOG_INFO(Trade, "[order-statement] outcome={}", ok ? "unsigned_block" : "fetch_failed");
            self->finish(key, statement);
            return;
        }
        // The revision is read once the profile has arrived and its statement passed. finish() and
        // findPrepared() compare it again: if 7 is taken here and the provider later returns 8,
        // the result is stale.
        if (request.isUsStock()) {
            entry->second.revision = self->profileRevision();
            entry->second.revisionTaken = true;
        }
        if (thenMarket)
            self->loadMarket(key, request, entry->second.isModify, &profile);
        else
            self->completeChecks(key, request, context, profile, ok);
    });
}

void CZRUSOrderGate::completeChecks(const std::string &key, const ZROrderRequest &request,
                                    const ZROrderMarketContext &context, const ZRUserInfo &profile, bool hasUser)
{
    const auto entry = m_pending.find(key);
    if (entry == m_pending.end())
        return;
    ZROrderPrepareResult result = agreementChecks(request, context, profile, hasUser, entry->second.isModify);
    if (result.report.blocks() || result.disclosure != 0) {
        finish(key, result);
        return;
    }
    // Direction 1 is a buy, which has no sell limit to check, so the funds request is skipped.
    if (request.direction == 1 || !m_funds) {
        result.report.add(CZRUSOrderRules::afterAgreement(request, context, ZROrderFundsContext()));
        finish(key, result);
        return;
    }
    m_funds(request, [weak = weak_from_this(), key, request, context, result](const ZROrderFundsContext &funds) {
        const std::shared_ptr<CZRUSOrderGate> self = weak.lock();
        if (!self)
            return;
        // The captured result is const inside the lambda, so the last verdict is added to a copy.
        ZROrderPrepareResult done = result;
        done.report.add(CZRUSOrderRules::afterAgreement(request, context, funds));
        self->finish(key, done);
    });
}

void CZRUSOrderGate::finish(const std::string &key, const ZROrderPrepareResult &result)
{
    const auto found = m_pending.find(key);
    if (found == m_pending.end())
        return;
    // The entry is taken out of the map before callbacks run. A callback can therefore call
    // prepare() or reset() without disturbing this loop, and a second finish() for the same key
    // does nothing.
    const Pending entry = std::move(found->second);
    m_pending.erase(found);
    for (const Waiter &waiter : entry.waiters) {
        ZROrderPrepareResult answer = result;
        // Judged anew for each waiter, because an earlier callback may have changed the account or
        // the profile, and because one caller losing interest must not cancel the others.
        const bool stale = scopeKey() != entry.scope
                           || (waiter.request.stillWanted && !waiter.request.stillWanted())
                           || (entry.revisionTaken && entry.revision != profileRevision());
        if (stale) {
            answer = staleResult();
        } else if (answer.isClean()) {
            // Ids only grow and the map is sorted by id, so begin() is the oldest preparation.
            // With 256 kept, the next one pushes out exactly one.
            while (m_prepared.size() >= kMaxPrepared)
                m_prepared.erase(m_prepared.begin());
            // Each waiter gets its own id, so callers sharing a preparation confirm independently.
            // Counting starts at 1 because 0 means that no preparation is named. The result is
            // stored before the callback, which may confirm at once.
            answer.requestId = ++m_lastRequestId;
            m_prepared[answer.requestId] = Prepared{entry.scope,
                                                    entry.requestKey,
                                                    answer,
                                                    waiter.request.stillWanted,
                                                    now(),
                                                    entry.revision,
                                                    entry.revisionTaken};
        }
        if (waiter.callback)
            waiter.callback(answer);
    }
}

const CZRUSOrderGate::Prepared *CZRUSOrderGate::findPrepared(const ZROrderRequest &request, const std::string &scope,
                                                             bool isModify) const
{
    const auto found = m_prepared.find(request.requestId);
    if (found == m_prepared.end())
        return nullptr;
    const Prepared &kept = found->second;
    // The conditions must all still hold: same account, same order text, age of at most 300
    // seconds inclusive, a caller that still wants it and an unchanged revision. The returned
    // pointer is valid only until its entry is erased.
    const bool valid = kept.scope == scope && kept.requestKey == requestKey(request, isModify)
                       && now() - kept.storedAtNs <= kPreparedLifeNs && (!kept.stillWanted || kept.stillWanted())
                       && (!kept.revisionTaken || kept.revision == profileRevision());
    return valid ? &kept : nullptr;
}

bool CZRUSOrderGate::confirmPrepared(const ZROrderRequest &request, uint64_t requestId)
{
    // The mode is derived as in prepare(). A result from prepareModify() is therefore found only
    // when the request names an order, since the mode is part of the request key.
    const bool isModify = !request.orderId.empty();
    const bool wanted = !request.stillWanted || request.stillWanted();
    // An order outside the gate has no preparation, so only id 0 is accepted for it.
    if (!needsGate(request, isModify))
        return requestId == 0 && wanted;
    ZROrderRequest keyed = request;
    keyed.requestId = requestId;
    const Prepared *kept = findPrepared(keyed, scopeKey(), isModify);
    if (!kept || !kept->result.isClean() || !wanted)
        return false;
    // Erasing makes the id good for one order; a second confirmation with it returns false.
    m_prepared.erase(requestId);
    return true;
}

void CZRUSOrderGate::reset()
{
    // The generation and both maps are changed before a callback runs. A preparation started from
    // such a callback lands in the emptied map under a new key and is not ended by the loop below.
    ++m_generation;
    m_prepared.clear();
    std::map<std::string, Pending> ended;
    ended.swap(m_pending);
    const ZROrderPrepareResult stale = staleResult();
    for (const auto &[key, entry] : ended) {
        for (const Waiter &waiter : entry.waiters) {
            if (waiter.callback)
                waiter.callback(stale);
        }
    }
}

std::string CZRUSOrderGate::requestKey(const ZROrderRequest &request, bool isModify)
{
    // The compact JSON of the order parameters serves as identity, so a changed parameter gives
    // another key. A new order without an id reads "create||{...}", a modification of order 17
    // "modify|17|{...}".
    const QByteArray params = QJsonDocument(zrOrderCreateParams(request)).toJson(QJsonDocument::Compact);
    return (isModify ? "modify|" : "create|") + request.orderId + '|' + params.toStdString();
}

std::string CZRUSOrderGate::scopeKey() const
{
    return m_scopeKey ? m_scopeKey() : std::string();
}

uint64_t CZRUSOrderGate::profileRevision() const
{
    return m_profileRevision ? m_profileRevision() : 0;
}

int64_t CZRUSOrderGate::now() const
{
    // Both sources must be monotonic, as the age of a preparation is a difference of two readings.
    if (m_clock)
        return m_clock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
