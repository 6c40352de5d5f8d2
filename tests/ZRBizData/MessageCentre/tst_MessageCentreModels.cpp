// Message-centre pushes, news pushes, unread counters and kick-out notices,
// with the decisions taken on them.
#include "ZRBizData/ModelSupport/ZRModelFixtures.h"
#include "common/ZRTestJson.h"
#include "common/ZRTestLogCapture.h"

#include "ZRBizData/MessageCentre/ZRAccountFillResult.h"
#include "ZRBizData/MessageCentre/ZRMcKickNotice.h"
#include "ZRBizData/MessageCentre/ZRMcOpenTarget.h"
#include "ZRBizData/MessageCentre/ZRMcPushPayload.h"
#include "ZRBizData/MessageCentre/ZRMsgPushParams.h"
#include "ZRBizData/MessageCentre/ZRUnreadSummary.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonObject fixture(const char *name)
{
    return loadModelFixture(QStringLiteral("MessageCentre/fixtures/") + QLatin1StringView(name));
}

// Sets the two fields that the type and open-method decisions need. The id keeps its default,
// which matters for the dedupe key below.
ZRMcPushPayload push(qint32 type, qint32 method)
{
    ZRMcPushPayload p;
    p.pushType = type;
    p.openMethod = method;
    return p;
}

} // namespace

TEST(McPushPayload, NoticeFromFixture)
{
    const ZRMcPushPayload p = ZRMcPushPayload::fromJson(fixture("mc_push_notice.json"));
    EXPECT_EQ(p.pushType, 4);
    // This is 2^53 + 1, the first whole number that a double cannot hold; going through a double
    // would give 9007199254740992.
    EXPECT_EQ(p.id, 9007199254740993); // sent as text: exact
    EXPECT_EQ(p.timestamp, 1773625805000);
    EXPECT_EQ(p.title, QStringLiteral("价格提醒"));
    EXPECT_EQ(p.summary, QStringLiteral("腾讯控股 已升至 388.20"));
    // Parsing keeps the blanks around the target. zrMcOpenTargetAllowed() still accepts it below,
    // because it ignores outer blanks itself.
    EXPECT_EQ(p.openTarget, QStringLiteral(" https://www.example.test/notice/123 "));
    EXPECT_EQ(p.msgTime, 0); // only type 16 falls back to the timestamp
    EXPECT_EQ(p.business1Id, 7);
    EXPECT_TRUE(p.isKnownType());
    EXPECT_TRUE(p.isUserVisible());
    EXPECT_EQ(p.openAction(), EnZRMcOpenAction::WebAddress);
    EXPECT_TRUE(zrMcOpenTargetAllowed(p.openAction(), p.openTarget));
}

TEST(McPushPayload, MessageFromFixture)
{
    const ZRMcPushPayload p = ZRMcPushPayload::fromJson(fixture("mc_push_message.json"));
    EXPECT_EQ(p.pushType, 16);
    // Parsing leaves the placeholder in the title; filling it is a separate step, tested in
    // AccountPlaceholder.
    EXPECT_EQ(p.title, QStringLiteral("账户 {{quillId}} 已开通"));
    EXPECT_EQ(p.summary, QStringLiteral("欢迎使用"));
    EXPECT_EQ(p.msgTime, 1773625805123);
    EXPECT_EQ(p.business1Id, 12);
    EXPECT_TRUE(p.isKnownType());
    // Known and visible are separate decisions: type 16 is known but not visible, while type 4 is
    // both.
    EXPECT_FALSE(p.isUserVisible());
    EXPECT_EQ(p.openAction(), EnZRMcOpenAction::AppLink);
    EXPECT_TRUE(zrMcOpenTargetAllowed(p.openAction(), p.openTarget));
}

