// The writes of unknown outcome: kept per user and by the terms of their
// order until a verdict or a listed order decides them, their id given to an
// equal order of the same user; sealed in the data home across restarts.
#include "../Support/ZRMessageRecorder.h"

#include "ZRBaseBiz/Auth/ZRSessionVault.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Model/ZRTradeTime.h"
#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"
#include "ZRBizData/Trade/Order/ZRUnknownOrderWritesFile.h"
#include "common/ZRSetAsideCopies.h"
#include "common/ZRTestLogCapture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

constexpr quint64 kAlice = 100000001;
constexpr quint64 kBob = 100000002;

// GoogleTest builds a new fixture for each test, so `writes` starts empty every time and no kept
// write leaks from one test into another.
class UnknownOrderWrites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dispatch has to be up before the recorder is made for its message, and TearDown goes
        // the other way round, so the recorder lives only while the dispatch runs.
        IZRMessageDispatch::init();
        recorder = std::make_unique<ZRMessageRecorder>(std::initializer_list<ZRMsgId>{kZRMsg_OrderUpdate});
    }
    void TearDown() override
    {
        recorder.reset();
        IZRMessageDispatch::unInit();
    }

    // The terms a test varies are the parameters; the rest stay equal, so two requests differ only
    // where the test says so. The client order id is left unset, for the caller to take from the
    // book before tracking.
    static ZROrderRequest order(const char *price = "385.200", const char *quantity = "100",
                                const char *account = "S-alice-01")
    {
        ZROrderRequest r;
        r.stockCode = "00700";
        r.marketCode = "hk";
        r.currency = "HKD";
        r.applyAccountId = account;
        r.orderType = 3;
        r.direction = 1;
        r.price = price;
        r.quantity = quantity;
        return r;
    }
    // The receipt's resultUnknown follows from the status, so the two cannot disagree. For Failed
    // the raw code makes the difference: 300400 stands for an answer of the gateway, while the
    // default 0 is a failure that carries no verdict.
    static ZROrderSubmitResult outcome(EnZROrderSubmitStatus status, int32_t rawCode = 0)
    {
        ZROrderSubmitResult r;
        r.status = status;
        r.receipt.rawCode = rawCode;
        r.receipt.resultUnknown = status == EnZROrderSubmitStatus::ResultUnknown;
        if (status == EnZROrderSubmitStatus::Submitted)
            r.orderId = "8800000000000000777";
        return r;
    }
    // Carries no price, quantity or status, so a match can only come from the request id.
    static ZROrder listed(const std::string &requestId, const char *orderId = "8800000000000000999")
    {
        ZROrder o;
        o.orderId = orderId;
        o.requestId = requestId;
        return o;
    }
    // Sends `request` under the id the book gives it and answers it so; the id and the result handed on.
    std::pair<std::string, ZROrderSubmitResult> send(quint64 user, ZROrderRequest request,
                                                     const ZROrderSubmitResult &answer)
    {
        // The id is asked for first and put on the request, because track() is given the request
        // with its id. If an equal write is kept, this returns that write's id and the send
        // becomes a resend.
        request.clientOrderId = writes.clientOrderIdFor(user, request);
        std::optional<ZROrderSubmitResult> handed;
        // track() wraps the callback and returns the function that takes the answer. It is called
        // at once here, so the write is out only within this statement; tests that need it out
        // hold on to the returned function instead.
        writes.track(user, request, [&](const ZROrderSubmitResult &r) { handed = r; })(answer);
        EXPECT_TRUE(handed.has_value());
        return {request.clientOrderId, handed.value_or(ZROrderSubmitResult())};
    }

    // A modify is a request with the same terms that also names the order it changes.
    static ZROrderRequest modifyOf(const char *orderId, const char *price, const char *quantity = "100")
    {
        ZROrderRequest r = order(price, quantity);
        r.orderId = orderId;
        return r;
    }
    // The counterpart of listed() for modifies: it has no request id, so the order can only be
    // matched by its order id, its terms and its status.
    static ZROrder shown(const char *orderId, const char *price, int status, const char *quantity = "100")
    {
        ZROrder o;
        o.orderId = orderId;
        o.price = price;
        o.quantity = quantity;
        o.orderStatus = status;
        return o;
    }
    // A book over the folder, as a new run makes it.
    static std::unique_ptr<ZRUnknownOrderWrites> bookOver(const QString &folder)
    {
        auto book = std::make_unique<ZRUnknownOrderWrites>();
        book->setFile(std::make_unique<ZRUnknownOrderWritesFile>(folder));
        return book;
    }
    // Does what send() does, but on a given book and without expecting the callback to have run;
    // if it did not, a default result is returned.
    static std::pair<std::string, ZROrderSubmitResult> sendWith(ZRUnknownOrderWrites &book, quint64 user,
                                                                ZROrderRequest request,
                                                                const ZROrderSubmitResult &answer)
    {
        request.clientOrderId = book.clientOrderIdFor(user, request);
        std::optional<ZROrderSubmitResult> handed;
        book.track(user, request, [&](const ZROrderSubmitResult &r) { handed = r; })(answer);
        return {request.clientOrderId, handed.value_or(ZROrderSubmitResult())};
    }

    // Has no file set, so the tests on this member work in memory alone.
    ZRUnknownOrderWrites writes;
    std::unique_ptr<ZRMessageRecorder> recorder;
};

