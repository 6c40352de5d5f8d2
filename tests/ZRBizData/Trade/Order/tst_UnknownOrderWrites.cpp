// The writes of unknown outcome: kept per user and by the terms of their
// order until a verdict or a listed order decides them, their id given to an
// equal order of the same user.
#include "../Support/ZRMessageRecorder.h"

#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr quint64 kAlice = 100000001;
constexpr quint64 kBob = 100000002;

class UnknownOrderWrites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IZRMessageDispatch::init();
        recorder = std::make_unique<ZRMessageRecorder>(std::initializer_list<ZRMsgId>{kZRMsg_OrderUpdate});
    }
    void TearDown() override
    {
        recorder.reset();
        IZRMessageDispatch::unInit();
    }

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
        request.clientOrderId = writes.clientOrderIdFor(user, request);
        std::optional<ZROrderSubmitResult> handed;
        writes.track(user, request, [&](const ZROrderSubmitResult &r) { handed = r; })(answer);
        EXPECT_TRUE(handed.has_value());
        return {request.clientOrderId, handed.value_or(ZROrderSubmitResult())};
    }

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
        EXPECT_EQ(writes.clientOrderIdFor(kAlice, order("385.2", "100")) == id, c.kept) << "the same order";
        EXPECT_NE(writes.clientOrderIdFor(kAlice, order("385.4")), id) << "another price";
        EXPECT_NE(writes.clientOrderIdFor(kAlice, order("385.2", "200")), id) << "another quantity";
        EXPECT_NE(writes.clientOrderIdFor(kAlice, order("385.2", "100", "S-alice-02")), id) << "another account";
        EXPECT_NE(writes.clientOrderIdFor(kBob, order()), id) << "another user";
        // Placed on a resend: nothing is kept any more.
        ZROrderRequest again = order();
        again.clientOrderId = id;
        writes.track(kAlice, again, {})(outcome(EnZROrderSubmitStatus::Submitted));
        EXPECT_FALSE(writes.holdsWritesOf(kAlice));
    }
}

// A resend of a write of unknown outcome that decides nothing (refused
// before it left, warnings to accept) leaves it kept; one that is out holds.
TEST_F(UnknownOrderWrites, AResendThatDecidesNothingKeepsTheWrite)
{
    const auto [id, first] = send(kAlice, order(), outcome(EnZROrderSubmitStatus::ResultUnknown));
    ASSERT_EQ(first.status, EnZROrderSubmitStatus::ResultUnknown);
    for (const EnZROrderSubmitStatus status :
         {EnZROrderSubmitStatus::Rejected, EnZROrderSubmitStatus::NeedsConfirm, EnZROrderSubmitStatus::Failed}) {
        const auto [again, handed] = send(kAlice, order(), outcome(status));
        EXPECT_EQ(again, id);
        EXPECT_TRUE(writes.holdsUnknownWrite(kAlice, "S-alice-01"));
    }
    ZROrderRequest resend = order();
    resend.clientOrderId = id;
    ZRUnknownOrderWrites::ResultCallback answer = writes.track(kAlice, resend, {});
    EXPECT_TRUE(writes.holdsWriteOut(kAlice, "S-alice-01"));
    EXPECT_FALSE(writes.holdsWriteOut(kAlice, "S-alice-02"));
    EXPECT_FALSE(writes.holdsWriteOut(kBob, "S-alice-01"));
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
    writes.noteListed(kBob, {listed(request.clientOrderId)});
    writes.noteListed(kAlice, {listed("1"), listed(request.clientOrderId, "8800000000000000555")});
    answer(outcome(EnZROrderSubmitStatus::ResultUnknown));
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->status, EnZROrderSubmitStatus::Submitted);
    EXPECT_EQ(handed->orderId, "8800000000000000555");
    EXPECT_FALSE(writes.holdsWritesOf(kAlice));

    const auto [id, unknown] = send(kAlice, order("385.4"), outcome(EnZROrderSubmitStatus::ResultUnknown));
    ASSERT_EQ(unknown.status, EnZROrderSubmitStatus::ResultUnknown);
    writes.noteListed(kBob, {listed(id)});
    writes.noteListed(kAlice, {listed("2")});
    ASSERT_TRUE(recorder->flush());
    EXPECT_TRUE(recorder->of(kZRMsg_OrderUpdate).empty()) << "not listed for its user";
    writes.noteListed(kAlice, {listed(id)});
    writes.noteListed(kAlice, {listed(id)});
    ASSERT_TRUE(recorder->flush());
    const auto told = recorder->of(kZRMsg_OrderUpdate);
    ASSERT_EQ(told.size(), 1u) << "once";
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
    for (size_t i = 0; i <= ZRUnknownOrderWrites::kMaxWrites; ++i)
        ids.push_back(send(kAlice, order("385.200", std::to_string(100 * (i + 1)).c_str()),
                           outcome(EnZROrderSubmitStatus::ResultUnknown))
                          .first);
    EXPECT_NE(writes.clientOrderIdFor(kAlice, order("385.200", "100")), ids.front()) << "the oldest went";
    EXPECT_EQ(writes.clientOrderIdFor(kAlice, order("385.200", "200")), ids[1]);

    std::optional<ZROrderSubmitResult> handed;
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

} // namespace
