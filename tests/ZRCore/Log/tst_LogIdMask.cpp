/*
 * Checks that known user ids are replaced in log text by four stars and their last four
 * characters. The first three tests each use a mask object of their own, to fix what counts as an
 * id in a line, which ids are kept or dropped, and what a reader sees while another thread adds.
 * The last test fills the mask shared by the process, logs into a temporary folder and reads the
 * files back, so the ids have to be in place before the first line is logged.
 */
#include "ZRCore/Log/ZRLog.h"
#include "ZRCore/Log/ZRLogIdMask.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Log/ZRLogRateLimit.h"

#include "common/ZRTestLogClock.h"
#include "ZRLogTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// A user's ids as the platform hands them out: uin, client record id,
// account ids, client id, sub-account ids.
const std::vector<std::string> kIds = {"100009999",  "1000099997",  "10000999901", "10000999902",
                                       "1000099991", "M1000099991", "M1000099992", "O1000099991"};

// The shared mask holds the given ids for the test's lifetime, and none after.
class SharedIds
{
public:
    // Clears first because add() keeps what is already there: ids left over from elsewhere would
    // mask more than the test lists.
    explicit SharedIds(const std::vector<std::string> &ids)
    {
        zr::ZRLogIdMask::shared().clear();
        zr::ZRLogIdMask::shared().add(ids);
    }
    // Drops every shared id, not just those given here, so two of these objects must not overlap.
    // For the same reason copying is deleted: the end of a copy would empty the mask under the
    // other.
    ~SharedIds() { zr::ZRLogIdMask::shared().clear(); }
    SharedIds(const SharedIds &) = delete;
    SharedIds &operator=(const SharedIds &) = delete;
};

} // namespace

