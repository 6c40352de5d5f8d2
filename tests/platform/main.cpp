// zr-test-platform: the local test platform as a program. Listens on
// 127.0.0.1 and prints one line with the chosen ports, then serves until killed:
//   {"http":<port>,"ws":<port>}
// The HTTP port serves the user centre ("/uc/v1/...") with the standard test
// users, the demo account demo@velmora.test / velmora-demo (its US
// agreements unsigned with --us-agreements-unsigned) and busy@velmora.test /
// velmora-busy trading on its margin account and the session walk's second
// trader second@velmora.test / velmora-second (ZRTestSecondDemoUser.h), whose profile
// ("UserDetail", "UserFlag", "W8SignInfo", "ClientSettingModify") has accounts,
// market permissions and a client setting, with its message-centre counters
// ("/mc/v1/UnReadSummary") and the device report ("DeviceReport"), and the trade gateway ("/trade/...")
// with a brokerage of accounts and orders for the demo account. Order writes
// need the trade login ("/uc/v1/TradeLogin", trading password 246810); each
// order they change is also pushed on the "trade" topic. An order that meets the
// generated quote fills after --fill-delay-ms (3 s; negative: orders stay open);
// --partial-fill-ms fills part of a working order every N ms (off by default).
// The market API serves the security directory ("/info/v1/all_stock_code") and
// the security search ("/search/v4/stock") of a generated directory;
// --demo-bulletin=w8|hk|us sets the demo account up for one bulletin of the
// quote detail column (W-8BEN update, HK quote upgrade, US quote notice).
// --stock-db writes the matching reference database ("stock.db" of the client's data home).
// The quotes API ("/market/...", "/optmarket/...", "/mystock/...") answers from
// generated data for the listed hk, us and cn securities, names in the
// language of the request's "X-lang", with a watch list per user (the demo
// account's about 40 securities; --watch-list-rows N adds N) and tick-size
// tables ("/market/v1/quote/spread"); each security's quote, book, ticks,
// minutes, K-lines, holdings' values and fills follow one price walk on the
// real clock, through each market's sessions (New York's extended hours and
// the lunch breaks of Hong Kong and the mainland included).
// The content server offers an upgrade package ("/cms/v1/AppUpgrade", "/pkg/").
// The object storage serves the users' avatars ("/oss/v1/Download/?ossid=") and
// what pages upload ("/oss/v1/Upload/<category>"), and the analytics collector
// takes event uploads ("/sa").
// The WebSocket port carries the quote push service: it answers subscriptions
// and pushes quotes, books, ticks, statuses and account events every 500 ms
// (--push-interval-ms). --us-status sets the US market status that quotes and
// "mkt" pushes report (e.g. US_NIGHT_NORMAL for the overnight session).
// --market-clock puts markets at moments of their own ("hk=10:00,us=10:00":
// each at that time of its latest trading day on the machine's date, or
// "hk=2026-12-29T10:00"), their clocks running on from there, also across a
// restart with the state file: quotes, books, ticks, orders and fills follow
// them. Orders fill only while their market trades them; outside its sessions
// a limit order waits as a working order, a market order is refused, and an
// at-auction order waits for Hong Kong's next auction of the day, which
// fills it at its one price (refused when none is ahead). Refusals come in
// the request's "X-lang", and so do the cash flow's and wealth orders' names.
// With --lang-packs it also serves the language packs ("/service-i18n.trade/i18n/v1/...").
// The H5 pages ("/h5/...") are the platform's pages for the client's web view:
// "/h5/bridge/" calls the client's JavaScript bridge and lists its replies,
// "/faq/" shows help articles, "/captcha/" the captcha, "/h5/account/"
// whether the page's cookies name a live session and "/h5/demo/" every bridge
// command with its reply; "/h5api/echo" answers the client's H5 HTTP proxy.
// --state-file keeps the sessions, the changed orders, the fills and the order
// journal in a file, so that the program killed and started again with the same
// file and ports (--http-port, --ws-port) serves a running client on.
#include "platform/Analytics/ZRTestAnalyticsCollector.h"
#include "platform/H5/ZRTestH5DemoPage.h"
#include "platform/H5/ZRTestH5HomePage.h"
#include "platform/H5/ZRTestH5Echo.h"
#include "platform/H5/ZRTestH5Pages.h"
#include "platform/Lang/ZRTestLangService.h"
#include "platform/Market/ZRTestMarketClockOption.h"
#include "platform/Market/ZRTestMarketData.h"
#include "platform/Market/ZRTestMarketPhase.h"
#include "platform/Market/ZRTestMarketService.h"
#include "platform/Market/ZRTestWatchLists.h"
#include "platform/ObjectStorage/ZRTestObjectStorage.h"
#include "platform/ObjectStorage/ZRTestObjectUpload.h"
#include "platform/Push/ZRTestPushLoad.h"
#include "platform/Push/ZRTestPushServer.h"
#include "platform/SecurityDirectory/ZRTestSecurityDirectory.h"
#include "platform/State/ZRTestPlatformState.h"
#include "platform/Trade/ZRTestDemoAccounts.h"
#include "platform/Trade/ZRTestPositionBook.h"
#include "platform/Trade/ZRTestTradeGateway.h"
#include "platform/Upgrade/ZRTestUpgradeService.h"
#include "platform/UserCentre/ZRTestBulletinDemo.h"
#include "platform/UserCentre/ZRTestNewcomerUser.h"
#include "platform/UserCentre/ZRTestOrderDemoUsers.h"
#include "platform/UserCentre/ZRTestSecondDemoUser.h"
#include "platform/UserCentre/ZRTestUserCentre.h"
#include "platform/ZRTestHttpServer.h"
#include "platform/ZRTestWsServer.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QJsonObject>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zr-test-platform"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption httpPort(QStringLiteral("http-port"), QStringLiteral("HTTP port (0: any free port)."),
                                      QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption wsPort(QStringLiteral("ws-port"), QStringLiteral("WebSocket port (0: any free port)."),
                                    QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption ucKey(QStringLiteral("uc-key"),
                                   QStringLiteral("PEM private key of the user centre (default: the test sit/uat key)."),
                                   QStringLiteral("file"));
    parser.addOption(httpPort);
    parser.addOption(wsPort);
    const QCommandLineOption langPacks(QStringLiteral("lang-packs"),
                                       QStringLiteral("Folder of language packs <lang>/lang.ini to serve (default: none)."),
                                       QStringLiteral("folder"));
    parser.addOption(ucKey);
    const QCommandLineOption stockDb(QStringLiteral("stock-db"),
                                     QStringLiteral("Write the reference database of the security directory here."),
                                     QStringLiteral("file"));
    parser.addOption(stockDb);
    parser.addOption(langPacks);
    const QCommandLineOption pushInterval(QStringLiteral("push-interval-ms"),
                                          QStringLiteral("Milliseconds between generated push rounds (default 500)."),
                                          QStringLiteral("ms"), QStringLiteral("500"));
    parser.addOption(pushInterval);
    const QCommandLineOption usStatus(QStringLiteral("us-status"),
                                      QStringLiteral("US market status reported by quotes and \"mkt\" pushes."),
                                      QStringLiteral("text"));
    parser.addOption(usStatus);
    const QCommandLineOption marketClock(
        QStringLiteral("market-clock"),
        QStringLiteral("Puts markets at moments of their own: MARKET=HH:mm[:ss] (that time of the market's latest "
                       "trading day on the machine's date) or MARKET=yyyy-MM-ddTHH:mm[:ss], comma-separated, hk, us "
                       "or cn; the later of two for a market wins. Their clocks run on from there."),
        QStringLiteral("list"));
    parser.addOption(marketClock);
    const QCommandLineOption watchListRowsOption(
        QStringLiteral("watch-list-rows"),
        QStringLiteral("Adds a group of N generated codes to the demo watch list (default 0)."), QStringLiteral("n"),
        QStringLiteral("0"));
    parser.addOption(watchListRowsOption);
    const QCommandLineOption watchListFailures(
        QStringLiteral("watch-list-failures"),
        QStringLiteral("The first N watch-list fetches answer a server error (default 0)."), QStringLiteral("n"),
        QStringLiteral("0"));
    parser.addOption(watchListFailures);
    const QCommandLineOption usAgreementsUnsigned(
        QStringLiteral("us-agreements-unsigned"),
        QStringLiteral("Leave the demo user's US agreements unsigned (the order ticket offers them)."));
    parser.addOption(usAgreementsUnsigned);
    const QCommandLineOption fillDelay(
        QStringLiteral("fill-delay-ms"),
        QStringLiteral("Fills a new or modified order that meets the quote after N ms (default 3000; negative: never)."),
        QStringLiteral("n"), QStringLiteral("3000"));
    parser.addOption(fillDelay);
    const QCommandLineOption partialFill(
        QStringLiteral("partial-fill-ms"),
        QStringLiteral("Every N ms fills half of what is left of a working order (default 0: never)."),
        QStringLiteral("n"), QStringLiteral("0"));
    parser.addOption(partialFill);
    const QCommandLineOption dropCreateAnswers(
        QStringLiteral("drop-order-create-answers"),
        QStringLiteral("The first N order creates that arrive are placed, then their connections closed without an "
                       "answer (default 0); a network stack's resend of one is such an arrival too."),
        QStringLiteral("n"), QStringLiteral("0"));
    parser.addOption(dropCreateAnswers);
    const QCommandLineOption demoBulletin(
        QStringLiteral("demo-bulletin"),
        QStringLiteral("Sets the demo account up for a quote bulletin: w8, hk or us (default: none)."),
        QStringLiteral("kind"));
    parser.addOption(demoBulletin);
    const QCommandLineOption stateFile(
        QStringLiteral("state-file"),
        QStringLiteral("Keeps sessions, changed orders, fills and the order journal in this file across a restart "
                       "(default: memory only)."),
        QStringLiteral("file"));
    parser.addOption(stateFile);
    parser.process(app);

    ZRTestUserCentre userCentre(parser.value(ucKey));
    if (!userCentre.isValid()) {
        std::fprintf(stderr, "zr-test-platform: cannot load the user centre key\n");
        return 1;
    }
    userCentre.addStandardUsers();
    userCentre.addDemoUser();
    zrAddBusyDemoUser(userCentre);
    zrAddNewcomerDemoUser(userCentre);
    zrAddSecondDemoUser(userCentre);
    if (parser.isSet(usAgreementsUnsigned))
        zrLeaveUsAgreementsUnsigned(userCentre, kZRTestDemoUin);
    if (parser.isSet(demoBulletin) && !zrApplyBulletinDemo(userCentre, kZRTestDemoUin, parser.value(demoBulletin))) {
        std::fprintf(stderr, "zr-test-platform: --demo-bulletin takes w8, hk or us\n");
        return 1;
    }

    ZRTestSecurityDirectory securities;
    if (parser.isSet(stockDb) && !securities.writeReferenceDatabase(parser.value(stockDb))) {
        std::fprintf(stderr, "zr-test-platform: cannot write the reference database\n");
        return 1;
    }

    ZRTestHttpServer http;
    ZRTestWsServer ws;
    if (!http.listen(quint16(parser.value(httpPort).toUShort())) || !ws.listen(quint16(parser.value(wsPort).toUShort()))) {
        std::fprintf(stderr, "zr-test-platform: cannot listen on 127.0.0.1\n");
        return 1;
    }
    userCentre.attach(http);
    ZRTestTradeGateway trade(userCentre);
    // Killed and started again with the same file, the program still knows the
    // client's sessions and what its order writes changed, and its accounts
    // stand where they stood at the first start.
    std::unique_ptr<ZRTestPlatformState> state;
    if (parser.isSet(stateFile)) {
        state = std::make_unique<ZRTestPlatformState>(parser.value(stateFile), userCentre, trade);
        if (!state->load()) {
            std::fprintf(stderr, "zr-test-platform: %s is not a state file of this program\n",
                         qPrintable(parser.value(stateFile)));
            return 1;
        }
    }
    // The program's markets trade through the day: minute bars grow each
    // session minute, and the demo accounts' orders stand up to now. Markets
    // put at moments of their own were put there at the first start with the
    // state file, so that a restart runs their clocks on.
    const qint64 firstStart =
        (state ? state->firstStart() : std::nullopt).value_or(QDateTime::currentMSecsSinceEpoch());
    if (state)
        state->setFirstStart(firstStart);
    const std::optional<ZRTestMarketClock> chosenClock =
        ZRTestMarketClockOption::apply(ZRTestMarketClock::realTime(), parser.values(marketClock), firstStart);
    if (!chosenClock) {
        std::fprintf(stderr, "zr-test-platform: --market-clock takes MARKET=HH:mm or MARKET=yyyy-MM-ddTHH:mm pairs "
                             "of hk, us and cn\n");
        return 1;
    }
    const ZRTestMarketClock clock = *chosenClock;
    trade.withBrokerage([&clock, &state](ZRTestBrokerage &b) {
        b.setQuoteClock(clock);
        if (const std::optional<qint64> moment = state ? state->accountsMoment() : std::nullopt)
            b.setAccountsMoment(*moment);
        zrAddDemoAccounts(b);
    });
    trade.attach(http);
    securities.attach(http);
    ZRTestMarketService market;
    market.data().setClock(clock);
    trade.setFillDelay(qBound(-1, parser.value(fillDelay).toInt(), 600000));
    trade.setPartialFillInterval(qBound(0, parser.value(partialFill).toInt(), 600000));
    // The client shows an order whose result is unknown.
    if (const int drops = qBound(0, parser.value(dropCreateAnswers).toInt(), 100); drops > 0) {
        ZRTestTradeGateway::Failure lost;
        lost.kind = ZRTestTradeGateway::Failure::DropAfterWrite;
        trade.failNext("/trade/v4/OrderCreate", lost, drops);
    }
    // Ticks by session, thousands a code, for people paging through them.
    market.data().setTickCount(0);
    market.setOlderTickPageDelay(800);
    if (parser.isSet(usStatus))
        market.data().setMarketStatus(
            QStringLiteral("us"), parser.value(usStatus),
            ZRTestMarketPhase::statusType(ZRTestMarketPhase::kindOfStatus(parser.value(usStatus))));
    // Each user keeps a list of their own: the demo account's full one, every other user a short one.
    const int watchListRows = qBound(0, parser.value(watchListRowsOption).toInt(), 100000);
    market.data().addQuotedCodes(ZRTestWatchLists::generatedCodes(watchListRows));
    // The busy account's book holds directory stocks beyond the listed ones.
    QStringList bookCodes;
    QHash<QString, QString> bookNames;
    for (const ZRTestSecurityDirectory::Security &s : zrPositionBookSecurities(kZRTestBusyHoldings)) {
        bookCodes << s.market + s.symbol;
        bookNames.insert(s.market + s.symbol, s.chineseShortName);
    }
    market.data().addQuotedCodes(bookCodes, bookNames);
    market.setUserWatchLists([&userCentre](const QByteArray &session) { return userCentre.sessionUin(session); },
                             [watchListRows](qint64 uin) {
                                 return uin == kZRTestDemoUin ? ZRTestWatchLists::demoGroups(watchListRows)
                                                          : ZRTestWatchLists::otherUserGroups();
                             });
    market.setWatchList(1, ZRTestWatchLists::demoGroups(watchListRows));
    // The client shows its retry view after a failed first load.
    if (const int failures = qBound(0, parser.value(watchListFailures).toInt(), 100); failures > 0)
        market.failNext("/mystock/v1/watchlist", ZRTestMarketService::Failure::RpcError, 500,
                        QStringLiteral("service busy"), failures);
    market.attach(http);
    // "/cms/v1/AppUpgrade" offers a demo package, hosted under "/pkg/".
    ZRTestUpgradeService upgrade(http);
    upgrade.addDemoOffer();
    ZRTestObjectStorage objects;
    objects.attach(http);
    ZRTestObjectUpload uploads(objects);
    uploads.attach(http);
    ZRTestAnalyticsCollector collector(http);
    ZRTestPushServer push(ws);
    push.setClock(clock);
    push.setUsStatus(parser.value(usStatus));
    push.setQuietCodes(ZRTestMarketData::delayedCodes() << ZRTestWatchLists::suspendedCode());
    push.setGenerator(qBound(10, parser.value(pushInterval).toInt(), 60000));
    ZRTestPushLoad pushLoad(push, ZRTestWatchLists::generatedCodes(watchListRows));
    if (state) {
        state->apply();
        state->watch(http);
        state->save();
    }
    // An order's events go to its own user's client only.
    push.setSessionOwner([&userCentre](const QByteArray &session) { return userCentre.sessionUin(session); });
    trade.setOrderListener([&push, &state](qint64 uin, const QJsonObject &order) {
        if (state)
            state->saveSoon();
        push.pushAccountEvent(uin, QStringLiteral("trade"),
                              ZRTestTradeGateway::orderPushPayload(order, QDateTime::currentMSecsSinceEpoch()));
    });
    ZRTestLangService langService;
    if (parser.isSet(langPacks)) {
        const QDir folder(parser.value(langPacks));
        for (const QString &lang : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile file(folder.filePath(lang + QStringLiteral("/lang.ini")));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            ZRTestLangService::Pack pack;
            pack.version = "v1_0";
            pack.body = file.readAll();
            langService.setPack(lang.toUtf8(), pack);
        }
    }
    langService.attach(http);
    ZRTestH5Pages h5Pages(http, [&userCentre](const QByteArray &session) { return userCentre.sessionUin(session); });
    ZRTestH5DemoPage::attach(http);
    ZRTestH5HomePage::attach(http, [&market](const QString &code) { return market.data().quote(code); });
    ZRTestH5Echo::attach(http);
    std::printf("{\"http\":%u,\"ws\":%u}\n", unsigned(http.port()), unsigned(ws.port()));
    std::fflush(stdout);
    return app.exec();
}
