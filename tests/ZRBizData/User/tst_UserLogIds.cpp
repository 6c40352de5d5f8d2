// The signed-in user's ids in the process log, under names no masker knows:
// once the session and the profile are in, every line shows the uin, the
// client record id and the account, client and sub-account ids masked; after
// a logout and another user's login the former user's ids stay masked.
#include "UserTestEnv.h"

#include "ZRCore/Log/ZRLog.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "common/ZRTestLogFiles.h"
#include "platform/UserCentre/ZRTestProfileAccounts.h"

#include <QTemporaryDir>

namespace {

class UserLogIds : public UserTestEnv
{
protected:
    void TearDown() override
    {
        // Lines still waiting are written out before the base class takes its environment down.
        // The log folder belongs to the fixture object and so still exists at this point.
        zrlog::forceFlush();
        UserTestEnv::TearDown();
    }

    // The profile's ids in the forms lines carry them.
    static void writeLines(qint64 uin)
    {
        const QList<ZRTestProfileAccount> accounts = zrTestProfileAccounts(uin);
        const ZRTestProfileAccount &cash = accounts.at(0);
        const ZRTestProfileAccount &margin = accounts.at(1);
        // Doubled braces are the formatter's escape for single ones, so these lines come out as
        // JSON. The client record id is the uin followed by a 7.
        ZRLOG_INFO(BizData, "[ids] {{\"clientInfo\":{{\"crId\":{}}},\"token\":\"qt-{}\"}}", uin * 10 + 7, uin);
        ZRLOG_INFO(BizData, "[ids] {{\"subAcctIds\":[\"{}\",\"{}\"],\"accounts\":[{},{}]}}", cash.subAcctId,
                   margin.subAcctId, cash.acctId, margin.acctId);
        // The same ids again as key=value pairs under different names, with an account id under
        // three of them.
        ZRLOG_INFO(BizData, "[ids] acct={} fundAccount={} accountNo={} userId={} customerId={}", cash.acctId,
                   margin.acctId, cash.acctId, uin, cash.cltId);
        // JSON nested in JSON texts: each level escapes the quotes of the one inside it, so they
        // carry one, then three, then seven backslashes. The id has to be recognised behind the
        // deepest of them.
        ZRLOG_INFO(Root, R"([ids] {{"m":"{{\"d\":\"{{\\\"b\\\":\\\"{{\\\\\\\"userId\\\\\\\":{}}}\\\"}}\"}}"}})", uin);
        // In an address the ids end at "&" and "#" instead of a quote or a blank.
        ZRLOG_INFO(Web, "[ids] {{\"url\":\"https://h5.velmora.test/a?uin={}&acct={}#top\"}}", uin, margin.acctId);
        // The stock code and the long order number are not the user's ids and have to come out
        // unchanged.
        ZRLOG_INFO(Trade, "[ids] option {} crypto {} kept hk00700 orderId=8800000000000000001",
                   QStringLiteral("O%1").arg(uin * 10 + 1), QStringLiteral("C%1").arg(uin * 10 + 1));
    }

    // The plain forms that may not appear in the log. An id added to writeLines has to be added
    // here too, or its plain form is not searched for.
    static std::vector<std::string> idsOf(qint64 uin)
    {
        std::vector<std::string> ids{std::to_string(uin), std::to_string(uin * 10 + 7)};
        for (const ZRTestProfileAccount &account : zrTestProfileAccounts(uin)) {
            ids.push_back(std::to_string(account.acctId));
            ids.push_back(std::to_string(account.cltId));
            ids.push_back(account.subAcctId.toStdString());
        }
        ids.push_back("O" + std::to_string(uin * 10 + 1));
        ids.push_back("C" + std::to_string(uin * 10 + 1));
        return ids;
    }

    QTemporaryDir logDir;
};

} // namespace

TEST_F(UserLogIds, EveryLineShowsTheUsersIdsMaskedAlsoAfterTheyLeft)
{
    loginOpened();
    UserAnswers profile;
    manager().ensureUserDetail(profile.callback());
    ASSERT_TRUE(waitFor([&] { return profile.any(); }));
    ASSERT_TRUE(profile.last().ok) << profile.last().message;
    // writeLines uses two accounts, so the profile has to bring both for their ids to be known.
    ASSERT_EQ(manager().userInfo().accounts.size(), 2u);

    ASSERT_TRUE(logDir.isValid());
    // The log is opened after the profile has arrived, so the folder holds what is written from
    // here on.
    ZRLog::init(logDir.path().toStdString(), "ZR");
    // Without a logger nothing would be written, and the search for plain ids would succeed for
    // the wrong reason.
    ASSERT_NE(zr::g_zr_log_ptr.load(), nullptr);
    writeLines(kOpened);

    // Another user logs in: the lines still carry the former user's ids.
    ZRLoginManager::instance().doLogoutLocal({});
    manager().reset();
    loginAlice();
    writeLines(kOpened);
    ZRLOG_INFO(BizData, "[ids] user {} logged in", kAlice);
    // The files are read back next, so lines still in memory have to reach them first.
    zrlog::forceFlush();

    const std::string text =
        zrDecodedLogFolder(logDir.path(), QStringLiteral(ZR_TEST_SOURCE_DIR "/keys/zrlog_dev_private.pem"));
    std::vector<std::string> ids = idsOf(kOpened);
    ids.push_back(std::to_string(kAlice));
    for (const std::string &id : ids) {
        const size_t at = text.find(id);
        // On a failure up to 400 characters around the find are shown. The test for 200 keeps the
        // unsigned subtraction from wrapping when the id is near the start.
        EXPECT_EQ(at, std::string::npos) << id << " in: " << (at == std::string::npos ? std::string() : text.substr(at < 200 ? 0 : at - 200, 400));
    }
    const auto count = [&text](const std::string &fragment) {
        size_t n = 0;
        for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
            ++n;
        return n;
    };
    // The mask keeps the last four digits: a uin ending in 0107 shows as ****0107, and its
    // sub-account id, the uin followed by 1 behind a letter, as ****1071. Each line was written
    // once before and once after the change of user, hence the count of 2. A count of 1 would mean
    // that one of the two sessions wrote it differently.
    for (const char *shown : {"\"crId\":****1077", "\"token\":\"qt-****0107\"", "\"subAcctIds\":[\"****1071\",\"****1072\"]",
                              "\"accounts\":[****0701,****0702]",
                              "acct=****0701 fundAccount=****0702 accountNo=****0701 userId=****0107 customerId=****1071",
                              R"(userId\\\\\\\":****0107})", "?uin=****0107&acct=****0702#top",
                              "option ****1071 crypto ****1071 kept hk00700 orderId=8800000000000000001"})
        EXPECT_EQ(count(shown), 2u) << shown << " in:\n" << text;
    // The new user's uin is masked as well, in a line written once.
    EXPECT_EQ(count("[ids] user ****0001 logged in"), 1u);
}
