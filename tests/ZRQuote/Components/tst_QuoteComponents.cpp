/*
 * Drives the quote cards through the component registry the way a host does: create a module, make
 * its view, show it, change its code, hide it, save and restore it. Fake quote and user services
 * stand behind the views, and the quote fake logs the calls it gets, so a test clears that log
 * just before a step and then counts what the step caused. The fixture registers the cards before
 * a test and removes them after it. Other tests emit the views' own signals and follow them to the
 * message bus or to a fake web module. The watch list module is built directly and judged by its
 * saved state and its table.
 */
#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/IZRPluginInterfaceFactory.h"
#include "ZRCore/Component/ZRComponentRegistry.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRQuote/Components/ZRBriefModule.h"
#include "ZRQuote/Components/ZRDetailModule.h"
#include "ZRQuote/Detail/ZRQuoteDetailPanelWidget.h"
#include "ZRQuote/Components/ZRQuoteComponents.h"
#include "ZRQuote/Components/ZRWatchListModule.h"
#include "ZRQuote/WatchList/Page/ZRWatchListPage.h"
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"
#include "ZRUIKit/Chart/ZRChartFrame.h"
#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"
#include "ZRWebView/IZRWebViewModule.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestWait.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Finds the code a view shows by trying the known widget types in turn. The detail card's view
// only contains its panel, so that one is searched among the children, last. An unknown view
// yields a text that matches no code, so the comparison fails with a readable value. The view must
// not be null.
QString componentsViewCode(QWidget *view)
{
    if (auto *chart = qobject_cast<ZRChartFrame *>(view))
        return chart->currentCode();
    if (auto *book = qobject_cast<ZROrderbookWidget *>(view))
        return book->currentCode();
    if (auto *ticks = qobject_cast<ZRQuoteTickWidget *>(view))
        return ticks->currentCode();
    if (auto *brief = qobject_cast<ZRQuoteBriefWidget *>(view))
        return brief->currentCode();
    if (auto *queue = qobject_cast<ZRBrokerQueueWidget *>(view))
        return queue->currentCode();
    if (auto *panel = view->findChild<ZRQuoteDetailPanelWidget *>())
        return panel->currentCode();
    return QStringLiteral("<unknown view>");
}

// Counts the logged calls whose name begins with the prefix. Since the match is at the start,
// "subscribe" does not count "unsubscribe", and the two can be checked apart.
int componentsCallsStarting(const ZRFakeQuoteDataService &fake, const char *prefix)
{
    int count = 0;
    for (const ZRFakeCall &call : fake.calls())
        count += call.op.startsWith(QLatin1String(prefix));
    return count;
}

// Records the pages asked for.
class ComponentsFakeWeb final : public IZRWebViewModule
{
public:
    struct Opened
    {
        QWidget *parent = nullptr;
        QString url;
        QString title;
        int width = 0;
        int height = 0;
    };
    void openPhonePage(QWidget *parent, const QString &url, const QString &title, int width, int height) override
    {
        opened.append({parent, url, title, width, height});
    }
    void openPhonePage(QWidget *, const QString &, const QString &, std::function<void(EnZRH5PageOpenResult)>, int,
                       int) override
    {
        // The help articles are expected through the overload without a callback; a call landing
        // here fails the test instead of passing unrecorded.
        ADD_FAILURE() << "the overload with a callback";
    }
    void closePhonePages() override {}
    void showCaptcha(QWidget *, const QString &, const QString &,
                     std::function<void(EnZRCaptchaResult, const QString &)>) override
    {
    }
    void openDebugPage(QWidget *, const QString &, const QString &, int, int) override {}

    QList<Opened> opened;
};

// Hands out the one instance it was given at every create(), so the test keeps its own pointer to
// the same object and can read the recorded pages from it.
class ComponentsFakeWebFactory final : public IZRPluginInterfaceFactory
{
public:
    explicit ComponentsFakeWebFactory(std::shared_ptr<ComponentsFakeWeb> web)
        : m_web(std::move(web))
    {
    }
    std::string name() const override { return keyOf<IZRWebViewModule>(); }
    std::shared_ptr<IZRPluginInterface> create() override { return m_web; }

private:
    std::shared_ptr<ComponentsFakeWeb> m_web;
};

