#pragma once

// The last step before a US order that needs it is written: makes sure the
// user signed the agreements the order depends on, that the security offers
// what the order asks for and that a sell stays within what may be sold. The
// data arrive asynchronously, so a preparation runs as a chain of provider
// calls; equal requests arriving while one runs share it. A clean outcome is
// kept for a short time under a request id, and the order may go out only
// while that preparation still stands (confirmPrepared, once per id).
//
// Always owned by a std::shared_ptr: continuations hold weak references and
// do nothing once the gate is gone. A set callback is called exactly once (by
// the start, the end of its preparation or reset), never after destruction.
// GUI thread only.

#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZROrderPrepareResult.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ZRBIZDATA_EXPORT CZRUSOrderGate : public std::enable_shared_from_this<CZRUSOrderGate>
{
public:
    using PrepareCallback = std::function<void(const ZROrderPrepareResult &)>;
    // The account scope of the order: empty means no trade account.
    using ScopeKeyProvider = std::function<std::string()>;
    using MarketContextProvider =
        std::function<void(const ZROrderRequest &, std::function<void(const ZROrderMarketContext &)>)>;
    // Fetches the user profile again.
    using UserProfileProvider = std::function<void(std::function<void(bool ok, const ZRUserInfo &)>)>;
    using FundsProvider = std::function<void(const ZROrderRequest &, std::function<void(const ZROrderFundsContext &)>)>;
    // Changes whenever the profile's agreement state may have changed; empty: 0.
    using RevisionProvider = std::function<uint64_t()>;
    // Nanoseconds of a monotonic clock; empty: the platform's steady clock.
    using Clock = std::function<int64_t()>;

    static constexpr size_t kMaxPrepared = 256;
    static constexpr int64_t kPreparedLifeNs = 300LL * 1000 * 1000 * 1000;

    CZRUSOrderGate(ScopeKeyProvider scopeKey, MarketContextProvider marketContext, UserProfileProvider userProfile,
                   FundsProvider funds, RevisionProvider profileRevision = {}, Clock clock = {});
    ~CZRUSOrderGate();

    CZRUSOrderGate(const CZRUSOrderGate &) = delete;
    CZRUSOrderGate &operator=(const CZRUSOrderGate &) = delete;

    // A modification when the request names an order.
    void prepare(const ZROrderRequest &request, PrepareCallback callback);
    void prepareModify(const ZROrderRequest &request, PrepareCallback callback);
    // Whether the order may be sent now; consumes the kept preparation.
    bool confirmPrepared(const ZROrderRequest &request, uint64_t requestId);
    // Ends every preparation (its callers get 903) and forgets every kept one.
    void reset();

    size_t pendingCount() const { return m_pending.size(); }
    size_t preparedCount() const { return m_prepared.size(); }

private:
    struct Waiter
    {
        ZROrderRequest request;
        PrepareCallback callback;
    };
    struct Pending
    {
        std::string scope;
        std::string requestKey; // the same for every waiter
        bool isModify = false;
        uint64_t revision = 0;
        bool revisionTaken = false;
        std::vector<Waiter> waiters;
    };
    struct Prepared
    {
        std::string scope;
        std::string requestKey;
        ZROrderPrepareResult result;
        std::function<bool()> stillWanted;
        int64_t storedAtNs = 0;
        uint64_t revision = 0;
        bool revisionTaken = false;
    };

    void start(const ZROrderRequest &request, bool isModify, PrepareCallback callback);
    void loadMarket(const std::string &key, const ZROrderRequest &request, bool isModify, const ZRUserInfo *profile);
    void loadUser(const std::string &key, const ZROrderRequest &request, const ZROrderMarketContext &context,
                  bool thenMarket);
    void completeChecks(const std::string &key, const ZROrderRequest &request, const ZROrderMarketContext &context,
                        const ZRUserInfo &profile, bool hasUser);
    void finish(const std::string &key, const ZROrderPrepareResult &result);
    const Prepared *findPrepared(const ZROrderRequest &request, const std::string &scope, bool isModify) const;
    static std::string requestKey(const ZROrderRequest &request, bool isModify);
    std::string scopeKey() const;
    uint64_t profileRevision() const;
    int64_t now() const;

    ScopeKeyProvider m_scopeKey;
    MarketContextProvider m_marketContext;
    UserProfileProvider m_userProfile;
    FundsProvider m_funds;
    RevisionProvider m_profileRevision;
    Clock m_clock;
    uint64_t m_lastRequestId = 0;
    uint64_t m_generation = 0;
    std::map<std::string, Pending> m_pending;
    std::map<uint64_t, Prepared> m_prepared;
};
