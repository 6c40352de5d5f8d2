// The web view's pure parts, without starting the engine: the bridge's
// request reader, reply writers and event script, the origin rule, the answer
// channel, requests in parts, the engine's switches and names, the user
// agent, the engine and log places, the file filter, the console words and
// the input flags.
#include "ZRWebView/WebView/ZRBridgeCallback.h"
#include "ZRWebView/WebView/ZRBridgeParts.h"
#include "ZRWebView/WebView/ZRBridgeQueries.h"
#include "ZRWebView/WebView/ZRBridgeSchemeHandler.h"
#include "ZRWebView/WebView/ZRWebViewApp.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"
#include "ZRWebView/WebView/ZRWebViewCef.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"
#include "ZRWebView/WebView/ZRWebViewSandbox.h"

#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "common/ZRSetAsideCopies.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestOtherUser.h"
#include "common/ZRTestWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// What a callback wrote, in order.
struct SinkRecord
{
    // Both lists grow together, one entry to a write, so the same index in each speaks of the same
    // answer.
    std::vector<std::pair<ZRBridgeCallback::Outcome, QByteArray>> writes;
    std::vector<bool> onMainThread;

    // The sink keeps a pointer to this record, so the record must outlive every callback it hands
    // out and must not be moved meanwhile.
    ZRBridgeCallbackPtr callback()
    {
        return ZRBridgeCallback::withSink([this](ZRBridgeCallback::Outcome outcome, const QByteArray &body) {
            writes.emplace_back(outcome, body);
            // Compares with the thread the application object lives in, which is how Qt knows the
            // main thread.
            onMainThread.push_back(QThread::currentThread() == qApp->thread());
        });
    }
};

} // namespace

TEST(ZRWebViewBridge, RequestReaderFollowsTheParamsRules)
{
    using Issue = ZRBridgeRequest::ParamsIssue;
    // type is compared just when issue is UnexpectedType; in the other rows its 0 means nothing.
    struct Case
    {
        const char *text;
        bool valid;
        const char *action;
        const char *params; // compact JSON
        Issue issue;
        int type;
    };
    // A request is valid as soon as its outermost value is an object; a missing or odd action just
    // reads as empty. Params may be an object or the text of one. An explicit null means no params
    // and is no issue, while an absent key is reported. The type numbers are those of QJsonValue:
    // 1 bool, 2 number, 4 array, 128 undefined.
    const Case cases[] = {
        {R"({"data":{"actionEvent":"x","paramsJsonValue":{"a":1}}})", true, "x", R"({"a":1})", Issue::None, 0},
        {R"({"data":{"actionEvent":"x","paramsJsonValue":"{\"a\":1}"}})", true, "x", R"({"a":1})", Issue::None, 0},
        {R"({"data":{"actionEvent":"x","paramsJsonValue":"[1,2]"}})", true, "x", "{}", Issue::NotJsonObject, 0},
        {R"({"data":{"actionEvent":"x","paramsJsonValue":"not json"}})", true, "x", "{}", Issue::NotJsonObject, 0},
        {R"({"data":{"actionEvent":"x","paramsJsonValue":5}})", true, "x", "{}", Issue::UnexpectedType, 2},
        {R"({"data":{"actionEvent":"x","paramsJsonValue":[1]}})", true, "x", "{}", Issue::UnexpectedType, 4},
        {R"({"data":{"actionEvent":"x","paramsJsonValue":true}})", true, "x", "{}", Issue::UnexpectedType, 1},
        {R"({"data":{"actionEvent":"x","paramsJsonValue":null}})", true, "x", "{}", Issue::None, 0},
        {R"({"data":{"actionEvent":"x"}})", true, "x", "{}", Issue::UnexpectedType, 128},
        {R"({"data":{}})", true, "", "{}", Issue::UnexpectedType, 128},
        {R"({"data":"text","method":"dispatchEvent"})", true, "", "{}", Issue::UnexpectedType, 128},
        {R"({"data":{"actionEvent":7,"paramsJsonValue":{}}})", true, "", "{}", Issue::None, 0},
        {R"([{"data":{}}])", false, "", "{}", Issue::None, 0},
        {"not json", false, "", "{}", Issue::None, 0},
        {"", false, "", "{}", Issue::None, 0},
        {"42", false, "", "{}", Issue::None, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const ZRBridgeRequest request = ZRWebViewBridge::readRequest(QString::fromUtf8(c.text));
        EXPECT_EQ(request.valid, c.valid);
        EXPECT_EQ(request.action, QString::fromUtf8(c.action));
        // Compact JSON makes the comparison independent of spacing, and an unreadable params value
        // must still come out as an empty object.
        EXPECT_EQ(QJsonDocument(request.params).toJson(QJsonDocument::Compact), QByteArray(c.params));
        EXPECT_EQ(request.paramsIssue, c.issue);
        if (c.issue == Issue::UnexpectedType) {
            EXPECT_EQ(request.paramsType, c.type);
        }
    }
}

TEST(ZRWebViewBridge, DeepOrHugeRequestsAreReadWithoutFailing)
{
    // Qt's JSON parser gives up beyond 1024 nested levels, so 5000 end in a parse error instead of
    // using up the stack. An array would be invalid in any case; what matters is that the call
    // returns.
    const QString deep = QString(5000, QLatin1Char('[')) + QString(5000, QLatin1Char(']'));
    EXPECT_FALSE(ZRWebViewBridge::readRequest(deep).valid);
    // The braces stand inside a JSON text, so the outer request parses normally and just the
    // second reading, that of the params text, fails.
    const QString deepParams = QStringLiteral(R"({"data":{"actionEvent":"x","paramsJsonValue":"%1"}})")
                                   .arg(QString(3000, QLatin1Char('{')));
    const ZRBridgeRequest request = ZRWebViewBridge::readRequest(deepParams);
    // Unreadable params do not make the request itself invalid: the action can still be answered.
    EXPECT_TRUE(request.valid);
    EXPECT_EQ(request.paramsIssue, ZRBridgeRequest::ParamsIssue::NotJsonObject);
}

TEST(ZRWebViewBridge, RepliesAreCompactEnvelopesOnTheSuccessPath)
{
    SinkRecord sink;
    // These callbacks are settled on the main thread and write during the call, so the records can
    // be checked below without waiting, in the order of the calls.
    ZRWebViewBridge::respondError(sink.callback(), 1001, QStringLiteral("用户没有登录"));
    ZRWebViewBridge::respondSuccess(sink.callback(), QJsonObject{{QStringLiteral("b"), 2}, {QStringLiteral("a"), true}});
    ZRWebViewBridge::respondUnknownAction(sink.callback(), QStringLiteral("x"));
    ZRWebViewBridge::respond(sink.callback(), -1, QStringLiteral("failed"), QJsonObject{{QStringLiteral("k"), QStringLiteral("v")}});
    ASSERT_EQ(sink.writes.size(), 4u);
    // Errors too go out as Success: the page tells them apart by the code inside the envelope, not
    // by the way the answer arrives.
    for (const auto &write : sink.writes)
        EXPECT_EQ(write.first, ZRBridgeCallback::Outcome::Success);
    // Keys come out sorted. An error without data still has an empty data object, while the answer
    // to an unknown action has no data key at all.
    EXPECT_EQ(sink.writes[0].second, QByteArray(R"({"code":1001,"data":{},"desc":"用户没有登录"})"));
    EXPECT_EQ(sink.writes[1].second, QByteArray(R"({"code":0,"data":{"a":true,"b":2},"desc":"success"})"));
    EXPECT_EQ(sink.writes[2].second, QByteArray(R"({"code":-3,"desc":"unknown action: x"})"));
    EXPECT_EQ(sink.writes[3].second, QByteArray(R"({"code":-1,"data":{"k":"v"},"desc":"failed"})"));

    ZRTestLogCapture log;
    // A null callback is allowed: the answer is dropped and leaves exactly one log record with its
    // code and text.
    ZRWebViewBridge::respondError(nullptr, 1001, QStringLiteral("gone"));
    EXPECT_TRUE(log.contains("respond: callback null, drop code=1001 desc=gone")) << log.dump();
    EXPECT_EQ(log.records().size(), 1u);
}