// Each answer leaves the write kept or not; a kept write lends its id to
// the same order of the same user only.
TEST_F(UnknownOrderWrites, AnswersTable)
{
    const struct
    {
        const char *name;
        ZROrderSubmitResult answer;
        bool kept;
    } cases[] = {
        {"unknown", outcome(EnZROrderSubmitStatus::ResultUnknown), true},
        {"placed", outcome(EnZROrderSubmitStatus::Submitted), false},
        {"refused with the gateway's code", outcome(EnZROrderSubmitStatus::Failed, 300400), false},
        {"refused before it left", outcome(EnZROrderSubmitStatus::Rejected), false},
        {"warnings to accept", outcome(EnZROrderSubmitStatus::NeedsConfirm), false},
        {"failed without a verdict", outcome(EnZROrderSubmitStatus::Failed), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [id, handed] = send(kAlice, order(), c.answer);
        EXPECT_EQ(handed.status, c.answer.status) << "handed on as it came";
        EXPECT_EQ(writes.holdsWritesOf(kAlice), c.kept);
        EXPECT_EQ(writes.holdsUnknownWrite(kAlice, "S-alice-01"), c.kept);
        EXPECT_FALSE(writes.holdsWriteOut(kAlice, "S-alice-01"));
        // The price was sent as "385.200" and is asked for as "385.2", so terms must be compared
        // as numbers and not as text. The four lines below change one term or the user at a time,
        // and each must give another id even while the write is kept.
        EXPECT_EQ(writes.clientOrderIdFor(kAlice, order("385.2", "100")) == id, c.kept) << "the same order";
        EXPECT_NE(writes.clientOrderIdFor(kAlice, order("385.4")), id) << "another price";
        EXPECT_NE(writes.clientOrderIdFor(kAlice, order("385.2", "200")), id) << "another quantity";
        EXPECT_NE(writes.clientOrderIdFor(kAlice, order("385.2", "100", "S-alice-02")), id) << "another account";
        EXPECT_NE(writes.clientOrderIdFor(kBob, order()), id) << "another user";
        // Placed on a resend: nothing is kept any more.
        ZROrderRequest again = order();
        // Set by hand rather than asked for, because in the cases that are not kept the book would
        // hand out a new id.
        again.clientOrderId = id;
        // The callback is empty here, so the returned function must cope with having nobody to
        // hand the answer to.
        writes.track(kAlice, again, {})(outcome(EnZROrderSubmitStatus::Submitted));
        // Also shows that asking for an id keeps nothing: the ids asked for above for other terms
        // have left no write behind.
        EXPECT_FALSE(writes.holdsWritesOf(kAlice));
    }
}

// A resend of a write of unknown outcome that decides nothing (refused
// before it left, warnings to accept) leaves it kept; one that is out holds.
TEST_F(UnknownOrderWrites, AResendThatDecidesNothingKeepsTheWrite)
{
    const auto [id, first] = send(kAlice, order(), outcome(EnZROrderSubmitStatus::ResultUnknown));
    ASSERT_EQ(first.status, EnZROrderSubmitStatus::ResultUnknown);
    // The same three answers end a first write in AnswersTable. Here an earlier send may already
    // have reached the gateway, so a resend that never got a verdict says nothing about it. Failed
    // comes with raw code 0.
    for (const EnZROrderSubmitStatus status :
         {EnZROrderSubmitStatus::Rejected, EnZROrderSubmitStatus::NeedsConfirm, EnZROrderSubmitStatus::Failed}) {
        const auto [again, handed] = send(kAlice, order(), outcome(status));
        EXPECT_EQ(again, id);
        EXPECT_TRUE(writes.holdsUnknownWrite(kAlice, "S-alice-01"));
    }
    ZROrderRequest resend = order();
    resend.clientOrderId = id;
    // The answer is held back, so the write counts as out until it is called. That state is looked
    // up by user and account together, hence the two false results for another account and another
    // user.
    ZRUnknownOrderWrites::ResultCallback answer = writes.track(kAlice, resend, {});
    EXPECT_TRUE(writes.holdsWriteOut(kAlice, "S-alice-01"));
    EXPECT_FALSE(writes.holdsWriteOut(kAlice, "S-alice-02"));
    EXPECT_FALSE(writes.holdsWriteOut(kBob, "S-alice-01"));
    // The same status as in the loop above, but with the gateway's code: this is a verdict and
    // ends the write.
    answer(outcome(EnZROrderSubmitStatus::Failed, 300400));
    EXPECT_FALSE(writes.holdsWritesOf(kAlice));
}

// Orders read while the write is out make its unknown answer a placed one;
// read after it was reported unknown, the write is announced once as placed.
// Another user's orders decide nothing.
TEST_F(UnknownOrderWrites, AListedOrderWithTheWritesIdIsItsVerdict)
{
    ZROrderRequest request = order();
    request.clientOrderId = writes.clientOrderIdFor(kAlice, request);
    std::optional<ZROrderSubmitResult> handed;
    ZRUnknownOrderWrites::ResultCallback answer =
        writes.track(kAlice, request, [&](const ZROrderSubmitResult &r) { handed = r; });
    // Bob's list names the very same request id and must still be passed over. Had it been taken,
    // the order id handed on below would end in 999, the default of listed(), instead of 555.
    writes.noteListed(kBob, {listed(request.clientOrderId)});
    writes.noteListed(kAlice, {listed("1"), listed(request.clientOrderId, "8800000000000000555")});
    answer(outcome(EnZROrderSubmitStatus::ResultUnknown));
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->status, EnZROrderSubmitStatus::Submitted);
    EXPECT_EQ(handed->orderId, "8800000000000000555");
    EXPECT_FALSE(writes.holdsWritesOf(kAlice));

    // The second half takes the other order of events: the answer comes first and is handed on as
    // unknown, and only then is the order read.
    const auto [id, unknown] = send(kAlice, order("385.4"), outcome(EnZROrderSubmitStatus::ResultUnknown));
    ASSERT_EQ(unknown.status, EnZROrderSubmitStatus::ResultUnknown);
    writes.noteListed(kBob, {listed(id)});
    writes.noteListed(kAlice, {listed("2")});
    ASSERT_TRUE(recorder->flush());
    // Nothing has been cleared since the test began, so this also shows that the first write was
    // not announced: its caller already learned the outcome from the answer.
    EXPECT_TRUE(recorder->of(kZRMsg_OrderUpdate).empty()) << "not listed for its user";
    writes.noteListed(kAlice, {listed(id)});
    // The first read has decided the write and removed it, so the repeated one finds nothing to
    // announce.
    writes.noteListed(kAlice, {listed(id)});
    ASSERT_TRUE(recorder->flush());
    const auto told = recorder->of(kZRMsg_OrderUpdate);
    ASSERT_EQ(told.size(), 1u) << "once";
    // A receiver can tell from the message alone what was decided: p3 is the user, exdata the id
    // of the listed order and exparam the id the write was sent under.
    EXPECT_EQ(told[0].body->p2(), ZRUnknownOrderWrites::kOrderUpdateUnknownWritePlaced);
    EXPECT_EQ(told[0].body->p3(), kAlice);
    EXPECT_EQ(told[0].body->exdata(), "8800000000000000999");
    EXPECT_EQ(told[0].body->exparam(), id);
    EXPECT_FALSE(writes.holdsWritesOf(kAlice));
}

