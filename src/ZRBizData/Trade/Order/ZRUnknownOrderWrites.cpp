/*
 * Remembers order writes from the moment they are sent until their outcome is known, so that a
 * resend of the same terms can use the same clientOrderId. track() adds a write or reopens a kept
 * one and wraps the callback; finish() then forgets it or keeps it as reportedUnknown, and
 * noteListed(), noteOrderAnswered() and dropPastDays() settle kept ones later. m_writes holds the
 * writes of all users, oldest first, and save() writes one user's share to m_file. save() can also
 * insert into m_writes, so a pointer to a Write must not be used after it.
 */
#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Model/ZRTradeTime.h"
#include "ZRBizData/Trade/Order/ZROrderStatusMachine.h"
#include "ZRBizData/Trade/Order/ZROrderWriteRules.h"
#include "ZRBizData/Trade/Order/ZRUnknownOrderWritesFile.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QPointer>

#include <algorithm>

// Time comes from the session manager unless setClock() replaces it. It decides the trading day a
// write belongs to and when that day is over.
ZRUnknownOrderWrites::ZRUnknownOrderWrites(QObject *parent)
    : QObject(parent)
    , m_clock([] { return ZRSessionManager::instance().nowMs(); })
{
}

ZRUnknownOrderWrites::~ZRUnknownOrderWrites() = default;

// Clearing m_loadedUsers makes the new file be read for each user once more. Writes already in
// memory stay, and joinEarlierRun() skips their ids.
void ZRUnknownOrderWrites::setFile(std::unique_ptr<ZRUnknownOrderWritesFile> file)
{
    m_file = std::move(file);
    m_loadedUsers.clear();
}

void ZRUnknownOrderWrites::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void ZRUnknownOrderWrites::loadUser(quint64 userId)
{
    if (userId == 0 || !m_file)
        return;
    // Joined before the past days are dropped, so that outdated entries from the file go as well.
    // The save then brings the file in line with what is left.
    joinEarlierRun(userId);
    dropPastDays();
    save(userId);
}

void ZRUnknownOrderWrites::joinEarlierRun(quint64 userId)
{
    // The insert succeeds once per user and file, so later calls return here. This also lets
    // save() call this method each time at little cost.
    if (!m_file || !m_loadedUsers.insert(userId).second)
        return;
    std::vector<Write> earlier;
    for (ZRUnknownOrderWritesFile::Entry &entry : m_file->load(userId)) {
        const std::string &id = entry.terms.clientOrderId;
        const auto seen = [&id](const Write &w) { return w.terms.clientOrderId == id; };
        // The write in memory wins over one from the file, and the first of two equal ids in the
        // file wins. id refers into entry.terms, so it must not be read once the terms are moved
        // below.
        if (find(id) || std::any_of(earlier.begin(), earlier.end(), seen))
            continue;
        Write write;
        write.userId = userId;
        write.terms = std::move(entry.terms);
        write.tradingDay = entry.tradingDay;
        // The file keeps only the terms and the trading day, so each loaded write counts as
        // undecided, even one that was saved while still out.
        write.reportedUnknown = true;
        earlier.push_back(std::move(write));
    }
    if (earlier.empty())
        return;
    ZRLOG_INFO(BizData, "[order] {} writes of unknown outcome kept from an earlier run", earlier.size());
    // An earlier run's writes are older than this run's.
    m_writes.insert(m_writes.begin(), std::make_move_iterator(earlier.begin()), std::make_move_iterator(earlier.end()));
    // A file holds at most what the bound let through, unless it was made elsewhere.
    const auto mine = [userId](const Write &w) { return w.userId == userId; };
    // Two writes over the bound give two rounds. n counts down by itself and is not counted anew,
    // because makeRoomFor() drops nothing when every write is out, and the loop would then never
    // end.
    for (size_t n = size_t(std::count_if(m_writes.begin(), m_writes.end(), mine)); n > kMaxWritesPerUser; --n)
        makeRoomFor(userId);
}

