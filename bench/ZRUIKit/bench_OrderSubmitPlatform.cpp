// The order ticket's submit road over the local platform, in one process:
// the demo user logged in and trading unlocked, the real quote, trade data
// and order services, the platform's market and trade gateway on sockets.
//
// BM_OrderSubmitClickToResult: from a submit click (confirmation off, Hong
// Kong limit buy of 100 hk00700) through validation, the reminders' live
// funds and checks, the pipeline and the gateway to the shown result.
// Anchor: the same order sent by calling the services directly (the buying
// power by fetchBidAskInfo, then IZRTradeOrderService::submit) up to its
// result callback. Goal <= 1.2.
//
// BM_UnlockPopupClickToPaint: a locked ticket's unlock click to the unlock
// popup's first paint. Anchor: a bare QDialog with a password QLineEdit
// shown to its first paint. Goal <= 2.
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBaseBiz/Login/ZRLoginManager.h"
#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRBizData/Trade/Service/ZRTradeDataService.h"
#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"
#include "ZRBizData/User/ZRUserManager.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Database/ZRDatabase.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Utils/ZRPaths.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Order/ZRUnlockTradeView.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"
#include "platform/Market/ZRTestMarketService.h"
#include "platform/Trade/ZRTestTradeGateway.h"
#include "platform/UserCentre/ZRTestUserCentre.h"
#include "platform/ZRTestHttpServer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include "ZRBenchPair.h"

#include <functional>
#include <memory>