TEST(LogIdMask, MasksTheIdsWhereverTheyStand)
{
    zr::ZRLogIdMask mask;
    mask.add(kIds);
    struct Case
    {
        const char *name;
        const char *line;
        const char *masked;
    };
    // Matching works on plain text at any depth of escaping, so a bare JSON number becomes a bare
    // ****9997, without the quotes maskedLogJson adds. A neighbouring digit rules a match out, a
    // neighbouring letter does not. Where ids overlap the longer one wins: O1000099991 gives
    // ****9991, not O****9991 from the 1000099991 inside it.
    const Case cases[] = {
        {"a member the JSON masker does not name", R"({"clientInfo":{"crId":1000099997,"salt":"ab"}})",
         R"({"clientInfo":{"crId":****9997,"salt":"ab"}})"},
        {"a token made of the uin", R"({"token":"qt-100009999"})", R"({"token":"qt-****9999"})"},
        {"lists", R"({"subAcctIds":["M1000099991","M1000099992"],"accounts":[10000999901,10000999902]})",
         R"({"subAcctIds":["****9991","****9992"],"accounts":[****9901,****9902]})"},
        {"names of every kind",
         "acct=10000999901 fundAccount:10000999902 accountNo 10000999901 userId=100009999 customerId=1000099991",
         "acct=****9901 fundAccount:****9902 accountNo ****9901 userId=****9999 customerId=****9991"},
        {"JSON three deep in strings", R"({"m":"{\"d\":\"{\\\"b\\\":\\\"{\\\\\\\"userId\\\\\\\":100009999}\\\"}\"}"})",
         R"({"m":"{\"d\":\"{\\\"b\\\":\\\"{\\\\\\\"userId\\\\\\\":****9999}\\\"}\"}"})"},
        {"a URL query in a string", R"({"url":"https://h5.test/a?uin=100009999&acct=10000999901#x"})",
         R"({"url":"https://h5.test/a?uin=****9999&acct=****9901#x"})"},
        {"free text", "user 100009999 switched to M1000099992.", "user ****9999 switched to ****9992."},
        {"at both ends", "100009999", "****9999"},
        {"next to letters", "uin100009999x O1000099991", "uin****9999x ****9991"},
        {"the longest id at a place", "10000999901|1000099991", "****9901|****9991"},
        // An id inside a longer number is another number.
        {"inside longer digit runs", "21000099991 100009999123 81000099997", "21000099991 100009999123 81000099997"},
        {"a sub-account id's digits alone", "1000099992", "1000099992"},
        {"already masked", R"({"uin":"****9999"})", R"({"uin":"****9999"})"},
        {"nothing of ours", "[file:12][f] hk00700 price=385200 orderId=8800000000000000001",
         "[file:12][f] hk00700 price=385200 orderId=8800000000000000001"},
        {"empty", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mask.masked(c.line), c.masked) << c.name;
    // A preset value shows that mask() leaves its output alone when it returns false, so a caller
    // must then go on with the original line. On a match the output is replaced, not appended to.
    std::string out = "before";
    EXPECT_FALSE(mask.mask("no id", out));
    EXPECT_EQ(out, "before");
    EXPECT_TRUE(mask.mask("uin=100009999", out));
    EXPECT_EQ(out, "uin=****9999");
}

TEST(LogIdMask, KeepsIdsLongEnoughAndBounded)
{
    zr::ZRLogIdMask mask;
    EXPECT_TRUE(mask.isEmpty());
    EXPECT_EQ(mask.masked("uin=100009999"), "uin=100009999");
    // Only 123456 is taken. Empty, one-character, five-character and 65-character ids are passed
    // over silently; a kept 00700 would blank out part of ordinary text such as hk00700.
    mask.add({"", "7", "00700", "123456", std::string(65, '9')});
    EXPECT_FALSE(mask.isEmpty());
    EXPECT_EQ(mask.masked("hk00700 7 123456 " + std::string(65, '9')), "hk00700 7 ****3456 " + std::string(65, '9'));

    // Ids once added stay: a later addition (another user) masks both.
    mask.add({"100009999"});
    mask.add({"100000001", "100009999"});
    EXPECT_EQ(mask.masked("100009999 100000001 123456"), "****9999 ****0001 ****3456");

    // Past the cap the oldest go, and of one addition too long its first ids stay.
    std::vector<std::string> many;
    // Ten more ids than fit: indexes 0 to kMaxIds - 1 stay, the last ten are left out, and the
    // older 100009999 is pushed out. Each has nine digits, so substr(5) below is its last four.
    for (size_t i = 0; i < zr::ZRLogIdMask::kMaxIds + 10; ++i)
        many.push_back(std::to_string(900000000 + i));
    mask.add(many);
    EXPECT_EQ(mask.masked("100009999 900000000 " + many[zr::ZRLogIdMask::kMaxIds - 1] + " " + many.back()),
              "100009999 ****0000 ****" + many[zr::ZRLogIdMask::kMaxIds - 1].substr(5) + " " + many.back());
    mask.clear();
    EXPECT_TRUE(mask.isEmpty());
    EXPECT_EQ(mask.masked("900000000"), "900000000");
}

// Ids are added on one thread while others mask lines: a line is masked with
// the ids of before or after an addition, never with a set half made.
TEST(LogIdMask, IdsAddedWhileOtherThreadsMask)
{
    zr::ZRLogIdMask mask;
    mask.add({"100009999"});
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t) {
        writers.emplace_back([&] {
            while (!stop.load()) {
                const std::string line = mask.masked("uin=100009999 acct=10000999901");
                // The account begins with the digits of the uin but is a longer number, so it
                // stays whole until its own id is added. The uin was added before the threads
                // started and has to be masked in both results.
                if (line != "uin=****9999 acct=10000999901" && line != "uin=****9999 acct=****9901")
                    wrong.fetch_add(1);
            }
        });
    }
    // With the first id and the account this makes 202 ids. The cap must hold them all, or the uin
    // would be dropped as the oldest and the readers would count wrong lines.
    for (int i = 0; i < 200; ++i)
        mask.add({std::to_string(200000000 + i)});
    mask.add({"10000999901"});
    // An id masks as soon as add() has returned, here with the readers still running. A failed
    // EXPECT goes on to the joins below, which an early return would skip.
    EXPECT_EQ(mask.masked("acct=10000999901"), "acct=****9901");
    stop = true;
    for (std::thread &writer : writers)
        writer.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Every line the process log writes is masked, its own and the rate limit's
// count lines too, with or without a category.
TEST(LogIdMask, TheProcessLogWritesEveryLineMasked)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const SharedIds ids(kIds);
    ZRTestLogClock clock;
    ZRLog::init(folder.path().toStdString(), "ZR");
    ASSERT_NE(zr::g_zr_log_ptr.load(), nullptr);
    ZRLOG_INFO(Core, "[ids] token=qt-100009999 accounts=[10000999901,10000999902]");
    // The ids come in as arguments, one of them a number, so masking has to see the finished text
    // and not the format string.
    ZRLOG_INFO(Root, "[ids] crId={} subAcctIds={}", 1000099997, "M1000099991,M1000099992");
    // The first call is written and the other two are only counted, which gives the "repeated 2
    // times" line once the window has ended.
    for (int i = 0; i < 3; ++i)
        ZRLOG_WARN_LIMITED(Core, "", "[ids] repeated acct=10000999901");
    clock.advance(1000);
    zr::ZRLogRateLimit::shared().writeEnded(zr::g_zr_log_ptr.load());
    ZRLOG_INFO(Core, "[ids] plain hk00700 orderId=8800000000000000001");
    // The files are read right after this, so what was logged has to be in them by now.
    zrlog::forceFlush();

    const ZRLogCatResult cat = zrLogCat(zrLogFiles(folder.path()));
    ASSERT_EQ(cat.exitCode, 0) << cat.errors.toStdString();
    const std::string text = cat.lines.join(u'\n').toStdString();
    for (const char *shown : {"[Core] ", "token=qt-****9999 accounts=[****9901,****9902]",
                              "crId=****9997 subAcctIds=****9991,****9992", "[ids] repeated acct=****9901",
                              "(repeated 2 times in the last 1 s, not written)", "hk00700 orderId=8800000000000000001"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " not in:\n" << text;
    // A plain substring search, so an id would also be found inside a longer word or number.
    for (const std::string &id : kIds)
        EXPECT_EQ(text.find(id), std::string::npos) << id << " in:\n" << text;
}
