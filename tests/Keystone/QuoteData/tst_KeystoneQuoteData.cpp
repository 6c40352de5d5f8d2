// The host's developer quote codes and the quote panels on the business-data
// module's quote data service, over a real login to the platform's user
// centre, market API and push service.
#include "../../ZRCore/Network/HttpTestFixture.h"
#include "../Demo/ZRDemoTestWalk.h"

#include "Keystone/ZRKeystoneLogin.h"
#include "Keystone/ZRKeystoneQuoteData.h"
#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Database/ZRDatabase.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRStdUI/Card/ZRCardFactory.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueRowsWidget.h"
#include "ZRUIKit/BrokerQueue/ZRBrokerQueueWidget.h"
#include "ZRUIKit/OrderBook/ZROrderbookWidget.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"
#include "ZRUIKit/Support/ZRPaintedText.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"
#include "common/ZRTestLogCapture.h"
#include "platform/Market/ZRTestDepthData.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestMarketService.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Market/ZRTestTickData.h"
#include "platform/Push/ZRTestPushServer.h"
#include "platform/UserCentre/ZRTestUserCentre.h"
#include "platform/ZRTestWsServer.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr int kWaitMs = 30000;

class KeystoneQuoteData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IZRConfig::init("");
        IZRConfig::setString("lang", "base_url", "http://127.0.0.1:1");
        ZRClientIdentity::instance().initFromBuild();
        IZRMessageDispatch::init();
        ZRPost::postInit();
        ZRNetwork::init();
        ZRDatabase::init();
        IZRLang::switchLanguage(kZRLangZhCn);
        centre.addStandardUsers();
        centre.addDemoUser();
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(ws.listen());
        centre.attach(server);
        market.attach(server);
        // As the host does: the servers first, then the modules.
        ASSERT_TRUE(ZRKeystoneLogin::usePlatform(arguments()));
        ASSERT_TRUE(CZRPluginCenter::init());
        ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZR_BIN_DIR "/libZRBaseBiz.so"));
        // The security directory of the business-data module goes to the application's data folder.
        ASSERT_TRUE(appData.isValid());
        qputenv("XDG_DATA_HOME", appData.path().toUtf8());
        ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZR_BIN_DIR "/libZRBizData.so"));
        qputenv("ZR_LOGIN_ACCOUNT", "alice@example.com");
        qputenv("ZR_LOGIN_PASSWORD", "Alice#Pass-2024");
    }
    void TearDown() override
    {
        qunsetenv("ZR_LOGIN_ACCOUNT");
        qunsetenv("ZR_LOGIN_PASSWORD");
        qunsetenv("ZR_QUOTE_CODES");
        qunsetenv("XDG_DATA_HOME");
        CZRPluginCenter::unregisterAllModules(false);
        CZRPluginCenter::unInit();
        ZRNetwork::unInit();
        ZRDatabase::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }

    QStringList arguments() const
    {
        return {"Velmora", "--platform-url=" + QString::fromLatin1(server.url("")),
                "--platform-push-url=" + ws.url(QStringLiteral("/pcws"))};
    }

    QTemporaryDir appData;
    ZRTestHttpServer server;
    ZRTestWsServer ws;
    ZRTestPushServer push{ws};
    ZRTestUserCentre centre;
    ZRTestMarketService market;
};

// The demo account logged in (Hong Kong level 2): the modules' login, then
// the push channel opened as the host opens it.
class DemoSession
{
public:
    DemoSession()
        : m_login(
              [this](uint64_t) {
                  CZRPluginCenter::notifyLogin();
                  m_quotes.onLogin();
                  m_loggedIn = true;
              },
              [] { CZRPluginCenter::notifyLogout(); })
    {
        qputenv("ZR_LOGIN_ACCOUNT", "demo@velmora.test");
        qputenv("ZR_LOGIN_PASSWORD", "velmora-demo");
    }

    bool start()
    {
        return m_login.start()
            && waitUntil([this] { return m_loggedIn && IZRQuoteDataService::instance(); }, kWaitMs);
    }

private:
    ZRKeystoneQuoteData m_quotes;
    bool m_loggedIn = false;
    ZRKeystoneLogin m_login;
};

} // namespace

