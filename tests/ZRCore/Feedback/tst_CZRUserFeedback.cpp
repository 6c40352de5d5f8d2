/*
 * Tests the JSON record that carries a feedback request in a message body: encoding, decoding,
 * refusal of bad input, the session counter and posted delivery. The helpers build a request full
 * of extreme values, turn it into a JSON object that a case can alter, and pass the altered object
 * back to decode. Decode refuses a session generation of 0, so records made from an application
 * context become readable after the first advanceSession. The delivery test starts the message
 * dispatcher and shuts it down itself.
 */
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A valid window-scope request with numbers at their limits: 2^64-1, 2^64-2, 2^32-1 and 2^63-1. A
// double is exact for whole numbers up to 2^53, so the 64-bit ones would be altered if they passed
// through a JSON number. The two generations differ so that swapping them would be noticed.
ZRFeedbackRequest windowRequest()
{
    ZRFeedbackRequest r;
    r.scope = 0;
    r.window = QStringLiteral("trade-panel");
    r.windowGeneration = 18446744073709551615ull;
    r.sessionGeneration = 18446744073709551614ull;
    r.operation = QStringLiteral("order.submit");
    r.level = kZRFeedbackError;
    r.key = 4294967295u;
    r.arguments = {QStringLiteral("00700"), QStringLiteral("騰訊 \"quoted\"")};
    r.text = QStringLiteral("下单失败");
    r.dedupe = QStringLiteral("order-failed");
    r.createdAt = 9223372036854775807ll;
    return r;
}

// Uses EXPECT throughout, so one run reports all the fields that differ. A field added to the
// request needs a line here, or its loss in encoding goes unseen.
void expectSameRequest(const ZRFeedbackRequest &a, const ZRFeedbackRequest &b)
{
    EXPECT_EQ(a.scope, b.scope);
    EXPECT_EQ(a.window, b.window);
    EXPECT_EQ(a.windowGeneration, b.windowGeneration);
    EXPECT_EQ(a.sessionGeneration, b.sessionGeneration);
    EXPECT_EQ(a.operation, b.operation);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.arguments, b.arguments);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.dedupe, b.dedupe);
    EXPECT_EQ(a.createdAt, b.createdAt);
}

// Starts from what encode really writes, so the altered records differ from a genuine one just by
// the change made.
QJsonObject recordOf(const ZRFeedbackRequest &request)
{
    const std::string json = CZRUserFeedback::encode(request)->exdata();
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

std::optional<ZRFeedbackRequest> decodeObject(const QJsonObject &record)
{
    ZRMessageBody body;
    body.set_exdata(QJsonDocument(record).toJson(QJsonDocument::Compact).toStdString());
    return CZRUserFeedback::decode(body);
}

} // namespace

TEST(CZRUserFeedback, RecordRoundTripsWithFullSixtyFourBitValues)
{
    const ZRFeedbackRequest request = windowRequest();
    const std::shared_ptr<ZRMessageBody> body = CZRUserFeedback::encode(request);
    EXPECT_TRUE(body->has_exdata());
    EXPECT_FALSE(body->has_exparam() || body->has_lparam() || body->has_p1() || body->has_p2() || body->has_p3()
                 || body->has_p4() || body->has_p5())
        << "only exdata is set";

    const std::optional<ZRFeedbackRequest> decoded = CZRUserFeedback::decode(*body);
    ASSERT_TRUE(decoded.has_value()) << body->exdata();
    expectSameRequest(*decoded, request);
}

TEST(CZRUserFeedback, RecordJsonIsCompactWithSortedKeysAndDecimalStrings)
{
    ZRFeedbackRequest r;
    r.scope = 1;
    r.sessionGeneration = 3;
    r.operation = QStringLiteral("op");
    r.level = kZRFeedbackSuccess;
    r.key = 42;
    r.arguments = {QStringLiteral("a")};
    r.createdAt = 1234;
    // The text is compared as a whole, so key order and number format count. The 64-bit values are
    // quoted, while key, level, scope and version are plain numbers. Encode adds the version
    // itself, and unset fields are written as "" or "0" rather than left out.
    EXPECT_EQ(CZRUserFeedback::encode(r)->exdata(),
              R"({"arguments":["a"],"createdAt":"1234","dedupe":"","key":42,"level":1,"operation":"op","scope":1,)"
              R"("sessionGeneration":"3","text":"","version":1,"window":"","windowGeneration":"0"})");
}