TEST(ZRWebViewBridge, CallbackSettlesOnceOnTheMainThread)
{
    SinkRecord sink;
    const ZRBridgeCallbackPtr callback = sink.callback();
    // The first of the three settles the callback; the success and the drop after it change
    // nothing and write nothing.
    callback->failure(-1, QStringLiteral("invalid json"));
    callback->success("{}");
    callback->drop();
    ASSERT_EQ(sink.writes.size(), 1u);
    EXPECT_EQ(sink.writes[0].first, ZRBridgeCallback::Outcome::Failure);
    // A failure has the same code and desc keys as a reply, but goes out under its own outcome.
    EXPECT_EQ(sink.writes[0].second, QByteArray(R"({"code":-1,"desc":"invalid json"})"));
    EXPECT_TRUE(callback->isSettled());

    // Answers from workers, racing: one is written, on the main thread.
    SinkRecord raced;
    // The workers hold copies of this shared pointer, so the callback lives for as long as one of
    // them may still answer.
    const ZRBridgeCallbackPtr shared = raced.callback();
    std::vector<std::thread> workers;
    // Eight workers answer the same callback at once, and which one wins is open; the checks look
    // at how many answers are written and where, not at the value.
    for (int i = 0; i < 8; ++i)
        workers.emplace_back([shared, i] { ZRWebViewBridge::respondSuccess(shared, {{QStringLiteral("i"), i}}); });
    for (std::thread &worker : workers)
        worker.join();
    // An answer from a worker reaches the sink through the main thread's event loop, so joining
    // the workers is not enough and the loop has to run.
    ASSERT_TRUE(waitUntil([&] { return !raced.writes.empty(); }));
    // A second write would also arrive through the loop; this pause gives it time to show before
    // the count is taken.
    quietFor(50);
    ASSERT_EQ(raced.writes.size(), 1u);
    EXPECT_TRUE(raced.onMainThread[0]);
}

TEST(ZRWebViewBridge, PersistentCallbackAnswersInOrderUntilItEnds)
{
    SinkRecord sink;
    // The sink is built by hand because SinkRecord::callback() makes callbacks that settle once;
    // the true at the end makes this one persistent.
    const ZRBridgeCallbackPtr callback = ZRBridgeCallback::withSink(
        [&sink](ZRBridgeCallback::Outcome outcome, const QByteArray &body) {
            sink.writes.emplace_back(outcome, body);
            sink.onMainThread.push_back(QThread::currentThread() == qApp->thread());
        },
        true);
    EXPECT_TRUE(callback->isPersistent());
    // Given on the main thread and on a worker, written in that order, never during the call.
    callback->success("1");
    // Joining at once fixes the order: "2" has been handed over before "3" is given, although it
    // comes from another thread.
    std::thread([callback] { callback->success("2"); }).join();
    callback->success("3");
    // Even answers given on the main thread are queued here, unlike those of a callback that
    // settles once. Writing them directly would let "3" overtake the worker's "2".
    EXPECT_TRUE(sink.writes.empty());
    ASSERT_TRUE(waitUntil([&] { return sink.writes.size() == 3; }));
    // Three answers leave it open; for a persistent callback just the end settles it.
    EXPECT_FALSE(callback->isSettled());
    // Answers given before the drop but not yet written are not written after it.
    callback->success("4");
    // The queued "4" has not been written yet, so the drop takes it away too, and the two answers
    // after it find the callback ended.
    callback->drop();
    callback->success("5");
    callback->failure(-1, QStringLiteral("late"));
    // The fourth write is the drop itself: three answers plus one Dropped with an empty body.
    ASSERT_TRUE(waitUntil([&] { return sink.writes.size() == 4; }));
    // Gives a late "4" or "5" time to turn up before the whole list is compared.
    quietFor(50);
    const std::vector<std::pair<ZRBridgeCallback::Outcome, QByteArray>> expected = {
        {ZRBridgeCallback::Outcome::Success, "1"},
        {ZRBridgeCallback::Outcome::Success, "2"},
        {ZRBridgeCallback::Outcome::Success, "3"},
        {ZRBridgeCallback::Outcome::Dropped, ""},
    };
    EXPECT_EQ(sink.writes, expected);
    EXPECT_TRUE(callback->isSettled());
    for (const bool main : sink.onMainThread)
        EXPECT_TRUE(main);
}

