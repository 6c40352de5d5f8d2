// The collector backend on its own: the URL, the event objects and the request.
#include "ZRTrackerTestSupport.h"

#include "ZRCore/Analytics/ZRTraitSensorsBackend.h"
#include "ZRCore/Analytics/ZRTrackerBackendFactory.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace {

// One property of each kind, plus one whose type is a bare 0 with its text in stringValue. The
// encoder is expected to write that one as text.
ZRTrackEvent sampleEvent()
{
    ZRTrackEvent e;
    e.type = "track";
    e.event = "event_view_screen";
    e.distinct_id = "anon-1";
    e.event_id = "not-sent";
    e.time_ms = 1700000000123;
    e.props.setString("s", "text");
    e.props.setInt("i", 9007199254740993); // beyond a double's integers
    e.props.setBool("b", false);
    e.props.setDouble("d", 2.5);
    ZRPropValue odd;
    odd.type = 0;
    odd.stringValue = "as text";
    e.props.setValue("o", odd);
    return e;
}

} // namespace

// Names are matched exactly: a capital letter or a trailing space gives null, and there is no
// fallback backend for an unknown or empty name.
TEST(SensorsBackend, FactoryKnowsOnlySensors)
{
    EXPECT_NE(ZRTrackerBackendFactory::create("sensors"), nullptr);
    for (const char *name : {"", "Sensors", "sensors ", "other"})
        EXPECT_EQ(ZRTrackerBackendFactory::create(name), nullptr) << name;
}

TEST(SensorsBackend, TheTokenJoinsTheQuery)
{
    struct Case
    {
        const char *url;
        const char *token;
        const char *expected;
    };
    // The separator depends on the address: "&" when it already has a query, "?" when it has none.
    // An empty token leaves the address as it was, with no bare "token=" at the end.
    const Case cases[] = {
        {"https://c.example/sa?project=default", "tk", "https://c.example/sa?project=default&token=tk"},
        {"https://c.example/sa", "tk", "https://c.example/sa?token=tk"},
        {"https://c.example/sa?project=p", "", "https://c.example/sa?project=p"},
        {"https://c.example/sa", "a b&c", "https://c.example/sa?token=a b&c"}, // unchanged
    };
    for (const Case &c : cases) {
        ZRTraitSensorsBackend backend;
        backend.init({c.url, c.token, false});
        EXPECT_EQ(backend.uploadUrl(), c.expected);
    }
}

TEST(SensorsBackend, EncodesEventsInTheCollectorFormat)
{
    ZRTraitSensorsBackend backend;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(backend.encodeEvent(sampleEvent()))).object();
    // QJsonObject returns its keys sorted, so this list does not depend on the order of writing.
    // It also shows that event_id stays local and that an unset original_id is left out.
    EXPECT_EQ(o.keys(), (QStringList{"distinct_id", "event", "properties", "time", "type"}));
    EXPECT_EQ(o.value("time").toInteger(), 1700000000123);
    const QJsonObject p = o.value("properties").toObject();
    EXPECT_EQ(p.value("s").toString(), "text");
    // Passed through a double, this would come back as 9007199254740992; the exact match shows the
    // integer survives both encoding and parsing.
    EXPECT_EQ(p.value("i").toInteger(), 9007199254740993);
    // Compared as a JSON value because toBool would also give false for a missing member.
    EXPECT_EQ(p.value("b"), QJsonValue(false));
    EXPECT_EQ(p.value("d").toDouble(), 2.5);
    EXPECT_EQ(p.value("o").toString(), "as text");

    // Without a name, original id or properties, the first two members are left out while
    // properties is still written as an empty object.
    ZRTrackEvent bare;
    bare.type = "profile_set";
    bare.distinct_id = "7";
    const std::string text = backend.encodeEvent(bare);
    EXPECT_EQ(text.find(' '), std::string::npos); // compact
    const QJsonObject b = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    EXPECT_FALSE(b.contains("event"));
    EXPECT_FALSE(b.contains("original_id"));
    EXPECT_TRUE(b.value("properties").isObject());

    bare.original_id = "anon";
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(backend.encodeEvent(bare))).object().value("original_id"),
              QJsonValue("anon"));
}

// The engine is not started here, so the requests counted below come from this backend alone.
TEST_F(TrackerTest, AnEmptyBatchSucceedsWithoutARequestAndOneEventIsStillAnArray)
{
    ZRTraitSensorsBackend backend;
    backend.init({collector->url().toStdString(), collector->token().toStdString(), true});

    std::optional<ZRHttpResponse> empty;
    // The callback runs before sendBatch returns, so a caller must be ready for it during the call
    // itself.
    backend.sendBatch({}, [&](ZRHttpResponse r) { empty = r; });
    ASSERT_TRUE(empty.has_value()); // at once, on this thread
    EXPECT_TRUE(empty->ok);

    std::optional<ZRHttpResponse> one;
    backend.sendBatch({sampleEvent()}, [&](ZRHttpResponse r) { one = r; });
    // With an event to send the answer arrives later, so the event loop has to run until the
    // callback fills the optional.
    ASSERT_TRUE(QTest::qWaitFor([&] { return one.has_value(); }, 10000));
    EXPECT_TRUE(one->ok);
    // A count of one also proves that the empty batch before it made no request.
    ASSERT_EQ(collector->uploadCount(), 1);
    const auto upload = collector->uploads().first();
    EXPECT_TRUE(upload.tokenOk);
    EXPECT_EQ(upload.query, "token=" + collector->token());
    ASSERT_EQ(upload.events.size(), 1);
    EXPECT_EQ(upload.events[0].toObject().value("distinct_id").toString(), "anon-1");
    const ZRTestHttpRequest request = server.requests().first();
    EXPECT_EQ(request.header("Content-Encoding"), "gzip");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_FALSE(request.header("X-source").isEmpty()); // identity headers, no session hooks

    // A refusal reaches the callback as the HTTP client reports it.
    collector->setMode(ZRTestAnalyticsCollector::Mode::Refuse);
    // The backend passes the status on and does not decide about a retry; here the callback sees a
    // 400 with ok false.
    std::optional<ZRHttpResponse> refused;
    backend.sendBatch({sampleEvent()}, [&](ZRHttpResponse r) { refused = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.has_value(); }, 10000));
    EXPECT_FALSE(refused->ok);
    EXPECT_EQ(refused->status, 400);
}