class QuoteComponents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerQuoteComponents();
        users.info().uin = 100009999;
        users.info().hk.type = 2;
        users.info().us.type = 8;
        // The tick panel runs once the code's quote (its class) and the user's permission are known.
        for (const char *code : {"hk00700", "usAAPL", "hk00005"}) {
            // These are the codes that the cards with views are switched through in the
            // subscription test. usTSLA has no quote here and is used where none is needed.
            ZRQuoteTick quote;
            quote.code = QString::fromLatin1(code);
            quote.power = 3;
            quote.price = 100000;
            quote.third = 10101;
            fake.setQuote(quote.code, quote);
        }
    }
    void TearDown() override { unregisterQuoteComponents(); }

    // Returns a new module owned by the caller; the tests assert or use the pointer right away.
    static std::unique_ptr<IZRComponentModule> create(const char *type)
    {
        return ZRComponentRegistry::instance().create(QString::fromLatin1(type));
    }

    ZRFakeQuoteDataService fake;
    ZRFakeUserDataService users;
};

} // namespace

TEST_F(QuoteComponents, RegistersSevenTitledCardsAndReplacesThemOnASecondCall)
{
    // Joins type and title into one string, so a single list comparison covers the set of cards,
    // their titles and their order.
    const auto listed = [] {
        QStringList types;
        for (const ZRComponentMeta &meta : ZRComponentRegistry::instance().all(QStringLiteral("quote")))
            types << meta.type + QLatin1Char('=') + meta.displayName;
        return types;
    };
    const QStringList expected = {QStringLiteral("quote.chart=文60031"),     QStringLiteral("quote.orderbook=文60032"),
                                  QStringLiteral("quote.tick=文60033"),      QStringLiteral("quote.brief=文60034"),
                                  QStringLiteral("quote.watchlist=文60035"), QStringLiteral("quote.broker_queue=文60036"),
                                  QStringLiteral("quote.detail=文60178")};
    EXPECT_EQ(listed(), expected);
    // A second registration must neither add duplicates nor move a card, so the list is compared
    // whole again.
    registerQuoteComponents();
    EXPECT_EQ(listed(), expected);
    // The temporary unique_ptr lives until the end of the full expression, so the raw pointer from
    // get() is still valid while it is cast and tested.
    EXPECT_TRUE(dynamic_cast<ZRWatchListModule *>(create("quote.watchlist").get()));
    EXPECT_TRUE(dynamic_cast<ZRBriefModule *>(create("quote.brief").get()));
    EXPECT_TRUE(dynamic_cast<ZRDetailModule *>(create("quote.detail").get()));
    // The return value counts the cards actually removed: 7, then 0. The call in TearDown()
    // therefore finds nothing left after this test.
    EXPECT_EQ(unregisterQuoteComponents(), 7);
    EXPECT_EQ(unregisterQuoteComponents(), 0);
}