namespace {

// Runs the order ticket against servers living in the same process and thread of control, so each
// wait has to keep the event loop turning; spinUntil does that for logins, orders and paints
// alike. SubmitPlatformClient brings up the services, the platform and a logged-in user, and sets
// its ready flag only when all of it worked. SubmitBenchTicket then shows a ticket and waits for
// its form to fill. The benchmarks emit the view's click signals, wait for the visible outcome and
// clean up, so that the next iteration starts from the same state. A failure inside a run is
// remembered and reported after the loop.
constexpr qint64 kSubmitDemoUin = 100009999; // demo@velmora.test
constexpr char kSubmitTradePassword[] = "246810";

// Runs the event loop until the condition holds; false after 20 s.
bool spinUntil(const std::function<bool()> &done)
{
    // The condition is tested first, so one that already holds returns true without handling an
    // event. The time limit is looked at only between turns of the event loop, so a slow handler
    // can stretch the wait beyond it.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20000)
            return false;
        // Handles pending events for up to about 5 ms and returns at once when there are none, so
        // the condition is polled continuously instead of after a sleep.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Counts the paints a widget gets.
class SubmitPaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Sees the event before the watched widget does and passes it on by returning the base class's
    // result; returning true would swallow the paint. As the count is read between event loop
    // turns, the widget has also had its paint event by then.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A private data home, the core services, the platform with its market and
// trade gateway, and the demo user logged in with its profile.
class SubmitPlatformClient
{
public:
    // An early return leaves ready false and the three service pointers null, so callers test
    // ready before they use a service or call unlock().
    SubmitPlatformClient()
        : gateway(centre)
    {
        // The data home is set before the core services start and before the database path is
        // built from it, so the run works in the temporary directory.
        qputenv("ZR_DATA_HOME", home.path().toUtf8());
        IZRConfig::init("");
        ZRClientIdentity::instance().initFromBuild();
        IZRMessageDispatch::init();
        ZRNetwork::init();
        ZRDatabase::init();
        ZRDatabase::open(ZRPaths::dataHome(std::string()) + "/zr_data.db");
        ZRSessionManager::instance().init();
        IZRLang::init(QCoreApplication::applicationDirPath().toStdString() + "/../bin/Languages");
        centre.addStandardUsers();
        centre.addDemoUser();
        if (!centre.isValid() || !server.listen())
            return;
        centre.attach(server);
        gateway.attach(server);
        market.attach(server);
        gateway.withBrokerage([](ZRTestBrokerage &b) { b.addDemoUser(kSubmitDemoUin); });
        // The base URL is taken from the server once it listens, and is configured before the
        // login, which is the first request made here.
        const std::string base = server.url("").toStdString();
        ZRServerConfig::instance().setCustomBaseUrls(base, base, "ws://127.0.0.1:1", base, base);
        // An empty optional means no answer yet, which keeps a refused login apart from one still
        // on its way. The wait ends on either answer, and only then is the value itself tested.
        std::optional<bool> login;
        ZRLoginManager::instance().doLogin("demo@velmora.test", "velmora-demo",
                                           [&](const ZRLoginResponse &r) { login = r.result == Success; }, {});
        if (!spinUntil([&] { return login.has_value(); }) || !*login)
            return;
        std::optional<bool> profile;
        ZRUserManager::instance().refreshUserDetail([&](bool ok, const std::string &) { profile = ok; });
        if (!spinUntil([&] { return profile.has_value(); }) || !*profile)
            return;
        // Copies the real profile into the fake user service, from which the submit benchmark
        // later reads the account id.
        user.info() = ZRUserManager::instance().userInfo();
        trade = std::make_unique<ZRTradeDataService>();
        // The trade service is created after the login has completed, so it is told about it by
        // hand.
        trade->onLogin();
        quotes = std::make_unique<ZRQuoteDataService>();
        orders = std::make_unique<ZRTradeOrderService>();
        ready = true;
    }
    // The order, quote and trade services go first, while the network, database and message
    // dispatch they were created on still run. After an early return in the constructor their
    // pointers are null and reset() does nothing.
    ~SubmitPlatformClient()
    {
        orders.reset();
        quotes.reset();
        trade.reset();
        ZRUserManager::instance().reset();
        ZRLoginManager::instance().doLogoutLocal({});
        IZRLang::unInit();
        ZRNetwork::unInit();
        ZRDatabase::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }
    // Turns the callback into a blocking call. It is true only if an answer came in time and was a
    // success; it needs trade, so ready must hold.
    bool unlock()
    {
        std::optional<bool> ok;
        trade->tradeLogin(zrSecureBytes(kSubmitTradePassword), [&](bool r, const std::string &) { ok = r; });
        return spinUntil([&] { return ok.has_value(); }) && *ok;
    }

    // Declaration order matters here. The gateway is constructed with the centre, so the centre
    // stands before it; the server is destroyed ahead of the market, gateway and centre attached
    // to it, and the temporary directory goes last, after the destructor has shut the database
    // down.
    QTemporaryDir home;
    ZRTestUserCentre centre;
    ZRTestTradeGateway gateway;
    ZRTestMarketService market;
    ZRTestHttpServer server;
    ZRFakeUserDataService user;
    std::unique_ptr<ZRTradeDataService> trade;
    std::unique_ptr<ZRQuoteDataService> quotes;
    std::unique_ptr<ZRTradeOrderService> orders;
    bool ready = false;
};

// The ticket on a shown window, following hk00700 until its form is filled.
class SubmitBenchTicket
{
public:
    SubmitBenchTicket()
    {
        auto *layout = new QVBoxLayout(&window);
        panel = new ZROrderPanelWidget(&window);
        layout->addWidget(panel);
        window.resize(420, 960);
        window.show();
        panel->start();
        panel->followCode(QStringLiteral("hk00700"));
        view = panel->findChild<ZROrderPanelView *>();
        // Price and quantity arrive through the event loop, not inside followCode, so the form
        // counts as filled only when both texts are there. On a timeout it stays false.
        filled = spinUntil([this] { return !view->priceText().isEmpty() && !view->quantityText().isEmpty(); });
    }
    CZRNotificationPopup *result() const
    {
        // A closed popup can remain a child of the window until it is deleted. Without the
        // visibility test the result of an earlier order could be taken for the new one.
        for (CZRNotificationPopup *p : window.findChildren<CZRNotificationPopup *>(QStringLiteral("zrOrderResultDialog")))
            if (p->isVisible())
                return p;
        return nullptr;
    }

    QWidget window;
    ZROrderPanelWidget *panel = nullptr;
    ZROrderPanelView *view = nullptr;
    bool filled = false;
};

void BM_OrderSubmitClickToResult(benchmark::State &state)
{
    SubmitPlatformClient client;
    if (!client.ready || !client.unlock()) {
        state.SkipWithError("login or trade unlock against the platform failed");
        return;
    }
    // Nobody is there to answer a confirmation, so a click has to run through to its result.
    ZRTradePreferences::setOrderConfirmEnabled(false);
    SubmitBenchTicket ticket;
    if (!ticket.filled) {
        state.SkipWithError("the ticket's form was not filled");
        return;
    }
    // Built once, with price and quantity copied from the filled ticket, so the anchor orders what
    // the form showed at that moment. The account id stays empty if the profile has no accounts.
    ZROrderRequest request;
    request.stockCode = "00700";
    request.marketCode = "hk";
    request.currency = "HKD";
    request.applyAccountId = client.user.info().accounts.empty() ? std::string()
                                                                  : client.user.info().accounts.front().subAcctId;
    request.orderType = 4;
    request.direction = 1;
    request.price = ticket.view->priceText().toStdString();
    request.quantity = ticket.view->quantityText().toStdString();
    ZROrderMarketContext market;
    market.hasQuote = true;
    market.marketCode = "hk";
    market.lotSize = 100;

    zrbench::PairedRun pair(state, 1);
    bool failed = false;
    for (auto _ : state) {
        pair.run(
            [&] {
                Q_EMIT ticket.view->submitClicked();
                // The wait is on the right of |=, so it runs in each iteration even after an
                // earlier failure.
                failed |= !spinUntil([&] { return ticket.result() != nullptr; });
                if (CZRNotificationPopup *popup = ticket.result())
                    popup->close();
                // processEvents leaves deferred deletions alone, so they are delivered explicitly;
                // otherwise closed popups could pile up in the window over the iterations.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            },
            [&] {
                // The submit starts inside the bid/ask callback, so the two requests run one after
                // the other, and a single wait on the last callback covers both.
                bool done = false;
                client.trade->fetchBidAskInfoFor(request, [&](bool, const ZRBidAskInfo &) {
                    client.orders->submit(request, market, false, [&](const ZROrderSubmitResult &) { done = true; });
                });
                failed |= !spinUntil([&] { return done; });
            });
    }
    if (failed)
        state.SkipWithError("an order did not come back");
}
// The fixed count stops the library from raising the number of iterations, each of which places
// real orders at the gateway.
BENCHMARK(BM_OrderSubmitClickToResult)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_UnlockPopupClickToPaint(benchmark::State &state)
{
    SubmitPlatformClient client;
    // unlock() is not called here: trading has to stay locked for the click to bring up the popup.
    if (!client.ready) {
        state.SkipWithError("login against the platform failed");
        return;
    }
    SubmitBenchTicket ticket;
    zrbench::PairedRun pair(state, 1);
    bool failed = false;
    for (auto _ : state) {
        pair.run(
            [&] {
                Q_EMIT ticket.view->unlockClicked();
                // Looked up without an event loop turn in between, so the popup must already exist
                // when the signal's handlers return; otherwise the run counts as failed.
                ZRUnlockTradePopup *popup = ticket.window.findChild<ZRUnlockTradePopup *>();
                if (!popup) {
                    failed = true;
                    return;
                }
                SubmitPaintCounter counter;
                popup->view()->installEventFilter(&counter);
                failed |= !spinUntil([&] { return counter.paints > 0; });
                popup->view()->removeEventFilter(&counter);
                popup->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            },
            [&] {
                // Built, shown and deleted within the lambda, with the ticket's window as parent.
                // show() returns at once, unlike exec(), so the wait below can watch for the
                // paint, and the filter is in place before it.
                auto *dialog = new QDialog(&ticket.window);
                auto *layout = new QVBoxLayout(dialog);
                auto *edit = new QLineEdit(dialog);
                edit->setEchoMode(QLineEdit::Password);
                layout->addWidget(edit);
                SubmitPaintCounter counter;
                dialog->installEventFilter(&counter);
                dialog->show();
                failed |= !spinUntil([&] { return counter.paints > 0; });
                dialog->removeEventFilter(&counter);
                delete dialog;
            });
    }
    if (failed)
        state.SkipWithError("a popup was not painted");
}
BENCHMARK(BM_UnlockPopupClickToPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
