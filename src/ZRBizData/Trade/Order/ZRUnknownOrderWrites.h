#pragma once

#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Trade/Order/ZROrderSubmitResult.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QDate>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct ZROrder;
class ZRUnknownOrderWritesFile;

// The order writes whose outcome is not known: each with its user, the
// terms of its order (account, security, side, type, price, quantity,
// session, the order it modifies), its client order id and its market's
// trading day, kept across logouts and user switches until its outcome is
// known or that trading day is over. With a file (setFile) each user's
// writes are kept across restarts too, and join at the user's next sign-in
// (loadUser). An order equal to a kept one of the same user goes out under
// its id, so the gateway answers the resend with the first write's outcome;
// a resend of a create that the gateway answers placed is handed over as
// alreadyPlaced.
//
// A write is out from track() until its result comes. A result without a
// verdict (ResultUnknown) keeps it, a verdict (zrWriteOutcomeKnown) drops it,
// and a result that decided nothing (refused before it left, warnings to
// accept) leaves it as it was before it went out. A modify that reached the
// gateway (verdict or not) ends the earlier kept modifies of its order, and
// so does a cancellation's verdict (noteOrderAnswered).
//
// The user's orders a read answered, of any status (noteListed), decide too:
// a create by the order that carries its id ("requestId"), a modify by its
// order showing the modify's terms; an order that is final ends every kept
// write of it. A write still out then hands over a placed result instead of
// an unknown one; one already reported unknown is dropped and, when carried
// out, announced as message 513 with p2 = kOrderUpdateUnknownWritePlaced,
// p1 kDecidedModify for a modify (none for a create), p3 its user, exdata the order's
// id and exparam the client order id.
//
// At most kMaxWritesPerUser are kept per user; the user's oldest that is
// not out goes first (logged), a write out never goes. Main thread only.
class ZRBIZDATA_EXPORT ZRUnknownOrderWrites : public QObject
{
    Q_OBJECT
public:
    using ResultCallback = std::function<void(const ZROrderSubmitResult &result)>;
    using Clock = std::function<int64_t()>;

    static constexpr uint64_t kOrderUpdateUnknownWritePlaced = 4;
    static constexpr uint64_t kDecidedModify = 1;
    static constexpr size_t kMaxWritesPerUser = 256;

    explicit ZRUnknownOrderWrites(QObject *parent = nullptr);
    ~ZRUnknownOrderWrites() override;

    // Where each user's writes are kept across restarts; none (the default): for this run only.
    void setFile(std::unique_ptr<ZRUnknownOrderWritesFile> file);
    // Epoch ms the trading days are told by; the session's server-corrected clock by default.
    void setClock(Clock clock);
    // At a sign-in: the user's writes kept by an earlier run join (once a
    // run), those of a trading day that is over go, and the user's writes
    // are sealed again under the key of now (a logout may have removed the
    // one they were sealed under).
    void loadUser(quint64 userId);
    // Drops the writes not out whose market's trading day is over.
    void dropPastDays();

    // The id an order about to be sent goes out under: the id of the user's
    // kept write with the same terms, else a new one.
    std::string clientOrderIdFor(quint64 userId, const ZROrderRequest &request) const;
    // Keeps the write of `request` out for `userId` under its client order
    // id (none: nothing is kept) and returns `done` behind the step that
    // reads its result. Once this object is gone the result passes as it is.
    ResultCallback track(quint64 userId, const ZROrderRequest &request, ResultCallback done);
    // The orders of `userId` a read answered, of any status.
    void noteListed(quint64 userId, const std::vector<ZROrder> &orders);
    // A cancellation of the order got its verdict.
    void noteOrderAnswered(quint64 userId, const std::string &orderId);

    // A write of the user is kept, on any account: nothing automatic may
    // change the ticket's order meanwhile.
    bool holdsWritesOf(quint64 userId) const;
    // A write of the user waits for a read to decide it: kept and not out.
    bool holdsUndecidedWrites(quint64 userId) const;
    // A write of the user on that account is out, or was reported unknown.
    bool holdsWriteOut(quint64 userId, const std::string &account) const;
    bool holdsUnknownWrite(quint64 userId, const std::string &account) const;

private:
    struct Write
    {
        quint64 userId = 0;
        ZROrderRequest terms; // with its client order id
        QDate tradingDay;
        bool out = false;
        bool reportedUnknown = false;
        bool resent = false;       // out again under the id of one reported unknown
        std::string listedOrderId; // listed while out
    };

    Write *find(const std::string &clientOrderId);
    ZROrderSubmitResult finish(const std::string &clientOrderId, ZROrderSubmitResult result);
    // Room for one more write of the user.
    void makeRoomFor(quint64 userId);
    // Drops the kept modifies of the order that are not out, but `except`; whether any went.
    bool dropModifiesOf(quint64 userId, const std::string &orderId, const std::string &except);
    // The user's writes of the file join those of this run, once a run.
    void joinEarlierRun(quint64 userId);
    void save(quint64 userId);

    std::vector<Write> m_writes; // oldest first
    std::unique_ptr<ZRUnknownOrderWritesFile> m_file;
    std::set<quint64> m_loadedUsers;
    Clock m_clock;
};
