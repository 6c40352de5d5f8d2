// The order ticket on a quote push, in the shipped light skin, over the
// widget tests' fake quote service: message 256 naming the ticket's code
// after the cached price moved, up to the form's synchronous repaint of what
// changed (a market order's amount), against a bare QLabel::setText of the
// same amount text with a repaint. Then a push naming another code (read and
// matched only) against that matching push. Last, one keystroke in the price
// box through the ticket's checks (request, the real order rules, hints, the
// fee preview's context; no network) against QString::toDouble of the text;
// the form's repaint is left to the event loop there, as the anchor paints nothing.
#include "ZRBizData/Trade/Service/ZRTradeOrderService.h"
#include "ZRBizData/User/ZRUserAccount.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRFakeUserDataService.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include "ZRBenchPair.h"
#include "ZRBenchSkinSession.h"

namespace {

constexpr int kQuotePushes = 50;
constexpr int kPriceSteps = 40;
const QString kPanelCode = QStringLiteral("hk00700");

ZRQuoteTick benchQuote(int tick)
{
    ZRQuoteTick q;
    q.code = kPanelCode;
    q.mkt = QStringLiteral("HK");
    q.power = 3;
    q.price = 385200 + (tick % kPriceSteps) * 200;
    q.minTradeUnit = 100;
    q.spreadCode = 1;
    return q;
}

// A started ticket for a market order of 100 shares of hk00700 on a shown window.
class BenchTicket
{
public:
    BenchTicket()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        panel = new ZROrderPanelWidget(&window);
        layout->addWidget(panel);
        window.resize(420, 900);
        window.show();
        quotes.setQuote(kPanelCode, benchQuote(0));
        panel->restoreState(QJsonObject{{QStringLiteral("code"), kPanelCode},
                                        {QStringLiteral("orderType"), 9},
                                        {QStringLiteral("quantity"), QStringLiteral("100")}});
        panel->start();
        QCoreApplication::processEvents();
        view = panel->findChild<ZROrderPanelView *>();
    }

    // Every change the push made is on screen when this returns, and
    // nothing it posted waits: the event loop's turn, without its timers.
    void flush() { QCoreApplication::sendPostedEvents(); }

    // What a keystroke posts for itself (the coalesced hint placement, layout
    // requests), without the window's repaint: the event loop paints once for
    // many changes, and the anchor paints nothing.
    void flushChecks()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    // Pushes naming the ticket's code, each after the cached price moved a step.
    void pushMovedPrices(int first, const std::shared_ptr<ZRMessageBody> &push)
    {
        for (int i = first; i < first + kQuotePushes; ++i) {
            quotes.setQuote(kPanelCode, benchQuote(i + 1));
            IZRMessageDispatch::sendSync(kZRMsg_QuotePush, push);
            flush();
        }
    }

    ZRFakeQuoteDataService quotes;
    ZRFakeUserDataService user;
    QWidget window;
    ZROrderPanelWidget *panel = nullptr;
    ZROrderPanelView *view = nullptr;
};

void BM_OrderPanelQuotePushVersusLabel(benchmark::State &state)
{
    zrbench::SkinSession session(true);
    BenchTicket ticket;
    const std::shared_ptr<ZRMessageBody> push = ZRFakeQuoteDataService::pushBody({{QStringLiteral("qt"), {kPanelCode}}});

    QWidget anchorWindow;
    auto *anchorLayout = new QVBoxLayout(&anchorWindow);
    auto *label = new QLabel(&anchorWindow);
    anchorLayout->addWidget(label);
    anchorWindow.resize(420, 60);
    anchorWindow.show();
    QCoreApplication::processEvents();

    // The amount texts the ticket shows at each price, for the anchor.
    QStringList amounts;
    for (int i = 0; i < kPriceSteps; ++i) {
        ticket.quotes.setQuote(kPanelCode, benchQuote(i));
        IZRMessageDispatch::sendSync(kZRMsg_QuotePush, push);
        amounts.append(ticket.view->amountText());
    }

    int tick = 0;
    zrbench::PairedRun pair(state, kQuotePushes);
    for (auto _ : state) {
        const int first = tick;
        tick += kQuotePushes;
        pair.run(
            [&] { ticket.pushMovedPrices(first, push); },
            [&] {
                for (int i = first; i < first + kQuotePushes; ++i) {
                    label->setText(amounts.at((i + 1) % kPriceSteps));
                    label->repaint();
                    QCoreApplication::sendPostedEvents();
                }
            });
    }
}
BENCHMARK(BM_OrderPanelQuotePushVersusLabel)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_OrderPanelForeignPushVersusOwnPush(benchmark::State &state)
{
    zrbench::SkinSession session(true);
    BenchTicket ticket;
    const std::shared_ptr<ZRMessageBody> own = ZRFakeQuoteDataService::pushBody({{QStringLiteral("qt"), {kPanelCode}}});
    const std::shared_ptr<ZRMessageBody> foreign = ZRFakeQuoteDataService::pushBody(
        {{QStringLiteral("qt"), {QStringLiteral("hk00005"), QStringLiteral("usAAPL")}},
         {QStringLiteral("ob"), {QStringLiteral("hk00005")}}});

    int tick = 0;
    zrbench::PairedRun pair(state, kQuotePushes);
    for (auto _ : state) {
        const int first = tick;
        tick += kQuotePushes;
        pair.run(
            [&] {
                for (int i = 0; i < kQuotePushes; ++i)
                    IZRMessageDispatch::sendSync(kZRMsg_QuotePush, foreign);
            },
            [&] { ticket.pushMovedPrices(first, own); });
    }
}
// The subject is so quick that the runner would ask for thousands of costly anchor runs.
BENCHMARK(BM_OrderPanelForeignPushVersusOwnPush)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

void BM_OrderPanelPriceKeystrokeVersusToDouble(benchmark::State &state)
{
    zrbench::SkinSession session(true);
    ZRTradeOrderService orders(nullptr);
    BenchTicket ticket;
    ZRUserAccount account;
    account.subAcctId = "S-bench-1";
    account.type = 1;
    account.acctStatus = 1;
    ticket.user.info().accounts = {account};
    // A limit order, so that the price is checked.
    ticket.panel->restoreState(QJsonObject{{QStringLiteral("code"), kPanelCode}, {QStringLiteral("orderType"), 3}});
    ticket.flush();
    // On and off the tick, as typing goes.
    const QStringList prices = {QStringLiteral("385.2"), QStringLiteral("385.25"), QStringLiteral("385.4"),
                                QStringLiteral("385.41"), QStringLiteral("385.600"), QStringLiteral("38")};
    constexpr int kKeystrokes = 60;
    int typed = 0;
    double sink = 0;
    zrbench::PairedRun pair(state, kKeystrokes);
    for (auto _ : state) {
        const int first = typed;
        typed += kKeystrokes;
        pair.run(
            [&] {
                for (int i = first; i < first + kKeystrokes; ++i) {
                    ticket.view->setPriceText(prices.at(i % prices.size()));
                    Q_EMIT ticket.view->priceEdited();
                    ticket.flushChecks();
                }
            },
            [&] {
                for (int i = first; i < first + kKeystrokes; ++i)
                    sink += prices.at(i % prices.size()).toDouble();
            });
    }
    benchmark::DoNotOptimize(sink);
}
// The anchor is nanoseconds: a fixed count keeps the run short.
BENCHMARK(BM_OrderPanelPriceKeystrokeVersusToDouble)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

} // namespace
