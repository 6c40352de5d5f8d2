// The names the trade lists show for a market's code: asked of the security
// search once per code, a failure asked again after a while, one change per
// batch that taught a name, on a later turn, the codes used last kept and a
// list of more codes than are kept settling.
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

// Puts a service in place, or none, as the client's modules do.
struct ServiceSwitch : IZRSecuritySearchService
{
    static void set(IZRSecuritySearchService *service) { setInstance(service); }
};

class SecurityNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZRSecurityNames::instance()->setClock([this] { return nowMs; });
    }

    void TearDown() override
    {
        ZRSecurityNames::instance()->setClock({});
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

    static QString code(int i) { return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }

    qint64 nowMs = 1000;
    ZRFakeSecuritySearchService search;
};

} // namespace

TEST_F(SecurityNames, AFailedLookupIsAskedAgainWhenShownAfterItsRetryTime)
{
    search.setResult({tencent()});
    search.requests().setFailing(kSearch);
    EXPECT_EQ(name("HK", "00700"), QStringLiteral("gateway"));
    ASSERT_EQ(search.callsOf(kSearch).size(), 1);
    quietFor(50);

    // Every repaint shows the code; it is not asked for before its time.
    search.requests().setFailing(kSearch, false);
    nowMs += ZRSecurityNames::kRetryAfterMs - 1;
    EXPECT_EQ(name("HK", "00700"), QStringLiteral("gateway"));
    quietFor(50);
    EXPECT_EQ(search.callsOf(kSearch).size(), 1);

    nowMs += 1;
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

TEST_F(SecurityNames, AListOfMoreCodesThanAreKeptSettles)
{
    constexpr int capacity = int(ZRSecurityNames::kCapacity);
    for (int i = 0; i <= capacity; ++i)
        search.setResult({ZRFakeSecuritySearchService::record(QStringLiteral("hk"), code(i), QStringLiteral("名%1").arg(i))},
                         code(i));
    // A list that names all its rows anew on every change.
    const auto nameRows = [&] {
        for (int i = 0; i <= capacity; ++i)
            name("HK", code(i).toLatin1().constData());
    };
    // Bounded, so that a list that never settles fails rather than hangs.
    int rebuilds = 0;
    QObject list;
    QObject::connect(ZRSecurityNames::instance(), &ZRSecurityNames::changed, &list, [&] {
        if (++rebuilds <= 10)
            nameRows();
    });
    QSignalSpy changed(ZRSecurityNames::instance(), &ZRSecurityNames::changed);
    nameRows();
    ASSERT_TRUE(changed.wait(20000));
    ASSERT_TRUE(waitUntil([&] { return search.callsOf(kSearch).size() > capacity; }, 20000));
    quietFor(200);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(search.callsOf(kSearch).size(), capacity + 1);
    // The names the list showed are all still kept.
    search.clearCalls();
    int forgotten = 0;
    for (int i = 0; i < capacity; ++i)
        forgotten += name("HK", code(i).toLatin1().constData()) != QStringLiteral("名%1").arg(i);
    EXPECT_EQ(forgotten, 0);
    quietFor(50);
    EXPECT_TRUE(search.callsOf(kSearch).isEmpty());
}

TEST_F(SecurityNames, TheChangeComesOnALaterTurnNotInsideTheLookup)
{
    search.setResult({tencent()});
    search.requests().hold();
    QSignalSpy changed(ZRSecurityNames::instance(), &ZRSecurityNames::changed);
    name("HK", "00700");
    ASSERT_TRUE(waitUntil([&] { return !search.requests().pendingIds().isEmpty(); }, 5000));
    search.requests().releaseAll();
    // The search goes away before the next lookup: the next code shown ends
    // the batch, and the change must not reach a list walking its rows.
    ServiceSwitch::set(nullptr);
    EXPECT_EQ(name("US", "AAPL"), QStringLiteral("gateway"));
    EXPECT_EQ(changed.count(), 0);
    ServiceSwitch::set(&search);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(name("HK", "00700"), QStringLiteral("腾讯控股"));
}

TEST_F(SecurityNames, ALookupInFlightAtLogoutIsAskedAgainAfterTheNextLogin)
{
    search.setResult({tencent()});
    search.requests().hold();
    name("HK", "00700");
    ASSERT_TRUE(waitUntil([&] { return !search.requests().pendingIds().isEmpty(); }, 5000));
    IZRMessageDispatch::sendSync(kZRMsg_Logout, std::make_shared<ZRMessageBody>());
    search.requests().releaseAll();
    quietFor(50);

    QSignalSpy changed(ZRSecurityNames::instance(), &ZRSecurityNames::changed);
    EXPECT_EQ(name("HK", "00700"), QStringLiteral("gateway"));
    EXPECT_EQ(search.callsOf(kSearch).size(), 2);
    ASSERT_TRUE(waitUntil([&] { return !search.requests().pendingIds().isEmpty(); }, 5000));
    search.requests().releaseAll();
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(name("HK", "00700"), QStringLiteral("腾讯控股"));
}
