/*
 * Runs the user centre's reply texts through the parsing functions, without a server or a login. A
 * "UserDetail" body is first checked as a whole (valid JSON, no error, a positive uin) and then
 * read field by field, and the tests follow the same order. Tables pin down how integers, client
 * settings and contract markers treat missing, null and wrongly typed values, because these three
 * groups follow different rules. The rest covers the replies to the flag, W-8 and settings calls,
 * and the details kept of a failed attempt.
 */
#include "ZRBizData/User/ZRUserCenterReplies.h"
#include "ZRBizData/User/ZRUserInfoReader.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty text, which the parser refuses as invalid JSON, so
// the caller's ASSERT on the reply stops the test.
std::string fixture(const char *name)
{
    QFile file(QStringLiteral(ZR_TEST_SOURCE_DIR "/ZRBizData/User/fixtures/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// A "UserDetail" reply whose result is the given JSON text.
ZRUserDetailReply parseResult(const std::string &result, std::string &error)
{
    // The argument is pasted in as it is, so a text value needs its own quotes within it.
    return zrParseUserDetailReply(R"({"result":)" + result + "}", error);
}

// Goes around the check of the whole reply, so objects without a uin can be read. Text that is not
// a JSON object ends up as an empty object and gives the defaults.
ZRUserInfo readResult(const std::string &result)
{
    return zrReadUserInfo(QJsonDocument::fromJson(QByteArray::fromStdString(result)).object());
}

} // namespace

TEST(UserInfoReader, FullReplyReadsEveryFieldByItsRule)
{
    // The text starts non-empty to show that a successful parse clears it.
    std::string error = "stale";
    const ZRUserDetailReply reply = zrParseUserDetailReply(fixture("user_detail.json"), error);
    ASSERT_TRUE(reply.ok) << error;
    EXPECT_TRUE(error.empty());
    const ZRUserInfo &u = reply.info;
    EXPECT_EQ(u.uin, 100000006); // sent as text
    EXPECT_EQ(u.hlId, 880000006);
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.salt, "a1b2c3");
    EXPECT_EQ(u.pwdStatus, 0);
    EXPECT_EQ(u.clientStatus, 31);
    EXPECT_TRUE(u.autoLogin);
    EXPECT_EQ(u.loginExpire, 604800);
    EXPECT_EQ(u.phone, "13800000006");
    EXPECT_EQ(u.areaCode, "86");
    EXPECT_EQ(u.email, "frank@example.com");
    EXPECT_EQ(u.language, "zhCn");
    EXPECT_EQ(u.aeCode, "AE01");
    EXPECT_EQ(u.channel, "web");
    // "UserDetail" does not fill the upstream; the manager adds it from the "UserFlag" reply.
    EXPECT_TRUE(u.upstream.empty());
    EXPECT_EQ(u.createTime, "2024-03-01 09:30:00");
    EXPECT_EQ(u.updateTime, "2024-06-18 16:05:12");
    // The tag is optional, and a sent 0 is a present value, not a missing one.
    ASSERT_TRUE(u.quotationTag.has_value());
    EXPECT_EQ(*u.quotationTag, 0);
    // This millisecond value is far above the 32-bit range, so the field has to stay 64 bits wide.
    EXPECT_EQ(u.expire, 1893456000000);
    EXPECT_EQ(u.specialType, 2);
    EXPECT_EQ(u.restriction, 1);
    EXPECT_EQ(u.crId, 1000000067);
    EXPECT_EQ(u.clientSalt, "cs-9");
    // The setting is kept twice, as the text and as parsed values. A switch sent as false is
    // present with the value false; a switch that was not sent has no value at all.
    EXPECT_EQ(u.clientSetting, R"({"costPriceType":2,"usePreMarketPrice":false})");
    EXPECT_EQ(u.clientSettingValues.costPriceType, 2);
    EXPECT_EQ(u.clientSettingValues.usePreMarketPrice, false);
    EXPECT_FALSE(u.clientSettingValues.useAfterHoursPrice.has_value());
    EXPECT_FALSE(u.clientSettingValues.useNightHoursPrice.has_value());
    EXPECT_EQ(u.nickName, "frank");
    EXPECT_EQ(u.avatar, "avatar-100000006");
    EXPECT_EQ(u.gender, 1);
    EXPECT_EQ(u.token, "qt-100000006");
    EXPECT_EQ(u.cn.type, 1);
    EXPECT_EQ(u.cn.expire, "2099-12-31");
    EXPECT_EQ(u.hk.type, 2);
    EXPECT_EQ(u.us.type, 3);
    EXPECT_TRUE(u.us.expire.empty());
    EXPECT_EQ(u.usOp.type, 0); // not an object

    // The empty object, the number and the text among "accts" are skipped.
    ASSERT_EQ(u.accounts.size(), 2u);
    // Both rows are read by index, hence the ASSERT on the size before.
    const ZRUserAccount &cash = u.accounts[0];
    EXPECT_EQ(cash.acctId, 10000000601);
    EXPECT_EQ(cash.cltId, 1000000061);
    EXPECT_EQ(cash.subAcctId, "M1000000061");
    EXPECT_EQ(cash.cltType, 1);
    EXPECT_EQ(cash.type, 1);
    EXPECT_EQ(cash.acctStatus, 1);
    EXPECT_EQ(cash.chineseName, "现金账户");
    EXPECT_EQ(cash.englishName, "Cash account");
    EXPECT_EQ(cash.openFundTrade, 1);
    EXPECT_EQ(cash.openDerivative, 0);
    EXPECT_EQ(cash.optionSubAcctId, "O1000000061");
    EXPECT_EQ(cash.cryptoSubAcctId, "C1000000061");
    // This field takes a real JSON boolean. A sent false is kept as false, which differs from the
    // unset value of the second row.
    EXPECT_EQ(cash.noNeedW8Sign, false);
    EXPECT_EQ(cash.usNightStockContract, 1);
    EXPECT_FALSE(cash.usFractionalTradingContract.has_value()); // null
    const ZRUserAccount &margin = u.accounts[1];
    EXPECT_EQ(margin.type, 2);
    EXPECT_FALSE(margin.noNeedW8Sign.has_value()); // the text "true"
    EXPECT_EQ(margin.usNightStockContract, 0);     // present but not a whole number: not signed
    EXPECT_EQ(margin.usFractionalTradingContract, 0);

    // The result object comes back as compact JSON.
    const QJsonDocument kept = QJsonDocument::fromJson(QByteArray::fromStdString(reply.resultJson));
    ASSERT_TRUE(kept.isObject());
    // The uin is still a text here although the parsed field is a number: the kept JSON holds the
    // values as they were sent.
    EXPECT_EQ(kept.object().value("uin").toString(), "100000006");
    EXPECT_EQ(reply.resultJson.find('\n'), std::string::npos);
}

TEST(UserInfoReader, FailuresOfTheWholeReply)
{
    // The order of the checks shows in the results. An error wins over a valid uin in the same
    // body, and its message is used if it is a text, otherwise the general one. With no error the
    // uin has to be positive: "abc" and 2.5 both read as 0 by the integer rule and so end in the
    // same message as a missing uin.
    const struct
    {
        const char *body;
        const char *error;
    } cases[] = {
        {"not json", "invalid UserDetail JSON"},
        {"", "invalid UserDetail JSON"},
        {"[1,2]", "invalid UserDetail JSON"},
        {R"({"error":"boom","result":{"uin":5}})", "UserDetail server error"},
        {R"({"error":7,"result":{"uin":5}})", "UserDetail server error"},
        {R"({"error":{"code":1},"result":{"uin":5}})", "UserDetail server error"},
        {R"({"error":{"code":1,"message":3}})", "UserDetail server error"},
        {R"({"error":{"code":1,"message":"account frozen"}})", "account frozen"},
        {R"({"result":{"uin":0}})", "UserDetail missing valid uin"},
        {R"({"result":{"uin":-4}})", "UserDetail missing valid uin"},
        {R"({"result":{"uin":"abc"}})", "UserDetail missing valid uin"},
        {R"({"result":{"uin":2.5}})", "UserDetail missing valid uin"},
        {R"({"result":{}})", "UserDetail missing valid uin"},
        {R"({"result":"x"})", "UserDetail missing valid uin"},
        {R"({})", "UserDetail missing valid uin"},
    };
    for (const auto &c : cases) {
        std::string error = "stale";
        const ZRUserDetailReply reply = zrParseUserDetailReply(c.body, error);
        EXPECT_FALSE(reply.ok) << c.body;
        EXPECT_EQ(error, c.error) << c.body;
        // A refused reply leaves the profile at its defaults, so no half-read user can be taken
        // over by mistake.
        EXPECT_EQ(reply.info.uin, 0) << c.body;
    }
    // An empty or null "error" is no error.
    for (const char *body : {R"({"error":{},"result":{"uin":9}})", R"({"error":null,"result":{"uin":9}})"}) {
        std::string error;
        EXPECT_TRUE(zrParseUserDetailReply(body, error).ok) << body;
    }
}

TEST(UserInfoReader, UinAsTextAloneLeavesEveryOtherFieldAtItsDefault)
{
    std::string error;
    const ZRUserDetailReply reply = parseResult(R"({"uin":"1001"})", error);
    ASSERT_TRUE(reply.ok);
    const ZRUserInfo &u = reply.info;
    EXPECT_EQ(u.uin, 1001);
    // These two defaults are not 0, so a missing field can be told from one sent as 0 or null.
    EXPECT_EQ(u.pwdStatus, 20);
    EXPECT_EQ(u.clientStatus, 30);
    EXPECT_FALSE(u.quotationTag.has_value());
    EXPECT_TRUE(u.token.empty());
    // The four markets share one type, and each has to start without a level and without an
    // expiry.
    for (const ZRMarketPermission *p : {&u.cn, &u.hk, &u.us, &u.usOp}) {
        EXPECT_EQ(p->type, 0);
        EXPECT_TRUE(p->expire.empty());
    }
    EXPECT_TRUE(u.accounts.empty());
    EXPECT_TRUE(u.clientSetting.empty());
    EXPECT_EQ(reply.resultJson, R"({"uin":"1001"})");

    // Sent, they are read by the integer rule.
    EXPECT_EQ(readResult(R"({"pwdStatus":"0","clientStatus":null})").pwdStatus, 0);
    // A null that was sent gives 0, not the default 30: the default stays just where the key is
    // missing.
    EXPECT_EQ(readResult(R"({"pwdStatus":"0","clientStatus":null})").clientStatus, 0);
}

TEST(UserInfoReader, IntegerRule)
{
    // Fractions are not cut off: 2.5 and the text "12.9" both give 0, while 12.0 is whole and
    // gives 12. Texts may have blanks around the number but no other characters. 9007199254740993
    // is 2^53 + 1, which a double cannot hold, so a text has to be read without passing through
    // one. A number beyond the 64-bit range, such as 1e300, is held at the maximum.
    const struct
    {
        const char *json;
        int64_t value;
    } cases[] = {
        {"12", 12},        {"12.0", 12},     {"2.5", 0},          {"-3", -3},        {"\"42\"", 42},
        {"\" 42 \"", 42},  {"\"12.9\"", 0},  {"\"4a\"", 0},       {"true", 0},       {"null", 0},
        {"[1]", 0},        {"{}", 0},        {"\"9007199254740993\"", 9007199254740993}, {"1e300", INT64_MAX},
    };
    for (const auto &c : cases) {
        // The value is wrapped in an object because a QJsonDocument has an object or an array at
        // its top.
        const QJsonObject o = QJsonDocument::fromJson(QByteArray(R"({"v":)") + c.json + "}").object();
        EXPECT_EQ(zrUserInteger(o.value("v")), c.value) << c.json;
    }
    // 32-bit fields keep the low 32 bits.
    EXPECT_EQ(readResult(R"({"status":4294967297})").status, 1);
}

TEST(UserInfoReader, QuotationTagPresence)
{
    // Missing and null leave the tag unset. Whatever else is sent makes it present, and the
    // integer rule gives its value, so the text "x" becomes a present 0.
    EXPECT_EQ(readResult(R"({"quotationTag":0})").quotationTag, 0);
    EXPECT_EQ(readResult(R"({"quotationTag":"3"})").quotationTag, 3);
    EXPECT_EQ(readResult(R"({"quotationTag":"x"})").quotationTag, 0);
    EXPECT_FALSE(readResult(R"({"quotationTag":null})").quotationTag.has_value());
    EXPECT_FALSE(readResult(R"({})").quotationTag.has_value());
}

TEST(UserInfoReader, ClientSettingTextAndValues)
{
    // As an object or as the same object in a text: the same result.
    for (const char *result : {R"({"clientSetting":{"costPriceType":2}})",
                               R"({"clientSetting":"{\"costPriceType\":2}"})"}) {
        // The object form is turned into compact JSON, which is why both forms end in the same
        // text.
        const ZRUserInfo u = readResult(result);
        EXPECT_EQ(u.clientSetting, R"({"costPriceType":2})") << result;
        EXPECT_EQ(u.clientSettingValues.costPriceType, 2) << result;
    }
    // A number is neither an object nor a text, so nothing is kept of it.
    EXPECT_TRUE(readResult(R"({"clientSetting":5})").clientSetting.empty());
    // A text is kept as it came even if no values can be parsed from it.
    EXPECT_EQ(readResult(R"({"clientSetting":"not json"})").clientSetting, "not json");

    // The integer rule does not apply inside the setting. The cost type has to be the number 1 or
    // 2, so 0, 3 and the text "2" all leave it unset. The switches have to be JSON booleans: 1 and
    // the text "false" are dropped, not converted.
    const struct
    {
        const char *text;
        std::optional<int32_t> cost;
        std::optional<bool> pre, after, night;
    } cases[] = {
        {"", {}, {}, {}, {}},
        {"not json", {}, {}, {}, {}},
        {"[1]", {}, {}, {}, {}},
        {R"({"costPriceType":1})", 1, {}, {}, {}},
        {R"({"costPriceType":3})", {}, {}, {}, {}},
        {R"({"costPriceType":"2"})", {}, {}, {}, {}},
        {R"({"costPriceType":0})", {}, {}, {}, {}},
        {R"({"usePreMarketPrice":true,"useAfterHoursPrice":false,"useNightHoursPrice":true})", {}, true, false, true},
        {R"({"usePreMarketPrice":1,"useAfterHoursPrice":"false","useNightHoursPrice":null})", {}, {}, {}, {}},
    };
    for (const auto &c : cases) {
        // Each value is judged on its own, and text that is not a JSON object gives a setting with
        // nothing set.
        const ZRUserClientSetting s = zrParseClientSetting(c.text);
        EXPECT_EQ(s.costPriceType, c.cost) << c.text;
        EXPECT_EQ(s.usePreMarketPrice, c.pre) << c.text;
        EXPECT_EQ(s.useAfterHoursPrice, c.after) << c.text;
        EXPECT_EQ(s.useNightHoursPrice, c.night) << c.text;
    }
}

TEST(UserInfoReader, ContractMarkers)
{
    // Missing and null mean that the account does not carry the marker. A whole number within 32
    // bits is kept, even a negative one, and whatever else is present becomes 0. So the text "1"
    // gives 0 here, although the integer rule would read it as 1, and 3000000000 gives 0 instead
    // of losing its high bits. The difference between unset and 0 matters, because the night
    // agreement is decided by the first row that has a value.
    const struct
    {
        const char *extra;
        std::optional<int32_t> value;
    } cases[] = {
        {R"({})", {}},
        {R"({"USNightStockContract":null})", {}},
        {R"({"USNightStockContract":1})", 1},
        {R"({"USNightStockContract":-7})", -7},
        {R"({"USNightStockContract":1.5})", 0},
        {R"({"USNightStockContract":"1"})", 0},
        {R"({"USNightStockContract":true})", 0},
        {R"({"USNightStockContract":3000000000})", 0},
    };
    for (const auto &c : cases) {
        // The marker sits in the account's "extra" object, not beside its ids.
        const QJsonObject account =
            QJsonDocument::fromJson(QByteArray(R"({"extra":)") + c.extra + "}").object();
        EXPECT_EQ(zrReadUserAccount(account).usNightStockContract, c.value) << c.extra;
    }
}

TEST(UserCenterReplies, UserFlag)
{
    // The keys of the result are joined with commas, whether or not they are known.
    ZRUserFlagReply r = zrReadUserFlagReply(R"({"result":{"upstream":"AL","x":1}})");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.upstream, "AL");
    EXPECT_EQ(r.resultKeys, "upstream,x");

    // A result that has some content but no upstream is still a success, with an empty upstream.
    r = zrReadUserFlagReply(R"({"result":{"other":1}})");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.upstream.empty());

    // These bodies are valid JSON, so they fail without the JSON error mark. An empty result
    // fails, unlike the result above that holds just an unknown key, and an error wins over a
    // usable upstream.
    for (const char *body : {R"({"result":{}})", R"({})", R"({"result":"AL"})",
                             R"({"error":{"code":9,"message":"no"},"result":{"upstream":"AL"}})",
                             R"({"error":"no","result":{"upstream":"AL"}})"}) {
        EXPECT_FALSE(zrReadUserFlagReply(body).ok) << body;
        EXPECT_FALSE(zrReadUserFlagReply(body).jsonError) << body;
    }
    r = zrReadUserFlagReply(R"({"error":{"code":9,"message":"no"}})");
    EXPECT_EQ(r.code, 9);
    EXPECT_EQ(r.message, "no");
    // Text that does not parse is told apart from an error the server sent.
    EXPECT_TRUE(zrReadUserFlagReply("oops").jsonError);
    EXPECT_TRUE(zrReadUserFlagReply(R"({"error":{},"result":{"upstream":"BT"}})").ok);
}