TEST(ZRBridgeParts, PartsMakeOneRequestOnlyInOrderAndWithinTheCap)
{
    using Outcome = ZRBridgeParts::Outcome;
    const QUrl h5(QStringLiteral("http://127.0.0.1:8080"));
    const QUrl other(QStringLiteral("https://evil.test"));
    // The steps run on one object, so each depends on what the earlier ones left stored, and their
    // order is part of the test.
    struct Step
    {
        const char *key;
        QUrl origin;
        int index;
        int count;
        QByteArray bytes;
        Outcome outcome;
        const char *text; // the request when complete, else the refusal
    };
    // One of these fits under the cap, but two do not: each is a byte more than half of it.
    const QByteArray large((ZRBridgeParts::kMaxRequestBytes / 2) + 1, 'x');
    // A key is free again once its request is complete, as "a" shows. A repeated index 0 for "b"
    // refuses the part and also forgets the stored one, so index 1 right after it finds no request
    // to continue. For "i" the size alone would fit, but "h" still holds its bytes and the cap
    // covers what one origin holds in total.
    const Step steps[] = {
        {"a", h5, 0, 1, "whole", Outcome::Complete, "whole"},
        {"a", h5, 0, 3, "he", Outcome::Stored, ""},
        {"a", h5, 1, 3, "ll", Outcome::Stored, ""},
        {"a", h5, 2, 3, "o", Outcome::Complete, "hello"},
        // Out of order, a count or origin that changed, an index out of range: refused and forgotten.
        {"b", h5, 1, 3, "x", Outcome::Refused, ZRBridgeParts::kBadPart},
        {"b", h5, 0, 3, "x", Outcome::Stored, ""},
        {"b", h5, 0, 3, "x", Outcome::Refused, ZRBridgeParts::kBadPart},
        {"b", h5, 1, 3, "x", Outcome::Refused, ZRBridgeParts::kBadPart},
        {"c", h5, 0, 3, "x", Outcome::Stored, ""},
        {"c", h5, 1, 4, "x", Outcome::Refused, ZRBridgeParts::kBadPart},
        {"d", h5, 0, 2, "x", Outcome::Stored, ""},
        {"d", other, 1, 2, "x", Outcome::Refused, ZRBridgeParts::kBadPart},
        {"e", h5, 2, 2, "x", Outcome::Refused, ZRBridgeParts::kBadPart},
        {"e", h5, -1, 2, "x", Outcome::Refused, ZRBridgeParts::kBadPart},
        {"e", h5, 0, 0, "x", Outcome::Refused, ZRBridgeParts::kBadPart},
        {"e", h5, 0, ZRBridgeParts::kMaxParts + 1, "x", Outcome::Refused, ZRBridgeParts::kBadPart},
        // The cap: one request, and what one page holds at once.
        {"f", h5, 0, 3, large, Outcome::Stored, ""},
        {"f", h5, 1, 3, large, Outcome::Refused, ZRBridgeParts::kTooLarge},
        {"g", h5, 0, 1, QByteArray(ZRBridgeParts::kMaxRequestBytes + 1, 'x'), Outcome::Refused, ZRBridgeParts::kTooLarge},
        {"h", h5, 0, 2, large, Outcome::Stored, ""},
        {"i", h5, 0, 2, large, Outcome::Refused, ZRBridgeParts::kTooLarge},
    };
    ZRBridgeParts parts;
    for (const Step &step : steps) {
        // Names the step by key and position in a failure, since many steps share the same
        // outcome.
        SCOPED_TRACE(std::string(step.key) + " " + std::to_string(step.index) + "/" + std::to_string(step.count));
        const ZRBridgeParts::Result result = parts.add(QLatin1String(step.key), step.origin, step.index, step.count,
                                                       step.bytes);
        // Stops at the first wrong outcome, because the later steps build on the state this one
        // leaves.
        ASSERT_EQ(result.outcome, step.outcome);
        if (step.outcome == Outcome::Complete) {
            EXPECT_EQ(result.request, QByteArray(step.text));
        }
        if (step.outcome == Outcome::Refused) {
            EXPECT_EQ(result.refusal, QLatin1String(step.text));
        }
    }
    // Left open: "h" alone; a cancel frees it.
    EXPECT_EQ(parts.openRequests(h5), 1);
    // Just "h" counts: the refused "f" gave back its first part, and neither "g" nor "i" left
    // anything.
    EXPECT_EQ(parts.bufferedBytes(h5), large.size());
    parts.discard(QStringLiteral("h"));
    EXPECT_EQ(parts.bufferedBytes(h5), 0);
    // At most a few requests of one origin are put together at once; a page change frees them all.
    for (int i = 0; i < ZRBridgeParts::kMaxOpen; ++i)
        EXPECT_EQ(parts.add(QString::number(i), h5, 0, 2, "x").outcome, Outcome::Stored);
    // The open requests hold one byte each, so it is their number that refuses this one, not the
    // size.
    EXPECT_EQ(parts.add(QStringLiteral("one more"), h5, 0, 2, "x").outcome, Outcome::Refused);
    parts.clear();
    EXPECT_EQ(parts.openRequests(h5), 0);
    EXPECT_EQ(parts.bufferedBytes(h5), 0);
}

TEST(ZRBridgeParts, OneOriginsPartsKeepNoOtherOriginsRequestsOut)
{
    using Outcome = ZRBridgeParts::Outcome;
    const QUrl h5(QStringLiteral("http://127.0.0.1:8080"));
    const QUrl other(QStringLiteral("https://evil.test"));
    ZRBridgeParts parts;
    // Another origin holds every request it may and nearly all the bytes.
    const QByteArray large(ZRBridgeParts::kMaxRequestBytes - ZRBridgeParts::kMaxOpen, 'x');
    // With this part and one byte for each of the remaining requests, the other origin holds
    // kMaxRequestBytes - 1 bytes: kMaxRequestBytes - kMaxOpen here and kMaxOpen - 1 below.
    EXPECT_EQ(parts.add(QStringLiteral("o0"), other, 0, 2, large).outcome, Outcome::Stored);
    for (int i = 1; i < ZRBridgeParts::kMaxOpen; ++i)
        EXPECT_EQ(parts.add(QStringLiteral("o%1").arg(i), other, 0, 2, "x").outcome, Outcome::Stored);
    // One more byte would just reach the cap, so the refusal comes from the number of open
    // requests.
    EXPECT_EQ(parts.add(QStringLiteral("o-more"), other, 0, 2, "x").outcome, Outcome::Refused);

    // A whole request of any origin, and the H5 page's requests in parts, still go through.
    for (const QUrl &origin : {other, h5}) {
        // A request that arrives whole is answered at once and never stored, so neither the full
        // count nor the nearly full bytes of its origin stand in its way.
        const ZRBridgeParts::Result whole = parts.add(QStringLiteral("w"), origin, 0, 1, "whole");
        EXPECT_EQ(whole.outcome, Outcome::Complete);
        EXPECT_EQ(whole.request, QByteArray("whole"));
    }
    // Two halves reach the cap exactly, which is still allowed, and show that the H5 origin has
    // its whole share while the other is full.
    const QByteArray half(ZRBridgeParts::kMaxRequestBytes / 2, 'y');
    EXPECT_EQ(parts.add(QStringLiteral("h"), h5, 0, 2, half).outcome, Outcome::Stored);
    const ZRBridgeParts::Result upload = parts.add(QStringLiteral("h"), h5, 1, 2, half);
    EXPECT_EQ(upload.outcome, Outcome::Complete);
    EXPECT_EQ(upload.request.size(), half.size() * 2);
    // Completing a request gives back both its place and its bytes.
    EXPECT_EQ(parts.openRequests(h5), 0);
    EXPECT_EQ(parts.bufferedBytes(h5), 0);
    EXPECT_EQ(parts.openRequests(other), ZRBridgeParts::kMaxOpen);
    // Nothing the H5 origin did touched the other's parts: they still add up to one byte below the
    // cap.
    EXPECT_EQ(parts.bufferedBytes(other), large.size() + ZRBridgeParts::kMaxOpen - 1);
}

TEST(ZRBridgeParts, ThePartsOfAllOriginsTogetherHaveOneBound)
{
    using Outcome = ZRBridgeParts::Outcome;
    ZRBridgeParts parts;
    // Each origin within its own cap, together at the bound.
    const QByteArray most(ZRBridgeParts::kMaxRequestBytes - 1, 'x');
    // Three origins are used so that neither of the first two passes its own cap, and the bound
    // that refuses the third can be just the common one.
    const QUrl first(QStringLiteral("https://a.example"));
    const QUrl second(QStringLiteral("https://b.example"));
    const QUrl third(QStringLiteral("https://c.example"));
    EXPECT_EQ(parts.add(QStringLiteral("a"), first, 0, 2, most).outcome, Outcome::Stored);
    EXPECT_EQ(parts.add(QStringLiteral("b"), second, 0, 2, most).outcome, Outcome::Stored);
    // Two requests of one byte below the cap each must still fit together, or the refusal below
    // would prove nothing about the third origin.
    EXPECT_LE(parts.bufferedBytes(), ZRBridgeParts::kMaxBufferedBytes);
    // The third origin holds nothing yet, but 2 * (kMaxRequestBytes - 1) + 3 makes 2 *
    // kMaxRequestBytes + 1 bytes in all, which is past the common bound.
    const ZRBridgeParts::Result over = parts.add(QStringLiteral("c"), third, 0, 2, QByteArray(3, 'y'));
    EXPECT_EQ(over.outcome, Outcome::Refused);
    EXPECT_EQ(over.refusal, QLatin1String(ZRBridgeParts::kTooLarge));
    EXPECT_EQ(parts.openRequests(third), 0);
    // The refused part left nothing behind, neither an open request nor bytes in the total.
    EXPECT_EQ(parts.bufferedBytes(), 2 * most.size());
    // Room again once a request is through.
    parts.discard(QStringLiteral("a"));
    // The same three bytes are taken now, which shows that the earlier refusal did not block the
    // key or the origin for good.
    EXPECT_EQ(parts.add(QStringLiteral("c"), third, 0, 2, QByteArray(3, 'y')).outcome, Outcome::Stored);
    EXPECT_EQ(parts.bufferedBytes(), most.size() + 3);
    parts.clear();
    EXPECT_EQ(parts.bufferedBytes(), 0);
}