TEST(KeystoneQuoteDataHeaders, DeveloperCodesFromTheEnvironment)
{
    qputenv("ZR_QUOTE_CODES", " hk00700, ,usAAPL,");
    EXPECT_EQ(ZRKeystoneQuoteData::developerCodes(), (QStringList{"hk00700", "usAAPL"}));
    qunsetenv("ZR_QUOTE_CODES");
    EXPECT_TRUE(ZRKeystoneQuoteData::developerCodes().isEmpty());
}

// The module's login opens the push channel with the session's headers;
// pushed quotes of the developer codes arrive and are merged; logout closes
// the channel.
TEST_F(KeystoneQuoteData, LoginCarriesTheSessionToThePushChannelAndQuotesArrive)
{
    qputenv("ZR_QUOTE_CODES", "hk00700,usAAPL");
    ZRTestLogCapture log;
    ZRKeystoneQuoteData quotes;
    auto *service = dynamic_cast<ZRQuoteDataService *>(IZRQuoteDataService::instance());
    ASSERT_TRUE(service) << "the business-data module made it";
    bool loggedIn = false;
    ZRKeystoneLogin login(
        [&](uint64_t) {
            CZRPluginCenter::notifyLogin();
            quotes.onLogin();
            loggedIn = true;
        },
        [&] { CZRPluginCenter::notifyLogout(); });
    ASSERT_TRUE(login.start());
    ASSERT_TRUE(waitUntil([&] { return loggedIn && !ws.handshakes().isEmpty(); }, kWaitMs));

    const ZRTestWsServer::Handshake handshake = ws.handshakes().first();
    EXPECT_EQ(handshake.path, "/pcws");
    EXPECT_EQ(handshake.header("X-uin"), "100000001");
    EXPECT_EQ(handshake.header("Cookie"), "uin=100000001");
    EXPECT_TRUE(handshake.header("X-session").startsWith("session=")) << handshake.header("X-session").toStdString();
    EXPECT_GT(handshake.header("X-session").size(), qsizetype(8));

    ASSERT_TRUE(waitUntil([&] { return push.isSubscribed("qt", "usAAPL") && push.isSubscribed("qt", "hk00700"); },
                          kWaitMs));
    push.pushObject("qt", "usAAPL", ZRTestPushServer::demoQuote("usAAPL", 7));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto quote = service->getQuote("usAAPL");
            return quote && quote->price == ZRTestPushServer::demoQuote("usAAPL", 7).value("price").toInteger();
        },
        kWaitMs));
    EXPECT_TRUE(log.contains("topic=qt")) << log.dump();
    ASSERT_TRUE(waitUntil([&] { return !market.callsTo("/market/v1/secu/quote").isEmpty(); }, kWaitMs));
    EXPECT_EQ(market.callsTo("/market/v1/secu/quote").first().headers.value("X-uin"), "100000001");

    // A language switch reaches the service: the subscribed quotes are asked again.
    const qsizetype quoteCalls = market.callsTo("/market/v1/secu/quote").size();
    IZRLang::switchLanguage(kZRLangEn);
    const QByteArray lang = QByteArray::fromStdString(ZRClientIdentity::instance().identityHeaders().at("X-lang"));
    // A snapshot asked before the switch may still arrive after it.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto calls = market.callsTo("/market/v1/secu/quote");
            for (qsizetype i = quoteCalls; i < calls.size(); ++i)
                if (calls[i].headers.value("X-lang") == lang)
                    return true;
            return false;
        },
        kWaitMs));
    IZRLang::switchLanguage(kZRLangZhCn);

    CZRPluginCenter::notifyLogout();
    ASSERT_TRUE(waitUntil([&] { return ws.openCount() == 0; }, kWaitMs));
}