TEST(UserCenterReplies, W8SignInfo)
{
    // The return value is optional: a usable reply gives true or false, a failed one gives
    // nothing. The flag has to be the boolean true, so the text "true" and a result without the
    // flag both read as false.
    EXPECT_EQ(zrReadW8SignInfoReply(R"({"result":{"needW8Sign":true}})"), true);
    EXPECT_EQ(zrReadW8SignInfoReply(R"({"result":{"needW8Sign":false}})"), false);
    EXPECT_EQ(zrReadW8SignInfoReply(R"({"result":{"other":1}})"), false);
    EXPECT_EQ(zrReadW8SignInfoReply(R"({"result":{"needW8Sign":"true"}})"), false);
    // An empty result counts as a failed reply, so {} gives no value where {"other":1} gives
    // false.
    for (const char *body : {"", "x", "[]", R"({})", R"({"result":{}})", R"({"result":true})",
                             R"({"error":{"code":1}})"})
        EXPECT_FALSE(zrReadW8SignInfoReply(body).has_value()) << body;
}

TEST(UserCenterReplies, ClientSettingModifyTakesAnyPresentErrorAsAFailure)
{
    // A missing result is no failure here, since the error member alone decides. Null and an empty
    // object pass as no error; a text, a number, an array and even false are failures. The body
    // itself has to be a JSON object, so "[]" fails too.
    const struct
    {
        const char *body;
        bool ok;
    } cases[] = {
        {R"({"result":{}})", true},
        {R"({"jsonrpc":"2.0","id":"1"})", true},
        {R"({"error":null,"result":{}})", true},
        {R"({"error":{},"result":{}})", true},
        {R"({"error":{"code":5,"message":"denied"}})", false},
        {R"({"error":"denied","result":{}})", false},
        {R"({"error":5,"result":{}})", false},
        {R"({"error":[1],"result":{}})", false},
        {R"({"error":false,"result":{}})", false},
        {"not json", false},
        {"[]", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrReadClientSettingModifyReply(c.body).ok, c.ok) << c.body;
    // Code and message are taken over from an error object.
    const ZRClientSettingModifyReply r = zrReadClientSettingModifyReply(R"({"error":{"code":5,"message":"denied"}})");
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.message, "denied");
}