TEST(ZRBridgeParts, ThePartsOfEveryPageSharingTheTotalHaveOneBound)
{
    using Outcome = ZRBridgeParts::Outcome;
    const QUrl h5(QStringLiteral("http://127.0.0.1:8080"));
    // One counter for several ZRBridgeParts: each adds to it what it stores and takes off what it
    // frees, so it must outlive them all, hence the shared pointer.
    const auto total = std::make_shared<ZRBridgePartsTotal>();
    const QByteArray most(ZRBridgeParts::kMaxRequestBytes - 1, 'x');
    // Held by a pointer so that it can be destroyed in the middle of the test, as a page that goes
    // away would be.
    auto first = std::make_unique<ZRBridgeParts>(total);
    ZRBridgeParts second(total);
    ZRBridgeParts third(total);
    // Each page within the cap of its one origin, together at the bound.
    EXPECT_EQ(first->add(QStringLiteral("a"), h5, 0, 2, most).outcome, Outcome::Stored);
    EXPECT_EQ(second.add(QStringLiteral("a"), h5, 0, 2, most).outcome, Outcome::Stored);
    // The same key and origin as in the other two objects: requests are kept apart by page, and
    // just the number of bytes is common.
    const ZRBridgeParts::Result over = third.add(QStringLiteral("a"), h5, 0, 2, QByteArray(3, 'y'));
    EXPECT_EQ(over.outcome, Outcome::Refused);
    EXPECT_EQ(over.refusal, QLatin1String(ZRBridgeParts::kTooLarge));
    EXPECT_EQ(total->bytes, 2 * most.size());
    // Without an origin, bufferedBytes() reports the shared total, so the third page sees the
    // bytes of the others although it stored none.
    EXPECT_EQ(third.bufferedBytes(), 2 * most.size());
    // A page that goes gives back what its parts held.
    first.reset();
    // Fits again because the destructor of the first took its bytes off the counter; without that
    // every closed page would shrink the room for good.
    EXPECT_EQ(third.add(QStringLiteral("a"), h5, 0, 2, QByteArray(3, 'y')).outcome, Outcome::Stored);
    EXPECT_EQ(total->bytes, most.size() + 3);
    second.clear();
    third.discard(QStringLiteral("a"));
    // The destructor, clear() and discard() all return their bytes, so the counter ends at zero
    // and not below it.
    EXPECT_EQ(total->bytes, 0);
}

TEST(ZRBridgeQueries, AnyPartOfAnOriginThatMayNotCallIsRefusedBeforeItIsRead)
{
    const QUrl h5(QStringLiteral("http://127.0.0.1:8080"));
    const QUrl foreign(QStringLiteral("https://evil.test"));
    QStringList dispatched;
    // Takes where to send a complete request, which origins may call, and the byte counter for
    // parts. The first two run later, so what they capture by reference must outlive this object.
    ZRBridgeQueries queries(
        [&dispatched](const QString &request, const QUrl &, const ZRBridgeCallbackPtr &) { dispatched.append(request); },
        [h5](const QUrl &origin) { return origin == h5; }, std::make_shared<ZRBridgePartsTotal>());
    int callbacks = 0;
    // The callback is made by a function and not handed over ready, so that a refused message need
    // not create one; the counter shows whether it did.
    const auto makeCallback = [&callbacks] {
        ++callbacks;
        return ZRBridgeCallback::withSink([](ZRBridgeCallback::Outcome, const QByteArray &) {});
    };
    // Whole or in parts, the largest request a frame may send.
    const QByteArray request = R"({"data": {"actionEvent": "echo", "paramsJsonValue": {"pad": ")"
        + QByteArray(8 << 20, 'x') + R"("}}})";
    // With 1 the request is whole, with 2 it is the first of two parts. Both forms must be refused
    // for the origin, before size or order is looked at.
    for (const int count : {1, 2}) {
        SCOPED_TRACE(count);
        QString refusal;
        EXPECT_EQ(queries.receive({QStringLiteral("doc"), count, 0, count, request, foreign}, makeCallback, &refusal),
                  ZRBridgeQueries::Outcome::Refused);
        // The reason has to be the origin. A request over 8 MiB might also be refused for its
        // size, which would hide that it had been looked at.
        EXPECT_EQ(refusal, QLatin1String(ZRBridgeQueries::kOriginRefused));
    }
    // Nothing of the refused requests is left: no stored part, no callback made, nothing passed
    // on.
    EXPECT_TRUE(queries.openParts().isEmpty());
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(dispatched.isEmpty());

    // The platform's own page is read and dispatched.
    QString refusal;
    EXPECT_EQ(queries.receive({QStringLiteral("doc"), 3, 0, 1, "{}", h5}, makeCallback, &refusal),
              ZRBridgeQueries::Outcome::Dispatched);
    // The text is passed on as it came; whether "{}" makes a meaningful request is not decided
    // here.
    EXPECT_EQ(dispatched, QStringList{QStringLiteral("{}")});
    EXPECT_EQ(callbacks, 1);
}

TEST(ZRWebViewSandbox, OnWhereverTheEngineCanRunItOffOnlyWhereItCannot)
{
    // The three inputs of the decision are given as plain values, so every case can be checked
    // without being root or changing the kernel's settings.
    struct Case
    {
        bool root;
        bool userNamespaces;
        bool offInEnvironment;
        const char *line;
    };
    // Just one reason is named: for root without user namespaces it is root, as that is judged
    // first.
    const Case cases[] = {
        {false, true, false, "[webview] engine sandbox on"},
        {true, true, false, "[webview] engine sandbox off: the process runs as root"},
        {false, false, false, "[webview] engine sandbox off: the kernel gives this user no user namespaces"},
        {true, false, false, "[webview] engine sandbox off: the process runs as root"},
        {false, true, true, "[webview] engine sandbox off: switched off in the environment"},
    };
    for (const Case &c : cases) {
        const ZRWebViewSandbox::Decision decision = ZRWebViewSandbox::decide(c.root, c.userNamespaces, c.offInEnvironment);
        EXPECT_EQ(ZRWebViewSandbox::describe(decision), QLatin1String(c.line));
        // The sandbox is on when none of the three speaks against it; a single one is enough to
        // turn it off.
        EXPECT_EQ(decision.on, !c.root && c.userNamespaces && !c.offInEnvironment) << c.line;
    }
    // This process: root never gets it, whatever the kernel allows.
    const ZRWebViewSandbox::Decision here = ZRWebViewSandbox::decide();
    // Without root the answer depends on the kernel and the environment of the machine, so nothing
    // can be expected of it here.
    if (::geteuid() == 0)
        EXPECT_FALSE(here.on);
}

