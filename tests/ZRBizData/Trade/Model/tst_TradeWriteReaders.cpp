// The readers of the write replies: the batch cancellation and the trade
// login's session with its lifetime.
#include "ZRBizData/Trade/Model/ZRBatchCancelResult.h"
#include "ZRBizData/Trade/Model/ZRTradeLoginReply.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(TradeWriteReaders, BatchCancelLists)
{
    ZRBatchCancelResult r = zrReadBatchCancelResult(parse(R"({"successList":["1",2,"3"],"failList":["9"]})"));
    // The element 2 is a number, not a string, so it becomes an empty text but keeps its place,
    // and the list stays as long as the one sent.
    EXPECT_EQ(r.successList, std::vector<std::string>({"1", "", "3"}));
    EXPECT_EQ(r.failList, std::vector<std::string>({"9"}));
    // A string or an object where an array is expected gives an empty list. The result is assigned
    // anew, so nothing of the previous reply may remain in it.
    r = zrReadBatchCancelResult(parse(R"({"successList":"1","failList":{}})"));
    EXPECT_TRUE(r.successList.empty());
    EXPECT_TRUE(r.failList.empty());
    r = zrReadBatchCancelResult(QJsonObject());
    EXPECT_TRUE(r.successList.empty());
}

TEST(TradeWriteReaders, TradeLoginLifetime)
{
    struct Case
    {
        const char *json;
        const char *session2;
        int64_t expire;
        int64_t timestamp;
        // Empty when the reply gives no usable lifetime, which differs from a lifetime of 0.
        std::optional<int64_t> range;
    };
    // The range is expire minus timestamp, with a missing timestamp taken as 0: 900000 - 100 =
    // 899900. The rows fix its limits: 5000 is refused and 5100 accepted, 86400000 accepted and
    // 86400001 refused. In the INT64_MAX row the subtraction itself would overflow, so the answer
    // must be empty without computing it. A session2 that is not a string reads as empty but
    // leaves the range alone.
    const std::vector<Case> cases = {
        {R"({"session2":"abcdef","expire":900000,"timestamp":100})", "abcdef", 900000, 100, 899900},
        {R"({"session2":"abcdef","expire":"900000","timestamp":"100"})", "abcdef", 900000, 100, 899900},
        {R"({"session2":"abcdef","expire":900,"timestamp":100})", "abcdef", 900, 100, std::nullopt},
        {R"({"session2":"x","expire":5100})", "x", 5100, 0, 5100},
        {R"({"session2":"x","expire":5000})", "x", 5000, 0, std::nullopt},
        {R"({"session2":"x","timestamp":100})", "x", 0, 100, std::nullopt},
        {R"({"session2":"x","expire":86400000})", "x", 86400000, 0, 86400000},
        {R"({"session2":"x","expire":86400001})", "x", 86400001, 0, std::nullopt},
        {R"({"session2":"x","expire":1765000000000})", "x", 1765000000000, 0, std::nullopt},
        {R"({"session2":"x","expire":"soon","timestamp":true})", "x", 0, 0, std::nullopt},
        {R"({"session2":"x","expire":"9223372036854775807","timestamp":"-9223372036854775807"})", "x",
         INT64_MAX, -INT64_MAX, std::nullopt},
        {R"({"session2":12,"expire":900000})", "", 900000, 0, 900000},
    };
    for (const Case &c : cases) {
        // Adds the JSON of the row to the message of any check that fails below, since the checks
        // themselves do not name it.
        SCOPED_TRACE(c.json);
        const ZRTradeLoginReply r = zrReadTradeLoginReply(parse(c.json));
        EXPECT_EQ(r.session2, c.session2);
        EXPECT_EQ(r.expire, c.expire);
        EXPECT_EQ(r.timestamp, c.timestamp);
        EXPECT_EQ(r.range(), c.range);
    }
}

} // namespace