TEST(McPushPayload, LenientReadingTable)
{
    // Numbers and text follow different rules: the number 4.9 is cut to 4, but the text "12.9" is
    // no whole number and gives 0. Blanks around text are ignored, and true gives 0. 4294967300 is
    // 2^32 + 4, so its low half is 4. For type 16 an absent msgTime takes the timestamp, while one
    // that is present wins, as 5 does over 1000.
    const struct {
        const char *json;
        qint32 type;
        qint64 id;
        qint64 msgTime;
    } cases[] = {
        {R"({"pushType":"4","id":"123"})", 4, 123, 0},
        {R"({"pushType":4.9,"id":123.9})", 4, 123, 0},
        {R"({"pushType":" 8 ","id":"12a"})", 8, 0, 0},
        {R"({"pushType":"12.9","id":true})", 0, 0, 0},
        {R"({"pushType":16,"timestamp":1000})", 16, 0, 1000},
        {R"({"pushType":16,"timestamp":1000,"msgTime":"5"})", 16, 0, 5},
        {R"({"pushType":4,"timestamp":1000})", 4, 0, 0},
        {R"({"pushType":4294967300})", 4, 0, 0}, // low 32 bits
        {R"({"id":"99999999999999999999"})", 0, 0, 0}, // beyond 64 bits
        {R"({"id":-7})", 0, -7, 0},
    };
    for (const auto &c : cases) {
        const ZRMcPushPayload p = ZRMcPushPayload::fromJson(zrtest::jsonObject(c.json));
        EXPECT_EQ(p.pushType, c.type) << c.json;
        EXPECT_EQ(p.id, c.id) << c.json;
        EXPECT_EQ(p.msgTime, c.msgTime) << c.json;
    }
}

TEST(McPushPayload, TextsFollowThePushType)
{
    // %1 stands without quotes so that the type is filled in as a JSON number.
    const char *both = R"({"pushType":%1,"title":"t","summary":"s","pushTitle":"pt","pushSummary":"ps"})";
    for (const int type : {16, 8, 4, 0}) {
        const QByteArray json = QString::fromLatin1(both).arg(type).toLatin1();
        const ZRMcPushPayload p = ZRMcPushPayload::fromJson(QJsonDocument::fromJson(json).object());
        // Type 16 takes title and summary; the other types here, the unknown 0 included, take
        // pushTitle and pushSummary. Both pairs are in the input, so a wrong choice shows as the
        // other text.
        EXPECT_EQ(p.title, type == 16 ? QStringLiteral("t") : QStringLiteral("pt")) << type;
        EXPECT_EQ(p.summary, type == 16 ? QStringLiteral("s") : QStringLiteral("ps")) << type;
    }
}