TEST(UserCenterReplies, FailureDetailOfAUserDetailAttempt)
{
    // The code in the body goes before the one in the reply header: 100123 is kept, not 7.
    ZRAuthError e = zrDescribeUserDetailFailure(
        R"({"error":{"code":100123,"message":"account frozen","data":{"tips":"call us"}}})", {{"X-RetCode", "7"}},
        "reason");
    EXPECT_EQ(e.code, 100123);
    EXPECT_EQ(e.message, "account frozen");
    EXPECT_EQ(e.tips, "call us");
    // Fields the error data does not hold stay unset, so they cannot be mistaken for a sent 0.
    EXPECT_FALSE(e.tipsType.has_value());
    EXPECT_FALSE(e.remainTimes.has_value());

    // The code falls back to the header, any case; the message to the reason.
    e = zrDescribeUserDetailFailure(R"({"error":{"data":{"tips":5}}})", {{"x-retcode", "100777"}}, "why");
    // The body names no code, so the header's 100777 is taken; tips sent as a number give an empty
    // text.
    EXPECT_EQ(e.code, 100777);
    EXPECT_EQ(e.message, "why");
    EXPECT_TRUE(e.tips.empty());

    // Nothing can be read from this body, so the message is the reason handed in. The header is
    // found by name, but "abc" is not a number and the code stays 0.
    e = zrDescribeUserDetailFailure("sealed garbage", {{"X-RETCODE", "abc"}}, "response not decrypted");
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.message, "response not decrypted");

    // A present "message" of another type reads as an empty text.
    e = zrDescribeUserDetailFailure(R"({"error":{"message":3}})", {}, "why");
    // The reason steps in for a missing message, not for one of the wrong type.
    EXPECT_TRUE(e.message.empty());
}