TEST(ZRWebViewBridge, EventScriptEscapesTheNameAndInlinesTheData)
{
    struct Case
    {
        QString name;
        const char *script;
    };
    const Case cases[] = {
        {QStringLiteral("tick"), R"(if(window.__zrClientBridge){window.__zrClientBridge.onEvent('tick', {"a":1});})"},
        {QStringLiteral("it's"), R"(if(window.__zrClientBridge){window.__zrClientBridge.onEvent('it\'s', {"a":1});})"},
        {QStringLiteral("a\\b"), R"(if(window.__zrClientBridge){window.__zrClientBridge.onEvent('a\\b', {"a":1});})"},
        {QStringLiteral("l1\nl2\r"), R"(if(window.__zrClientBridge){window.__zrClientBridge.onEvent('l1\nl2\r', {"a":1});})"},
        {QStringLiteral("p") + QChar(0x2028) + QChar(0x2029),
         R"(if(window.__zrClientBridge){window.__zrClientBridge.onEvent('p\u2028\u2029', {"a":1});})"},
        {QStringLiteral("');alert(1);('"),
         R"(if(window.__zrClientBridge){window.__zrClientBridge.onEvent('\');alert(1);(\'', {"a":1});})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(ZRWebViewBridge::buildEventScript(c.name, {{QStringLiteral("a"), 1}}), QString::fromUtf8(c.script));
    }
    // The data is inlined as JSON, which is a script expression by itself. Its texts are in double
    // quotes, so a single quote stays bare while the line break is escaped by JSON.
    EXPECT_EQ(ZRWebViewBridge::buildEventScript(QStringLiteral("e"), {{QStringLiteral("s"), QStringLiteral("'\n")}}),
              QStringLiteral(R"(if(window.__zrClientBridge){window.__zrClientBridge.onEvent('e', {"s":"'\n"});})"));
}

TEST(ZRWebViewBridge, OnlyTheH5OriginItself)
{
    struct Case
    {
        const char *origin;
        const char *base;
        bool same;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", true},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/h5/", true},
        {"https://H5.Example.test", "https://h5.example.test", true},
        {"https://h5.example.test:443", "https://h5.example.test", true},
        {"http://h5.example.test", "https://h5.example.test", false},
        {"https://h5.example.test:8443", "https://h5.example.test", false},
        {"http://127.0.0.1:8081", "http://127.0.0.1:8080", false},
        {"http://localhost:8080", "http://127.0.0.1:8080", false},
        {"https://h5.example.test.evil.test", "https://h5.example.test", false},
        {"https://evil.test", "https://h5.example.test", false},
        {"null", "https://h5.example.test", false},
        {"", "https://h5.example.test", false},
        {"https://h5.example.test", "", false},
        {"file:///h5/", "file:///h5/", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.origin) + " vs " + c.base);
        EXPECT_EQ(ZRWebViewBridge::isSameOrigin(QUrl(QString::fromUtf8(c.origin)), QUrl(QString::fromUtf8(c.base))),
                  c.same);
    }
}

TEST(ZRWebViewBridge, BridgeAddressesAreReadWithinTheLimit)
{
    // The token takes the host's place in the address, so it can be read even when the rest of the
    // message is invalid.
    const QString base = ZRBridgeSchemeHandler::addressBase(QStringLiteral("0123abcd"));
    EXPECT_EQ(base, QStringLiteral("zrbridge://0123abcd/"));
    using Kind = ZRBridgeSchemeHandler::Message::Kind;

    // A piece cut inside a character still reads as its bytes.
    const QString request = QStringLiteral(R"({"data":{"actionEvent":"e","paramsJsonValue":"a+b &c=d % 行"}})");
    // Encoding turns the +, &, = and % of the text into %XX, so none of them can end the r
    // parameter or be read as a space.
    const QByteArray encoded = QUrl::toPercentEncoding(request);
    // The character 行 is the bytes E8 A1 8C. Six characters past the start of "%E8%A1" the cut
    // falls after its second byte, so neither piece is valid UTF-8 alone, and this is why pieces
    // are bytes and not texts.
    const qsizetype cut = encoded.indexOf("%E8%A1") + 6;
    struct Case
    {
        QString address;
        Kind kind;
        qint64 id;
        bool persistent;
        int index;
        int count;
        QByteArray piece;
    };
    // The parameters are k for the key, i for the id, p=1 for a persistent query, x and n for
    // index and count, and r for the piece; without x and n the request is whole, 0 of 1. An
    // absent key, a negative id, an id too large for 64 bits, 5000 parts and an unknown word are
    // each Invalid. An address past the length limit gets a kind of its own.
    const Case cases[] = {
        {base + QStringLiteral("query?k=ab&i=3&r=") + QString::fromLatin1(encoded), Kind::Query, 3, false, 0, 1,
         request.toUtf8()},
        {base + QStringLiteral("query?k=ab&i=4&p=1&r=") + QString::fromLatin1(encoded), Kind::Query, 4, true, 0, 1,
         request.toUtf8()},
        {base + QStringLiteral("part?k=ab&i=5&x=0&n=2&r=") + QString::fromLatin1(encoded.left(cut)), Kind::Part, 5,
         false, 0, 2, QByteArray::fromPercentEncoding(encoded.left(cut))},
        {base + QStringLiteral("query?k=ab&i=5&x=1&n=2&r=") + QString::fromLatin1(encoded.mid(cut)), Kind::Query, 5,
         false, 1, 2, QByteArray::fromPercentEncoding(encoded.mid(cut))},
        {base + QStringLiteral("next?k=ab&i=6"), Kind::Next, 6, false, 0, 1, {}},
        {base + QStringLiteral("cancel?k=ab&i=7"), Kind::Cancel, 7, false, 0, 1, {}},
        // The last part must wait for the answer, the others must not.
        {base + QStringLiteral("query?k=ab&i=5&x=0&n=2&r=a"), Kind::Invalid, 0, false, 0, 1, {}},
        {base + QStringLiteral("part?k=ab&i=5&x=1&n=2&r=a"), Kind::Invalid, 0, false, 0, 1, {}},
        {base + QStringLiteral("part?k=ab&i=5&x=2&n=2&r=a"), Kind::Invalid, 0, false, 0, 1, {}},
        {base + QStringLiteral("part?k=ab&i=5&x=0&n=5000&r=a"), Kind::Invalid, 0, false, 0, 1, {}},
        {base + QStringLiteral("query?i=3&r=x"), Kind::Invalid, 0, false, 0, 1, {}},
        {base + QStringLiteral("query?k=ab&i=-3&r=x"), Kind::Invalid, 0, false, 0, 1, {}},
        {base + QStringLiteral("query?k=ab&i=99999999999999999999&r=x"), Kind::Invalid, 0, false, 0, 1, {}},
        {base + QStringLiteral("other?k=ab&i=3&r=x"), Kind::Invalid, 0, false, 0, 1, {}},
        {base + QStringLiteral("query?k=ab&i=3&r=") + QString(ZRBridgeSchemeHandler::kMaxUrlLength, QLatin1Char('x')),
         Kind::TooLong, 0, false, 0, 1, {}},
    };
    for (const Case &c : cases) {
        // Cut to 120 characters, because the address past the limit would otherwise fill the
        // output.
        SCOPED_TRACE(c.address.left(120).toStdString());
        const ZRBridgeSchemeHandler::Message message = ZRBridgeSchemeHandler::readMessage(QUrl(c.address));
        EXPECT_EQ(message.token, QStringLiteral("0123abcd"));
        ASSERT_EQ(message.kind, c.kind);
        // For these two kinds just the token and the kind are checked; the other fields carry
        // nothing to rely on.
        if (c.kind == Kind::Invalid || c.kind == Kind::TooLong)
            continue;
        EXPECT_EQ(message.key, QStringLiteral("ab"));
        EXPECT_EQ(message.id, c.id);
        EXPECT_EQ(message.persistent, c.persistent);
        EXPECT_EQ(message.index, c.index);
        EXPECT_EQ(message.count, c.count);
        EXPECT_EQ(message.piece, c.piece);
    }
}

TEST(ZRWebViewApp, SwitchesAreAddedOnceAndRelaxNothing)
{
    struct Case
    {
        const char *given;
        bool sandboxed;
        const char *flags;
    };
    // Given flags are trimmed and stay in front; a switch is added just when it is not there yet.
    // One given with a value counts as present, so "--no-sandbox=1" gets no second one. With the
    // sandbox able to run, --no-sandbox is not added.
    const Case cases[] = {
        {"", false, "--process-per-site --no-sandbox"},
        {"  --disable-gpu ", false, "--disable-gpu --process-per-site --no-sandbox"},
        {"--no-sandbox", false, "--no-sandbox --process-per-site"},
        {"--process-per-site --no-sandbox", false, "--process-per-site --no-sandbox"},
        {"--no-sandbox=1", false, "--no-sandbox=1 --process-per-site"},
        // Where the sandbox can run, it is left on.
        {"", true, "--process-per-site"},
        {"  --disable-gpu ", true, "--disable-gpu --process-per-site"},
        {"--process-per-site", true, "--process-per-site"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.given) + (c.sandboxed ? " sandboxed" : ""));
        const QByteArray flags = ZRWebViewApp::chromiumFlags(c.given, c.sandboxed);
        EXPECT_EQ(flags, QByteArray(c.flags));
        // None of these is in the given flags, so finding one here would mean that chromiumFlags()
        // had added it.
        for (const char *relaxing : {"disable-web-security", "allow-running-insecure-content",
                                     "allow-file-access-from-files", "autoplay-policy"})
            EXPECT_FALSE(flags.contains(relaxing)) << relaxing;
    }
}