TEST(McPushPayload, TypeDecisions)
{
    // Types are whole values and not flags to combine: 12 is 4 + 8 and 20 is 4 + 16, yet both are
    // unknown.
    const struct {
        qint32 type;
        bool known;
        bool visible;
    } cases[] = {{0, false, false}, {2, false, false}, {4, true, true}, {8, true, false},
                 {12, false, false}, {16, true, false}, {20, false, false}, {-4, false, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(push(c.type, 0).isKnownType(), c.known) << c.type;
        EXPECT_EQ(push(c.type, 0).isUserVisible(), c.visible) << c.type;
    }

    // News pushes have their own numbering: 4 is visible for a ZRMcPushPayload but not here, where
    // 1, 3 and 5 are.
    for (const int type : {0, 1, 2, 3, 4, 5, 6, 7}) {
        ZRMsgPushParams n;
        n.type = type;
        EXPECT_EQ(n.isUserVisible(), type == 1 || type == 3 || type == 5) << type;
    }
}

TEST(McPushPayload, OpenActionTable)
{
    using A = EnZRMcOpenAction;
    // The meaning of a method depends on the type: 2 opens a web address for type 16, whereas
    // types 4 and 8 use 1 for that. Method 3 is the app link for these three types, and the
    // unknown types 0 and 2 open nothing.
    const struct {
        qint32 type;
        A byMethod[5]; // open methods 0 to 4
    } cases[] = {
        {4, {A::None, A::WebAddress, A::None, A::AppLink, A::None}},
        {8, {A::None, A::WebAddress, A::None, A::AppLink, A::None}},
        {16, {A::None, A::None, A::WebAddress, A::AppLink, A::None}},
        {0, {A::None, A::None, A::None, A::None, A::None}},
        {2, {A::None, A::None, A::None, A::None, A::None}},
    };
    for (const auto &c : cases) {
        for (int method = 0; method < 5; ++method)
            EXPECT_EQ(push(c.type, method).openAction(), c.byMethod[method]) << c.type << "/" << method;
    }
}

// Targets come from the server: only an http/https address with a host, or
// the client's own scheme with a target, may be opened.
TEST(McOpenTarget, AllowedTable)
{
    using A = EnZRMcOpenAction;
    const struct {
        A action;
        const char *target;
        bool allowed;
    } cases[] = {
        {A::None, "", true},
        {A::None, "javascript:alert(1)", true}, // nothing is opened
        {A::WebAddress, "https://www.example.test/a?b=1", true},
        {A::WebAddress, "HTTPS://WWW.EXAMPLE.TEST/", true},
        {A::WebAddress, "http://example.test", true},
        {A::WebAddress, "  https://example.test/x  ", true},
        {A::WebAddress, "http://[::1]:8080/", true},
        {A::WebAddress, "", false},
        {A::WebAddress, "   ", false},
        {A::WebAddress, "javascript:alert(1)", false},
        {A::WebAddress, "JavaScript://example.test/%0Aalert(1)", false},
        {A::WebAddress, "file:///etc/passwd", false},
        {A::WebAddress, "file://example.test/share", false},
        {A::WebAddress, "//example.test/path", false},
        {A::WebAddress, "example.test/path", false},
        {A::WebAddress, "https:example.test", false},
        {A::WebAddress, "http:/example.test", false},
        {A::WebAddress, "https:///example.test", false},
        {A::WebAddress, "http:\\\\example.test", false},
        {A::WebAddress, "https://", false},
        {A::WebAddress, "http://:80/", false},
        {A::WebAddress, "ftp://example.test/f", false},
        {A::WebAddress, "data:text/html,<script>alert(1)</script>", false},
        {A::WebAddress, "httpx://example.test", false},
        {A::WebAddress, "http://exa mple.test", false},
        {A::WebAddress, "zorathquill://page", false},
        {A::AppLink, "zorathquill://page/quote?code=hk00700", true},
        {A::AppLink, "ZORATHQUILL://x", true},
        {A::AppLink, " zorathquill://x ", true},
        {A::AppLink, "zorathquill://", false},
        {A::AppLink, "zorathquill://   ", false},
        {A::AppLink, "zorathquill:/x", false},
        {A::AppLink, "https://example.test", false},
        {A::AppLink, "javascript:zorathquill://x", false},
        {A::AppLink, "", false},
        {static_cast<A>(3), "https://example.test", false},
        {static_cast<A>(-1), "", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(zrMcOpenTargetAllowed(c.action, QString::fromUtf8(c.target)), c.allowed)
            << int(c.action) << " " << c.target;
    }
}

TEST(McPushPayload, VisibleTextAndDedupeKey)
{
    // One field with something other than whitespace is enough; a default payload and a
    // whitespace-only summary have no visible text.
    ZRMcPushPayload p = push(4, 1);
    EXPECT_FALSE(zrMcPushHasVisibleText(p));
    p.summary = QStringLiteral(" \t\n");
    EXPECT_FALSE(zrMcPushHasVisibleText(p));
    p.title = QStringLiteral(" a ");
    EXPECT_TRUE(zrMcPushHasVisibleText(p));

    // No id is set, so the key is made from account, type, timestamp and texts. Equal pushes get
    // equal keys, and a different timestamp or summary gives a different one.
    ZRMcPushPayload a = push(4, 1);
    a.timestamp = 1000;
    a.title = QStringLiteral("标题");
    a.summary = QStringLiteral("摘要");
    ZRMcPushPayload b = a;
    const quint64 uin = 18446744073709551615ULL; // the whole unsigned range
    EXPECT_EQ(zrMcDedupeKey(a, uin), zrMcDedupeKey(b, uin));
    // Printed as a signed number, this uin would start the key with -1.
    EXPECT_TRUE(zrMcDedupeKey(a, uin).startsWith(QStringLiteral("18446744073709551615:4:t1000:")));
    b.timestamp = 1001;
    EXPECT_NE(zrMcDedupeKey(a, uin), zrMcDedupeKey(b, uin));
    b = a;
    b.summary = QStringLiteral("另一个");
    EXPECT_NE(zrMcDedupeKey(a, uin), zrMcDedupeKey(b, uin));
    // The line break keeps "ab"+"c" apart from "a"+"bc".
    b = a;
    a.title = QStringLiteral("ab");
    a.summary = QStringLiteral("c");
    b.title = QStringLiteral("a");
    b.summary = QStringLiteral("bc");
    EXPECT_NE(zrMcDedupeKey(a, 1), zrMcDedupeKey(b, 1));
    EXPECT_NE(zrMcDedupeKey(a, 1), zrMcDedupeKey(a, 2));

    // With an id the key is account, type and id, here "123:4:5". Timestamp and texts no longer
    // count, so the same push with a reworded title keeps its key.
    a.id = 5;
    EXPECT_EQ(zrMcDedupeKey(a, 123), QStringLiteral("123:4:5"));
    a.title = QStringLiteral("whatever");
    a.timestamp = 7;
    EXPECT_EQ(zrMcDedupeKey(a, 123), QStringLiteral("123:4:5"));
    // A large id has to appear digit for digit; rounding it would give neighbouring ids the same
    // key.
    a.id = 9007199254740993;
    EXPECT_EQ(zrMcDedupeKey(a, 123), QStringLiteral("123:4:9007199254740993"));
}

TEST(MsgPushParams, NewsFromFixture)
{
    const ZRMsgPushParams n = ZRMsgPushParams::fromJson(fixture("news_push.json"));
    // The value does not fit in 32 bits, so it shows that the id is read at full width.
    EXPECT_EQ(n.id, 123456789012);
    EXPECT_EQ(n.type, 3);
    EXPECT_EQ(n.title, QStringLiteral("要闻"));
    EXPECT_EQ(n.method, 1);
    EXPECT_EQ(n.target, QStringLiteral("https://news.example.test/a/1"));
    EXPECT_EQ(n.msgTime, 1773625805000);
    EXPECT_TRUE(n.isUserVisible());
}

TEST(UnreadSummary, CountersAndEquality)
{
    const ZRUnreadSummary u = ZRUnreadSummary::fromJson(fixture("unread_summary.json"));
    EXPECT_EQ(u.messageCenter, 3);
    EXPECT_EQ(u.cardCenter, 2);
    EXPECT_EQ(u.todoPending, 1);
    EXPECT_EQ(u.totalUnread, 6);

    ZRUnreadSummary other = u;
    EXPECT_TRUE(u.equals(other));
    for (int field = 0; field < 4; ++field) {
        // Copying u again undoes the change of the previous round, so one counter differs each
        // time and an equals() that left one out would fail.
        other = u;
        qint32 *counters[] = {&other.messageCenter, &other.cardCenter, &other.todoPending, &other.totalUnread};
        ++*counters[field];
        EXPECT_FALSE(u.equals(other)) << field;
    }
    // Absent counters read the same as those of a default summary.
    EXPECT_TRUE(ZRUnreadSummary().equals(ZRUnreadSummary::fromJson(QJsonObject())));
}

TEST(KickNotice, ReadsDataTrimmed)
{
    const ZRMcKickNotice k = ZRMcKickNotice::fromJson(fixture("kick_notice.json"));
    EXPECT_EQ(k.type, 2);
    EXPECT_EQ(k.uin, QStringLiteral("100000123"));
    EXPECT_EQ(k.session, QStringLiteral("s3ss10n-token"));
    // The title keeps its two blanks here; whether that counts as a title is decided in
    // zrKickNoticeText().
    EXPECT_EQ(k.pushTitle, QStringLiteral("  "));

    // A numeric uin becomes text: a fraction is dropped, 2^63 - 1 stays exact, 1e300 is capped at
    // 2^64 - 1 and a negative number becomes 0, an account that zrKickMatchesSession() refuses.
    // The value true gives empty text. The uin is read from the data object, so one at the top
    // level is ignored.
    const struct {
        const char *json;
        const char *uin;
    } uins[] = {
        {R"({"data":{"uin":100000123}})", "100000123"},
        {R"({"data":{"uin":100000123.9}})", "100000123"},
        {R"({"data":{"uin":9223372036854775807}})", "9223372036854775807"},
        {R"({"data":{"uin":1.8e19}})", "18000000000000000000"},
        {R"({"data":{"uin":1e300}})", "18446744073709551615"},
        {R"({"data":{"uin":-5}})", "0"},
        {R"({"data":{"uin":true}})", ""},
        {R"({"data":"x","uin":"1"})", ""},
        {R"({"uin":"1"})", ""},
    };
    for (const auto &c : uins)
        EXPECT_EQ(ZRMcKickNotice::fromJson(zrtest::jsonObject(c.json)).uin, QString::fromUtf8(c.uin)) << c.json;
}

TEST(KickNotice, MatchesSessionTable)
{
    // A match needs type 2, a uin of plain digits equal to an account other than 0, and the same
    // non-empty session with the same case. Blanks are trimmed from the notice but not from the
    // local session: " abc " matches "abc", while "abc" does not match "abc ".
    // 18446744073709551616 is 2^64 and would wrap to 0 in 64 bits, so it is tried against account
    // 0.
    const struct {
        const char *json;
        quint64 uin;
        const char *session;
        bool matches;
    } cases[] = {
        {R"({"type":2,"data":{"uin":" 123 ","session":"abc"}})", 123, "abc", true},
        {R"({"type":"2","data":{"uin":123,"session":" abc "}})", 123, "abc", true},
        {R"({"type":2,"data":{"uin":"18446744073709551615","session":"abc"}})", 18446744073709551615ULL, "abc", true},
        {R"({"type":2,"data":{"uin":"123","session":"会话"}})", 123, "会话", true},
        {R"({"type":2,"data":{"uin":"00123","session":"abc"}})", 123, "abc", true}, // base-10 digits
        {R"({"type":2,"data":{"uin":"123abc","session":"abc"}})", 123, "abc", false},
        {R"({"type":2,"data":{"uin":"+123","session":"abc"}})", 123, "abc", false},
        {R"({"type":2,"data":{"uin":"1 23","session":"abc"}})", 123, "abc", false},
        {R"({"type":2,"data":{"uin":"18446744073709551616","session":"abc"}})", 0, "abc", false},
        {R"({"type":2,"data":{"uin":"124","session":"abc"}})", 123, "abc", false},
        {R"({"type":2,"data":{"uin":"123","session":"abc"}})", 123, "abd", false},
        {R"({"type":2,"data":{"uin":"123","session":"abc"}})", 123, "ABC", false},
        {R"({"type":2,"data":{"uin":"123","session":"abc"}})", 123, "abc ", false},
        {R"({"type":2,"data":{"uin":"123","session":"abc"}})", 0, "abc", false},
        {R"({"type":2,"data":{"uin":"123","session":"abc"}})", 123, "", false},
        {R"({"type":2,"data":{"uin":"0","session":"abc"}})", 0, "abc", false},
        {R"({"type":2,"data":{"uin":"123","session":"  "}})", 123, "  ", false},
        {R"({"type":2,"data":{"uin":"","session":"abc"}})", 123, "abc", false},
        {R"({"type":3,"data":{"uin":"123","session":"abc"}})", 123, "abc", false},
        {R"({"type":2,"uin":"123","session":"abc"})", 123, "abc", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(zrKickMatchesSession(ZRMcKickNotice::fromJson(zrtest::jsonObject(c.json)), c.uin, c.session), c.matches)
            << c.json << " uin=" << c.uin << " session=" << c.session;
    }
}

TEST(KickNotice, TextsWithFallbacks)
{
    const ZRKickNoticeText t = zrKickNoticeText(ZRMcKickNotice::fromJson(fixture("kick_notice.json")),
                                                QStringLiteral("下线通知"), QStringLiteral("请重新登录"));
    // The title in the fixture is blank, so the fallback passed in is used, and the flag tells the
    // caller which of the two it got.
    EXPECT_FALSE(t.hasServerTitle);
    EXPECT_EQ(t.title, QStringLiteral("下线通知"));
    EXPECT_TRUE(t.hasServerSummary);
    EXPECT_EQ(t.summary, QStringLiteral("您的账号已在另一台设备登录"));

    ZRMcKickNotice k;
    k.pushTitle = QStringLiteral(" 标题 ");
    // Title and summary are decided separately: k has its own title, but its summary was left
    // unset and falls back to "g".
    const ZRKickNoticeText own = zrKickNoticeText(k, QStringLiteral("f"), QStringLiteral("g"));
    EXPECT_TRUE(own.hasServerTitle);
    EXPECT_EQ(own.title, QStringLiteral(" 标题 ")); // as received
    EXPECT_FALSE(own.hasServerSummary);
    EXPECT_EQ(own.summary, QStringLiteral("g"));
}

TEST(AccountPlaceholder, FillTable)
{
    // The name is matched with its case, so {{QuillId}} stays and counts as a leftover. Two
    // opening braces are enough for that: "{{quillId" is a leftover, "quillId}}" is not. The count
    // is of replacements made, 3 for the text with three placeholders.
    const struct {
        const char *text;
        const char *filled;
        qint32 count;
        bool residual;
    } cases[] = {
        {"欢迎使用", "欢迎使用", 0, false},
        {"", "", 0, false},
        {"账户 {{quillId}} 已开通", "账户 8801 已开通", 1, false},
        {"{{quillId}}{{quillId}}/{{quillId}}", "88018801/8801", 3, false},
        {"{{QuillId}} 待定", "{{QuillId}} 待定", 0, true},
        {"{{quillId}} 于 {{date}} 开通", "8801 于 {{date}} 开通", 1, true},
        {"{{quillId", "{{quillId", 0, true},
        {"quillId}}", "quillId}}", 0, false},
    };
    for (const auto &c : cases) {
        // A new capture for each row keeps the warnings of earlier rows out of the count.
        ZRTestLogCapture log;
        const ZRAccountFillResult r = zrFillAccountPlaceholder(QString::fromUtf8(c.text), QStringLiteral("8801"));
        EXPECT_EQ(r.text, QString::fromUtf8(c.filled)) << c.text;
        EXPECT_EQ(r.replacedCount, c.count) << c.text;
        EXPECT_EQ(r.hasResidualPlaceholder, c.residual) << c.text;
        size_t warnings = 0;
        for (const auto &rec : log.records()) {
            if (rec.text.find("[notify] 文案填充后仍残留模板变量，服务端可能新增了写法（长度=") != std::string::npos) {
                ++warnings;
                EXPECT_EQ(rec.level, zr::kZRLogWarning);
                // The logged length is that of the filled text in UTF-16 units: "{{QuillId}} 待定"
                // has 11 + 1 + 2 = 14, not the 18 bytes of its UTF-8 form.
                EXPECT_NE(rec.text.find("（长度=" + std::to_string(r.text.size()) + "）"), std::string::npos) << rec.text;
            }
        }
        // Flag and warning go together: exactly one warning when a leftover is reported, none
        // otherwise.
        EXPECT_EQ(warnings, c.residual ? 1u : 0u) << c.text << "\n" << log.dump();
    }
    // The rule looks at the filled text, so braces brought in by the account count too.
    ZRTestLogCapture log;
    // The placeholder itself is replaced, so the braces that are reported come from the account
    // text "{{x".
    EXPECT_TRUE(zrFillAccountPlaceholder(QStringLiteral("{{quillId}}"), QStringLiteral("{{x")).hasResidualPlaceholder);
}
