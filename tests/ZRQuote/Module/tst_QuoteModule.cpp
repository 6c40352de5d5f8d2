/*
 * Loads the built quote library through the plug-in center and checks what it registers, hands out
 * and logs from load to removal. The fixture brings the center up and loads the library before a
 * test, and takes both down after it, so each fixture test starts from a fresh load. The component
 * registry and the watch list store are reached through instance(), which lets a test read the
 * state the module leaves there. The last two tests do without the fixture: one calls the
 * library's exported entries directly, the other builds the two-card page by itself.
 */
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRCore/Component/ZRComponentRegistry.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRQuote/Components/ZRWatchListModule.h"
#include "ZRQuote/IZRQuoteModule.h"
#include "ZRQuote/IZRStockWatchList.h"
#include "ZRQuote/IZRWatchListModule.h"
#include "ZRQuote/Module/ZRWatchListMainWidget.h"
#include "ZRQuote/WatchList/Store/ZRWatchListStore.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/StdUI/ZRButton.h"
#include "common/ZRTestLogCapture.h"

#include <QDir>
#include <QJsonArray>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

// ZR_BIN_DIR has to be a string literal defined by the build, and the library must already lie
// there under its Linux name.
QString quoteLibrary()
{
    return QDir(QStringLiteral(ZR_BIN_DIR)).absoluteFilePath(QStringLiteral("libZRQuote.so"));
}

// The built library loaded by the plug-in center.
class QuoteModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // init() comes first because the plug-in is loaded into the running center. A failed
        // ASSERT here makes gtest skip the test body, yet TearDown still runs.
        ASSERT_TRUE(CZRPluginCenter::init());
        ASSERT_TRUE(CZRPluginCenter::loadPlugin(quoteLibrary().toStdString()));
    }
    void TearDown() override
    {
        // Modules are unregistered while the center is still up; unInit() comes last.
        CZRPluginCenter::unregisterAllModules(false);
        CZRPluginCenter::unInit();
    }
};

} // namespace

TEST_F(QuoteModule, RegistersInterfacesAndSevenCards)
{
    const auto module = CZRPluginCenter::getPluginModule("zr.quote");
    ASSERT_TRUE(module);
    const QList<ZRComponentMeta> cards = ZRComponentRegistry::instance().all(QStringLiteral("quote"));
    QStringList types;
    for (const ZRComponentMeta &meta : cards)
        types << meta.type + QLatin1Char('=') + meta.displayName;
    // Comparing whole lists checks order and count as well as content. The display names come from
    // the numbered texts of the test environment, so a card tied to the wrong number fails here.
    EXPECT_EQ(types, QStringList({QStringLiteral("quote.chart=文60031"), QStringLiteral("quote.orderbook=文60032"),
                                  QStringLiteral("quote.tick=文60033"), QStringLiteral("quote.brief=文60034"),
                                  QStringLiteral("quote.watchlist=文60035"),
                                  QStringLiteral("quote.broker_queue=文60036"),
                                  QStringLiteral("quote.detail=文60178")}));
    // The temporary that create() returns lives until the end of the full expression, so the cast
    // looks at a live object. A null result fails as well, since dynamic_cast of null gives null.
    EXPECT_TRUE(dynamic_cast<ZRWatchListModule *>(
        ZRComponentRegistry::instance().create(QStringLiteral("quote.watchlist")).get()));

    const auto quote = CZRPluginCenter::createInterface<IZRQuoteModule>();
    ASSERT_TRUE(quote);
    // One shared object serves all callers of this interface, whereas the watch list interface
    // below gives each call its own object.
    EXPECT_EQ(quote, CZRPluginCenter::createInterface<IZRQuoteModule>());
    EXPECT_FALSE(quote->isThreadSafe());
    EXPECT_EQ(quote->pageController(), nullptr);
    const auto first = CZRPluginCenter::createInterface<IZRStockWatchList>();
    const auto second = CZRPluginCenter::createInterface<IZRStockWatchList>();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);

    // The stand-in refuses every change, and ignores a null owner.
    QObject owner;
    // The first callback adds 1 only for a refusal with an empty message, the second adds 1
    // whenever it is called. The expected total is 1 + 0. No event loop runs before the check, so
    // the refusal has to arrive before the call returns.
    int answers = 0;
    first->addToDefaultGroups(&owner, QStringLiteral("hk"), QStringLiteral("00700"), [&](bool ok, const QString &m) {
        answers += !ok && m.isEmpty();
    });
    first->removeFromAll(nullptr, QStringLiteral("hk"), QStringLiteral("00700"), [&](bool, const QString &) { ++answers; });
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(first->queryState(QStringLiteral("hk"), QStringLiteral("00700")).ready);
}

