// The position panel card taking a new page of the shared trade data store,
// against a bare QTableView over a QStandardItemModel filled from the same
// page, both 992 x 672 and painted:
// - 200 holdings: the store answers a new page, the card builds and formats
//   its rows, sets them on its view and its viewport is painted; the anchor
//   fills 15 texts per holding (numbers through QLocale), sets the model and
//   paints;
// - 999 of today's orders on tab 2, the same way (recorded).
#include "ZRBizData/Trade/Panel/CZRTradePanelDataStore.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"

#include "../common/ZRBenchPair.h"
#include "ZRBenchSkinSession.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The data path is a fake source feeding the real store, which feeds the card; the anchor formats
// the same generated page straight into a QStandardItemModel. CardBenchSetup owns both sides along
// with a hand-driven clock, and cardBenchRun moves that clock and the source's revision before
// each pair, so the store asks for a page again and both sides show the same one. The source
// answers inside the call, so no run waits for a reply. The two benchmarks differ only in the tab,
// the fetch and the model builder they pass in.
constexpr int kCardBenchHoldings = 200;
constexpr int kCardBenchOrders = 999;
constexpr QSize kCardBenchSize(992, 672);

// Makes a decimal text with exactly two places, since 10 + n % 90 stays within 10 to 99 for n from
// zero up. With n = 1 and scale 3100 the whole part is 3100 / 100 = 31 and the fraction 11, giving
// "31.11". The product is an int: the largest market value here, 200 * 310000 = 62,000,000, fits.
std::string cardBenchMoney(int n, int scale)
{
    return std::to_string(n * scale / 100) + "." + std::to_string(10 + n % 90);
}

// Only the price depends on the revision, which is enough to make successive pages differ: holding
// 0 costs "31.11" at revision 0 and "63.12" at revision 1.
ZRListBase<ZRHoldPosition> cardBenchHoldings(int revision)
{
    ZRListBase<ZRHoldPosition> page;
    const char *markets[] = {"HK", "US", "SH", "SZ"};
    for (int i = 0; i < kCardBenchHoldings; ++i) {
        ZRHoldPosition h;
        h.marketCode = markets[i % 4];
        h.stockCode = std::to_string(700 + i);
        h.name = "Holding number " + std::to_string(i);
        h.currency = i % 4 == 1 ? "USD" : "HKD";
        h.productType = 5 + i % 3;
        h.quantity = std::to_string(100 * (1 + i % 9));
        h.quantityAvail = h.quantity;
        h.cost = cardBenchMoney(i + 1, 3100);
        h.price = cardBenchMoney(i + revision + 1, 3150);
        h.marketValue = cardBenchMoney(i + 1, 310000);
        // Each third holding, starting with the first, shows a loss: holding 0 gets "-12.11".
        // Today's figure turns negative on each second one, so the signs mix across the rows.
        h.holdingProfitLoss = (i % 3 ? "" : "-") + cardBenchMoney(i + 1, 1200);
        h.holdingPlPercentage = cardBenchMoney(i % 40 + 1, 100);
        h.todayProfitLoss = (i % 2 ? "" : "-") + cardBenchMoney(i + 1, 300);
        h.positionRatio = "0.0" + std::to_string(i % 10);
        page.list.push_back(std::move(h));
    }
    // Total and count both equal the list's size, which marks the page as the whole result.
    page.total = page.count = kCardBenchHoldings;
    return page;
}

// Takes no revision: each call gives the same orders, with distinct ids, and buys and sells
// alternating.
ZRListBase<ZROrder> cardBenchOrders()
{
    ZRListBase<ZROrder> page;
    for (int i = 0; i < kCardBenchOrders; ++i) {
        ZROrder o;
        o.orderId = std::to_string(9007199254740000LL + i);
        o.marketCode = "HK";
        o.stockCode = std::to_string(i);
        o.name = "Order security " + std::to_string(i);
        o.currency = "HKD";
        o.price = cardBenchMoney(i + 1, 2500);
        o.quantity = "100";
        o.filledQuantity = "0";
        o.orderStatus = 10;
        o.direction = 1 + i % 2;
        o.orderType = 1;
        o.productType = 5; // a security: the tab lists it under its default filter
        o.canCancel = 1;
        o.canModify = 1;
        o.hasCanCancel = o.hasCanModify = true;
        page.list.push_back(std::move(o));
    }
    page.total = page.count = kCardBenchOrders;
    return page;
}

// Answers every page inside the call, a new holdings page each time.
class CardBenchSource : public IZRTradePanelDataSource
{
public:
    // Raised by cardBenchRun before each pair and read by both the source and the anchor's
    // builder, so it must not change between the two lambdas.
    int revision = 0;