void ZRUnknownOrderWrites::dropPastDays()
{
    const int64_t now = m_clock();
    std::set<quint64> changed;
    std::erase_if(m_writes, [&](const Write &w) {
        // A write stays while it is out, while its day is not valid and through the whole of its
        // own trading day in its market; it goes once that market has reached a later day.
        if (w.out || !w.tradingDay.isValid() || zrMarketTradingDay(w.terms.marketCode, now) <= w.tradingDay)
            return false;
        ZRLOG_INFO(BizData, "[order] write of unknown outcome no longer kept: its trading day is over (id={})",
                   zr::maskSecret(w.terms.clientOrderId));
        changed.insert(w.userId);
        return true;
    });
    // Saving waits until the erase is over, since save() may insert into m_writes. Each user is
    // saved once, however many writes were dropped.
    for (const quint64 user : changed)
        save(user);
}

// Gives the id to send a request with: that of the oldest kept write with the same terms, even one
// still out, else a new one. Once finish() has dropped a write with a known outcome, the same
// terms get a new id, so a deliberate second order is not taken for a resend.
std::string ZRUnknownOrderWrites::clientOrderIdFor(quint64 userId, const ZROrderRequest &request) const
{
    const auto kept = std::find_if(m_writes.begin(), m_writes.end(), [&](const Write &w) {
        return w.userId == userId && zrSameOrderRequest(w.terms, request);
    });
    return kept != m_writes.end() ? kept->terms.clientOrderId : zrNewClientOrderId();
}

// The pointer stays good only until m_writes grows or shrinks.
ZRUnknownOrderWrites::Write *ZRUnknownOrderWrites::find(const std::string &clientOrderId)
{
    const auto it = std::find_if(m_writes.begin(), m_writes.end(),
                                 [&](const Write &w) { return w.terms.clientOrderId == clientOrderId; });
    return it == m_writes.end() ? nullptr : &*it;
}

// Leaves the user one place below the bound if it can. Only a write that is not out may go, so a
// user whose writes are all out can exceed the bound.
void ZRUnknownOrderWrites::makeRoomFor(quint64 userId)
{
    const auto mine = [userId](const Write &w) { return w.userId == userId; };
    if (size_t(std::count_if(m_writes.begin(), m_writes.end(), mine)) < kMaxWritesPerUser)
        return;
    const auto oldest =
        std::find_if(m_writes.begin(), m_writes.end(), [userId](const Write &w) { return w.userId == userId && !w.out; });
    if (oldest == m_writes.end())
        return; // every one is still out: none may lose its id
    ZRLOG_WARN(BizData, "[order] unknown writes of a user full: the oldest (id={}) is no longer kept",
               zr::maskSecret(oldest->terms.clientOrderId));
    m_writes.erase(oldest);
}

ZRUnknownOrderWrites::ResultCallback ZRUnknownOrderWrites::track(quint64 userId, const ZROrderRequest &request,
                                                                 ResultCallback done)
{
    const std::string id = request.clientOrderId;
    // Without an id the write could not be found again, so it is not tracked and its callback is
    // handed back as it is.
    if (id.empty())
        return done;
    if (Write *kept = find(id)) {
        kept->out = true;
        // Counts as resent only if an earlier send ended unknown; finish() needs this to tell an
        // order placed before from a new one. The write keeps its place and its first trading day.
        kept->resent = kept->reportedUnknown;
        // An order id noted during an earlier send must not decide this one.
        kept->listedOrderId.clear();
    } else {
        makeRoomFor(userId);
        Write write;
        write.userId = userId;
        write.terms = request;
        // Only the terms are kept: nothing of the sender's flow.
        write.terms.stillWanted = {};
        write.terms.acceptedWarnings.clear();
        write.terms.acceptedFinancingKey.clear();
        write.tradingDay = zrMarketTradingDay(request.marketCode, m_clock());
        write.out = true;
        m_writes.push_back(std::move(write));
    }
    // A crash while it is out leaves it of unknown outcome at the next start.
    save(userId);
    // The wrapped callback may outlive this object; the result then goes to done as it came.
    // Otherwise finish() runs first, so done already sees the updated writes.
    QPointer<ZRUnknownOrderWrites> self(this);
    return [self, id, done = std::move(done)](const ZROrderSubmitResult &result) {
        const ZROrderSubmitResult handed = self ? self->finish(id, result) : result;
        if (done)
            done(handed);
    };
}

