// The rules of the built-in commands and the proxy without the engine: the
// proxied request as built, request texts of JSON values, log masking,
// security ids and analytics events from page parameters.
#include "ZRWebView/WebView/ZRH5TrackEvent.h"
#include "ZRWebView/WebView/ZRStockIdentity.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace {

// One https origin on its default port and one http origin with an explicit port. The refusal
// cases below change the scheme, host or port one at a time against these two.
const QList<QUrl> kRulesOrigins{QUrl(QStringLiteral("https://api.platform.test")),
                                QUrl(QStringLiteral("http://127.0.0.1:8080"))};

// The Content-Type here is a default that a page's own headerMap can replace; X-Session marks
// whether the session headers were used at all.
ZRWebViewBridge::Headers rulesSessionHeaders()
{
    return {{"X-Session", "session=s"}, {"Content-Type", "application/json;charset=utf-8"}};
}

// The header source is passed as a function, not as its result, so the builder decides whether the
// session headers go into the request.
ZRH5ProxyRequest rulesBuild(const QJsonObject &params)
{
    return ZRWebViewBridge::buildHttpRequest(params, &rulesSessionHeaders, kRulesOrigins);
}

// Callers dereference the result at once, so they ask just for names the event is expected to
// hold.
const ZRPropValue *rulesProp(const ZRH5TrackEvent &event, const char *name)
{
    return event.properties.find(name);
}

} // namespace

