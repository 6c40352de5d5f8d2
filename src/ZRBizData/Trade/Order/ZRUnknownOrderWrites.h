#pragma once

#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Trade/Order/ZROrderSubmitResult.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ZROrder;

// The order writes whose outcome is not known, for the rest of the run: each
// with its user, the terms of its order (account, security, side, type,
// price, quantity, session, the order it modifies) and its client order id,
// kept across logouts and user switches until its outcome is known. An
// order equal to a kept one of the same user goes out under its id, so the
// gateway answers the resend with the first write's outcome.
//
// A write is out from track() until its result comes. A result without a
// verdict (ResultUnknown) keeps it, a verdict (zrWriteOutcomeKnown) drops it,
// and a result that decided nothing (refused before it left, warnings to
// accept) leaves it as it was before it went out. A read of the user's
// orders that lists one carrying a kept write's id ("requestId") is its
// verdict: placed. A write still out then hands over a placed result
// instead of an unknown one; one already reported unknown is dropped and
// announced as message 513 with p2 = kOrderUpdateUnknownWritePlaced, p3 its
// user, exdata the order's id and exparam the client order id.
//
// At most kMaxWrites are kept; the oldest go first. Main thread only.
class ZRBIZDATA_EXPORT ZRUnknownOrderWrites : public QObject
{
    Q_OBJECT
public:
    using ResultCallback = std::function<void(const ZROrderSubmitResult &result)>;

    static constexpr uint64_t kOrderUpdateUnknownWritePlaced = 4;
    static constexpr size_t kMaxWrites = 256;

    explicit ZRUnknownOrderWrites(QObject *parent = nullptr);
    ~ZRUnknownOrderWrites() override;

    // The id an order about to be sent goes out under: the id of the user's
    // kept write with the same terms, else a new one.
    std::string clientOrderIdFor(quint64 userId, const ZROrderRequest &request) const;
    // Keeps the write of `request` out for `userId` under its client order
    // id (none: nothing is kept) and returns `done` behind the step that
    // reads its result. Once this object is gone the result passes as it is.
    ResultCallback track(quint64 userId, const ZROrderRequest &request, ResultCallback done);
    // The orders of `userId` a read answered.
    void noteListed(quint64 userId, const std::vector<ZROrder> &orders);

    // A write of the user is kept, on any account: nothing automatic may
    // change the ticket's order meanwhile.
    bool holdsWritesOf(quint64 userId) const;
    // A write of the user on that account is out, or was reported unknown.
    bool holdsWriteOut(quint64 userId, const std::string &account) const;
    bool holdsUnknownWrite(quint64 userId, const std::string &account) const;

private:
    struct Write
    {
        quint64 userId = 0;
        ZROrderRequest terms; // with its client order id
        bool out = false;
        bool reportedUnknown = false;
        std::string listedOrderId; // listed while out
    };

    Write *find(const std::string &clientOrderId);
    ZROrderSubmitResult finish(const std::string &clientOrderId, ZROrderSubmitResult result);

    std::vector<Write> m_writes; // oldest first
};