namespace {

// Runs `check` with XDG_RUNTIME_DIR as given (unset when none), then puts it back.
void zrWithRuntimeFolder(const std::optional<QString> &value, const std::function<void()> &check)
{
    // Keeps unset apart from set but empty, since qgetenv() gives an empty value for both and the
    // wrong one would be put back.
    const std::optional<QByteArray> was =
        qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? std::optional(qgetenv("XDG_RUNTIME_DIR")) : std::nullopt;
    // An empty text sets the variable to nothing, while no value removes it; the cases below need
    // both.
    if (value)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(*value));
    else
        qunsetenv("XDG_RUNTIME_DIR");
    // Runs at once and on this thread, so the changed variable is seen by this check and not by
    // later tests.
    check();
    if (was)
        qputenv("XDG_RUNTIME_DIR", *was);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace

TEST(ZRWebViewApp, TheSecondLaunchServerLivesWhereOnlyItsUserReaches)
{
    QTemporaryDir scratch;
    // The engine folder itself is never created here, and a path inside it is expected all the
    // same.
    const QString cache = scratch.filePath(QStringLiteral("home/webview"));
    const QString inCache = cache + QStringLiteral("/ZRWebView.socket");
    const QString runtime = scratch.filePath(QStringLiteral("run"));
    const QString open = scratch.filePath(QStringLiteral("open"));
    const QString file = scratch.filePath(QStringLiteral("file"));
    const QString link = scratch.filePath(QStringLiteral("link"));
    // A link to a folder that would itself be accepted: just its being a link can rule it out.
    ASSERT_TRUE(QDir().mkpath(runtime) && QDir().mkpath(open) && QFile::link(runtime, link));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The plain file gets the same owner-only permissions as the good folder, so just its not
    // being a folder can rule it out.
    ASSERT_TRUE(QFile::setPermissions(runtime, owner) && QFile::setPermissions(file, owner));
    // Differs from the good folder by access for others alone, which is mode 0705 against 0700.
    ASSERT_TRUE(QFile::setPermissions(open, owner | QFile::ReadOther | QFile::ExeOther));
    const QString name = ZRWebViewApp::serverName(cache);
    EXPECT_TRUE(name.startsWith(QStringLiteral("zrwebview-")));
    // The prefix has 10 characters and leaves 32 for the part made from the engine folder. The
    // length stays fixed because the path of a local socket has a small limit on Unix.
    EXPECT_EQ(name.size(), 42);

    // The path is either the socket name under the runtime folder or the socket in the engine
    // folder, which is the fallback for every value that is not accepted.
    const struct
    {
        std::optional<QString> runtime; // XDG_RUNTIME_DIR, none: unset
        QString path;
    } cases[] = {
        {std::nullopt, inCache},
        {QString(), inCache},
        {runtime, runtime + u'/' + name},
        {runtime + u'/', runtime + u'/' + name},
        // Open to others, a link, a file, relative, missing: the engine folder.
        {open, inCache},
        {link, inCache},
        {file, inCache},
        {QStringLiteral("run"), inCache},
        {scratch.filePath(QStringLiteral("missing")), inCache},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.runtime ? c.runtime->toStdString() : "unset");
        // Each check runs with the variable set for it alone, and the former value is back before
        // the next case.
        zrWithRuntimeFolder(c.runtime, [&] {
            EXPECT_EQ(ZRWebViewApp::serverPath(cache).toStdString(), c.path.toStdString());
            // Every process agrees on it, however the folder is written.
            EXPECT_EQ(ZRWebViewApp::serverPath(cache + u'/').toStdString(), c.path.toStdString());
            // Another engine folder must lead to another server, or two separate instances would
            // answer each other's launches. This holds in both places, as the fallback lies inside
            // the folder and the name is made from it.
            EXPECT_NE(ZRWebViewApp::serverPath(scratch.filePath(QStringLiteral("other/webview"))), c.path);
        });
    }

    // A runtime folder of another user is not this one's.
    const ZRTestOtherUser user;
    // Where there is no second user the rest cannot be tried; it returns without a skip, since the
    // cases above have already been checked.
    if (!user.available())
        return;
    // The folder keeps its owner-only permissions and changes just its owner, so the owner alone
    // decides here.
    ASSERT_TRUE(user.give(runtime));
    zrWithRuntimeFolder(runtime, [&] { EXPECT_EQ(ZRWebViewApp::serverPath(cache).toStdString(), inCache.toStdString()); });
}