TEST_F(QuoteComponents, EachCodeCardDrivesItsViewsSubscription)
{
    // The two flags hold what differs between the cards: whether restoreState() without a code
    // subscribes again at once, and whether the card wants to stretch. The rest of the loop asks
    // the same of all six.
    struct Row
    {
        const char *type;
        bool refollowsOnRestore;
        bool stretches;
    };
    const Row rows[] = {
        {"quote.chart", false, true},       {"quote.orderbook", false, false}, {"quote.tick", true, false},
        {"quote.brief", true, true},        {"quote.broker_queue", false, false}, {"quote.detail", false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type);
        // Declared before the module, so it is destroyed after it; the view has the host as its
        // parent and must not lose it while the module is still in use.
        QWidget host;
        std::unique_ptr<IZRComponentModule> module = create(row.type);
        ASSERT_TRUE(module);
        EXPECT_EQ(module->currentCode(), QStringLiteral("hk00700"));
        EXPECT_TRUE(module->wantsCodeEditor());
        EXPECT_EQ(module->wantsStretch(), row.stretches);
        QWidget *view = module->createView(&host);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->parent(), &host);
        // The tick panel runs its providers only while it shows; the detail
        // panel's own cards subscribe as they show.
        fake.clearCalls();
        host.resize(390, 600);
        host.show();
        module->onShown();
        EXPECT_EQ(componentsViewCode(view), QStringLiteral("hk00700"));
        EXPECT_GT(componentsCallsStarting(fake, "subscribe"), 0);

        fake.clearCalls();
        module->onHidden();
        EXPECT_GT(componentsCallsStarting(fake, "unsubscribe"), 0);

        module->onShown();
        // Cleared after onShown(), so that the subscriptions made by showing the card do not hide
        // a call caused by the empty code.
        fake.clearCalls();
        // An empty code is ignored: no call goes out and hk00700 stays.
        module->followCode(QString());
        EXPECT_TRUE(fake.calls().isEmpty());
        EXPECT_EQ(module->currentCode(), QStringLiteral("hk00700"));

        module->followCode(QStringLiteral("usAAPL"));
        EXPECT_EQ(module->currentCode(), QStringLiteral("usAAPL"));
        EXPECT_EQ(componentsViewCode(view), QStringLiteral("usAAPL"));
        EXPECT_GT(componentsCallsStarting(fake, "subscribe"), 0);
        EXPECT_EQ(module->saveState().value(QStringLiteral("code")).toString(), QStringLiteral("usAAPL"));

        // A state without "code": the code stays; ticks and brief follow it again at once.
        module->onHidden();
        // Cleared after onHidden(), so only what the restore itself does is counted. The card is
        // hidden at this point, yet two of the rows subscribe.
        fake.clearCalls();
        module->restoreState(QJsonObject{{QStringLiteral("other"), 1}});
        EXPECT_EQ(module->currentCode(), QStringLiteral("usAAPL"));
        EXPECT_EQ(componentsCallsStarting(fake, "subscribe") > 0, row.refollowsOnRestore);

        module->restoreState(QJsonObject{{QStringLiteral("code"), QStringLiteral("hk00005")}});
        EXPECT_EQ(module->currentCode(), QStringLiteral("hk00005"));
        // A number is no valid code, so the hk00005 restored just before stays.
        module->restoreState(QJsonObject{{QStringLiteral("code"), 5}});
        EXPECT_EQ(module->currentCode(), QStringLiteral("hk00005"));

        // The card was hidden above, so it is shown again to give onDetached() a subscription to
        // end.
        module->onShown();
        fake.clearCalls();
        module->onDetached();
        EXPECT_GT(componentsCallsStarting(fake, "unsubscribe"), 0);
    }
}

TEST_F(QuoteComponents, CardsWithoutAViewOnlyKeepTheirCode)
{
    // No view is made here. The modules must take the whole sequence without one, move from their
    // starting code to usTSLA and leave the quote service untouched.
    for (const char *type :
         {"quote.chart", "quote.orderbook", "quote.tick", "quote.brief", "quote.broker_queue", "quote.detail"}) {
        SCOPED_TRACE(type);
        std::unique_ptr<IZRComponentModule> module = create(type);
        module->onShown();
        module->followCode(QStringLiteral("usTSLA"));
        module->onHidden();
        module->onDetached();
        EXPECT_EQ(module->currentCode(), QStringLiteral("usTSLA"));
        EXPECT_TRUE(fake.calls().isEmpty());
    }
}

TEST_F(QuoteComponents, ChartTradeRequestPostsMessage518WithTheFeedbackContext)
{
    CZRUserFeedback::advanceSession();
    QWidget host;
    // The returned name is kept, as the feedback context is later expected to carry the same one.
    const QString registered = CZRToastManager::instance().registerWindow(&host, false);
    std::unique_ptr<IZRComponentModule> module = create("quote.chart");
    auto *chart = qobject_cast<ZRChartFrame *>(module->createView(&host));
    ASSERT_TRUE(chart);
    std::shared_ptr<ZRMessageBody> received;
    QObject receiver;
    // The handler writes to a local variable through a reference, so it must be unbound before the
    // test returns. The receiver object is the handle for that.
    IZRMessageDispatch::bind(
        kZRMsg_TradeRequest, [&](ZRMsgId, std::shared_ptr<ZRMessageBody> body) { received = body; }, &receiver);
    // The card itself still stands on hk00700. Emitting usAAPL shows that the message takes its
    // code from the signal and not from the module.
    Q_EMIT chart->tradeRequested(QStringLiteral("usAAPL"));
    // The body need not have arrived when the emit returns, so the test waits for it before
    // reading it.
    ASSERT_TRUE(waitUntil([&] { return received != nullptr; })) << "message 518 from the chart";
    IZRMessageDispatch::unBind(&receiver);
    CZRToastManager::instance().unregisterWindow(&host);
    EXPECT_EQ(received->exdata(), "usAAPL");
    // The context names the window the chart sits in.
    const std::optional<ZRFeedbackContext> context = CZRUserFeedback::decodeContext(received->exparam());
    ASSERT_TRUE(context.has_value());
    // Checked on its own, because two empty names would also compare equal in the next line.
    EXPECT_FALSE(context->window.isEmpty());
    EXPECT_EQ(context->window, registered);
}