    std::string userKey() const override { return "bench"; }
    bool isReady() const override { return true; }
    std::string defaultAccountId() const override { return "S-1"; }
    // The callback runs before the call returns, and the range and account arguments are ignored:
    // the full page is the answer whatever was asked for.
    void fetchHoldings(int32_t, int32_t, int32_t, Callback<ZRListBase<ZRHoldPosition>> callback,
                       ZRUSValuationOptions) override
    {
        callback(true, cardBenchHoldings(revision));
    }
    void fetchSummary(int32_t, Callback<ZRAssetsDetail> callback, ZRUSValuationOptions, const std::string &) override
    {
        callback(true, ZRAssetsDetail{});
    }
    void fetchOrders(bool, const QDate &, int64_t, int32_t start, int32_t, Callback<ZRListBase<ZROrder>> callback) override
    {
        // All 999 orders come at start 0, whatever page size is asked for; a later start gets an
        // empty page, so a caller that pages on finds the end.
        callback(true, start == 0 ? cardBenchOrders() : ZRListBase<ZROrder>{});
    }
    void fetchWealthOrders(bool, const QDate &, int32_t, int32_t, Callback<ZRAccountOrderResult> callback) override
    {
        callback(true, ZRAccountOrderResult{});
    }
};

// The anchor: 15 texts per holding, numbers formatted through QLocale.
std::unique_ptr<QStandardItemModel> cardBenchHoldingModel(const ZRListBase<ZRHoldPosition> &page)
{
    const QLocale locale;
    // Parses the text and formats it again with the locale's separators. A cost of "31.11" at
    // three decimals becomes "31.110" where the point is the decimal separator; a text that is no
    // number would come out as zero.
    const auto number = [&locale](const std::string &text, int decimals) {
        return locale.toString(QString::fromStdString(text).toDouble(), 'f', decimals);
    };
    auto model = std::make_unique<QStandardItemModel>(int(page.list.size()), 15);
    int r = 0;
    for (const ZRHoldPosition &h : page.list) {
        // The order of the texts is the column order, and the alignment test below relies on it:
        // columns 0 to 2, 12 and 13 are words or codes, the others numbers set to the right.
        const QString texts[] = {QStringLiteral("Trade"),
                                 QString::fromStdString(h.stockCode),
                                 QString::fromStdString(h.name),
                                 number(h.quantity, 0),
                                 number(h.quantityAvail, 0),
                                 number(h.cost, 3),
                                 number(h.price, 3),
                                 number(h.marketValue, 2),
                                 number(h.holdingProfitLoss, 2),
                                 number(h.holdingPlPercentage, 2),
                                 number(h.todayProfitLoss, 2),
                                 number(h.positionRatio, 2),
                                 QString::fromStdString(h.currency),
                                 QString::fromStdString(h.marketCode),
                                 number(h.cost, 2)};
        for (int c = 0; c < 15; ++c) {
            auto *item = new QStandardItem(texts[c]);
            if (c >= 3 && c != 12 && c != 13)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // setItem hands the item to the model, which frees it, so the bare new needs no
            // delete.
            model->setItem(r, c, item);
        }
        ++r;
    }
    return model;
}

// Same scheme as the holdings model with 10 columns. Status and order type are fixed words, and no
// alignment is set.
std::unique_ptr<QStandardItemModel> cardBenchOrderModel(const ZRListBase<ZROrder> &page)
{
    const QLocale locale;
    auto model = std::make_unique<QStandardItemModel>(int(page.list.size()), 10);
    int r = 0;
    for (const ZROrder &o : page.list) {
        const QString texts[] = {QString::fromStdString(o.stockCode),
                                 QString::fromStdString(o.name),
                                 QStringLiteral("Queued"),
                                 o.direction == 1 ? QStringLiteral("Buy") : QStringLiteral("Sell"),
                                 locale.toString(QString::fromStdString(o.filledQuantity).toDouble(), 'f', 0),
                                 locale.toString(QString::fromStdString(o.quantity).toDouble(), 'f', 0),
                                 locale.toString(QString::fromStdString(o.price).toDouble(), 'f', 3),
                                 QString::fromStdString(o.currency),
                                 QStringLiteral("Limit"),
                                 QString::fromStdString(o.orderId)};
        for (int c = 0; c < 10; ++c)
            model->setItem(r, c, new QStandardItem(texts[c]));
        ++r;
    }
    return model;
}