TEST(ZRWebViewManager, UserAgentIsChromeOfTheEngineAndTheIdentity)
{
    ZRClientIdentity &identity = ZRClientIdentity::instance();
    identity.initFromBuild();
    const QByteArray version(qWebEngineChromiumVersion());
    // Just the major version is taken from the engine and the rest filled with zeros, in the way
    // Chrome shortens its own user agent: 102.x.y.z becomes 102.0.0.0.
    const std::string chrome = "Chrome/" + version.left(version.indexOf('.')).toStdString() + ".0.0.0 Safari/537.36";
    // Pins the engine's major version, so this line has to change along with an engine update.
    EXPECT_EQ(chrome, "Chrome/102.0.0.0 Safari/537.36");
    const std::string head = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) " + chrome;

    // The token is tried off and on; it goes between the browser part and the identity's own text.
    for (const bool token : {false, true}) {
        SCOPED_TRACE(token);
        identity.setLegacyIosCompatTokenEnabled(token);
        const std::string agent = ZRWebViewManager::staticUserAgent();
        // No space is added before the identity's text because that text brings its own, which the
        // next line checks.
        EXPECT_EQ(agent, head + (token ? " zorathquill-iOS/1.0.0" : "") + identity.userAgent());
        EXPECT_EQ(identity.userAgent().front(), ' ');
    }
    // The identity is one object for the whole process, so the token is switched off again for
    // whatever runs after this.
    identity.setLegacyIosCompatTokenEnabled(false);

    // A change of the identity shows in the next text.
    identity.setThemeName("white");
    EXPECT_NE(ZRWebViewManager::staticUserAgent().find("skinType"), std::string::npos);
    // The text is put together anew at each call; a stored one would still show the old theme.
    EXPECT_EQ(ZRWebViewManager::staticUserAgent(), head + identity.userAgent());
}

TEST(ZRWebViewManager, OverrideScriptCarriesTheAgentAsAScriptString)
{
    // A language tag with a quote and a backslash puts both into the agent.
    ZRClientIdentity::instance().initFromBuild();
    ZRClientIdentity::instance().setLanguageTag("zh\"x\\");
    const QString agent = QString::fromStdString(ZRWebViewManager::staticUserAgent());
    // Makes sure that both special characters really reach the agent, without which the escaping
    // below would not be tried.
    ASSERT_TRUE(agent.contains(QStringLiteral("zh\"x\\")));
    // The agent is written as an array of one element and the brackets are cut off, because what
    // is wanted is the bare quoted literal: ["x"] becomes "x".
    const QByteArray array = QJsonDocument(QJsonArray{agent}).toJson(QJsonDocument::Compact);
    const std::string literal = array.mid(1, array.size() - 2).toStdString();
    EXPECT_NE(literal.find("zh\\\"x\\\\"), std::string::npos) << literal;
    // The getter returns the literal on every read, and being configurable it can be defined
    // again. The try keeps a failure on the page down to a console warning instead of an error in
    // the script.
    EXPECT_EQ(ZRWebViewManager::userAgentOverrideScript(),
              "try{Object.defineProperty(navigator,'userAgent',{configurable:true,get:function(){return " + literal
                  + ";}});console.log('[zr-ua] navigator.userAgent -> '+navigator.userAgent);}catch(e){"
                    "console.warn('[zr-ua] override failed: '+e);}");
    // Read back as JSON, the literal is the agent again.
    EXPECT_EQ(QJsonDocument::fromJson("[" + QByteArray::fromStdString(literal) + "]").array().at(0).toString(), agent);
}

TEST(ZRWebViewManager, EngineAndLogPlacesAreInTheDataHome)
{
    const QString home = qEnvironmentVariable("ZR_DATA_HOME");
    // The data home must be set for the run; without it the paths below would start at the root of
    // the file system.
    ASSERT_FALSE(home.isEmpty());
    const QString engine = home + QStringLiteral("/webview");
    // An older folder open to others is closed again.
    ASSERT_TRUE(QDir().mkpath(engine));
    ASSERT_TRUE(QFile::setPermissions(engine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther));
    // Asking for the path also prepares the folder: it is this call that takes the extra
    // permissions away.
    EXPECT_EQ(ZRWebViewManager::getCachePath(), engine.toStdString());
    // Qt reports the rights of the current user next to those of the owner, so an owner-only
    // folder shows both sets.
    EXPECT_EQ(QFileInfo(engine).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);

    const std::string log = ZRWebViewManager::getLogPath();
    EXPECT_EQ(log, home.toStdString() + "/log/cef.log");
    // Just the folder of the log has to exist; the file may come later.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(log)).dir().exists());
}