TEST_F(QuoteModule, PagesLiveUntilTheirWidgetDiesOrALogout)
{
    const auto pages = CZRPluginCenter::createInterface<IZRWatchListModule>();
    ASSERT_TRUE(pages);
    // Both hosts are locals, so pages still parented to them are deleted when the test body ends,
    // before TearDown unregisters the module.
    QWidget host;
    QWidget *page = pages->mainWidget(&host);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->parent(), &host);
    QWidget other;
    // The parent matters only when a page is built: a second call with another parent returns the
    // existing page.
    EXPECT_EQ(pages->mainWidget(&other), page);
    // Deleting the page behind the module's back must clear its record, or the next call would
    // return a dangling pointer.
    delete page;
    QWidget *rebuilt = pages->mainWidget(&other);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->parent(), &other);

    // Login starts the store; logout stops it and the next call builds afresh.
    ZRTestLogCapture log;
    CZRPluginCenter::notifyLogin();
    EXPECT_TRUE(ZRWatchListStore::instance().isSyncStarted());
    EXPECT_TRUE(log.contains("[watchlist-store] waiting for login auth before initial sync"));
    EXPECT_FALSE(log.contains("[watchlist-store] auth ready, starting initial sync"));
    // Login alone leaves the initial sync waiting; this message releases it, and sendSync has
    // delivered it by the time it returns.
    IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());
    EXPECT_TRUE(log.contains("[watchlist-store] auth ready, starting initial sync"));
    const size_t lines = log.records().size();
    CZRPluginCenter::notifyLogin(); // started already: nothing
    EXPECT_EQ(log.records().size(), lines);
    CZRPluginCenter::notifyLogout();
    EXPECT_FALSE(ZRWatchListStore::instance().isSyncStarted());
    EXPECT_TRUE(log.contains("[quote] onLogout called"));
    EXPECT_TRUE(log.contains("[quote] onLogout: iface="));
    QWidget *fresh = pages->mainWidget(&other);
    EXPECT_NE(fresh, rebuilt);
    EXPECT_TRUE(rebuilt != nullptr);

    const auto quote = CZRPluginCenter::createInterface<IZRQuoteModule>();
    QWidget *quotePage = quote->mainWidget(&host);
    ASSERT_TRUE(quotePage);
    EXPECT_EQ(quote->mainWidget(&other), quotePage);
}

TEST_F(QuoteModule, DestroyLogsTheComponentsItRemoved)
{
    {
        ZRTestLogCapture log;
        ASSERT_TRUE(CZRPluginCenter::unregisterModule("zr.quote", false));
        // Seven matches the cards listed in the first test.
        EXPECT_TRUE(log.contains("[quote] onDestroy: unregistered 7 component(s)")) << log.dump();
        EXPECT_FALSE(CZRPluginCenter::createInterface<IZRQuoteModule>());
        EXPECT_FALSE(CZRPluginCenter::createInterface<IZRStockWatchList>());
    }
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(quoteLibrary().toStdString()));
    // Emptying the category by hand leaves onDestroy nothing to remove. The 0 logged below shows
    // that it reports what it really removed, not a constant.
    EXPECT_EQ(ZRComponentRegistry::instance().unregisterCategory(QStringLiteral("quote")), 7);
    ZRTestLogCapture log;
    ASSERT_TRUE(CZRPluginCenter::unregisterModule("zr.quote", false));
    EXPECT_TRUE(log.contains("[quote] onDestroy: unregistered 0 component(s)")) << log.dump();
}

TEST(QuoteModuleEntries, DestroyIgnoresNull)
{
    // RTLD_NOW resolves the library's undefined functions at once, so a missing one fails here and
    // not in a later call.
    void *library = dlopen(quoteLibrary().toUtf8().constData(), RTLD_NOW);
    ASSERT_TRUE(library);
    // The compiler can't check a dlsym cast, so both signatures must be kept equal to the
    // library's exports by hand.
    const auto destroy = reinterpret_cast<void (*)(IZRPluginModule *)>(dlsym(library, "destroyZRPluginModule"));
    const auto create = reinterpret_cast<IZRPluginModule *(*)()>(dlsym(library, "createZRPluginModule"));
    ASSERT_TRUE(destroy && create);
    destroy(nullptr);
    IZRPluginModule *module = create();
    ASSERT_TRUE(module);
    EXPECT_EQ(module->name(), "zr.quote");
    // The module's code lives in the library, so it has to be destroyed before dlclose.
    destroy(module);
    dlclose(library);
}

TEST(WatchListMainWidget, TwoLinkedCardsWithoutChrome)
{
    ZRWatchListMainWidget page;
    for (ZRCardFrame *card : {page.watchListCard(), page.detailCard()}) {
        EXPECT_EQ(card->parent(), &page);
        EXPECT_EQ(card->groupId(), 1);
        // isHidden() is used because the page is not shown: isVisible() would be false for any
        // child and prove nothing. A card without the button or bar passes too.
        EXPECT_TRUE(!card->closeButton() || card->closeButton()->isHidden());
        EXPECT_TRUE(!card->titleBar() || card->titleBar()->isHidden());
    }
    EXPECT_EQ(page.watchListCard()->type(), QLatin1String("quote.watchlist"));
    EXPECT_EQ(page.detailCard()->type(), QLatin1String("quote.detail"));
    // Equal minimum and maximum pin the card at 390 pixels wide, however the page is resized.
    EXPECT_EQ(page.detailCard()->minimumWidth(), 390);
    EXPECT_EQ(page.detailCard()->maximumWidth(), 390);

    const QJsonObject state = ZRWatchListMainWidget::watchListCardState();
    EXPECT_EQ(state.value(QStringLiteral("configKey")).toString(), QLatin1String("watchlist-page"));
    EXPECT_EQ(state.value(QStringLiteral("displayMode")).toString(), QLatin1String("grid"));
    EXPECT_EQ(state.value(QStringLiteral("columnLayout")).toString(), QLatin1String("split"));
    EXPECT_EQ(state.value(QStringLiteral("activation")).toString(), QLatin1String("open"));
    EXPECT_EQ(state.value(QStringLiteral("changeStyle")).toString(), QLatin1String("plain"));
    const QJsonArray metrics = state.value(QStringLiteral("metrics")).toArray();
    // ASSERT stops the test before first() and last() could read from an empty array.
    ASSERT_EQ(metrics.size(), 16);
    EXPECT_EQ(metrics.first().toString(), QLatin1String("changeValue"));
    EXPECT_EQ(metrics.last().toString(), QLatin1String("bidAskRatio"));
}