TEST(CZRUserFeedback, InvalidRecordsAreRefusedFieldByField)
{
    // One edit to a valid record, and whether decode should still accept the result.
    struct Case
    {
        const char *name;
        std::function<void(QJsonObject &)> change;
        bool valid;
    };
    // The base record has window scope, and the "unchanged" entry proves it valid, so a refusal
    // comes from the edit. Some rules join two fields: key 0 needs a text while key 5 does not,
    // and scope 0 needs a window and a nonzero window generation while scope 1 needs neither. The
    // value 4294967296 is one past 32 bits; cut down to 32 bits it would become 0 and pass as a
    // valid key, since the base record has a text.
    const std::vector<Case> cases = {
        {"unchanged", [](QJsonObject &) {}, true},
        {"key 1.5", [](QJsonObject &o) { o["key"] = 1.5; }, false},
        {"key -1", [](QJsonObject &o) { o["key"] = -1; }, false},
        {"key 4294967296", [](QJsonObject &o) { o["key"] = 4294967296.0; }, false},
        {"key as text", [](QJsonObject &o) { o["key"] = "5"; }, false},
        {"key missing", [](QJsonObject &o) { o.remove("key"); }, false},
        {"key 0 with empty text", [](QJsonObject &o) { o["key"] = 0; o["text"] = ""; }, false},
        {"key 0 with text", [](QJsonObject &o) { o["key"] = 0; o["text"] = "t"; }, true},
        {"key 5 with empty text", [](QJsonObject &o) { o["key"] = 5; o["text"] = ""; }, true},
        {"version 2", [](QJsonObject &o) { o["version"] = 2; }, false},
        {"version missing", [](QJsonObject &o) { o.remove("version"); }, false},
        {"level 4", [](QJsonObject &o) { o["level"] = 4; }, false},
        {"level -1", [](QJsonObject &o) { o["level"] = -1; }, false},
        {"level 2.5", [](QJsonObject &o) { o["level"] = 2.5; }, false},
        {"level missing", [](QJsonObject &o) { o.remove("level"); }, false},
        {"level 0", [](QJsonObject &o) { o["level"] = 0; }, true},
        {"scope -1", [](QJsonObject &o) { o["scope"] = -1; }, false},
        {"scope 2", [](QJsonObject &o) { o["scope"] = 2; }, false},
        {"scope missing", [](QJsonObject &o) { o.remove("scope"); }, false},
        {"arguments not an array", [](QJsonObject &o) { o["arguments"] = "a"; }, false},
        {"argument not a string", [](QJsonObject &o) { o["arguments"] = QJsonArray{"a", 1}; }, false},
        {"no arguments", [](QJsonObject &o) { o["arguments"] = QJsonArray(); }, true},
        {"session generation 0", [](QJsonObject &o) { o["sessionGeneration"] = "0"; }, false},
        {"session generation unreadable", [](QJsonObject &o) { o["sessionGeneration"] = "12x"; }, false},
        {"session generation as number", [](QJsonObject &o) { o["sessionGeneration"] = 12; }, false},
        {"session generation above 64 bits", [](QJsonObject &o) { o["sessionGeneration"] = "18446744073709551616"; },
         false},
        {"operation empty", [](QJsonObject &o) { o["operation"] = ""; }, false},
        {"created at 0", [](QJsonObject &o) { o["createdAt"] = "0"; }, false},
        {"created at negative", [](QJsonObject &o) { o["createdAt"] = "-5"; }, false},
        {"window scope without window", [](QJsonObject &o) { o["window"] = ""; }, false},
        {"window scope with window generation 0", [](QJsonObject &o) { o["windowGeneration"] = "0"; }, false},
        {"application scope with window generation 0",
         [](QJsonObject &o) { o["windowGeneration"] = "0"; o["scope"] = 1; }, true},
        {"application scope without window", [](QJsonObject &o) { o["window"] = ""; o["scope"] = 1; }, true},
    };
    ZRFeedbackRequest request = windowRequest();
    request.createdAt = 77;
    for (const Case &c : cases) {
        QJsonObject record = recordOf(request);
        c.change(record);
        EXPECT_EQ(decodeObject(record).has_value(), c.valid) << c.name;
    }
}