struct CardBenchSetup
{
    // The first member, so it is destroyed last, after the widgets.
    zrbench::SkinSession session{true};
    // The store takes ownership of this object in the constructor; the raw pointer is kept to
    // raise the revision. It is valid only while the store lives and must not be deleted here.
    CardBenchSource *source = new CardBenchSource;
    int64_t now = 1000;
    std::unique_ptr<CZRTradePanelDataStore> store;
    std::unique_ptr<ZRPositionPanelCard> card;
    std::unique_ptr<QTableView> table = std::make_unique<QTableView>();

    explicit CardBenchSetup(int tab)
    {
        ZRServerClientSetting setting;
        setting.costType = kZRTradeCostType1;
        setting.opened = true;
        ZRTradePreferences::applyServerClientSetting(setting);
        // The store reads its time through a lambda that holds this, so a setup must stay where it
        // was built; cardBenchRun takes it by reference.
        store = std::make_unique<CZRTradePanelDataStore>(std::unique_ptr<IZRTradePanelDataSource>(source),
                                                         [this] { return now; });
        card = std::make_unique<ZRPositionPanelCard>();
        // The tab is chosen before the card is shown, so the event turn below already settles the
        // tab that will be timed.
        card->view()->setCurrentTabId(tab);
        card->resize(kCardBenchSize);
        card->show();
        table->verticalHeader()->hide();
        table->resize(kCardBenchSize);
        table->show();
        QCoreApplication::processEvents();
    }
    // The card goes before the store whose pages it shows, and the preferences are put back to
    // defaults only once neither is left to react.
    ~CardBenchSetup()
    {
        card.reset();
        store.reset();
        ZRTradePreferences::applyServerClientSetting({});
    }

    ZRUSValuationOptions options() const
    {
        // Positional: pre-market, post-market, overnight. The values are read from the preferences
        // at each fetch.
        return {ZRTradePreferences::usPreMarketPriceEnabled(), ZRTradePreferences::usPostMarketPriceEnabled(),
                ZRTradePreferences::usOvernightPriceEnabled()};
    }
};

// Each run the stored page goes stale and `fetch` loads a new one, which the
// card takes and paints; the anchor fills, sets and paints its model.
template<typename Fetch, typename Fill>
void cardBenchRun(benchmark::State &state, CardBenchSetup &s, Fetch fetch, Fill fill)
{
    zrbench::PairedRun pair(state, 1);
    for (auto _ : state) {
        // Declared outside the lambdas, so the model the table points to outlives the anchor's
        // run.
        std::unique_ptr<QStandardItemModel> model;
        // Advances the store's clock far enough for the stored page to count as old; without it a
        // fetch could be met from the store and time no new page.
        s.now += 4000;
        ++s.source->revision;
        pair.run(
            [&] {
                fetch();
                // Delivers what the fetch has posted, so the card has its new rows before the
                // synchronous repaint.
                QCoreApplication::sendPostedEvents();
                s.card->repaint();
            },
            [&] {
                model = fill();
                s.table->setModel(model.get());
                s.table->viewport()->repaint();
            });
        // Freeing the items, 200 * 15 = 3000 for holdings and 999 * 10 = 9990 for orders, stays
        // out of the anchor's lambda. The table lets go of the model before it is destroyed.
        state.PauseTiming();
        s.table->setModel(nullptr);
        model.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(s.card->view()->rowCount());
    // A card that lists nothing would time an empty tab.
    if (s.card->view()->rowCount() == 0)
        state.SkipWithError("the card lists none of the page's rows");
}

void BM_PositionCardHoldings200(benchmark::State &state)
{
    CardBenchSetup s(1);
    // The anchor generates its page inside the lambda because the source does so inside the fetch;
    // both sides thus carry that cost. The fetch's own callback is empty, as the card is what
    // shows the page.
    cardBenchRun(
        state, s,
        [&] { s.store->fetchHoldings(1, [](bool, const ZRListBase<ZRHoldPosition> &) {}, s.options()); },
        [&] { return cardBenchHoldingModel(cardBenchHoldings(s.source->revision)); });
}

void BM_PositionCardOrders999(benchmark::State &state)
{
    CardBenchSetup s(2);
    // The page is the same in each run, so here it is the moved clock alone that makes the store
    // load it again.
    cardBenchRun(
        state, s,
        [&] { s.store->fetchOrders(false, QDate::currentDate(), [](bool, const ZRListBase<ZROrder> &) {}); },
        [&] { return cardBenchOrderModel(cardBenchOrders()); });
}

} // namespace

// MinTime lets the library choose the iteration count, repeating until about a second of measured
// time has gathered.
BENCHMARK(BM_PositionCardHoldings200)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PositionCardOrders999)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
