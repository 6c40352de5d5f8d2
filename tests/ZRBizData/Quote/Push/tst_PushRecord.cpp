// Pushed records read from their bytes: what the reader takes is exactly the
// object QJsonDocument reads, and what it cannot take that way it leaves; a
// push message's body read once for all its receivers.
#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRBizData/Quote/Push/ZRPushRecord.h"
#include "ZRBizData/Quote/Push/ZRQuotePushDocument.h"
#include "ZRCore/Message/ZRMessageBody.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

TEST(PushRecord, TakesFlatRecordsAsTheDocumentAndLeavesTheRest)
{
    struct Case
    {
        const char *text;
        bool taken;
    };
    const Case cases[] = {
        {R"({"price":100123,"power":3,"vol":1.5e3,"qtDate":20261217,"qtTime":93000001})", true},
        {R"( { "a" : -0 , "b" : 0.25, "c":true, "d":false, "e":null } )", true},
        {R"({"big":123456789012345678901234,"neg":-9223372036854775808,"over":9223372036854775808})", true},
        {R"({"s":"plain","t":"tab\tquote\"slash\/\\ \u0041"})", true},
        {R"({})", true},
        {R"({"nested":{"price":1}})", false},
        {R"({"list":[1,2]})", false},
        {R"({"a":1,"a":2})", false},               // repeated name: the document's
        {R"({"na\u006de":1})", false},             // escaped name
        {"{\"name\":\"\xe8\x85\xbe\xe8\xae\xaf\"}", false}, // text beyond ASCII
        {R"({"s":"\u00e9"})", false},
        {R"({"s":"\ud83d\ude00"})", false},
        {"{\"s\":\"raw\tcontrol\"}", false},
        {R"({"a":1e999})", false},                 // out of range: refused by the document too
        {R"({"a":01})", false},
        {R"({"a":1,})", false},
        {R"({"a":1} x)", false},
        {R"([1])", false},
        {R"("text")", false},
        {R"({"a":tru})", false},
        {"", false},
    };
    ZRPushRecord record;
    for (const Case &c : cases) {
        const QByteArray bytes(c.text);
        ASSERT_EQ(record.read(bytes), c.taken) << c.text;
        if (!c.taken) {
            EXPECT_TRUE(record.members().empty()) << c.text;
            continue;
        }
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << c.text;
        EXPECT_EQ(zrJsonObjectOf(record.members()), doc.object()) << c.text;
        for (const ZRJsonMember &m : record.members()) {
            const QJsonValue expected = doc.object().value(m.key);
            EXPECT_EQ(m.value, expected) << c.text << " " << m.key.data();
            EXPECT_EQ(m.value.type(), expected.type()) << c.text;
            if (m.value.isDouble())
                EXPECT_EQ(m.value.toInteger(-1), expected.toInteger(-1)) << c.text << " kept whole the same way";
        }
    }
    // More members than a record carries: left to the document.
    QByteArray many = "{";
    for (int i = 0; i <= ZRPushRecord::kMaxMembers; ++i)
        many += (i ? ",\"m" : "\"m") + QByteArray::number(i) + "\":1";
    many += "}";
    EXPECT_FALSE(record.read(many));
}

TEST(PushRecord, BriefQuoteFromItsMembersIsTheOneFromTheDocument)
{
    const char *records[] = {
        R"({"price":320540,"power":3,"chgVal":-1200,"chgPct":-0.37,"vol":123456,"qtDate":20261217,"qtTime":93000001})",
        R"({"name":"Tencent","mkt":"hk","secType":"STK","first":1,"delay":true,"chgPct5d":1.25,"chgPctYtd":-3})",
        R"({"tradeStatus":3,"turnover":1.5e9,"mktCap":null,"unknown":"x","price":"12"})",
        R"({})",
    };
    ZRPushRecord record;
    for (const char *text : records) {
        const QByteArray bytes(text);
        ASSERT_TRUE(record.read(bytes)) << text;
        const QJsonObject object = QJsonDocument::fromJson(bytes).object();
        EXPECT_TRUE(ZRBriefQuote::fromJson(record.members(), QStringLiteral("hk00700"))
                    == ZRBriefQuote::fromJson(object, QStringLiteral("hk00700")))
            << text;
    }
}

// A push message's body is read once for every receiver of its delivery: a
// later read of the same bytes of the same body is the first one's; new
// bytes or a new body are read anew.
TEST(QuotePushDocument, OneReadPerBody)
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(R"([{"topic":"mqt","eventSrc":1,"codes":["hk00700"]}])");
    const quint64 reads = ZRQuotePushDocument::readCount();
    const QJsonDocument first = ZRQuotePushDocument::of(body);
    ASSERT_TRUE(first.isArray());
    EXPECT_EQ(ZRQuotePushDocument::of(body), first);
    EXPECT_EQ(ZRQuotePushDocument::readCount(), reads + 1);

    body->set_exdata("not json");
    EXPECT_TRUE(ZRQuotePushDocument::of(body).isNull());
    auto other = std::make_shared<ZRMessageBody>();
    other->set_exdata(R"({"topic":"mkt","codes":[]})");
    EXPECT_TRUE(ZRQuotePushDocument::of(other).isObject());
    EXPECT_EQ(ZRQuotePushDocument::readCount(), reads + 3);

    auto empty = std::make_shared<ZRMessageBody>();
    EXPECT_TRUE(ZRQuotePushDocument::of(empty).isNull());
    EXPECT_TRUE(ZRQuotePushDocument::of(nullptr).isNull());
}
