// The names the trade lists show for a market's code: asked of the security
// search once per code, a failure asked again, one change per answered batch,
// the codes used last kept.
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/Support/ZRFakeSecuritySearchService.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include "common/ZRTestWait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QString kSearch = QStringLiteral("search");

class SecurityNames : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The names belong to the session's server.
        IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
        IZRLang::switchLanguage(kZRLangZhCn);
    }

    static ZRSecurityRecord tencent()
    {
        return ZRFakeSecuritySearchService::named(QStringLiteral("hk"), QStringLiteral("00700"), QStringLiteral("腾讯控股"),
                                                  QStringLiteral("騰訊控股"), QStringLiteral("Tencent"));
    }

    static QString name(const char *market, const char *code)
    {
        return ZRSecurityNames::instance()->nameOf(market, code, QStringLiteral("gateway"));
    }

    // Answers the lookups one by one, each released once it is asked.
    void answerLookups(int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(waitUntil([&] { return !search.requests().pendingIds().isEmpty(); }, 5000)) << i;
            search.requests().releaseAll();
        }
    }

    ZRFakeSecuritySearchService search;
};

} // namespace

TEST_F(SecurityNames, AFailedLookupIsAskedAgainWhenTheCodeIsShownAgain)
{
    search.setResult({tencent()});
    search.requests().setFailing(kSearch);
    EXPECT_EQ(name("HK", "00700"), QStringLiteral("gateway"));
    ASSERT_EQ(search.callsOf(kSearch).size(), 1);
    quietFor(50);

    search.requests().setFailing(kSearch, false);
    QSignalSpy changed(ZRSecurityNames::instance(), &ZRSecurityNames::changed);
    EXPECT_EQ(name("HK", "00700"), QStringLiteral("gateway"));
    EXPECT_EQ(search.callsOf(kSearch).size(), 2) << "the failure was not kept as an answer";
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(name("HK", "00700"), QStringLiteral("腾讯控股"));
    EXPECT_EQ(search.callsOf(kSearch).size(), 2);
}

TEST_F(SecurityNames, AnAnswerWithoutTheSecurityIsKeptAndNotAskedAgain)
{
    search.setResult({});
    EXPECT_EQ(name("US", "ZZZZ"), QStringLiteral("gateway"));
    quietFor(50);
    EXPECT_EQ(name("US", "ZZZZ"), QStringLiteral("gateway"));
    EXPECT_EQ(search.callsOf(kSearch).size(), 1);
}

TEST_F(SecurityNames, MarketsOutsideTheDirectoryAreNotAskedFor)
{
    search.setResult({tencent()});
    for (const char *market : {"SH", "SZ", "sg", "CN"})
        EXPECT_EQ(name(market, "600519"), QStringLiteral("gateway")) << market;
    EXPECT_EQ(name("", "00700"), QStringLiteral("gateway"));
    EXPECT_EQ(name("HK", ""), QStringLiteral("gateway"));
    EXPECT_TRUE(search.callsOf(kSearch).isEmpty());
}

TEST_F(SecurityNames, OneChangeFollowsABatchOfAnswers)
{
    const ZRSecurityRecord apple = ZRFakeSecuritySearchService::named(
        QStringLiteral("us"), QStringLiteral("AAPL"), QStringLiteral("苹果"), QStringLiteral("蘋果"), QStringLiteral("Apple"));
    search.setResult({tencent()}, QStringLiteral("00700"));
    search.setResult({apple}, QStringLiteral("AAPL"));
    search.setResult({}, QStringLiteral("TSLA"));
    search.requests().hold();
    QSignalSpy changed(ZRSecurityNames::instance(), &ZRSecurityNames::changed);
    // One list's rows: a code twice asks for it once.
    for (const auto &[market, code] : {std::pair{"HK", "00700"}, {"US", "AAPL"}, {"hk", "00700"}, {"US", "TSLA"}})
        EXPECT_EQ(name(market, code), QStringLiteral("gateway"));
    answerLookups(3);
    ASSERT_TRUE(changed.wait(5000));
    quietFor(50);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(search.callsOf(kSearch).size(), 3);
    EXPECT_EQ(name("HK", "00700"), QStringLiteral("腾讯控股"));
    EXPECT_EQ(name("US", "AAPL"), QStringLiteral("苹果"));
    EXPECT_EQ(name("US", "TSLA"), QStringLiteral("gateway"));

    // Every language's name is kept: a switch asks for nothing.
    IZRLang::switchLanguage(kZRLangZhTc);
    EXPECT_EQ(name("US", "AAPL"), QStringLiteral("蘋果"));
    IZRLang::switchLanguage(kZRLangEn);
    EXPECT_EQ(name("HK", "00700"), QStringLiteral("Tencent"));
    EXPECT_EQ(search.callsOf(kSearch).size(), 3);
}

TEST_F(SecurityNames, TheCodesUsedLastAreKept)
{
    constexpr int capacity = int(ZRSecurityNames::kCapacity);
    const auto code = [](int i) { return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); };
    for (int i = 0; i <= capacity; ++i)
        search.setResult({ZRFakeSecuritySearchService::record(QStringLiteral("hk"), code(i), QStringLiteral("名%1").arg(i))},
                         code(i));
    QSignalSpy changed(ZRSecurityNames::instance(), &ZRSecurityNames::changed);
    for (int i = 0; i < capacity; ++i)
        name("HK", code(i).toLatin1().constData());
    ASSERT_TRUE(changed.wait(20000));
    ASSERT_EQ(search.callsOf(kSearch).size(), capacity);
    // The first code is used again; the second is now the one used longest ago.
    EXPECT_EQ(name("HK", "00000"), QStringLiteral("名0"));

    name("HK", code(capacity).toLatin1().constData());
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(name("HK", code(capacity).toLatin1().constData()), QStringLiteral("名%1").arg(capacity));
    EXPECT_EQ(name("HK", "00000"), QStringLiteral("名0"));
    EXPECT_EQ(search.callsOf(kSearch).size(), capacity + 1);
    EXPECT_EQ(name("HK", "00001"), QStringLiteral("gateway")) << "the name used longest ago made room";
    EXPECT_EQ(search.callsOf(kSearch).size(), capacity + 2);
}