TEST(ZRBridgeCommandRules, JsonValuesBecomeRequestTexts)
{
    // Whole numbers up to 2^53 are written digit for digit. Larger ones go to exponent form with
    // at most 15 significant digits: 9007199254740994 * 4 is 36028797018963976, which rounds to
    // 3.6028797018964e+16. Objects come out compact with sorted keys, plain text stays without
    // quotes, and null and undefined both become empty text.
    const std::pair<QJsonValue, QString> cases[] = {
        {true, "true"},
        {false, "false"},
        {5, "5"},
        {2.5, "2.5"},
        {-0.1, "-0.1"},
        {9007199254740992.0, "9007199254740992"},
        {9007199254740994.0 * 4, "3.6028797018964e+16"},
        {1e300, "1e+300"},
        {QJsonArray{1, "a"}, R"([1,"a"])"},
        {QJsonObject{{"b", 1}, {"a", QJsonObject()}}, R"({"a":{},"b":1})"},
        {"text", "text"},
        {QJsonValue(), ""},
        {QJsonValue(QJsonValue::Undefined), ""},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(ZRWebViewBridge::jsonValueText(value), text) << text.toStdString();
}

TEST(ZRBridgeCommandRules, LogMaskingKeepsAtMostTheLastFourOfASessionOrAnId)
{
    // A key counts as a session key when it contains "session" in any letter case. Its value shows
    // the last four characters at ten characters or more here, while the eight of "abcdefgh"
    // become "***". Other texts show their length alone, except those under id, jsonrpc, message
    // and method. The key's rule reaches into arrays, so 10000999901 under applyAccountIds becomes
    // "****9901". Anything but an object counts as non-JSON, even the valid array ["session"], and
    // is logged by its length, 11.
    const std::pair<const char *, const char *> cases[] = {
        {R"({"session2":"abcdefgh12345678"})", R"({"session2":"****5678"})"},
        {R"({"Session":"abcdefgh"})", R"({"Session":"***"})"},
        {R"({"xSESSIONx":"abc"})", R"({"xSESSIONx":"***"})"},
        {R"({"password":"secret","id":"7","method":"m","message":"hi","jsonrpc":"2.0"})",
         R"x({"id":"7","jsonrpc":"2.0","message":"hi","method":"m","password":"***(len=6)"})x"},
        {R"({"result":{"list":["a",{"session":"0123456789"}],"n":1,"b":true,"z":null}})",
         R"x({"result":{"b":true,"list":["***(len=1)",{"session":"****6789"}],"n":1,"z":null}})x"},
        // Ids as numbers: the last four digits, as a text.
        {R"({"params":{"uin":100009999,"cltId":1000099991,"applyAccountIds":[10000999901],"n":5}})",
         R"x({"params":{"applyAccountIds":["****9901"],"cltId":"****9991","n":5,"uin":"****9999"}})x"},
        {R"(["session"])", "<non-json len=11>"},
        {"pw=1", "<non-json len=4>"},
        {"", "<non-json len=0>"},
    };
    for (const auto &[body, masked] : cases)
        EXPECT_EQ(ZRWebViewBridge::maskBodyForLog(QString::fromUtf8(body)), QString::fromUtf8(masked)) << body;
}

TEST(ZRBridgeCommandRules, ProxiedRequestFollowsMethodTagAndProfile)
{
    // The lower-case method, the query already in the address, the value types and the page's own
    // Content-Type each exercise a separate step of the builder.
    const ZRH5ProxyRequest plain = rulesBuild({{"method", "get"},
                                               {"url", "https://api.platform.test/a?c=1"},
                                               {"queryMap", QJsonObject{{"b", 2}, {"a", true}, {"c", "x y&z"}}},
                                               {"headerMap", QJsonObject{{"Content-Type", "text/plain"}}}});
    // The refusal text is the error channel: when it is empty the http part can be used, so it is
    // checked before the fields.
    ASSERT_TRUE(plain.refusal.isEmpty()) << plain.refusal.toStdString();
    // queryMap is appended in key order to the query already there. The page's c does not replace
    // c=1 but follows it, and its value is percent-encoded, so the & inside "x y&z" cannot start a
    // new parameter.
    EXPECT_EQ(plain.http.url, "https://api.platform.test/a?c=1&a=true&b=2&c=x%20y%26z");
    EXPECT_EQ(plain.http.method, "GET");
    // GET gets one retry; the PUT requests below get none, as sending a write again could carry it
    // out twice.
    EXPECT_EQ(plain.http.retryCount, 1);
    EXPECT_EQ(plain.http.timeoutMs, 15000);
    EXPECT_EQ(plain.http.headers.at("X-Session"), "session=s");
    // The page's header wins over the session header of the same name, while X-Session, which the
    // page did not give, stays.
    EXPECT_EQ(plain.http.headers.at("Content-Type"), "text/plain");
    EXPECT_FALSE(plain.hooked);

    struct Case
    {
        // The tag is compared with its letter case: "TRADE/ENC" is treated like no tag at all.
        // "user/enc" hooks the request but leaves the http tag empty, whereas the two trade tags
        // pass on the part before the slash.
        const char *encTag;
        bool hooked;
        const char *tag;
    };
    const Case tags[] = {{"user/enc", true, ""}, {"trade/enc", true, "trade"}, {"tradeverify/enc", true, "tradeverify"},
                         {"TRADE/ENC", false, ""}, {"", false, ""}};
    for (const Case &c : tags) {
        const ZRH5ProxyRequest request =
            rulesBuild({{"method", "PUT"}, {"url", "http://127.0.0.1:8080/x"}, {"encTag", c.encTag}});
        EXPECT_EQ(request.hooked, c.hooked) << c.encTag;
        EXPECT_EQ(request.http.tag, c.tag) << c.encTag;
        // A hooked request is built without the session headers; an ordinary one carries them.
        EXPECT_EQ(request.http.headers.count("X-Session"), c.hooked ? 0u : 1u) << c.encTag;
        EXPECT_EQ(request.http.method, "PUT");
        EXPECT_EQ(request.http.retryCount, 0);
    }
}

TEST(ZRBridgeCommandRules, TradeLoginBodyGetsModeOneUnlessGiven)
{
    struct Case
    {
        // The body may be an object or ready text; sent is the exact text that goes out, and
        // verify tells whether the builder added the mode itself.
        QJsonValue body;
        const char *sent;
        bool verify;
    };
    // Mode 1 is added, and verifyMode set, when params is an object without a mode. Any given mode
    // counts, even 0 or the text "1", and is left as it is. When params is no object, or the body
    // is not JSON, the body passes unchanged.
    const Case cases[] = {
        {QJsonObject{{"params", QJsonObject()}}, R"({"params":{"mode":1}})", true},
        {QJsonObject{{"params", QJsonObject{{"mode", 0}, {"pwd", "x"}}}}, R"({"params":{"mode":0,"pwd":"x"}})", false},
        {QJsonObject{{"params", QJsonObject{{"mode", "1"}}}}, R"({"params":{"mode":"1"}})", false},
        {QJsonObject{{"params", "x"}}, R"({"params":"x"})", false},
        {"not json", "not json", false},
    };
    for (const Case &c : cases) {
        const ZRH5ProxyRequest request = rulesBuild(
            {{"method", "post"}, {"url", "https://api.platform.test/uc/v1/TradeLogin"}, {"body", c.body}});
        // The address alone makes a request a trade login, so even the body that is not JSON
        // counts as one.
        EXPECT_TRUE(request.tradeLogin);
        EXPECT_EQ(request.http.body, c.sent);
        EXPECT_EQ(request.verifyMode, c.verify) << c.sent;
    }
    // The path is compared with its letter case, so "tradelogin" is an ordinary request.
    EXPECT_FALSE(rulesBuild({{"url", "https://api.platform.test/uc/v1/tradelogin"}}).tradeLogin);
    // The path is compared decoded, where %4C reads as L, and a leading /x does not hide it.
    // Comparing the raw text would let this spelling past the trade login rules.
    EXPECT_TRUE(rulesBuild({{"url", "https://api.platform.test/x/uc/v1/Trade%4Cogin"}}).tradeLogin);
}

TEST(ZRBridgeCommandRules, ProxyRefusesForeignHostsAndBrokenHeaders)
{
    // A url that is not text reads as empty. The foreign addresses each resemble an allowed one:
    // its name as the start of a longer host, another port, user info before the real host, http
    // for https. The ftp case has an allowed host and port and still reports "invalid url", so the
    // scheme is judged before the origin list. A line break in a header value could start a
    // further header line, so it refuses the whole request.
    const std::pair<QJsonObject, const char *> cases[] = {
        {{}, "empty url"},
        {{{"url", 5}}, "empty url"},
        {{{"url", "https://api.platform.test.evil.test/"}}, "url not allowed"},
        {{{"url", "https://api.platform.test:444/"}}, "url not allowed"},
        {{{"url", "https://x@evil.test/"}}, "url not allowed"},
        {{{"url", "http://api.platform.test/"}}, "url not allowed"},
        {{{"url", "ftp://127.0.0.1:8080/"}}, "invalid url"},
        {{{"url", "http://127.0.0.1:8080/"}, {"headerMap", QJsonObject{{"A", "1\n"}}}}, "invalid header"},
        {{{"url", "http://127.0.0.1:8080/"}, {"headerMap", QJsonObject{{"", "1"}}}}, "invalid header"},
    };
    for (const auto &[params, refusal] : cases)
        EXPECT_EQ(rulesBuild(params).refusal, QLatin1String(refusal))
            << QJsonDocument(params).toJson(QJsonDocument::Compact).toStdString();
}

TEST(ZRBridgeCommandRules, SecurityIdsParseToMarketAndCode)
{
    struct Case
    {
        const char *id;
        ZRStockIdentity::Status status;
        const char *market;
        const char *code;
    };
    // The first two letters are the market, put in lower case; the rest is the code, whose letters
    // stay as given. Spaces around the id are cut, so " hk " has a market but no code and is
    // Invalid with both fields empty. An unsupported market still reports its parts, as "sh" and
    // "600000" show.
    const Case cases[] = {
        {"hk00700", ZRStockIdentity::Status::Usable, "hk", "00700"},
        {"HK00700", ZRStockIdentity::Status::Usable, "hk", "00700"},
        {" hk00700 ", ZRStockIdentity::Status::Usable, "hk", "00700"},
        {"usAAPL", ZRStockIdentity::Status::Usable, "us", "AAPL"},
        {"sh600000", ZRStockIdentity::Status::UnsupportedMarket, "sh", "600000"},
        {"xx1", ZRStockIdentity::Status::UnsupportedMarket, "xx", "1"},
        {" hk ", ZRStockIdentity::Status::Invalid, "", ""},
        {"", ZRStockIdentity::Status::Invalid, "", ""},
    };
    for (const Case &c : cases) {
        const ZRStockIdentity identity = ZRStockIdentity::parse(QString::fromLatin1(c.id));
        EXPECT_EQ(identity.status, c.status) << c.id;
        EXPECT_EQ(identity.market, QLatin1String(c.market)) << c.id;
        EXPECT_EQ(identity.code, QLatin1String(c.code)) << c.id;
    }
    // The market kind is found whatever the letter case, also for markets that parse() reports as
    // unsupported, such as sh.
    EXPECT_EQ(ZRStockIdentity::marketKind("SZ"), ZRStockIdentity::kSz);
    EXPECT_EQ(ZRStockIdentity::marketKind("bj"), ZRStockIdentity::kBj);
}

TEST(ZRBridgeCommandRules, TrackEventsTakeTheirNameAndPropertiesFromThePage)
{
    // Without a usable name there is no event: a number under "event" is no name, and the other
    // key does not help.
    EXPECT_FALSE(ZRH5TrackEvent::fromParams({}));
    EXPECT_FALSE(ZRH5TrackEvent::fromParams({{"event", 5}, {"n", 1}}));

    // The name keys are tried in the order event, eventName, event_name. An empty text is passed
    // over, so e2 wins over e3, and none of the three keys becomes a property.
    const auto byName = ZRH5TrackEvent::fromParams({{"event", ""}, {"eventName", "e2"}, {"event_name", "e3"}});
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->name, "e2");
    EXPECT_TRUE(byName->properties.empty());

    // "properties" as text is no source: the top-level keys are.
    const auto top = ZRH5TrackEvent::fromParams({{"event_name", "e"},
                                                 {"properties", "x"},
                                                 {"up", 3.9},
                                                 {"down", -3.9},
                                                 {"big", 1e300},
                                                 {"exact", qint64(9007199254740993)},
                                                 {"flag", true},
                                                 {"text", "3"},
                                                 {"none", QJsonValue()},
                                                 {"list", QJsonArray{1}}});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->name, "e");
    EXPECT_FALSE(top->properties.contains("properties") || top->properties.contains("event_name"));
    // Ten keys went in; event_name and the text under "properties" are left out, which makes
    // eight. The list and the null both count.
    ASSERT_EQ(top->properties.values().size(), 8u);
    // Fractions are cut toward zero, not rounded: 3.9 gives 3 and -3.9 gives -3.
    EXPECT_EQ(rulesProp(*top, "up")->intValue, 3);
    EXPECT_EQ(rulesProp(*top, "down")->intValue, -3);
    // A number beyond 64 bits is held at the largest value, since converting such a double
    // directly is undefined in C++.
    EXPECT_EQ(rulesProp(*top, "big")->intValue, std::numeric_limits<int64_t>::max());
    // This is 2^53 + 1, which a double cannot hold, so it survives just when it is read as an
    // integer all the way.
    EXPECT_EQ(rulesProp(*top, "exact")->intValue, 9007199254740993);
    EXPECT_EQ(rulesProp(*top, "flag")->type, ZRPropValue::kBool);
    EXPECT_TRUE(rulesProp(*top, "flag")->boolValue);
    EXPECT_EQ(rulesProp(*top, "text")->type, ZRPropValue::kString);
    EXPECT_EQ(rulesProp(*top, "text")->stringValue, "3");
    EXPECT_EQ(rulesProp(*top, "none")->stringValue, "");
    EXPECT_EQ(rulesProp(*top, "up")->type, ZRPropValue::kInt);

    // When "props" is an object it is the sole source, so the top-level "top" is not taken.
    const auto nested = ZRH5TrackEvent::fromParams({{"event", "e"}, {"props", QJsonObject{{"a", 1}}}, {"top", 2}});
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->properties.values().size(), 1u);
    EXPECT_TRUE(nested->properties.contains("a"));
}

TEST(ZRBridgeCommandRules, ParametersAreLoggedCutAtACharacter)
{
    // No parameters still give a readable object, not an empty text.
    EXPECT_EQ(ZRWebViewHandler::paramsLogText({}), QStringLiteral("{}"));
    EXPECT_EQ(ZRWebViewHandler::paramsLogText({{"a", 1}}), QStringLiteral(R"({"a":1})"));
    // 6 bytes of prefix, then three-byte characters: the cut never splits one.
    const QString text = ZRWebViewHandler::paramsLogText({{"a", QString(300, QChar(0x4E2D))}});
    EXPECT_TRUE(text.endsWith(QStringLiteral("...(truncated)")));
    // The 504 bytes are 168 whole characters, so 510 bytes of JSON are kept; one more character
    // would end at byte 513. The marker adds 14.
    EXPECT_EQ(text.toUtf8().size(), 6 + 504 + 14);
    // Decoding half a character would leave this replacement character behind.
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
}