// Whatever stands where the engine's folder belongs is kept aside, as a
// damaged store is, and the folder made anew: else no page would ever open.
TEST(ZRWebViewManager, AFileInTheEnginesPlaceIsKeptAsideAndTheFolderMadeAnew)
{
    // Kept to be put back after each case, since the data home is a setting of the whole process.
    const QString home = qEnvironmentVariable("ZR_DATA_HOME");
    const struct
    {
        const char *name;
        // Puts the obstacle in place and reports whether that worked, so a case that failed to set
        // up is not taken for a result.
        std::function<bool(const QString &engine)> block;
    } cases[] = {
        {"a file", [](const QString &engine) {
             QFile file(engine);
             return file.open(QIODevice::WriteOnly) && file.write("kept") == 4;
         }},
        {"a link to a file", [](const QString &engine) {
             // The target is created first, so the link leads to a real file and is not a dangling
             // one.
             QFile target(engine + QStringLiteral("-target"));
             return target.open(QIODevice::WriteOnly) && QFile::link(target.fileName(), engine);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for every case, so that copies set aside by one cannot be counted in the
        // next.
        QTemporaryDir blocked;
        const QString engine = blocked.filePath(QStringLiteral("webview"));
        ASSERT_TRUE(c.block(engine));
        qputenv("ZR_DATA_HOME", blocked.path().toUtf8());
        ZRTestLogCapture capture;
        EXPECT_EQ(ZRWebViewManager::getCachePath(), engine.toStdString());
        // Restored right after the call and before the checks, because a failed ASSERT leaves the
        // function at once.
        qputenv("ZR_DATA_HOME", home.toUtf8());
        // isDir() follows links, so isSymLink() is asked too: a link to a folder would pass the
        // first question alone.
        EXPECT_TRUE(QFileInfo(engine).isDir() && !QFileInfo(engine).isSymLink());
        const QStringList aside = zrSetAsideCopies(engine);
        ASSERT_EQ(aside.size(), 1) << capture.dump();
        // The link is judged by what it leads to, so both cases log the same reason, along with
        // the name of the copy.
        EXPECT_TRUE(capture.contains(fmt::format("[damaged-file] {} cannot be used (not a folder); kept as {}",
                                                 engine, aside[0])))
            << capture.dump();
        EXPECT_FALSE(capture.contains("getCachePath: cannot create")) << capture.dump();
    }
}

namespace {

// Carries the engine path to the child process and at the same time tells it that it is the child.
constexpr char kZREngineChildVar[] = "ZR_ENGINE_FOLDER_CHILD";

} // namespace

// A folder another user left there (root's run over this user's data home):
// this user cannot make it its own, so it is kept aside too.
TEST(ZRWebViewManager, AFolderOfAnotherUserIsKeptAsideAndTheFolderMadeAnew)
{
    const ZRTestOtherUser user;
    // Needs a second user to run as; without one there is nothing to check, and it says so as a
    // skip.
    if (!user.available())
        GTEST_SKIP() << kZRNotRoot;
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString engine = home + QStringLiteral("/webview");
    ASSERT_TRUE(QDir().mkpath(engine));
    // Owner-only rights for the present user, so the child can neither enter the folder nor change
    // its permissions.
    ASSERT_TRUE(QFile::setPermissions(engine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A temporary folder is open to its owner alone. The execute right for others lets the child
    // pass through it to the home below without listing it.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ExeOther));
    QProcessEnvironment environment;
    environment.insert(QLatin1String(kZREngineChildVar), engine);
    // The child runs EnginePlace with this home as the other user, and empty text is the expected
    // result.
    EXPECT_EQ(user.run(QStringLiteral("ZRWebViewManagerChild.EnginePlace"), home, environment), "");
    const QStringList aside = zrSetAsideCopies(engine);
    ASSERT_EQ(aside.size(), 1);
    // The copy set aside still belongs to uid 0 and the folder in its place to the child's user,
    // so the old one was renamed and not taken over.
    EXPECT_EQ(QFileInfo(aside[0]).ownerId(), 0u);
    EXPECT_EQ(QFileInfo(engine).ownerId(), user.uid());
}

// Runs only as the child of the test above.
TEST(ZRWebViewManagerChild, EnginePlace)
{
    const QString engine = qEnvironmentVariable(kZREngineChildVar);
    // In an ordinary run of the whole suite the variable is not set, and there is no prepared
    // folder to look at.
    if (engine.isEmpty())
        GTEST_SKIP() << "runs as a child process only";
    ZRTestLogCapture capture;
    // The path stays the same as before: just what stands there has been exchanged.
    EXPECT_EQ(ZRWebViewManager::getCachePath(), engine.toStdString()) << capture.dump();
    // The reason names the other user, which sets it apart from the "not a folder" cases above.
    EXPECT_TRUE(capture.contains("cannot be used (a folder of another user)")) << capture.dump();
}

TEST(ZRWebViewHandler, FileFiltersComeFromTheExtensions)
{
    struct Case
    {
        QStringList accepted;
        const char *filter;
    };
    // One entry may hold several extensions parted by semicolons; each is trimmed, empty ones are
    // passed over, and "jpg" gets the dot it lacks. MIME types are left out because the pattern
    // needs extensions: next to ".pdf" just the pdf remains, and with MIME types alone the filter
    // is empty.
    const Case cases[] = {
        {{QStringLiteral(".png;.jpg"), QStringLiteral(".pdf")}, "文件 (*.png *.jpg *.pdf)"},
        {{QStringLiteral(" .png ; ;.jpg ")}, "文件 (*.png *.jpg)"},
        {{QStringLiteral(".png;jpg")}, "文件 (*.png *.jpg)"},
        {{QStringLiteral("image/png"), QStringLiteral("application/pdf")}, ""},
        {{QStringLiteral("image/*"), QStringLiteral(".pdf")}, "文件 (*.pdf)"},
        {{}, ""},
        {{QStringLiteral("."), QStringLiteral(";")}, "文件 (*.)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.accepted.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(ZRWebViewHandler::fileDialogFilter(c.accepted), QString::fromUtf8(c.filter));
    }
}

TEST(ZRWebViewHandler, ConsoleWords)
{
    EXPECT_STREQ(ZRWebViewHandler::consoleLevelWord(QWebEnginePage::InfoMessageLevel), "info");
    EXPECT_STREQ(ZRWebViewHandler::consoleLevelWord(QWebEnginePage::WarningMessageLevel), "warn");
    EXPECT_STREQ(ZRWebViewHandler::consoleLevelWord(QWebEnginePage::ErrorMessageLevel), "error");
    // A level outside the known three reads as "info", so an unexpected value still gives a word
    // to log.
    EXPECT_STREQ(ZRWebViewHandler::consoleLevelWord(QWebEnginePage::JavaScriptConsoleMessageLevel(3)), "info");
}

TEST(ZRWebViewCef, InputFlags)
{
    using namespace ZRWebViewCef;
    EXPECT_EQ(toCefKeyboardFlags(Qt::NoModifier), 0u);
    // The flags are separate bits: Shift 2, Control 4 and Alt 8 make 14.
    EXPECT_EQ(toCefKeyboardFlags(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 14u);
    // Modifiers without a counterpart add no bit instead of an arbitrary one.
    EXPECT_EQ(toCefKeyboardFlags(Qt::MetaModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier), 0u);
    // Left 16, middle 32 and right 64 make 112. They lie above the keyboard bits, so both results
    // can be joined with a bitwise or.
    EXPECT_EQ(toCefButtonFlags(Qt::LeftButton | Qt::MiddleButton | Qt::RightButton), 112u);
    EXPECT_EQ(toCefButtonFlags(Qt::BackButton | Qt::ForwardButton), 0u);
    // Shift held with the left button pressed.
    EXPECT_EQ(toCefKeyboardFlags(Qt::ShiftModifier) | toCefButtonFlags(Qt::LeftButton), 18u);
    // Button types are plain numbers and not bits. Left is 0, and so is every button without a
    // number of its own, so 0 alone does not prove that the left one was pressed.
    EXPECT_EQ(toCefButtonType(Qt::RightButton), 2);
    EXPECT_EQ(toCefButtonType(Qt::MiddleButton), 1);
    EXPECT_EQ(toCefButtonType(Qt::LeftButton), 0);
    EXPECT_EQ(toCefButtonType(Qt::BackButton), 0);
    EXPECT_EQ(toCefButtonType(Qt::NoButton), 0);
}

TEST(ZRWebViewCef, PageCallsWithoutAPageAreLoggedAndSkipped)
{
    ZRTestLogCapture log;
    // Every one of these calls accepts a null page; what could not be done is left as a line in
    // the log, not as a crash.
    ZRWebViewCef::cefLoadUrl(nullptr, QUrl(QStringLiteral("https://h5.example.test/a")));
    ZRWebViewCef::cefReload(nullptr);
    ZRWebViewCef::cefGoBack(nullptr);
    ZRWebViewCef::cefGoForward(nullptr);
    // The script has 100 characters so that the cut in the log can be seen: 80 are kept.
    ZRWebViewCef::cefExecuteJS(nullptr, QString(100, QLatin1Char('j')));
    for (const std::string &line : {std::string("cefLoadUrl: browser invalid, url dropped: https://h5.example.test/a"),
                                   std::string("cefReload: browser invalid, reload skipped"),
                                   std::string("cefGoBack: browser invalid or cannot go back, skipped"),
                                   std::string("cefGoForward: browser invalid or cannot go forward, skipped"),
                                   "cefExecuteJS: browser invalid, js dropped: " + std::string(80, 'j')})
        EXPECT_TRUE(log.contains(line)) << line << "\n" << log.dump();
    // Finding 80 in a row would also succeed if all 100 were logged; the absence of 81 proves the
    // cut.
    EXPECT_FALSE(log.contains(std::string(81, 'j')));
}

TEST(ZRWebViewHelper, IsTheEnginesOwnSubprocessProgram)
{
    // Without the engine's switches the engine's program says what it is and ends.
    QProcess helper;
    // The program is looked for next to the test's own executable, so both have to be built into
    // the same folder.
    helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ZRWebViewHelper"), {});
    // The limit keeps a helper that does not end from holding up the whole run.
    ASSERT_TRUE(helper.waitForFinished(30000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0);
    // Both streams are joined, since it does not matter which of them the helper writes to.
    const QByteArray said = helper.readAllStandardOutput() + helper.readAllStandardError();
    // The Qt version is the one this test was compiled with, the engine version the one loaded at
    // run time, so a helper built against another Qt is noticed.
    const QByteArray banner = QByteArray("ZRWebViewHelper(" QT_VERSION_STR "/") + qWebEngineChromiumVersion() + ")";
    EXPECT_TRUE(said.contains(banner))
        << said.toStdString();
}