ZROrderSubmitResult ZRUnknownOrderWrites::finish(const std::string &clientOrderId, ZROrderSubmitResult result)
{
    Write *write = find(clientOrderId);
    if (!write)
        return result;
    // These are copied because the write may be erased below, after which the pointer is no longer
    // valid.
    const quint64 userId = write->userId;
    const std::string modified = write->terms.orderId;
    const bool resentCreate = write->resent && modified.empty();
    write->out = false;
    // The default covers a result that settles nothing, such as a local refusal: a first send is
    // forgotten, but a resend stays, because the outcome of the earlier send is still open.
    bool keep = write->reportedUnknown;
    const bool unknown = result.status == EnZROrderSubmitStatus::ResultUnknown;
    if (unknown && !write->listedOrderId.empty()) {
        // The orders read since show what it did.
        ZRLOG_INFO(BizData, "[order] write of unknown result listed: id={} orderId='{}' -> placed", clientOrderId,
                   write->listedOrderId);
        result.status = EnZROrderSubmitStatus::Submitted;
        result.orderId = write->listedOrderId;
        // A fresh receipt replaces the one of the unknown result, so nothing of the failure
        // remains beside the success.
        result.receipt = ZROrderReceipt();
        result.receipt.ok = true;
        result.receipt.orderId = write->listedOrderId;
        result.message.clear();
        result.alreadyPlaced = resentCreate;
        keep = false;
    } else if (unknown) {
        write->reportedUnknown = true;
        keep = true;
    } else if (zrWriteOutcomeKnown(result)) {
        result.alreadyPlaced = resentCreate && result.status == EnZROrderSubmitStatus::Submitted;
        keep = false;
    }
    if (!keep)
        std::erase_if(m_writes, [&](const Write &w) { return w.terms.clientOrderId == clientOrderId; });
    // The gateway has it: what an earlier modify of the order asked no longer stands.
    if (!modified.empty() && (unknown || zrWriteOutcomeKnown(result)))
        dropModifiesOf(userId, modified, clientOrderId);
    save(userId);
    return result;
}

// Drops the kept modifies of one order, except the write named by the last argument and those
// still out. Returns whether anything went; saving is left to the caller.
bool ZRUnknownOrderWrites::dropModifiesOf(quint64 userId, const std::string &orderId, const std::string &except)
{
    const size_t before = m_writes.size();
    std::erase_if(m_writes, [&](const Write &w) {
        return w.userId == userId && !w.out && w.terms.orderId == orderId && w.terms.clientOrderId != except;
    });
    if (m_writes.size() == before)
        return false;
    ZRLOG_INFO(BizData, "[order] {} earlier modifies of order '{}' decided by a later write", before - m_writes.size(),
               orderId);
    return true;
}

void ZRUnknownOrderWrites::noteOrderAnswered(quint64 userId, const std::string &orderId)
{
    // An empty order id must not get through: creates carry an empty one, so it would match every
    // kept create of the user.
    if (!orderId.empty() && dropModifiesOf(userId, orderId, {}))
        save(userId);
}

