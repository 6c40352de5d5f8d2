/*
 * Checks the login protocol's helpers by fixed input and expected output: reading errors and
 * numbers from loosely typed JSON replies, building the request envelope, masking identifiers for
 * display and redacting captcha data. No server or login is involved; replies are parsed from
 * literals and handed straight to the functions. The last test goes through the login manager and
 * checks the shape of its encrypted wrapper, as the contents are not fixed.
 */
#include "ZRBaseBiz/Login/ZRBaseBizCommon.h"
#include "ZRBaseBiz/Login/ZRLoginManager.h"
#include "ZRBaseBiz/Login/ZRLoginProtocol.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "common/ZRTestLogCapture.h"

#include <QRegularExpression>

#include <limits>

#include <gtest/gtest.h>

using namespace ZRLoginProtocol;

namespace {

QJsonObject json(const char *text)
{
    return ZRBaseBizCommon::parseJson(text);
}

} // namespace

TEST(LoginProtocol, ErrorCodeAndMessageReaders)
{
    struct Case
    {
        const char *reply;
        // An absent code differs from 0. A present but unreadable error.code ("abc") gives no code
        // and hides the top-level errorCode 5, while a null one counts as missing, so "7" is read
        // from the top level.
        std::optional<int64_t> code;
        // Empty texts are passed over, so in the third row the search goes on from error.message
        // and errorMsg to error_msg and finds "x".
        std::string message;
        // True for code 110006, or for a message that mentions a captcha in any letter case; code
        // 110002 with "captcha wrong" is still false.
        bool captcha;
    } cases[] = {
        {R"({"error":{"code":"abc"},"errorCode":5})", std::nullopt, "", false},
        {R"({"error":{"code":null},"errorCode":"7"})", 7, "", false},
        {R"({"error":{"message":""},"errorMsg":"","error_msg":"x"})", std::nullopt, "x", false},
        {R"({"error":{"code":110006}})", 110006, "", true},
        {R"({"error":{"message":"Please enter CAPTCHA"}})", std::nullopt, "Please enter CAPTCHA", true},
        {R"({"error":{"code":110002,"message":"captcha wrong"}})", 110002, "captcha wrong", false},
        {R"({"error_code":3.9,"errorMsg":"m"})", 3, "m", false},
        // Beyond the int64 range: saturated, never an undefined conversion.
        {R"({"errorCode":1e19})", std::numeric_limits<int64_t>::max(), "", false},
        {R"({"errorCode":-1e300})", std::numeric_limits<int64_t>::min(), "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        const QJsonObject root = json(c.reply);
        EXPECT_EQ(readErrorCode(root), c.code);
        EXPECT_EQ(readErrorMessage(root), c.message);
        EXPECT_EQ(zrIsCaptchaRequired(root, c.message), c.captcha);
    }
    const ZRAuthError e =
        parseAuthError(json(R"({"error":{"code":1,"message":"m","data":{"tips":"t","tipsType":"2","remainTimes":3.0}}})"));
    EXPECT_EQ(e.tips, "t");
    // The string "2" and the number 3.0 are both accepted as integers, but a boolean is not: it
    // leaves remainTimes without a value.
    EXPECT_EQ(e.tipsType, 2);
    EXPECT_EQ(e.remainTimes, 3);
    EXPECT_FALSE(parseAuthError(json(R"({"error":{"data":{"remainTimes":true}}})")).remainTimes.has_value());
}

TEST(LoginProtocol, EnvelopeCdataMasksAndDates)
{
    const std::string id(32, 'a');
    EXPECT_EQ(buildRpcEnvelope("Logout", id, "{}"),
              R"({"method":"Logout","jsonrpc":"2.0","params":{},"id":")" + id + "\"}");
    // An empty inner cdata counts as missing and gives way to the top-level one; a filled inner
    // one wins.
    EXPECT_EQ(readResultCdata(json(R"({"result":{"cdata":""},"cdata":"top"})")), "top");
    EXPECT_EQ(readResultCdata(json(R"({"result":{"cdata":"in"},"cdata":"top"})")), "in");
    // The two masks differ on short input: four digits of a uin stay readable, while a
    // four-character text is hidden entirely. Longer values keep their last four characters behind
    // four stars, whatever their length.
    EXPECT_EQ(maskUin(1234), "1234");
    EXPECT_EQ(maskUin(123456), "****3456");
    EXPECT_EQ(maskTail("abcd"), "****");
    EXPECT_EQ(maskTail("abcdefgh"), "****efgh");
    EXPECT_EQ(jsonInt64(json(R"({"a":"12345"})"), "a", -1), 12345);
    // A string must be a number from end to end; "12x" gives the fallback, not 12.
    EXPECT_EQ(jsonInt64(json(R"({"a":"12x"})"), "a", -1), -1);
    EXPECT_EQ(jsonInt64(json(R"({"a":null})"), "a", -1), -1);
    EXPECT_EQ(jsonInt64(json(R"({"uin":1e19})"), "uin", -1), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(parseAuthError(json(R"({"error":{"data":{"remainTimes":-9e18,"tipsType":1e30}}})")).tipsType,
              std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(parseHttpDate("Tue, 15 Nov 1994 08:12:31 GMT").isValid());
    EXPECT_TRUE(parseHttpDate(" Tue, 15 Nov 1994 08:12:31 UTC ").isValid());
    EXPECT_FALSE(parseHttpDate("not a date").isValid());
    // What remains depends on the key: captcha and ticket vanish, id keeps its last four
    // characters, and salt shows just its length. Empty values stay empty, so a log still tells
    // "not sent" from "hidden".
    const std::string redacted = zrRedactCaptcha(
        json(R"({"captcha":"X7K2QZ","id":"13800000001","salt":"0011223344556677","ticket":"T0PS3CRET"})"));
    EXPECT_EQ(redacted, R"({"captcha":"<redacted>","id":"****0001","salt":"<len 16>","ticket":"<redacted>"})");
    EXPECT_EQ(zrRedactCaptcha(json(R"({"captcha":""})")), R"({"captcha":""})");
    EXPECT_EQ(zrRedactCaptcha(json(R"({"faId":"fa-7f3e9a21","secret":""})")), R"({"faId":"****9a21","secret":""})");
}

TEST(LoginProtocol, WrapperIsTheCompactEnvelope)
{
    ZRServerConfig::instance().setEnv(sit);
    const std::string wrapped = ZRLoginManager::instance().wrapEncryptedParams("{\"x\":1}");
    ASSERT_FALSE(wrapped.empty());
    // The pattern is anchored at both ends and allows no spaces, so an extra field, another key
    // order or a quoted kver would fail. The nonce and key lengths are exact, while cdata just has
    // to be non-empty.
    EXPECT_TRUE(QRegularExpression(R"(^\{"cdata":"[^"]+","clientNonce":"[^"]{24}","clientPublicKey":"[^"]{160}","kver":1\}$)")
                    .match(QString::fromStdString(wrapped))
                    .hasMatch())
        << wrapped;
}