// The order book and broker queue panels of the demo account (Hong Kong
// level 2) fill from the first snapshots and follow the pushes.
TEST_F(KeystoneQuoteData, QuotePanelsFillAfterLoginAndFollowPushes)
{
    const QString code = QStringLiteral("hk00700");
    DemoSession session;
    ASSERT_TRUE(session.start());

    {
        ZROrderbookWidget book;
        ZRBrokerQueueWidget brokers;
        book.resize(390, 388);
        brokers.resize(390, 388);
        book.subscribe(code);
        brokers.subscribe(code);
        ASSERT_TRUE(waitUntil([&] { return push.isSubscribed("ob", code) && push.isSubscribed("bq", code); },
                              kWaitMs));
        // The first snapshots over HTTP; the profile's level 2 shows both panels.
        ASSERT_TRUE(waitUntil([&] { return book.hasData() && brokers.hasData(); }, kWaitMs));
        ASSERT_TRUE(waitUntil([&] { return book.displayVisible() && brokers.displayVisible(); }, kWaitMs));
        EXPECT_EQ(book.gearCount(), 10);
        EXPECT_EQ(book.bids().size(), 10);
        const QList<ZRorderbookLevel> firstBids = book.bids();
        const auto *rows = brokers.findChild<ZRBrokerQueueRowsWidget *>();
        ASSERT_NE(rows, nullptr);
        EXPECT_GT(rows->rowCount(), 10);
        const QList<ZRBrokerQueueRowItem> firstRows = rows->bidRows();

        // Later rounds of the push service move both.
        push.pushObject("ob", code, ZRTestPushServer::demoOrderbook(code, 40));
        ASSERT_TRUE(waitUntil([&] { return book.bids().size() == 10 && book.bids() != firstBids; }, kWaitMs));
        push.pushObject("bq", code,
                        ZRTestDepthData::brokerQueue(code, ZRTestMarketClock::kFixedPresentMs + 86400000LL));
        ASSERT_TRUE(waitUntil([&] { return rows->bidRows() != firstRows; }, kWaitMs));
    }
    CZRPluginCenter::notifyLogout();
}

// A US order book shows each level's venue as the platform's book gives it:
// from the first snapshot on, and after a pushed round.
TEST_F(KeystoneQuoteData, UsOrderBookLevelsKeepTheVenuesTheBookGives)
{
    const QString code = QStringLiteral("usAAPL");
    DemoSession session;
    ASSERT_TRUE(session.start());

    // The platform's venues by level: they depend on the level alone, not on the round.
    const QJsonObject given = ZRTestDepthData::orderbook(code, 190000, ZRTestMarketClock::kFixedPresentMs, 10);
    const auto venues = [&given](const char *side) {
        QStringList names;
        for (const QJsonValue &level : given.value(QLatin1String(side)).toArray())
            names.append(level.toObject().value(QStringLiteral("ex")).toString());
        return names;
    };
    const auto shown = [](const QList<ZRorderbookLevel> &levels) {
        QStringList names;
        for (const ZRorderbookLevel &level : levels)
            names.append(level.exchange);
        return names;
    };
    ASSERT_TRUE(venues("buyOrders").contains(QStringLiteral("NSDQ")));
    {
        ZROrderbookWidget book;
        book.resize(390, 388);
        book.subscribe(code);
        ASSERT_TRUE(waitUntil([&] { return push.isSubscribed("ob", code) && book.hasData(); }, kWaitMs));
        EXPECT_EQ(shown(book.bids()), venues("buyOrders")) << "the first snapshot";
        EXPECT_EQ(shown(book.asks()), venues("sellOrders"));

        const QList<ZRorderbookLevel> firstBids = book.bids();
        // A later round of the same night session.
        push.pushObject("ob", code, ZRTestDepthData::quoteBook(code, ZRTestMarketClock::kFixedPresentMs + 20000));
        ASSERT_TRUE(waitUntil([&] { return book.bids() != firstBids; }, kWaitMs));
        EXPECT_EQ(shown(book.bids()), venues("buyOrders")) << "a pushed round";
        EXPECT_EQ(shown(book.asks()), venues("sellOrders"));
    }
    CZRPluginCenter::notifyLogout();
}