// The book keeps the newest writes; one answered after the book is gone passes as it came.
TEST_F(UnknownOrderWrites, KeepsTheNewestAndOutlivesNoAnswer)
{
    std::vector<std::string> ids;
    // The `<=` sends one write more than the bound. Quantities run 100, 200, 300 and so on, which
    // makes every order distinct, and the extra one pushes out the write for 100.
    for (size_t i = 0; i <= ZRUnknownOrderWrites::kMaxWritesPerUser; ++i)
        ids.push_back(send(kAlice, order("385.200", std::to_string(100 * (i + 1)).c_str()),
                           outcome(EnZROrderSubmitStatus::ResultUnknown))
                          .first);
    EXPECT_NE(writes.clientOrderIdFor(kAlice, order("385.200", "100")), ids.front()) << "the oldest went";
    EXPECT_EQ(writes.clientOrderIdFor(kAlice, order("385.200", "200")), ids[1]);

    std::optional<ZROrderSubmitResult> handed;
    // Declared outside the block so that it outlives the book it came from. When it is called, the
    // book is already destroyed, so it must notice that and pass the result on without touching
    // it.
    ZRUnknownOrderWrites::ResultCallback answer;
    {
        ZRUnknownOrderWrites gone;
        ZROrderRequest request = order();
        request.clientOrderId = "42";
        answer = gone.track(kAlice, request, [&](const ZROrderSubmitResult &r) { handed = r; });
    }
    answer(outcome(EnZROrderSubmitStatus::ResultUnknown));
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->status, EnZROrderSubmitStatus::ResultUnknown);
}