TEST_F(QuoteComponents, BriefOpensUsExpandedUntilTheUserChoosesAndKeepsTheChoice)
{
    QWidget host;
    std::unique_ptr<IZRComponentModule> module = create("quote.brief");
    auto *brief = qobject_cast<ZRQuoteBriefWidget *>(module->createView(&host));
    ASSERT_TRUE(brief);
    // The rule for a card the user has not touched: US codes open expanded, others collapsed.
    // hk00700 starts collapsed, usAAPL opens it, the upper-case USTSLA keeps it open and sh600519
    // closes it.
    EXPECT_FALSE(brief->expanded());
    // Until the user chooses, the state holds the code alone, so a later restore falls back to the
    // rule instead of freezing what happened to be on screen.
    EXPECT_EQ(module->saveState(), QJsonObject({{QStringLiteral("code"), QStringLiteral("hk00700")}}));
    module->followCode(QStringLiteral("usAAPL"));
    EXPECT_TRUE(brief->expanded());
    module->followCode(QStringLiteral("USTSLA"));
    EXPECT_TRUE(brief->expanded());
    module->followCode(QStringLiteral("sh600519"));
    EXPECT_FALSE(brief->expanded());

    // The user collapses it: no code opens it again, and the choice is saved.
    module->followCode(QStringLiteral("usAAPL"));
    // Setting the widget only changes what it shows. The signal is what tells the module that the
    // user did it, so both steps are needed to act out a click.
    brief->setExpanded(false);
    Q_EMIT brief->expandToggledByUser(false);
    module->followCode(QStringLiteral("usTSLA"));
    EXPECT_FALSE(brief->expanded());
    const QJsonObject saved = module->saveState();
    EXPECT_EQ(saved, QJsonObject({{QStringLiteral("code"), QStringLiteral("usTSLA")},
                                  {QStringLiteral("expanded"), false},
                                  {QStringLiteral("expandedByUser"), true}}));

    // Restored before and after its view is made.
    std::unique_ptr<IZRComponentModule> restored = create("quote.brief");
    // With no view yet, the module has to keep the choice and apply it in createView(): the
    // restored code is a US one, so the rule alone would open the view.
    restored->restoreState(saved);
    auto *fresh = qobject_cast<ZRQuoteBriefWidget *>(restored->createView(&host));
    EXPECT_FALSE(fresh->expanded());
    EXPECT_EQ(restored->saveState(), saved);
    // The reverse case with a view present: hk00700 would be collapsed by the rule, but the user's
    // choice opens it at once.
    restored->restoreState(QJsonObject{{QStringLiteral("code"), QStringLiteral("hk00700")},
                                       {QStringLiteral("expanded"), true},
                                       {QStringLiteral("expandedByUser"), true}});
    EXPECT_TRUE(fresh->expanded());
    // Without the user's flag the rule holds again and "expanded" is ignored.
    restored->restoreState(QJsonObject{{QStringLiteral("code"), QStringLiteral("hk00700")},
                                       {QStringLiteral("expanded"), true}});
    EXPECT_FALSE(fresh->expanded());
    EXPECT_EQ(restored->saveState(), QJsonObject({{QStringLiteral("code"), QStringLiteral("hk00700")}}));
}