// The detail column at its width on the quote page, for the platform's
// Hong Kong security with an ADR, in each language the user can choose: every
// label it shows is shown whole, nothing elided and nothing cut at its edge.
TEST_F(KeystoneQuoteData, TheDetailColumnShowsEveryLabelWhole)
{
    DemoSession session;
    ASSERT_TRUE(session.start());
    ASSERT_TRUE(CZRPluginCenter::loadPlugin(ZR_BIN_DIR "/libZRQuote.so"));
    // The client's own texts.
    ASSERT_TRUE(IZRLang::init(std::string(ZR_BIN_DIR) + "/Languages"));
    QWidget page;
    ZRCardFrame *detail = zrCreateCardFrame(QStringLiteral("quote.detail"), 1, &page);
    ASSERT_TRUE(detail);
    detail->setGeometry(0, 0, 390, 1200);
    page.resize(390, 1200);
    page.show();
    detail->applyCode(QStringLiteral("hk00700"));
    const auto *relative = detail->findChild<QWidget *>(QStringLiteral("briefAdrRelative"));
    ASSERT_TRUE(relative);
    ASSERT_TRUE(waitUntil([&] { return relative->isVisible(); }, kWaitMs));

    for (const EnZRLanguage language : IZRLang::selectableLanguages()) {
        SCOPED_TRACE(int(language));
        IZRLang::switchLanguage(language);
        int shown = 0;
        // Labels cut at their edge; quotes still arriving relayout the column,
        // so it is read once its layout has settled.
        const auto cut = [&] {
            QStringList labels;
            shown = 0;
            for (const QLabel *label : detail->findChildren<QLabel *>()) {
                if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
                    continue;
                ++shown;
                if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
                    labels.append(label->objectName() + QStringLiteral(" \"") + label->text() + QLatin1Char('"'));
            }
            return labels;
        };
        waitUntil([&] { return cut().isEmpty(); }, kWaitMs);
        EXPECT_EQ(cut().join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_GT(shown, 20);
    }
    IZRLang::switchLanguage(kZRLangZhCn);
}

// The quote panels demo logged in while New York trades its regular session
// (or at the moment platformClock names), the platform pushing that
// session's quotes five times a second.
class QuotePanelsDemo : public KeystoneQuoteData
{
protected:
    void SetUp() override
    {
        KeystoneQuoteData::SetUp();
        if (HasFatalFailure())
            return;
        market.data().setClock(platformClock());
        push.setClock(platformClock());
        push.setGenerator(200);
        session = std::make_unique<DemoSession>();
        ASSERT_TRUE(session->start());
        demo = zrtest::openDemo(QStringLiteral("quote-panels"));
        ASSERT_TRUE(demo);
        // As a 1920 x 1080 screen would hold it.
        demo.window->resize(demo.window->size().boundedTo(QSize(1920, 1080)));
    }
    void TearDown() override
    {
        demo = {};
        CZRPluginCenter::notifyLogout();
        session.reset();
        KeystoneQuoteData::TearDown();
    }
    // Enters the demo's state and waits until it is reached.
    bool enter(const QString &name)
    {
        for (const ZRDemo::State &state : demo.demo->states()) {
            if (state.name == name) {
                state.enter();
                return waitUntil(state.reached, kWaitMs);
            }
        }
        return false;
    }
    template<typename T>
    T *panel() const
    {
        return demo.window->findChild<T *>();
    }
    virtual ZRTestMarketClock platformClock() const { return kRegularHours; }

    // 2026-12-16 11:00 in New York.
    const ZRTestMarketClock kRegularHours =
        ZRTestMarketClock::fixedAt(ZRTestMarketClock::kFixedPresentMs + 8 * 3600 * 1000LL);
    std::unique_ptr<DemoSession> session;
    zrtest::OpenedDemo demo;
};

// The night and the pre-market states show their sessions (the quote's
// session, the brief card's block, the order book's levels), and keep them
// when the platform's own regular session comes in again.
TEST_F(QuotePanelsDemo, TheSessionStatesShowTheirSessionsUnderTheDaysPushes)
{
    const QString us = QStringLiteral("usAAPL");
    const auto *brief = panel<ZRQuoteBriefWidget>();
    const auto *book = panel<ZROrderbookWidget>();
    ASSERT_TRUE(brief && book);
    const auto shown = [&](int session) {
        const ZRQuoteBriefSnapshot &card = brief->snapshot();
        if (usSessionOfCode(us) != session)
            return false;
        return session == 3 ? card.night.visible && book->gearCount() > 1
                            : card.afterHours.visible && book->gearCount() == 1;
    };
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    for (const auto &[name, number] : {std::pair{"usAAPL-night", 3}, std::pair{"usAAPL-pre", 1}}) {
        SCOPED_TRACE(name);
        const int session = number;
        ASSERT_TRUE(enter(QLatin1String(name)));
        EXPECT_TRUE(waitUntil([&] { return shown(session); }, kWaitMs));
        const QJsonObject regular = ZRTestPushServer::quoteAt(us, kRegularHours.nowMs() + 60000);
        push.pushObject(QStringLiteral("qt"), us, regular);
        ASSERT_TRUE(waitUntil(
            [&] {
                const std::optional<ZRQuoteTick> quote = service->getQuote(us);
                return quote && quote->qtTime >= regular.value(QStringLiteral("qtTime")).toInteger();
            },
            kWaitMs));
        // Told again as soon as the platform's quote is in, within the same pass over the push.
        EXPECT_TRUE(waitUntil([&] { return shown(session); }, 1000));
    }
}

namespace {

// The newest trade of a session the platform's tape holds at a moment (the
// one the tick panel prints first): its "HH:mm" and its price text.
std::pair<QString, QString> newestTrade(const QString &code, const QString &ts, qint64 now)
{
    const QJsonArray data = ZRTestTickData::page(code, ts, -1, 1, now).value(QStringLiteral("data")).toArray();
    if (data.isEmpty())
        return {};
    const QJsonObject tick = data.first().toObject();
    const qint64 time = tick.value(QStringLiteral("time")).toInteger();
    return {QStringLiteral("%1:%2").arg(time / 10000000, 2, 10, QLatin1Char('0')).arg(time / 100000 % 100, 2, 10, QLatin1Char('0')),
            QString::number(double(tick.value(QStringLiteral("p")).toInteger()) / 1000, 'f', 3)};
}

} // namespace

// Held while the platform trades its regular session, the night and the
// pre-market state each show their session's own block: its price and clock
// are those of the session's newest trade, the one its ticks print first.
TEST_F(QuotePanelsDemo, TheSessionStatesShowWhatTheirTradesLeft)
{
    const auto *brief = panel<ZRQuoteBriefWidget>();
    const auto *ticks = panel<ZRQuoteTickWidget>();
    ASSERT_TRUE(brief && ticks);
    for (const char *name : {"usAAPL-night", "usAAPL-pre"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(enter(QLatin1String(name)));
        const bool night = QLatin1String(name).endsWith(QLatin1String("night"));
        const auto block = [&] { return night ? brief->snapshot().night : brief->snapshot().afterHours; };
        ASSERT_TRUE(waitUntil([&] { return ticks->tickRowCount() > 0 && !block().priceText.isEmpty(); }, kWaitMs));
        const auto [time, price] = newestTrade(QStringLiteral("usAAPL"), QLatin1String(night ? "nt" : "pre"),
                                               kRegularHours.nowMs());
        ASSERT_FALSE(price.isEmpty());
        EXPECT_EQ(block().priceText, price);
        EXPECT_TRUE(block().timeText.startsWith(time)) << block().timeText.toStdString() << " " << time.toStdString();
    }
}

// The tick panel stands whole inside the window, as tall as it asks to be,
// beside the tallest code (ten levels over the broker queue), with its trades
// and with their statistics; the states of a code without trades and of an
// older page loading share the layout (their trades are the platform's own).
TEST_F(QuotePanelsDemo, TheTickPanelStandsInsideThePicture)
{
    const auto *ticks = panel<ZRQuoteTickWidget>();
    ASSERT_TRUE(ticks);
    for (const char *name : {"hk00700", "stats"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(enter(QLatin1String(name)));
        ASSERT_TRUE(waitUntil([ticks] { return ticks->isVisible() && ticks->tickRowCount() > 0; }, kWaitMs));
        const QRect placed(ticks->mapTo(demo.window.get(), QPoint(0, 0)), ticks->size());
        EXPECT_TRUE(demo.window->rect().contains(placed)) << placed.y() << "+" << placed.height();
        EXPECT_GE(placed.height(), ticks->sizeHint().height());
    }
}

namespace {

// Hundredths of a per cent as the panels print them: "4.54%", "-0.05%".
QString hundredthsText(qint64 value)
{
    const qint64 magnitude = std::abs(value);
    return QStringLiteral("%1%2.%3%")
        .arg(value < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// Whether the book's header prints the two sides' shares beside their titles.
bool printsShares(ZROrderbookWidget &book, const QString &bid, const QString &ask)
{
    QImage image(book.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    book.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const auto sized = [&book](int pixels) {
        QFont font = book.font();
        font.setPixelSize(pixels);
        return font;
    };
    const QFontMetrics titles(sized(14));
    const int title = std::max(titles.horizontalAdvance(IZRLang::tr(31092)), titles.horizontalAdvance(IZRLang::tr(31093)));
    const int askColumn = std::max(0, (book.width() - 32) / 2);
    const QRect bidBox(title + 22, 0, askColumn + 16 - (title + 22), 40);
    const QRect askBox(askColumn + title + 22, 0, book.width() - 34 - 16 - (askColumn + title + 22), 40);
    const int alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return zrtest::paintedTextAt(image, bidBox, bid, sized(12), ZRTrendColor::colorOf(kZRTrendUp), alignment,
                                 bidBox.topLeft())
        && zrtest::paintedTextAt(image, askBox, ask, sized(12), ZRTrendColor::colorOf(kZRTrendDown), alignment,
                                 askBox.topLeft());
}

QString briefMetricText(const ZRQuoteBriefSnapshot &card, const QString &key)
{
    for (const ZRQuoteBriefMetricColumn &column : card.metricColumns)
        for (const ZRQuoteBriefMetricGroup &group : column.groups)
            for (const ZRQuoteBriefMetric &metric : group.metrics)
                if (metric.key == key)
                    return metric.valueText;
    return {};
}

qint64 thousandthsOf(double price)
{
    return std::llround(price * 1000);
}

// The demo at 11:00 in New York (its regular session; Hong Kong shut) and at
// 21:00 (its night session; Hong Kong trading the next morning).
class QuotePanelsDemoAtHours : public QuotePanelsDemo, public ::testing::WithParamInterface<qint64>
{
protected:
    ZRTestMarketClock platformClock() const override { return ZRTestMarketClock::fixedAt(GetParam()); }
};

} // namespace

// Whatever the hour, each state's book and the ratios printed beside it
// follow from the levels shown: the book's header prints each side's share
// of their volume, the brief card's bid-ask ratio is the bid share less the
// ask share, and the best bid stands at the last trade of the session shown.
TEST_P(QuotePanelsDemoAtHours, EveryStatesRatiosFollowFromTheLevelsItsBookShows)
{
    auto *book = panel<ZROrderbookWidget>();
    const auto *brief = panel<ZRQuoteBriefWidget>();
    ASSERT_TRUE(book && brief);
    for (const char *name : {"hk00700", "usAAPL", "usAAPL-night", "usAAPL-pre", "fund"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(enter(QLatin1String(name)));
        // The ladder shows once the profile's quote levels are in.
        ASSERT_TRUE(waitUntil([book] { return book->displayVisible() && book->hasData(); }, kWaitMs));
        const int gears = book->gearCount();
        qint64 bids = 0;
        qint64 asks = 0;
        for (const ZRorderbookLevel &level : book->bids().mid(0, gears))
            bids += qint64(level.volume);
        for (const ZRorderbookLevel &level : book->asks().mid(0, gears))
            asks += qint64(level.volume);
        ASSERT_GT(bids + asks, 0);
        const qint64 bidShare = zrTestRounded(bids, 10000, bids + asks);
        const QString bidText = hundredthsText(bidShare);
        const QString askText = hundredthsText(10000 - bidShare);
        EXPECT_TRUE(printsShares(*book, bidText, askText)) << bidText.toStdString() << " " << askText.toStdString();
        const ZRQuoteBriefSnapshot &card = brief->snapshot();
        EXPECT_EQ(briefMetricText(card, QStringLiteral("bidAskRatio")), hundredthsText(2 * bidShare - 10000));
        const QLatin1String state(name);
        const QString sessionPrice = state.endsWith(QLatin1String("-night")) ? card.night.priceText
                                     : state.endsWith(QLatin1String("-pre")) ? card.afterHours.priceText
                                                                              : card.priceText;
        ASSERT_FALSE(book->bids().isEmpty());
        EXPECT_EQ(thousandthsOf(book->bids().first().price), thousandthsOf(sessionPrice.toDouble()))
            << sessionPrice.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(NewYork, QuotePanelsDemoAtHours,
                         ::testing::Values(ZRTestMarketClock::kFixedPresentMs + 8 * 3600 * 1000LL,
                                           ZRTestMarketClock::kFixedPresentMs + 18 * 3600 * 1000LL));