// A kept modify is decided by a later write of its order that reached the
// gateway, by a read that shows the order with its terms, and by the order
// being final; a later modify that never left decides nothing.
TEST_F(UnknownOrderWrites, AKeptModifyIsDecided)
{
    // Each case first gets a modify of order 77 to 385.2 with an unknown outcome; `then` is what
    // happens next. `kept` speaks of that first modify only, and `toldModified` says whether an
    // update is announced. The lambdas that capture `this` go through send(), which works on the
    // same book as their unused argument.
    const struct
    {
        const char *name;
        std::function<void(ZRUnknownOrderWrites &)> then;
        bool kept;
        bool toldModified;
    } cases[] = {
        {"a later modify placed",
         [this](ZRUnknownOrderWrites &) { send(kAlice, modifyOf("77", "386.0"), outcome(EnZROrderSubmitStatus::Submitted)); },
         false, false},
        {"a later modify refused by the gateway",
         [this](ZRUnknownOrderWrites &) {
             // With the gateway's code the later modify did arrive, so the earlier one is no
             // longer open, even though the later one was refused.
             send(kAlice, modifyOf("77", "386.0"), outcome(EnZROrderSubmitStatus::Failed, 300400));
         },
         false, false},
        {"a later modify of unknown outcome",
         [this](ZRUnknownOrderWrites &) {
             // The later modify takes the earlier one's place. It is itself kept, at 386.0, and
             // goes only with the clearing read at the end of the loop.
             send(kAlice, modifyOf("77", "386.0"), outcome(EnZROrderSubmitStatus::ResultUnknown));
         },
         false, false},
        {"a later modify refused before it left",
         [this](ZRUnknownOrderWrites &) { send(kAlice, modifyOf("77", "386.0"), outcome(EnZROrderSubmitStatus::Rejected)); },
         true, false},
        {"a modify of another order placed",
         [this](ZRUnknownOrderWrites &) { send(kAlice, modifyOf("78", "386.0"), outcome(EnZROrderSubmitStatus::Submitted)); },
         true, false},
        {"its cancellation answered", [](ZRUnknownOrderWrites &w) { w.noteOrderAnswered(kAlice, "77"); }, false, false},
        {"another user's cancellation answered", [](ZRUnknownOrderWrites &w) { w.noteOrderAnswered(kBob, "77"); }, true,
         false},
        {"read with its terms", [](ZRUnknownOrderWrites &w) { w.noteListed(kAlice, {shown("77", "385.2000", 10)}); },
         false, true},
        {"read at another price, still open",
         [](ZRUnknownOrderWrites &w) { w.noteListed(kAlice, {shown("77", "386.0", 10)}); }, true, false},
        {"read at another price, filled", [](ZRUnknownOrderWrites &w) { w.noteListed(kAlice, {shown("77", "386.0", 50)}); },
         false, false},
        {"read at another price, cancelled",
         [](ZRUnknownOrderWrites &w) { w.noteListed(kAlice, {shown("77", "386.0", 70)}); }, false, false},
        {"read at another price, refused", [](ZRUnknownOrderWrites &w) { w.noteListed(kAlice, {shown("77", "386.0", 90)}); },
         false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Flushed before it is cleared, so that a message still under way from the previous case
        // is not counted in this one.
        ASSERT_TRUE(recorder->flush());
        recorder->clear();
        const auto [id, first] = send(kAlice, modifyOf("77", "385.2"), outcome(EnZROrderSubmitStatus::ResultUnknown));
        ASSERT_EQ(first.status, EnZROrderSubmitStatus::ResultUnknown);
        c.then(writes);
        // Asked with "385.20" after "385.2" was sent, which is the same price. An equal id means
        // the first modify is still kept; a new one means it was decided.
        EXPECT_EQ(writes.clientOrderIdFor(kAlice, modifyOf("77", "385.20")) == id, c.kept)
            << "moved back to its price, the modify goes under its id only while it is kept";
        ASSERT_TRUE(recorder->flush());
        const auto told = recorder->of(kZRMsg_OrderUpdate);
        // Only the read that shows the order with the terms of the modify is announced. When the
        // order turns out final at another price, the write is dropped without a message.
        EXPECT_EQ(told.size(), c.toldModified ? 1u : 0u);
        if (c.toldModified && !told.empty()) {
            EXPECT_EQ(told[0].body->p1(), ZRUnknownOrderWrites::kDecidedModify);
            EXPECT_EQ(told[0].body->exdata(), "77");
        }
        // Status 70 is terminal, so it decides any modify of the two orders although the price "0"
        // matches none of them.
        writes.noteListed(kAlice, {shown("77", "0", 70), shown("78", "0", 70)}); // nothing kept for the next case
        ASSERT_FALSE(writes.holdsWritesOf(kAlice));
    }
}

// The bound is each user's: another user's writes never push one out, and a
// write still out keeps its id however many are kept after it.
TEST_F(UnknownOrderWrites, TheBoundIsPerUserAndSparesAWriteOut)
{
    ZRTestLogCapture log;
    // Bob's write is the very first in the book. If the bound were shared between users, it would
    // be the oldest and the first to go.
    const auto [bobs, unused] = send(kBob, order("385.2", "100", "S-bob-01"), outcome(EnZROrderSubmitStatus::ResultUnknown));
    ZROrderRequest out = order("380.0");
    out.clientOrderId = writes.clientOrderIdFor(kAlice, out);
    std::optional<ZROrderSubmitResult> handed;
    // Alice's oldest write, left unanswered through the loop below, so by age alone it would be
    // pushed out before any of the others.
    ZRUnknownOrderWrites::ResultCallback answer = writes.track(kAlice, out, [&](const ZROrderSubmitResult &r) { handed = r; });
    std::vector<std::string> ids;
    // One more than the bound again, but the write that is out counts too: with a bound of N,
    // Alice comes to N + 2 writes. Two have to go, and as the one out is spared, these are ids[0]
    // and ids[1], while ids[2] stays.
    for (size_t i = 0; i <= ZRUnknownOrderWrites::kMaxWritesPerUser; ++i)
        ids.push_back(send(kAlice, order("385.200", std::to_string(100 * (i + 1)).c_str()),
                           outcome(EnZROrderSubmitStatus::ResultUnknown))
                          .first);
    EXPECT_EQ(writes.clientOrderIdFor(kBob, order("385.2", "100", "S-bob-01")), bobs) << "the other user's is kept";
    EXPECT_TRUE(writes.holdsWriteOut(kAlice, "S-alice-01"));
    EXPECT_NE(writes.clientOrderIdFor(kAlice, order("385.200", "100")), ids[0]) << "the oldest answered went";
    EXPECT_NE(writes.clientOrderIdFor(kAlice, order("385.200", "200")), ids[1]);
    EXPECT_EQ(writes.clientOrderIdFor(kAlice, order("385.200", "300")), ids[2]);
    // Only now does the write become one of unknown outcome, and it still has the id it went out
    // with.
    answer(outcome(EnZROrderSubmitStatus::ResultUnknown));
    EXPECT_EQ(writes.clientOrderIdFor(kAlice, order("380.0")), out.clientOrderId) << "the write that was out keeps its id";
    // The log shows just the last four characters of an id behind "****". The substr() here relies
    // on ids being at least four characters long.
    EXPECT_TRUE(log.contains("unknown writes of a user full: the oldest (id=****" + ids[0].substr(ids[0].size() - 4)))
        << log.dump();
    EXPECT_FALSE(log.contains(ids[0])) << "never logged in full";
}

// A resend of a create of unknown outcome that the gateway answers placed
// was placed before; a first write or a modify placed is not.
TEST_F(UnknownOrderWrites, AResendAnsweredPlacedWasPlacedBefore)
{
    EXPECT_FALSE(send(kAlice, order("385.8"), outcome(EnZROrderSubmitStatus::Submitted)).second.alreadyPlaced);
    send(kAlice, order(), outcome(EnZROrderSubmitStatus::ResultUnknown));
    // The book recognises this as a resend because the equal order before it is still kept and
    // lends its id. A caller can tell from alreadyPlaced that the order is not a second one.
    EXPECT_TRUE(send(kAlice, order(), outcome(EnZROrderSubmitStatus::Submitted)).second.alreadyPlaced);
    send(kAlice, modifyOf("77", "385.2"), outcome(EnZROrderSubmitStatus::ResultUnknown));
    EXPECT_FALSE(send(kAlice, modifyOf("77", "385.2"), outcome(EnZROrderSubmitStatus::Submitted)).second.alreadyPlaced);
}

class UnknownOrderWritesFile : public UnknownOrderWrites
{
protected:
    QTemporaryDir home;
    // The subfolder is not created here; a book has to make it when it first saves.
    QString folder() const { return home.filePath(QStringLiteral("writes")); }
};

// Each user's undecided writes, out ones included, come back in a new run at
// that user's sign-in, reported unknown under their ids; decided ones do not.
TEST_F(UnknownOrderWritesFile, UndecidedWritesOutliveARestart)
{
    std::string aliceId, outId, bobId;
    {
        // Leaving the block destroys the book, which stands for the end of a run. What later books
        // know can then only come from the folder.
        auto run = bookOver(folder());
        aliceId = sendWith(*run, kAlice, order(), outcome(EnZROrderSubmitStatus::ResultUnknown)).first;
        bobId = sendWith(*run, kBob, order("385.2", "100", "S-bob-01"), outcome(EnZROrderSubmitStatus::ResultUnknown)).first;
        sendWith(*run, kAlice, order("385.6"), outcome(EnZROrderSubmitStatus::Submitted));
        ZROrderRequest out = order("384.0");
        out.clientOrderId = run->clientOrderIdFor(kAlice, out);
        outId = out.clientOrderId;
        // The returned function is thrown away, so no answer ever comes. The write must reach the
        // file all the same, or its id would be lost with the run.
        run->track(kAlice, out, {}); // the program ends before its answer
    }
    auto next = bookOver(folder());
    EXPECT_FALSE(next->holdsWritesOf(kAlice)) << "not before the user signs in";
    // Setting the file alone reads nothing; a user's writes come in with this call, and only that
    // user's.
    next->loadUser(kAlice);
    EXPECT_TRUE(next->holdsUnknownWrite(kAlice, "S-alice-01"));
    EXPECT_TRUE(next->holdsUndecidedWrites(kAlice));
    EXPECT_EQ(next->clientOrderIdFor(kAlice, order()), aliceId);
    EXPECT_EQ(next->clientOrderIdFor(kAlice, order("384.0")), outId);
    EXPECT_NE(next->clientOrderIdFor(kAlice, order("385.6")), aliceId);
    EXPECT_FALSE(next->holdsWritesOf(kBob)) << "each user's at their own sign-in";
    next->loadUser(kBob);
    EXPECT_EQ(next->clientOrderIdFor(kBob, order("385.2", "100", "S-bob-01")), bobId);

    // Both writes are decided by one list. The third book then shows that the decision went to the
    // file as well and not just to the memory of this run.
    next->noteListed(kAlice, {listed(aliceId), listed(outId, "8800000000000000998")});
    EXPECT_FALSE(next->holdsWritesOf(kAlice));
    auto third = bookOver(folder());
    third->loadUser(kAlice);
    EXPECT_FALSE(third->holdsWritesOf(kAlice)) << "decided: not kept any more";
}

// A write is kept while its market's trading day runs, on that market's own
// clock: New York's next day begins at 20:00 with the overnight session.
TEST_F(UnknownOrderWritesFile, AWriteEndsWithItsTradingDay)
{
    // The zones are named outright, so the cases do not depend on the zone of the machine that
    // runs them.
    const QTimeZone newYork("America/New_York");
    const QTimeZone hongKong("Asia/Hong_Kong");
    // The pairs sit on either side of each boundary. In New York 19:59 is still the day of 09:30
    // and 20:00 no longer is, though the date is the same, while 21:00 and 03:00 share a day
    // across midnight. In Hong Kong the day turns at midnight: 23:59 is kept, 00:00 is not.
    const struct
    {
        const char *name;
        const char *market;
        QDateTime sent;
        QDateTime later;
        bool kept;
    } cases[] = {
        {"New York before the evening", "us", QDateTime({2026, 12, 29}, {9, 30}, newYork),
         QDateTime({2026, 12, 29}, {19, 59}, newYork), true},
        {"New York at the overnight open", "us", QDateTime({2026, 12, 29}, {9, 30}, newYork),
         QDateTime({2026, 12, 29}, {20, 0}, newYork), false},
        {"New York overnight, after midnight", "us", QDateTime({2026, 12, 29}, {21, 0}, newYork),
         QDateTime({2026, 12, 30}, {3, 0}, newYork), true},
        {"Hong Kong before midnight", "hk", QDateTime({2026, 12, 29}, {10, 0}, hongKong),
         QDateTime({2026, 12, 29}, {23, 59}, hongKong), true},
        {"Hong Kong the next day", "hk", QDateTime({2026, 12, 29}, {10, 0}, hongKong),
         QDateTime({2026, 12, 30}, {0, 0}, hongKong), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes for the same user, so the previous case's file has to go first.
        QDir(folder()).removeRecursively();
        int64_t now = c.sent.toMSecsSinceEpoch();
        ZROrderRequest request = order();
        request.marketCode = c.market;
        {
            auto run = bookOver(folder());
            // Set before the send, so that the write belongs to the case's day and not to today's.
            // The clock reads `now` by reference, and assigning to it below moves the time for
            // this book and the next.
            run->setClock([&now] { return now; });
            sendWith(*run, kAlice, request, outcome(EnZROrderSubmitStatus::ResultUnknown));
            now = c.later.toMSecsSinceEpoch();
            run->dropPastDays();
            EXPECT_EQ(run->holdsWritesOf(kAlice), c.kept) << "in the run";
        }
        auto next = bookOver(folder());
        // The clock must be in place before the load, which leaves out writes of past days; with
        // the real time the result would depend on the date of the test run.
        next->setClock([&now] { return now; });
        next->loadUser(kAlice);
        EXPECT_EQ(next->holdsWritesOf(kAlice), c.kept) << "in the next run";
    }
}

// What is read back is outside input: a file that does not open, is not of
// the form or is another user's is set aside and named in the log; the
// writes the run holds make it anew, and what could be read is kept.
TEST_F(UnknownOrderWritesFile, AFileThatCannotBeUsedIsSetAsideAndMadeAnew)
{
    // Used only to learn the path of Alice's file, so that the test can put its own bytes there.
    const ZRUnknownOrderWritesFile file(folder());
    const QString path = file.pathFor(kAlice);
    // Sealing with the session vault gets the bytes past the opening step, so these cases fail
    // later, on their form or on the user they name.
    const auto sealed = [](const QByteArray &plain) {
        return QByteArray::fromStdString(ZRSessionVault::instance().seal(plain.toStdString()).value_or(""));
    };
    ZRUnknownOrderWritesFile::Entry good;
    // The price differs from the 385.2 of order(), which the run sends itself, so the two writes
    // can be looked up apart.
    good.terms = order("385.4");
    good.terms.clientOrderId = "4242";
    // Today's trading day by the real clock, since the books here have no clock set. An older day
    // would be dropped on loading, and the good entry would seem lost for the wrong reason.
    good.tradingDay = zrMarketTradingDay("hk", QDateTime::currentMSecsSinceEpoch());
    const QByteArray bobsFile = sealed(ZRUnknownOrderWritesFile::encode(kBob, {good}));
    QByteArray oneBadEntry = ZRUnknownOrderWritesFile::encode(kAlice, {good});
    // Puts an entry with nothing but an id in front of the good one, so reading has to go on past
    // it to find "4242". The file is still set aside, as the count of copies below shows.
    oneBadEntry.replace("\"writes\":[", "\"writes\":[{\"id\":\"x1\"},");
    // Bob's file is well sealed and well formed, and only the user named inside gives it away. The
    // last case is one byte over the size limit.
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool keepsTheGoodEntry;
    } cases[] = {
        {"not sealed", "{\"uin\":\"100000001\",\"writes\":[]}", false},
        {"sealed under another key", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", false},
        {"sealed, not JSON", sealed("\x01\x02 not json"), false},
        {"another user's", bobsFile, false},
        {"one entry that is no write", sealed(oneBadEntry), true},
        {"larger than any list", QByteArray(ZRUnknownOrderWritesFile::kMaxFileBytes + 1, 'A'), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        // Closed before any book is made, so that the bytes are on disk when it reads them.
        out.close();
        ZRTestLogCapture log;
        auto run = bookOver(folder());
        // Sent before the sign-in, while the unusable file is still in its place: the run must
        // neither lose this write when it loads the file nor overwrite the file without setting it
        // aside.
        const std::string held = sendWith(*run, kAlice, order(), outcome(EnZROrderSubmitStatus::ResultUnknown)).first;
        run->loadUser(kAlice);
        EXPECT_EQ(zrSetAsideCopies(path).size(), 1) << log.dump();
        EXPECT_TRUE(log.contains("unknown order writes")) << log.dump();
        EXPECT_EQ(run->clientOrderIdFor(kAlice, order("385.4")) == "4242", c.keepsTheGoodEntry);
        auto next = bookOver(folder());
        next->loadUser(kAlice);
        EXPECT_EQ(next->clientOrderIdFor(kAlice, order()), held) << "made anew with what the run holds";
        // A second copy would mean that the file made anew could not be used either.
        EXPECT_EQ(zrSetAsideCopies(path).size(), 1) << "the new file opens";
    }
}

// A logout that could not delete the stored session removes the key; the
// writes the run still holds are sealed again under the next key at the
// user's sign-in and open in a later run.
TEST_F(UnknownOrderWritesFile, WritesAreSealedAgainAfterTheKeyWasRemoved)
{
    auto run = bookOver(folder());
    const std::string id = sendWith(*run, kAlice, order(), outcome(EnZROrderSubmitStatus::ResultUnknown)).first;
    // From here on the file on disk cannot be opened any more, and the id lives only in the memory
    // of `run`.
    ASSERT_TRUE(ZRSessionVault::instance().forgetKey());
    // The same book signs in again, without a restart, and this call has to write out what it
    // holds. A new book at this point would have nothing to seal.
    run->loadUser(kAlice);
    auto next = bookOver(folder());
    next->loadUser(kAlice);
    EXPECT_EQ(next->clientOrderIdFor(kAlice, order()), id);
}

} // namespace
