/*
 * Checks the masking that goes by member name instead of by known ids. It takes the three
 * functions in turn: the one that shortens a single secret, the one that decides whether a member
 * name calls for masking, and the one that rewrites the values of such members in a JSON body. The
 * last test covers the length limit on the rewritten body.
 */
#include "ZRCore/Log/ZRLogMask.h"

#include <gtest/gtest.h>

#include <limits>

TEST(LogMask, KeepsOnlyLastFourCharacters)
{
    // Four characters or fewer show nothing but stars, as a tail would give away the whole secret.
    // In the last case M, one three-byte character, a stray byte, 1 and 2 make five characters, so
    // only M is hidden. Its literal is split because the digits would otherwise be read as part of
    // the hex escape.
    const std::pair<const char *, const char *> cases[] = {
        {"", "****"},          {"abc", "****"},           {"abcd", "****"},
        {"abcde", "****bcde"}, {"0123456789", "****6789"},
        // Characters, not bytes: a tail never splits one.
        {"账户号码", "****"},  {"M账户号码", "****账户号码"},
        // A byte of no well-formed character counts as one.
        {"\xA2\xA2\xA2\xA2", "****"}, {"M\xE8\xB4\xA6\xA2" "12", "****\xE8\xB4\xA6\xA2" "12"},
    };
    for (const auto &[secret, masked] : cases)
        EXPECT_EQ(zr::maskSecret(std::string_view(secret)), masked) << secret;
    // Numbers are masked by their decimal text, sign included: -42 is three characters and so all
    // stars.
    EXPECT_EQ(zr::maskSecret(int64_t(100009999)), "****9999");
    EXPECT_EQ(zr::maskSecret(int64_t(-42)), "****");
    EXPECT_EQ(zr::maskSecret(std::numeric_limits<int64_t>::max()), "****5807");
}

TEST(LogMask, NamesTheMembersOfIdsAndCredentials)
{
    // Upper and lower case are treated alike, as uin and UIN show.
    for (const char *key : {"uin", "UIN", "paramsUin", "account", "accountId", "applyAccountId", "applyAccountIds",
                            "subAccountId", "queryAccountId", "hkAccountId", "acctId", "subAcctId", "clientId", "cltId",
                            "ticket", "session2"})
        EXPECT_TRUE(zr::isMaskedLogKey(key)) << key;
    // Near misses: a listed word inside a longer name is not enough, and neither is the plural
    // accounts. Ids in such a list are left to ZRLogIdMask, which finds them by value.
    for (const char *key : {"", "accountType", "acctStatus", "clientStatus", "accounts", "ticketId", "session",
                            "orderId", "id", "uint", "myaccount"})
        EXPECT_FALSE(zr::isMaskedLogKey(key)) << key;
}

TEST(LogMask, MasksIdsAndCredentialsInJsonBodies)
{
    struct Case
    {
        const char *name;
        const char *body;
        const char *masked;
    };
    // A masked number turns into a string, since stars are not a JSON number. The tail is taken
    // from the unescaped value and escaped again: M1000099\"\\1 ends in the four characters 9,
    // quote, backslash and 1. Broken input is not rejected: a number cut off at the end is still
    // masked, while a string without its closing quote stays as written.
    const Case cases[] = {
        {"numbers and strings",
         R"({"params":{"accountId":10000999901,"clientId":1000099991,"subAccountId":"M1000099991","uin":100009999,"count":999}})",
         R"({"params":{"accountId":"****9901","clientId":"****9991","subAccountId":"****9991","uin":"****9999","count":999}})"},
        {"credentials", R"({"ticket":"abcdefgh","session2":"0123456789","type":10})",
         R"({"ticket":"****efgh","session2":"****6789","type":10})"},
        {"a list of ids", R"({"applyAccountIds":["M1000099991",10000999902],"n":[1,2]})",
         R"({"applyAccountIds":["****9991","****9902"],"n":[1,2]})"},
        {"an object under an id member", R"({"account":{"id":"M1000099991","n":-1.5e3},"x":1})",
         R"({"account":{"id":"****9991","n":"****.5e3"},"x":1})"},
        {"rows of a list", R"({"list":[{"accountId":10000999901,"orderId":"88"},{"accountId":10000999902}]})",
         R"({"list":[{"accountId":"****9901","orderId":"88"},{"accountId":"****9902"}]})"},
        {"blanks kept", "{ \"uin\" : 100009999 ,\n \"a\" : true }", "{ \"uin\" : \"****9999\" ,\n \"a\" : true }"},
        {"an escaped member name", R"({"u\u0069n":100009999})", R"({"u\u0069n":"****9999"})"},
        {"escapes in a value", R"({"account":"M10000\"99991"})", R"({"account":"****9991"})"},
        {"a value's escaped tail written escaped", R"({"account":"M1000099\"\\1"})", R"({"account":"****9\"\\1"})"},
        {"short values", R"({"uin":7,"account":""})", R"({"uin":"****","account":"****"})"},
        {"a name is no value", R"({"uin":"uin","x":"uin"})", R"({"uin":"****","x":"uin"})"},
        {"JSON inside a string",
         R"({"items":[{"msg":"{\"data\":{\"accountId\":10000999901,\"orderId\":\"1\"}}"}]})",
         R"({"items":[{"msg":"{\"data\":{\"accountId\":\"****9901\",\"orderId\":\"1\"}}"}]})"},
        {"a string of JSON without ids stays as written", R"({"msg":"{\"a\":\"\/\"}"})", R"({"msg":"{\"a\":\"\/\"}"})"},
        {"nothing to mask", R"({"id":"1","jsonrpc":"2.0","result":{"orderId":"8800000000000000001"}})",
         R"({"id":"1","jsonrpc":"2.0","result":{"orderId":"8800000000000000001"}})"},
        {"no JSON", "plain text uin=100009999", "plain text uin=100009999"},
        {"cut off", R"({"uin":1000099)", R"({"uin":"****0099")"},
        {"unterminated string", R"({"account":"M10000)", R"({"account":"M10000)"},
        {"stray closers", R"(]]}}{"uin":12345,)", R"(]]}}{"uin":"****2345",)"},
        {"a byte of no character in a masked value", "{\"account\":\"M1009\xA2" "991\"}",
         "{\"account\":\"****\\ufffd991\"}"},
        {"empty", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zr::maskedLogJson(std::string_view(c.body)), c.masked) << c.name;
}

TEST(LogMask, ReadsOnlyAsFarAsTheCut)
{
    const std::string body = R"({"uin":100009999,"rest":")" + std::string(10000, 'x') + "\"}";
    // The value is masked whole, then the text is cut.
    EXPECT_EQ(zr::maskedLogJson(body, 10), R"({"uin":"**)");
    // The limit counts characters of the masked text: 8 up to the opening quote, 8 for ****9999
    // and 1 for the closing quote make 17.
    EXPECT_EQ(zr::maskedLogJson(body, 17), R"({"uin":"****9999")");
    // Zero means no text at all, not "no limit".
    EXPECT_EQ(zr::maskedLogJson(body, 0), "");
    EXPECT_EQ(zr::maskedLogJson(QByteArray::fromStdString(body), 25), R"({"uin":"****9999","rest":)");
    // Nine digits become ten characters, two quotes around ****9999, hence one more than the body.
    EXPECT_EQ(zr::maskedLogJson(body).size(), body.size() + 1);
}