void ZRUnknownOrderWrites::noteListed(quint64 userId, const std::vector<ZROrder> &orders)
{
    if (!holdsWritesOf(userId))
        return;
    // Decided writes are collected first and erased after the loop, as erasing inside it would
    // invalidate the iteration.
    struct Decided
    {
        std::string id;
        std::string orderId;
        bool modify = false;
        bool carriedOut = false;
    };
    std::vector<Decided> decided;
    for (Write &write : m_writes) {
        if (write.userId != userId)
            continue;
        // A modify is looked up by the order it changes, a create by the clientOrderId that the
        // listed order carries as its requestId.
        const bool modify = !write.terms.orderId.empty();
        const auto listed = std::find_if(orders.begin(), orders.end(), [&](const ZROrder &o) {
            return modify ? o.orderId == write.terms.orderId
                          : !o.requestId.empty() && o.requestId == write.terms.clientOrderId;
        });
        if (listed == orders.end())
            continue;
        const bool carriedOut = !modify || zrOrderShowsModify(*listed, write.terms);
        // If a modify asked for quantity 300 and the order still shows 200, it stays undecided
        // while the order is open and is dropped once the order is final.
        if (!carriedOut && !ZROrderStatusMachine::isTerminal(listed->orderStatus))
            continue;
        // A write still out is not removed here: its order id is only noted, and finish() uses it
        // if the result turns out unknown.
        if (write.out) {
            if (carriedOut)
                write.listedOrderId = listed->orderId;
            continue;
        }
        decided.push_back({write.terms.clientOrderId, listed->orderId, modify, carriedOut});
    }
    for (const Decided &d : decided) {
        std::erase_if(m_writes, [&d](const Write &w) { return w.terms.clientOrderId == d.id; });
        if (!d.carriedOut) {
            ZRLOG_INFO(BizData, "[order] modify of unknown result dropped: order '{}' is final (id={})", d.orderId,
                       d.id);
            continue;
        }
        ZRLOG_INFO(BizData, "[order] write of unknown result listed: id={} orderId='{}' -> {}", d.id, d.orderId,
                   d.modify ? "modified" : "placed");
        // Only writes that were carried out are announced; p1 is set for a modify alone, which
        // lets a receiver tell it from a placed order.
        auto body = std::make_shared<ZRMessageBody>();
        if (d.modify)
            body->set_p1(kDecidedModify);
        body->set_p2(kOrderUpdateUnknownWritePlaced);
        body->set_p3(userId);
        body->set_exdata(d.orderId);
        body->set_exparam(d.id);
        IZRMessageDispatch::postAsync(kZRMsg_OrderUpdate, body);
    }
    if (!decided.empty())
        save(userId);
}

void ZRUnknownOrderWrites::save(quint64 userId)
{
    // Writes of user 0 live in memory only, as loadUser() reads nothing for that id either.
    if (!m_file || userId == 0)
        return;
    // Written over, the file must not lose what an earlier run kept in it.
    joinEarlierRun(userId);
    // When no write is left, an empty list is still saved. The entries keep the order of m_writes,
    // oldest first.
    std::vector<ZRUnknownOrderWritesFile::Entry> entries;
    for (const Write &w : m_writes)
        if (w.userId == userId)
            entries.push_back({w.terms, w.tradingDay});
    m_file->save(userId, entries);
}

bool ZRUnknownOrderWrites::holdsWritesOf(quint64 userId) const
{
    return std::any_of(m_writes.begin(), m_writes.end(), [userId](const Write &w) { return w.userId == userId; });
}

// Leaves out writes being resent, whose answer is still awaited; holdsUnknownWrite() counts those
// too.
bool ZRUnknownOrderWrites::holdsUndecidedWrites(quint64 userId) const
{
    return std::any_of(m_writes.begin(), m_writes.end(),
                       [userId](const Write &w) { return w.userId == userId && !w.out && w.reportedUnknown; });
}

// Counts each write awaiting its answer for the account, a first send as well as a resend.
bool ZRUnknownOrderWrites::holdsWriteOut(quint64 userId, const std::string &account) const
{
    return std::any_of(m_writes.begin(), m_writes.end(), [&](const Write &w) {
        return w.out && w.userId == userId && w.terms.applyAccountId == account;
    });
}

// Stays true through a resend, since reportedUnknown is not cleared when a write goes out again.
bool ZRUnknownOrderWrites::holdsUnknownWrite(quint64 userId, const std::string &account) const
{
    return std::any_of(m_writes.begin(), m_writes.end(), [&](const Write &w) {
        return w.reportedUnknown && w.userId == userId && w.terms.applyAccountId == account;
    });
}