TEST(CZRUserFeedback, TextThatIsNoRecordIsRefused)
{
    // Covers empty text, broken JSON, valid JSON whose top level is an array or a string, and an
    // object cut off before its closing brace.
    for (const char *text : {"", "not json", "[1,2]", "\"text\"", "{\"version\":1"}) {
        ZRMessageBody body;
        body.set_exdata(std::string(text));
        EXPECT_FALSE(CZRUserFeedback::decode(body).has_value()) << text;
    }
    // Here exdata is not set at all, as opposed to set to an empty string above.
    EXPECT_FALSE(CZRUserFeedback::decode(ZRMessageBody()).has_value());
}

// The only test that moves the process-wide session generation.
TEST(CZRUserFeedback, SessionGenerationGatesApplicationContexts)
{
    // The expectations are relative to this value because the counter is not reset: from 0 this
    // test leaves it at 2, so a repeat in the same process starts there and skips the check for 0.
    const uint64_t start = CZRUserFeedback::sessionGeneration();
    const ZRFeedbackContext early = CZRUserFeedback::applicationContext();
    EXPECT_EQ(early.sessionGeneration, start);
    if (start == 0) {
        EXPECT_FALSE(CZRUserFeedback::decodeContext(CZRUserFeedback::encodeContext(early)).has_value())
            << "a record made before any advanceSession fails decoding";
    }

    EXPECT_EQ(CZRUserFeedback::advanceSession(), start + 1);
    EXPECT_EQ(CZRUserFeedback::sessionGeneration(), start + 1);
    const ZRFeedbackContext context = CZRUserFeedback::applicationContext();
    EXPECT_EQ(context.operation.size(), 36);
    EXPECT_EQ(context.operation, context.operation.toLower());
    // Each call makes a new operation, so two contexts of the same session can be told apart.
    EXPECT_NE(context.operation, CZRUserFeedback::applicationContext().operation);

    const std::optional<ZRFeedbackContext> decoded =
        CZRUserFeedback::decodeContext(CZRUserFeedback::encodeContext(context));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->scope, 1);
    EXPECT_TRUE(decoded->window.isEmpty());
    // A window generation of 0 with no window is accepted here because the scope is 1.
    EXPECT_EQ(decoded->windowGeneration, 0u);
    EXPECT_EQ(decoded->sessionGeneration, start + 1);
    EXPECT_EQ(decoded->operation, context.operation);

    EXPECT_EQ(CZRUserFeedback::advanceSession(), start + 2);
}

TEST(CZRUserFeedback, PostStampsCreationTimeAndSendsMessage12)
{
    ASSERT_TRUE(IZRMessageDispatch::init());
    QObject receiver;
    std::optional<ZRFeedbackRequest> received;
    QThread *ranOn = nullptr;
    // The handler writes to locals by reference, so the dispatcher has to be shut down before this
    // function returns.
    IZRMessageDispatch::bind(kZRMsg_UserFeedback, [&](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
        received = CZRUserFeedback::decode(*body);
        ranOn = QThread::currentThread();
    }, &receiver);

    ZRFeedbackRequest request = windowRequest();
    // Far below the current time, so the check against "before" fails if post keeps the caller's
    // value.
    request.createdAt = 5;
    const int64_t before = CZRUserFeedback::now();
    CZRUserFeedback::post(request);
    EXPECT_FALSE(received.has_value()) << "posted, not sent";
    // Waiting runs the event loop, which delivers the message. This is an EXPECT so that a timeout
    // still reaches unInit; the ASSERT that may leave the test comes after it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.has_value(); }, 10000));
    IZRMessageDispatch::unInit();

    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(ranOn, qApp->thread());
    EXPECT_GE(received->createdAt, before) << "the caller's createdAt is replaced";
    // Takes over the stamped time so that the remaining fields can be compared with the same
    // helper.
    request.createdAt = received->createdAt;
    expectSameRequest(*received, request);
}