TEST_F(QuoteComponents, BriefHelpOpensTheArticlesOverTheHostsWindow)
{
    // The plugin centre has to be running before the factory is registered; unInit() further down
    // ends it to show the case without a web module.
    ASSERT_TRUE(CZRPluginCenter::init());
    auto web = std::make_shared<ComponentsFakeWeb>();
    CZRPluginCenter::registerInterfaceFactory(std::make_shared<ComponentsFakeWebFactory>(web), false);
    QWidget window;
    // The view is made inside a child widget, so the recorded parent tells the top-level window
    // from the direct host. The child is deleted with its window.
    auto *inner = new QWidget(&window);
    std::unique_ptr<IZRComponentModule> module = create("quote.brief");
    auto *brief = qobject_cast<ZRQuoteBriefWidget *>(module->createView(inner));
    ASSERT_TRUE(brief);

    // These two hints have no article: clicking them must open nothing.
    for (EnZRBriefHint hint : {kZRBriefHintNone, kZRBriefHintMarketCap})
        Q_EMIT brief->metricHintClicked(hint);
    EXPECT_TRUE(web->opened.isEmpty());
    Q_EMIT brief->metricHintClicked(kZRBriefHintPriceToBook);
    const struct
    {
        EnZRBriefAboutTarget target;
        const char *path;
    } abouts[] = {{kZRBriefAboutDualCounter, "/faq/#/article/598328933924916224"},
                  {kZRBriefAboutAdr, "/faq/#/article/470418974669863936"},
                  {kZRBriefAboutAfterHours, "/faq/#/article/470416234257355776"},
                  {kZRBriefAboutNight, "/faq/#/article/891235199123944448"}};
    for (const auto &about : abouts)
        Q_EMIT brief->aboutClicked(about.target, QStringLiteral("about %1").arg(int(about.target)));
    // The four targets above have the values 0 to 3, as the title check below shows, so 4 is one
    // the module does not know and must not open a page.
    Q_EMIT brief->aboutClicked(static_cast<EnZRBriefAboutTarget>(4), QStringLiteral("none"));

    // One page from the price-to-book hint and four from the targets make 5. The assertion also
    // guards the indexed reads that follow, where the hint's page is at 0 and target i at i + 1.
    ASSERT_EQ(web->opened.size(), 5);
    EXPECT_EQ(web->opened[0].url, QStringLiteral("/faq/#/article/470417868166331392"));
    EXPECT_EQ(web->opened[0].title, QStringLiteral("文31022"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(web->opened[i + 1].url, QLatin1String(abouts[i].path));
        EXPECT_EQ(web->opened[i + 1].title, QStringLiteral("about %1").arg(i));
    }
    for (const ComponentsFakeWeb::Opened &opened : web->opened) {
        EXPECT_EQ(opened.parent, &window);
        EXPECT_EQ(opened.width, 390);
        EXPECT_EQ(opened.height, 900);
    }

    {
        // The inner braces end this capture before the second one further down begins.
        ZRTestLogCapture log;
        ZRBriefModule::openHelpArticle(nullptr, QLatin1String("/faq/x"), QStringLiteral("t"));
        EXPECT_TRUE(log.contains("[brief] help article skipped: null host, path=/faq/x")) << log.dump();
    }
    EXPECT_EQ(web->opened.size(), 5);
    // From here the interface can no longer be found, so the click is logged and opens nothing.
    // The test's own pointer keeps the fake alive, and its count can still be read.
    CZRPluginCenter::unInit();
    ZRTestLogCapture log;
    Q_EMIT brief->metricHintClicked(kZRBriefHintPriceToBook);
    EXPECT_TRUE(log.contains("[brief] help article unavailable: IZRWebViewModule not found, "
                             "path=/faq/#/article/470417868166331392"))
        << log.dump();
    EXPECT_EQ(web->opened.size(), 5);
}

TEST_F(QuoteComponents, WatchListStateKeepsItsSixSettingsByTheRules)
{
    ZRWatchListModule module;
    const QJsonObject defaults{{QStringLiteral("configKey"), QString()},
                               {QStringLiteral("displayMode"), QStringLiteral("list")},
                               {QStringLiteral("columnLayout"), QStringLiteral("default")},
                               {QStringLiteral("activation"), QStringLiteral("none")},
                               {QStringLiteral("changeStyle"), QStringLiteral("chip")},
                               {QStringLiteral("metrics"), QJsonArray()}};
    // A module without a view already saves all six settings, so the state is complete before
    // anything has been restored.
    EXPECT_EQ(module.saveState(), defaults);
    EXPECT_FALSE(module.wantsCodeEditor());
    EXPECT_TRUE(module.wantsStretch());
    EXPECT_TRUE(module.currentCode().isEmpty());

    const QJsonObject full{{QStringLiteral("configKey"), QStringLiteral("k1")},
                           {QStringLiteral("displayMode"), QStringLiteral("grid")},
                           {QStringLiteral("columnLayout"), QStringLiteral("split")},
                           {QStringLiteral("activation"), QStringLiteral("open")},
                           {QStringLiteral("changeStyle"), QStringLiteral("plain")},
                           {QStringLiteral("metrics"), QJsonArray{QStringLiteral("volume"), QString(), 7}}};
    module.restoreState(full);
    QJsonObject expected = full;
    // The list is cleaned on the way in: the empty string is dropped and the number 7 is turned
    // into the text "7", so three entries come back as two.
    expected.insert(QStringLiteral("metrics"), QJsonArray{QStringLiteral("volume"), QStringLiteral("7")});
    EXPECT_EQ(module.saveState(), expected);

    // Empty strings and wrong types keep a setting; only the config key empties.
    module.restoreState(QJsonObject{{QStringLiteral("displayMode"), QString()},
                                    {QStringLiteral("columnLayout"), 3},
                                    {QStringLiteral("activation"), QJsonArray()}});
    // The state just restored has no config key, and that is enough to reset "k1" to empty, while
    // the three bad values leave theirs alone.
    expected.insert(QStringLiteral("configKey"), QString());
    EXPECT_EQ(module.saveState(), expected);
    module.restoreState(QJsonObject{});
    EXPECT_EQ(module.saveState(), expected);
    // An empty array is a valid value and clears the list; the plain string tried next is not an
    // array and changes nothing.
    module.restoreState(QJsonObject{{QStringLiteral("metrics"), QJsonArray()}});
    expected.insert(QStringLiteral("metrics"), QJsonArray());
    EXPECT_EQ(module.saveState(), expected);
    module.restoreState(QJsonObject{{QStringLiteral("metrics"), QStringLiteral("volume")}});
    EXPECT_EQ(module.saveState(), expected);
}

TEST_F(QuoteComponents, WatchListSettingsReachTheWidgetOnlyAsTheyAre)
{
    QWidget host;
    ZRWatchListModule module;
    auto *widget = qobject_cast<ZRWatchListWidget *>(module.createView(&host));
    ASSERT_TRUE(widget);
    // The settings are read from the table inside the watch list page, which shows that they
    // passed through the module and the widget and were not just stored.
    const ZRWatchListTable *table = widget->page(ZRWatchListWidget::Feature::kWatchList)->table();
    EXPECT_EQ(table->displayMode(), 0);
    module.restoreState(QJsonObject{{QStringLiteral("displayMode"), QStringLiteral("Grid")},
                                    {QStringLiteral("columnLayout"), QStringLiteral("split")},
                                    {QStringLiteral("changeStyle"), QStringLiteral("plain")}});
    // Names match by exact case: "Grid" is not "grid", so the display mode stays 0, while the two
    // valid settings beside it still take effect.
    EXPECT_EQ(table->displayMode(), 0);
    EXPECT_EQ(table->columnLayout(), 1);
    EXPECT_EQ(table->changeStyle(), 1);
    module.restoreState(QJsonObject{{QStringLiteral("displayMode"), QStringLiteral("grid")},
                                    {QStringLiteral("columnLayout"), QStringLiteral("Split")},
                                    {QStringLiteral("changeStyle"), QStringLiteral("chip")}});
    EXPECT_EQ(table->displayMode(), 1);
    // The layout was 1 before, so "Split" does not keep the old value: an unknown name puts the
    // table back to 0. This differs from an empty string or a wrong type, which keep the setting.
    EXPECT_EQ(table->columnLayout(), 0);
    EXPECT_EQ(table->changeStyle(), 0);
    module.onDetached();
    // Detaching drops the presenter, so nothing may rely on it after this call.
    EXPECT_FALSE(module.presenter());
}
